// SPDX-License-Identifier: MIT
#include "app/PreviewFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace vk
{

namespace
{

const QLatin1String kPrefix("vesterkit-preview-");

// Whether a process of this id, 1 or more, runs: one of another user counts
// as running too (the signal is refused, not undeliverable).
bool processRuns(qint64 pid)
{
    if (pid != qint64(pid_t(pid)))
        return true; // not an id a process can have: never taken for a dead one
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

int removeAbandonedPreviewFolders(const QString& parent)
{
    static const QRegularExpression name(
        QStringLiteral("^vesterkit-preview-([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
    const QDir dir(parent);
    int removed = 0;
    const QStringList entries =
        dir.entryList({kPrefix + QLatin1Char('*')},
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // The name's id has no leading zero and is never 0 or negative.
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch() || processRuns(match.captured(1).toLongLong()))
            continue;
        // A real folder of this user, looked at without following a link.
        const QString path = dir.filePath(entry);
        struct stat info {
        };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        // Links inside are removed, never followed.
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

std::unique_ptr<QTemporaryDir> makePreviewFolder(const QString& parent)
{
    removeAbandonedPreviewFolders(parent);
    return std::make_unique<QTemporaryDir>(QDir(parent).filePath(
        kPrefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX")));
}

} // namespace vk
