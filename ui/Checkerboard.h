// SPDX-License-Identifier: MIT
#pragma once

#include <QRgb>

namespace vk
{

// What shows through a transparent pixel in the previews of what the
// handheld gets: squares of four pixels, white and light gray.
inline QRgb checkerboardColor(int x, int y)
{
    return ((x / 4 + y / 4) % 2) ? qRgb(204, 204, 204) : qRgb(255, 255, 255);
}

} // namespace vk
