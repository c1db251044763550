// SPDX-License-Identifier: MIT
#include "document/DigitRenderer.h"

#include "document/ThemeDocument.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

namespace vk
{

DigitStyle digitStyleOf(const TThemeDocument& document)
{
    DigitStyle style;
    style.family = document.NumbersFont;
    style.cellHeight = document.NumbersSize;
    style.xMove = document.NumbersXMove;
    style.yMove = document.NumbersYMove;
    style.front = document.NumbersFrontColor;
    style.back = document.NumbersBackColor;
    style.highResolution = document.HighResolution;
    return style;
}

namespace
{

QFont fontAt(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    font.setPixelSize(pixelSize);
    return font;
}

int cellHeightAt(const QString& family, int pixelSize)
{
    return QFontMetrics(fontAt(family, pixelSize)).height();
}

} // namespace

QFont digitFont(const QString& family, int cellHeight)
{
    // The em size is a little smaller than the cell; start from the ratio
    // at the requested size and walk to the nearest cell height.
    const int probe = std::max(1, cellHeightAt(family, cellHeight));
    int size = std::max(1, cellHeight * cellHeight / probe);
    auto distance = [&](int s) { return std::abs(cellHeightAt(family, s) - cellHeight); };
    while (size > 1 && cellHeightAt(family, size) > cellHeight)
        --size;
    while (cellHeightAt(family, size + 1) <= cellHeight)
        ++size;
    // `size` is now the largest size whose cell does not exceed the height
    // asked for; the next size may be nearer.
    if (distance(size + 1) < distance(size))
        ++size;
    return fontAt(family, size);
}

QRect digitTextBox(const DigitStyle& style, const QFont& font, int digit)
{
    const QFontMetrics metrics(font);
    const QString text = QString::number(digit);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const int x = style.highResolution ? digit * 36 + 18 - (w / 2) + style.xMove
                                       : digit * 24 + 12 - (w / 2) + style.xMove;
    const int y = 30 - (h / 2) + style.yMove;
    return QRect(x, y, w, h);
}

void drawDigits(QImage& strip, const DigitStyle& style)
{
    const QRgb back = toQRgb(style.back);
    const QRgb front = toQRgb(style.front);
    strip.fill(back);
    if (style.cellHeight > 3) {
        const QFont font = digitFont(style.family, style.cellHeight);
        const QFontMetrics metrics(font);
        QPainter painter(&strip);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(front));
        for (int d = 0; d < 10; ++d) {
            const QRect box = digitTextBox(style, font, d);
            painter.fillRect(box, QColor::fromRgb(back));
            painter.drawText(QPoint(box.left(), box.top() + metrics.ascent()), QString::number(d));
        }
    }
    // Smoothed glyph edges become full digit colour: the strip keeps only
    // the two colours.
    for (int y = 0; y < strip.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if (row[x] != back)
                row[x] = front;
    }
}

} // namespace vk
