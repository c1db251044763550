// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace vk
{

struct FileWrite;

// A file written in one step. Where `path` names a regular file (or nothing
// yet), bytes go to a temporary file beside it, which replaces it only in
// commit(), once every byte has reached the disk; until then, and whenever
// the object goes away without a successful commit(), the old file stays
// exactly as it was and the temporary file is removed. A symbolic link is
// followed: the file it leads to is replaced, the link stays.
//
// Nothing but a regular file is ever replaced: a character device or a FIFO
// (/dev/null, a pipe a reader waits on) is written straight into, and
// anything else (a folder, a block device, a socket) is refused with "<path>
// is not a regular file". What goes to a device, a FIFO or a descriptor is
// held in memory and written in commit(): what its reader has got cannot be
// taken back, so a write that fails before gives it nothing.
//
// Where the file system cannot make a nameless temporary file, the temporary
// file is named "<name>.vesterkit-unfinished.<host>.<process>.<n>" beside the
// output; such files of processes of this host that no longer run (a build
// that was killed) are removed by the next write of the same output.
//
// Small writes are gathered and reach the system in pieces of a megabyte,
// which it writes to the disk much sooner than many small ones.
class SafeFile
{
public:
    explicit SafeFile(const QString& path);
    // Writes straight into an open descriptor, such as standard output,
    // called `name` in messages; it is not closed.
    SafeFile(int descriptor, const QString& name);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Creates the temporary file (or opens the device); false when it cannot,
    // failureText() then says why.
    [[nodiscard]] bool open();
    // Where to write after a successful open().
    QIODevice& device();
    // Puts the new file in place. `written` says whether every write was
    // accepted; when it was not, or the file was never opened, or the bytes
    // cannot be made final, throws UserError with failureText().
    void commit(bool written);
    // "Cannot create file <path>: <the system's reason>", or "<path> is not
    // a regular file", for the first failure so far.
    QString failureText() const;

private:
    class Gathered;
    void fail(int error);
    bool openReplacement(const QString& target, bool exists, unsigned mode);
    bool finishReplacement();

    QString m_path;
    int m_fd = -1;
    bool m_ownsFd = true;
    bool m_direct = false; // written straight into: a device, a FIFO, a descriptor
    bool m_notRegular = false;
    int m_error = 0;     // the first failure's errno; 0 when none is known
    QString m_target;    // the regular file replaced
    QString m_temporary; // the temporary file's name; empty while it has none
    std::unique_ptr<Gathered> m_gathered;

    friend void writeFilesSafely(const QList<FileWrite>& files, int threads);
};

// The system's words for an error number ("No space left on device").
QString systemReason(int error);

// Writes a file in one step through SafeFile: `write` fills the temporary
// file and returns false when a write was refused. On any failure the old file
// stays exactly as it was and UserError "Cannot create file <path>: <reason>"
// is thrown.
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
// given, and the folder's new names are made durable. A file of the set is
// a regular file or none yet (a symbolic link stays a link, and the file it
// leads to is replaced); anything else is refused as "<path> is not a
// regular file" before anything is written. A failure while writing leaves
// every old file exactly as it was, removes the new ones and throws
// UserError "Cannot create file <path>: <reason>" for the first file that
// failed; an exception thrown by a `write` is passed on the same way. With
// `threads` above 1, up to that many files are written at once, each `write`
// on a thread of its own beside the others.
void writeFilesSafely(const QList<FileWrite>& files, int threads = 1);

} // namespace vk
