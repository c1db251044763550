// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace vk
{

// The program's icon, the picture of the desktop entry and the icon theme,
// in every size the icon theme has (16 to 256 pixels).
QIcon applicationIcon();

} // namespace vk
