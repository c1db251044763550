// SPDX-License-Identifier: MIT
#include "platform/Licence.h"

#include <QCoreApplication>

namespace vk
{

// Looks up the whole notice as one translatable string at each call, so a translation must carry
// over every line break, including the final one.
QString licenceNotice()
{
    return QCoreApplication::translate(
        "vk::Licence", "Copyright (C) 2026 The Orvella Vesterkit developers\n"
                       "License MIT: <https://opensource.org/license/mit>.\n"
                       "This is free software: you are free to change and redistribute it.\n"
                       "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace vk
