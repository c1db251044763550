// SPDX-License-Identifier: MIT
#include "imaging/ColorDepth.h"

#include <QCoreApplication>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    // Gives the struct a static tr() with this context, which the free functions below need
    // because they belong to no translated class.
    Q_DECLARE_TR_FUNCTIONS(vk::ColorDepth)
};

} // namespace

QString depthName(int depth)
{
    switch (depth) {
    case kDepth1Bit:
        return Texts::tr("Use colors set in Orvella (1 bit)");
    case kDepth4Gray:
        return Texts::tr("4 Grayscale");
    case kDepth16Gray:
        return Texts::tr("16 Grayscale");
    case kDepth256:
        return Texts::tr("256 Colors");
    case kDepth65k:
        return Texts::tr("65k Colors");
    default:
        return Texts::tr("depth %1").arg(depth);
    }
}

QStringList depthListItems(int lowest)
{
    QStringList items;
    // Counting up without gaps keeps item i at depth lowest + i: from -1 there are five items,
    // from 0 four, and above 3 the list is empty.
    for (int depth = lowest; depth <= kDepth65k; ++depth)
        items.append(depth == kDepth1Bit ? Texts::tr("Use colors set in Orvella")
                                         : depthName(depth));
    return items;
}

} // namespace vk
