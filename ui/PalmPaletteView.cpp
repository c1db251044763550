// SPDX-License-Identifier: MIT
#include "ui/PalmPaletteView.h"

#include <QMouseEvent>
#include <QPainter>

namespace vk
{

namespace
{

// Draws the 256 entries of the palette as a grid of square cells and lets the mouse pick two of
// them, the left button m_col1 and the right button m_col2. Painting and hit testing both work
// from cellSize() and m_colCount, so a press finds the cell that was drawn there. The setters and
// the mouse handler end in update(), which asks for a repaint.
constexpr int kEntries = 256;

const QColor kGray(0x80, 0x80, 0x80);
const QColor kLime(0x00, 0xFF, 0x00);

} // namespace

PalmPaletteView::PalmPaletteView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PalmPaletteView"));
}

void PalmPaletteView::setColCount(int value)
{
    m_colCount = std::max(1, value);
    update();
}

void PalmPaletteView::setcol1(int value)
{
    // The cast keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
    m_col1 = std::uint8_t(value);
    update();
}

void PalmPaletteView::setcol2(int value)
{
    m_col2 = std::uint8_t(value);
    update();
}

int PalmPaletteView::cellSize() const
{
    // Rounds down: 260 pixels in 16 columns give 16, and 4 stay blank at the right. Fewer pixels
    // than columns give 0; then nothing is painted and no entry is found.
    return width() / m_colCount;
}

int PalmPaletteView::entryAt(QPoint point) const
{
    const int size = cellSize();
    // Negative points are refused before the division, because -5 / 16 is 0 and would hit the
    // first column.
    if (size <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / size;
    const int row = point.y() / size;
    // Right of the last column (when the width is no multiple of ColCount)
    // there is no cell.
    if (column >= m_colCount)
        return -1;
    // With 16 columns of 16 pixels, (40, 20) is column 2, row 1: entry 18.
    const int n = row * m_colCount + column;
    return n < kEntries ? n : -1;
}

QSize PalmPaletteView::sizeHint() const
{
    constexpr int cell = 16;
    const int rows = (kEntries + m_colCount - 1) / m_colCount;
    return {m_colCount * cell, rows * cell};
}

void PalmPaletteView::paintEvent(QPaintEvent*)
{
    const int size = cellSize();
    if (size <= 0)
        return;
    QPainter painter(this);
    const auto& colors = TPalmPalette::Colors();
    const int rows = (kEntries + m_colCount - 1) / m_colCount;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < m_colCount; ++column) {
            const int n = row * m_colCount + column;
            const QRect cell(column * size, row * size, size, size);
            QColor fill = kGray;
            QColor outline = kGray;
            if (n < kEntries) {
                // Entry 255 is drawn lime with a circle and not in its palette colour. The white
                // outline of m_col1 wins when both picks are the same entry.
                fill = n == 255 ? kLime : QColor::fromRgb(toQRgb(colors[std::size_t(n)]));
                if (n == m_col1)
                    outline = Qt::white;
                else if (n == m_col2)
                    outline = Qt::red;
            }
            painter.setBrush(fill);
            painter.setPen(outline);
            // A one-pixel outline drawn on the cell's own last row and column.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            if (n == 255) {
                painter.setPen(Qt::black);
                painter.drawEllipse(cell.adjusted(1, 1, -2, -2));
            }
        }
    }
}

void PalmPaletteView::mousePressEvent(QMouseEvent* event)
{
    const int n = entryAt(event->position().toPoint());
    // A press beside the cells changes neither pick, nor does another button.
    if (n >= 0) {
        if (event->button() == Qt::LeftButton)
            m_col1 = std::uint8_t(n);
        else if (event->button() == Qt::RightButton)
            m_col2 = std::uint8_t(n);
    }
    update();
}

} // namespace vk
