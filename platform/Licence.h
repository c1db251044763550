// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace vk
{

// The copyright and licence lines that follow the first line of every
// program's --version output, each ending in a newline.
QString licenceNotice();

} // namespace vk
