// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace vk
{

// The 16 x 16 pictures of the editor's tool buttons, drawn in code.
QIcon NewThemeIcon();    // a picture with a sparkle
QIcon OpenThemeIcon();   // an opening folder with an arrow
QIcon SaveThemeIcon();   // a diskette
QIcon CreateThemeIcon(); // a lightning bolt

} // namespace vk
