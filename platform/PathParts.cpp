// SPDX-License-Identifier: MIT
#include "platform/PathParts.h"

namespace vk
{

namespace
{

// Splits paths as plain text, without touching the disk: the public functions cut just after the
// index found here, and -1 (no separator) makes that cut 0.
qsizetype lastSeparator(const QString& path)
{
#ifdef Q_OS_WIN
    qsizetype best = -1;
    for (QChar sep : {QChar('\\'), QChar('/'), QChar(':')})
        best = std::max(best, path.lastIndexOf(sep));
    return best;
#else
    return path.lastIndexOf(QChar('/'));
#endif
}

} // namespace

QString folderPart(const QString& path)
{
    return path.left(lastSeparator(path) + 1);
}

QString fileNamePart(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString replaceExtension(const QString& path, const QString& newExtension)
{
    const qsizetype nameStart = lastSeparator(path) + 1;
    const qsizetype dot = path.lastIndexOf(QChar('.'));
    // A dot before nameStart belongs to a folder: "a.b/c" has its dot at 1 and its name at 4, so
    // newExtension is appended.
    if (dot >= nameStart)
        return path.left(dot) + newExtension;
    return path + newExtension;
}

} // namespace vk
