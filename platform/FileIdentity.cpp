// SPDX-License-Identifier: MIT
#include "platform/FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace vk
{

// Packs the device and inode numbers into raw bytes on Unix; elsewhere uses the canonical path.
QByteArray fileIdentity(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {
    };
    // stat follows links, so a link gives its target's numbers, and a dangling one fails like a
    // missing file.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    QByteArray identity(2 * sizeof(quint64), Qt::Uninitialized);
    const quint64 parts[2] = {quint64(info.st_dev), quint64(info.st_ino)};
    std::memcpy(identity.data(), parts, sizeof parts);
    return identity;
#else
    return QFileInfo(path).canonicalFilePath().toUtf8();
#endif
}

} // namespace vk
