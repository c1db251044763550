// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

namespace vk
{

// The built-in symbols picture: 128 x 40 at one bit per pixel for the
// standard screen, 192 x 60 in black and white for the high-resolution one.
QImage builtinSymbols(bool highResolution);

} // namespace vk
