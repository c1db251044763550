// SPDX-License-Identifier: MIT
#include "ui/ColorPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace vk
{

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void ColorPanel::setColor(WinColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorPanel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        // A colour from a hand-edited project may be no colour at all; the
        // panel then shows a neutral gray rather than the stray bits.
        const QRgb face = m_color > kWhite ? qRgb(0x80, 0x80, 0x80) : toQRgb(m_color);
        painter.fillRect(contentsRect(), QColor::fromRgb(face));
    }
    QFrame::paintEvent(event);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

} // namespace vk
