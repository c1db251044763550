// SPDX-License-Identifier: MIT
#include "app/ApplicationIcon.h"

namespace vk
{

QIcon applicationIcon()
{
    // Rendered from the icon's SVG at build time, so no SVG support is
    // needed when the program runs.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/vesterkit.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace vk
