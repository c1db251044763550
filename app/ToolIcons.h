// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace vk
{

// The 16 x 16 pictures of the editor's tool buttons, drawn in code.
QIcon newThemeIcon();    // a picture with a sparkle
QIcon openThemeIcon();   // an opening folder with an arrow
QIcon saveThemeIcon();   // a diskette
QIcon createThemeIcon(); // a lightning bolt

} // namespace vk
