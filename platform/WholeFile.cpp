// SPDX-License-Identifier: MIT
#include "platform/WholeFile.h"

#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace vk
{

std::unique_ptr<QFile> openInputFile(const QString& path, qint64 limit, const QString& tooLarge)
{
    const UserError cannotOpen(
        QCoreApplication::translate("vk::WholeFile", "Cannot open file %1").arg(path));
    const UserError notRegular(
        QCoreApplication::translate("vk::WholeFile", "%1 is not a regular file").arg(path));
    // Looked at before opening: opening a FIFO waits for a writer.
    const QFileInfo info(path);
    if (!info.exists())
        throw cannotOpen;
    if (!info.isFile())
        throw notRegular;
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: what is read is what the file holds at that moment.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw cannotOpen;
#ifdef Q_OS_UNIX
    // What was opened, should the path have changed in between.
    struct stat opened {
    };
    if (fstat(file->handle(), &opened) != 0)
        throw cannotOpen;
    if (!S_ISREG(opened.st_mode))
        throw notRegular;
#endif
    if (file->size() > limit)
        throw UserError(tooLarge.arg(path).arg(limit / (1024 * 1024)));
    return file;
}

QByteArray readWholeFile(const QString& path, qint64 limit, const QString& tooLarge)
{
    const UserError cannotOpen(
        QCoreApplication::translate("vk::WholeFile", "Cannot open file %1").arg(path));
    const std::unique_ptr<QFile> opened = openInputFile(path, limit, tooLarge);
    QFile& file = *opened;
    // Read in pieces up to one byte more than allowed, so that a file that
    // grows while it is read is still caught and no more memory is taken
    // than the file holds.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    constexpr qint64 kPiece = 1 << 16;
    while (bytes.size() <= limit) {
        const qsizetype at = bytes.size();
        const qint64 want = std::min(kPiece, limit + 1 - at);
        bytes.resize(at + qsizetype(want));
        const qint64 got = file.read(bytes.data() + at, want);
        if (got < 0)
            throw cannotOpen;
        bytes.resize(at + qsizetype(got));
        if (got == 0)
            break;
    }
    if (bytes.size() > limit)
        throw UserError(tooLarge.arg(path).arg(limit / (1024 * 1024)));
    return bytes;
}

} // namespace vk
