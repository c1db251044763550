// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

namespace vk
{

// A file written in one step: bytes go to a temporary file beside `path`,
// which replaces `path` only in commit(), once every byte has reached the
// disk. Until then, and whenever the object goes away without a successful
// commit(), the old file stays exactly as it was and the temporary file is
// removed. Small writes are gathered and reach the system in pieces of a
// megabyte, which it writes to the disk much sooner than many small ones.
class SafeFile
{
public:
    explicit SafeFile(const QString& path);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Creates the temporary file; false when it cannot be created.
    [[nodiscard]] bool open();
    // Sends what was written on to the system, so that a refused write (a
    // full disk, a file-size limit) shows before anything is committed;
    // false when it was refused.
    [[nodiscard]] bool flush();
    // The temporary file, to write to after a successful open().
    QIODevice& device();
    // Puts the new file in place. `written` says whether every write was
    // accepted; when it was not, or the file was never opened, or the bytes
    // cannot be made final, throws UserError "Cannot create file <path>".
    void commit(bool written);

private:
    class Gathered;

    QString m_path;
    QSaveFile m_file;
    std::unique_ptr<Gathered> m_gathered;
};

// Writes a file in one step through SafeFile: `write` fills the temporary
// file and returns false when a write was refused. On any failure the old file
// stays exactly as it was and UserError "Cannot create file <path>" is thrown.
void writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write);

// One file of a set written together.
struct FileWrite {
    QString path;
    std::function<bool(QIODevice&)> write; // false when a write was refused
};

// Writes a set of files that belong together (a project and its pictures):
// every file is written beside its place under a new name first and closed,
// so that nothing of it is held while the next one is made; only when all
// of them are complete and on the disk (one sync of the file system that
// holds them, not one per file) do they replace the old ones, in the order
// given, and the folder's new names are made durable. A failure while
// writing leaves every old file exactly as it was, removes the new ones and
// throws UserError "Cannot create file <path>" for the first file that
// failed; an exception thrown by a `write` is passed on the same way. With
// `threads` above 1, up to that many files are written at once, each
// `write` on a thread of its own beside the others.
void writeFilesSafely(const QList<FileWrite>& files, int threads = 1);

} // namespace vk
