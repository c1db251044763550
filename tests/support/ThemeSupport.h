// SPDX-License-Identifier: MIT
#pragma once

#include "document/ThemeDocument.h"

#include <QImage>
#include <QString>

namespace vk::test
{

// A picture whose every pixel differs from its neighbours and every cell
// from the others, so that a cell taken from the wrong place shows.
inline QImage patterned(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 7 + seed * 31) & 255, (y * 5 + x / 3 + seed * 17) & 255,
                                (x * y + seed * 53) & 255));
    return image;
}

// A background entry for the picture at `path`.
inline BackgroundData background(const QString& path, int set, int page, int start, int end)
{
    return BackgroundData{.SetIndex = std::uint8_t(set),
                          .PageIndex = std::uint8_t(page),
                          .StartHour = std::uint8_t(start),
                          .EndHour = std::uint8_t(end),
                          .ImageFile = path};
}

} // namespace vk::test
