// SPDX-License-Identifier: MIT
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace vk
{

namespace
{

// The 16 x 16 picture, drawn once for screens of one device pixel per
// pixel and once at twice the resolution, so that a high-resolution screen
// shows sharp edges instead of a blurred enlargement.
QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, false);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon newThemeIcon()
{
    return drawn([](QPainter& p) {
        // A framed landscape ...
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.setBrush(QColor(0xB0, 0xD8, 0xFF));
        p.drawRect(1, 4, 11, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x90, 0x30));
        p.drawPolygon(
            QPolygon({QPoint(2, 14), QPoint(6, 9), QPoint(9, 12), QPoint(12, 10), QPoint(12, 14)}));
        // ... and a sparkle at its corner.
        p.setPen(QColor(0xE0, 0xA0, 0x00));
        p.drawLine(12, 0, 12, 6);
        p.drawLine(9, 3, 15, 3);
        p.drawLine(10, 1, 14, 5);
        p.drawLine(14, 1, 10, 5);
        p.setPen(QColor(0xFF, 0xF0, 0x60));
        p.drawPoint(12, 3);
    });
}

QIcon openThemeIcon()
{
    return drawn([](QPainter& p) {
        p.setPen(QColor(0x60, 0x50, 0x10));
        p.setBrush(QColor(0xE8, 0xC0, 0x50));
        p.drawPolygon(QPolygon({QPoint(0, 4), QPoint(5, 4), QPoint(6, 5), QPoint(11, 5),
                                QPoint(11, 14), QPoint(0, 14)}));
        p.setBrush(QColor(0xF8, 0xDC, 0x80));
        p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(14, 8), QPoint(11, 14), QPoint(0, 14)}));
        // The arrow out of the folder.
        p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1));
        p.drawLine(9, 3, 13, 3);
        p.drawLine(13, 3, 13, 6);
        p.drawLine(11, 1, 13, 3);
        p.drawLine(15, 1, 13, 3);
    });
}

QIcon saveThemeIcon()
{
    return drawn([](QPainter& p) {
        p.setPen(QColor(0x20, 0x20, 0x40));
        p.setBrush(QColor(0x30, 0x40, 0x90));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(QColor(0xF0, 0xF0, 0xF0));
        p.drawRect(3, 1, 9, 5); // label
        p.setBrush(QColor(0xB0, 0xB0, 0xB0));
        p.drawRect(4, 9, 7, 5); // shutter
        p.setPen(QColor(0x30, 0x40, 0x90));
        p.drawLine(9, 10, 9, 12);
    });
}

QIcon createThemeIcon()
{
    return drawn([](QPainter& p) {
        p.setPen(QColor(0x90, 0x60, 0x00));
        p.setBrush(QColor(0xFF, 0xD8, 0x20));
        p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(3, 8), QPoint(7, 8), QPoint(5, 15),
                                QPoint(12, 6), QPoint(8, 6), QPoint(11, 0)}));
    });
}

} // namespace vk
