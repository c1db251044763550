// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

namespace vk
{

// A picture of any size made `size`: scaled with smoothing, keeping its
// proportions, just far enough to cover the size, then cut to it around its
// centre. A picture of that size already is returned as it is.
// Format_RGB32.
QImage fitPicture(const QImage& picture, QSize size);

} // namespace vk
