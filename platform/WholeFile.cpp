// SPDX-License-Identifier: MIT
#include "platform/WholeFile.h"

#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk
{

namespace
{

UserError cannotOpen(const QString& path, int error)
{
    return UserError(QCoreApplication::translate("vk::WholeFile", "Cannot open file %1").arg(path) +
                     QStringLiteral(": ") + qt_error_string(error));
}

} // namespace

QString cannotOpenText(const QString& path)
{
    struct stat st {
    };
    // An empty path is no file's either (ENOENT).
    const int error = ::stat(QFile::encodeName(path).constData(), &st) != 0 ? errno : EACCES;
    return cannotOpen(path, error).text();
}

std::unique_ptr<QFile> openInputFile(const QString& path, qint64 limit, const QString& tooLarge)
{
    const UserError notRegular(
        QCoreApplication::translate("vk::WholeFile", "%1 is not a regular file").arg(path));
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a FIFO waits for a writer.
    struct stat st {
    };
    if (::stat(name.constData(), &st) != 0) // an empty path too: ENOENT
        throw cannotOpen(path, errno);
    if (!S_ISREG(st.st_mode))
        throw notRegular;
    // Opened once by hand for the system's reason of a failure (without
    // waiting, should a FIFO have taken the file's place meanwhile).
    const int probe = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0)
        throw cannotOpen(path, errno);
    ::close(probe);
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: what is read is what the file holds at that moment.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw cannotOpen(path, errno != 0 ? errno : EIO);
    const int fd = file->handle();
    // What was opened, should the path have changed in between.
    struct stat opened {
    };
    if (fstat(fd, &opened) != 0)
        throw cannotOpen(path, errno);
    if (!S_ISREG(opened.st_mode))
        throw notRegular;
    if (opened.st_size > limit)
        throw UserError(tooLarge.arg(path).arg(limit / (1024 * 1024)));
    return file;
}

QByteArray readWholeFile(const QString& path, qint64 limit, const QString& tooLarge)
{
    const std::unique_ptr<QFile> opened = openInputFile(path, limit, tooLarge);
    return readWholeStream(*opened, path, limit, tooLarge);
}

QByteArray readStandardInput(const QString& name, qint64 limit, const QString& tooLarge)
{
    QFile input;
    // A descriptor is taken as it is: a closed one fails at the first read,
    // with EBADF.
    (void)input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered);
    return readWholeStream(input, name, limit, tooLarge);
}

QByteArray readWholeStream(QFile& file, const QString& path, qint64 limit, const QString& tooLarge)
{
    // Read in pieces up to one byte more than allowed, so that a file that
    // grows while it is read is still caught and no more memory is taken
    // than the file holds.
    QByteArray bytes;
    if (!file.isSequential())
        bytes.reserve(qsizetype(std::min(file.size(), limit)));
    constexpr qint64 kPiece = 1 << 16;
    while (bytes.size() <= limit) {
        const qsizetype at = bytes.size();
        const qint64 want = std::min(kPiece, limit + 1 - at);
        bytes.resize(at + qsizetype(want));
        const qint64 got = ::read(file.handle(), bytes.data() + at, size_t(want));
        const int error = errno;
        bytes.resize(at + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0 && error == EINTR)
            continue;
        if (got < 0)
            throw cannotOpen(path, error);
        if (got == 0)
            break;
    }
    if (bytes.size() > limit)
        throw UserError(tooLarge.arg(path).arg(limit / (1024 * 1024)));
    return bytes;
}

} // namespace vk
