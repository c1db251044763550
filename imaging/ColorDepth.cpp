// SPDX-License-Identifier: MIT
#include "imaging/ColorDepth.h"

#include <QCoreApplication>

namespace vk
{

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("vk", text);
}

} // namespace

QString depthName(int depth)
{
    switch (depth) {
    case kDepth1Bit:
        return tr("Use colors set in Orvella (1 bit)");
    case kDepth4Gray:
        return tr("4 Grayscale");
    case kDepth16Gray:
        return tr("16 Grayscale");
    case kDepth256:
        return tr("256 Colors");
    case kDepth65k:
        return tr("65k Colors");
    default:
        return tr("depth %1").arg(depth);
    }
}

QStringList depthListItems(int lowest)
{
    QStringList items;
    for (int depth = lowest; depth <= kDepth65k; ++depth)
        items.append(depth == kDepth1Bit ? tr("Use colors set in Orvella") : depthName(depth));
    return items;
}

} // namespace vk
