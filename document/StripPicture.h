// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

namespace vk
{

// The picture brought to `size` by keeping its top-left part: a larger
// picture is cut at the right and bottom, a smaller one padded with white.
// The content is never scaled. The result is Format_RGB32.
QImage bringToSize(const QImage& picture, QSize size);

} // namespace vk

namespace vk
{

// The picture at one bit per pixel: exactly white stays white (index 0),
// every other colour becomes black (index 1).
QImage toOneBit(const QImage& picture);

} // namespace vk
