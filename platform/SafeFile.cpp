// SPDX-License-Identifier: MIT
#include "platform/SafeFile.h"

#include "platform/UserError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk
{

namespace
{

// The size of the pieces the temporary file is written in.
constexpr qint64 kWritePiece = 1 << 20;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// What the names of unfinished files carry: the host, so that a file of
// another machine sharing the folder is never taken for one of a process
// here that has ended.
QString hostPart()
{
    static const QString host = [] {
        char name[256] = {};
        gethostname(name, sizeof name - 1);
        QString text = QString::fromLocal8Bit(name);
        text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("-"));
        return text.isEmpty() ? QStringLiteral("host") : text;
    }();
    return host;
}

QString unfinishedMarker()
{
    return QStringLiteral(".vesterkit-unfinished.") + hostPart() + QLatin1Char('.');
}

// A name for a temporary file beside `target` that says what it is and
// which process made it.
QString unfinishedName(const QString& target)
{
    static std::atomic<unsigned> counter{0};
    const QFileInfo info(target);
    return info.dir().filePath(info.fileName() + unfinishedMarker() +
                               QStringLiteral("%1.%2").arg(getpid()).arg(++counter));
}

// Removes the unfinished files of the files `fileNames` of `folder` left by
// processes of this host that no longer run, and nothing else; the folder is
// read once.
void removeUnfinishedFiles(const QString& folder, const QSet<QString>& fileNames)
{
    const QDir dir(folder);
    const QString marker = unfinishedMarker();
    const QStringList names =
        dir.entryList({QLatin1Char('*') + marker + QLatin1Char('*')},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const qsizetype at = name.lastIndexOf(marker);
        if (at <= 0 || !fileNames.contains(name.left(at)))
            continue;
        const QStringList parts = name.mid(at + marker.size()).split(QLatin1Char('.'));
        bool pidOk = false;
        bool countOk = false;
        if (parts.size() != 2)
            continue;
        const qint64 pid = parts[0].toLongLong(&pidOk);
        parts[1].toUInt(&countOk);
        if (!pidOk || !countOk || pid <= 0 || pid == getpid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // still running, or not ours to ask
        struct stat st {
        };
        const QByteArray path = encoded(dir.filePath(name));
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.constData());
    }
}

// Where a path leads: the end of its chain of symbolic links, which may not
// exist yet. Empty, with errno set, when the chain does not end within the
// 40 links the system follows.
QString followLinks(const QString& path)
{
    QString at = path;
    for (int step = 0; step <= 40; ++step) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            return at;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return at;
        at = next;
    }
    errno = ELOOP;
    return QString();
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) {
            errno = EIO;
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

QString cannotCreate(const QString& path)
{
    return QCoreApplication::translate("vk::SafeFile", "Cannot create file %1").arg(path);
}

} // namespace

QString systemReason(int error)
{
    return qt_error_string(error);
}

// What is written to a SafeFile, passed on to its file in large pieces. A
// write the system refuses shows at the next write or at commit(), with its
// reason kept; a failure of the early start of writing to the disk is not
// reported here, since the final flush in commit() reports every failure to
// write.
class SafeFile::Gathered final : public QIODevice
{
public:
    Gathered(int fd, bool regular) : m_fd(fd), m_regular(regular) {}

    // Passes on what is gathered. `keepRoom` keeps the buffer for the next
    // piece; without it the buffer is given back, as when the owner is done
    // writing (many files of a set may be open at once).
    bool flushPending(bool keepRoom)
    {
        if (!m_pending.isEmpty() && m_error == 0)
            passOn(m_pending.constData(), m_pending.size());
        if (keepRoom)
            m_pending.resize(0);
        else
            m_pending = QByteArray();
        return m_error == 0;
    }

    int error() const { return m_error; }

    bool isSequential() const override { return !m_regular; }

    bool seek(qint64 pos) override
    {
        if (!m_regular || !flushPending(true))
            return false;
        if (::lseek(m_fd, pos, SEEK_SET) < 0) {
            m_error = errno;
            return false;
        }
        m_at = pos;
        return QIODevice::seek(pos);
    }
    // What is gathered goes where the file stands, its end after a seek back
    // or not.
    qint64 size() const override
    {
        if (!m_regular)
            return m_at + m_pending.size();
        struct stat st {
        };
        const qint64 onDisk = ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
        return std::max(onDisk, m_at + m_pending.size());
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_regular) {
            // Held whole until the end: what a device or a reader gets
            // cannot be taken back, so a failed build gives it nothing.
            m_pending.append(data, size);
            return size;
        }
        if (m_pending.size() + size > kWritePiece && !flushPending(true))
            return -1;
        if (size >= kWritePiece)
            return passOn(data, size) ? size : -1;
        if (m_pending.capacity() < kWritePiece)
            m_pending.reserve(kWritePiece); // one piece's room, kept
        m_pending.append(data, size);
        return m_error == 0 ? size : -1;
    }

private:
    // Passes a piece on to the file and asks the system to start writing it
    // to the disk at once, without waiting for it: the disk then works while
    // the rest is being made, and commit() waits for less.
    bool passOn(const char* data, qint64 size)
    {
        if (!writeAll(m_fd, data, size)) {
            m_error = errno;
            return false;
        }
#ifdef __linux__
        if (m_regular)
            ::sync_file_range(m_fd, m_at, size, SYNC_FILE_RANGE_WRITE);
#endif
        m_at += size;
        return true;
    }

    int m_fd;
    bool m_regular;
    qint64 m_at = 0; // where the file stands
    QByteArray m_pending;
    int m_error = 0;
};

SafeFile::SafeFile(const QString& path) : m_path(path) {}

SafeFile::SafeFile(int descriptor, const QString& name)
    : m_path(name), m_fd(descriptor), m_ownsFd(false), m_direct(true)
{
}

SafeFile::~SafeFile()
{
    m_gathered.reset();
    if (m_fd >= 0 && m_ownsFd)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(encoded(m_temporary).constData());
}

void SafeFile::fail(int error)
{
    if (m_error == 0)
        m_error = error;
}

QString SafeFile::failureText() const
{
    if (m_notRegular)
        return QCoreApplication::translate("vk::SafeFile", "%1 is not a regular file").arg(m_path);
    const int error = m_error != 0 ? m_error : (m_gathered ? m_gathered->error() : 0);
    const QString message =
        m_ownsFd ? cannotCreate(m_path)
                 : QCoreApplication::translate("vk::SafeFile", "Cannot write to %1").arg(m_path);
    return error == 0 ? message : message + QStringLiteral(": ") + systemReason(error);
}

bool SafeFile::openReplacement(const QString& target, bool exists, unsigned mode)
{
    m_target = target;
    const QString folder = QFileInfo(target).path();
    // The permissions a new file gets from the process's mask; an old file's
    // are kept.
    const mode_t newMode = exists ? mode_t(mode & 07777) : mode_t(0666);
#ifdef O_TMPFILE
    m_fd = ::open(encoded(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, newMode);
    if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        fail(errno);
        return false;
    }
#endif
    if (m_fd < 0) {
        // This file system makes no nameless files: a named one, which a
        // process killed before it ends leaves behind, for a later write of
        // the same output to remove.
        removeUnfinishedFiles(QFileInfo(target).path(), {QFileInfo(target).fileName()});
        const QString name = unfinishedName(target);
        m_fd = ::open(encoded(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOCTTY,
                      newMode);
        if (m_fd < 0) {
            fail(errno);
            return false;
        }
        m_temporary = name;
    }
    if (exists)
        ::fchmod(m_fd, newMode);
    return true;
}

bool SafeFile::open()
{
    if (m_direct) { // a descriptor given
        m_gathered = std::make_unique<Gathered>(m_fd, false);
        return m_gathered->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // What the path leads to, as the system follows it (/dev/stdout and the
    // like lead to a pipe no name can be read from).
    struct stat st {
    };
    const QByteArray given = encoded(m_path);
    const bool exists = ::stat(given.constData(), &st) == 0;
    if (!exists && errno != ENOENT) {
        fail(errno);
        return false;
    }
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        // Written into as it is: the bytes go to the device or to the reader.
        m_fd = ::open(given.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        struct stat opened {
        };
        if (m_fd < 0 || ::fstat(m_fd, &opened) != 0) {
            fail(errno);
            return false;
        }
        if (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode)) {
            m_notRegular = true; // the path was changed in between
            return false;
        }
        m_direct = true;
    } else if (exists && !S_ISREG(st.st_mode)) {
        m_notRegular = true;
        return false;
    } else {
        // The file replaced is the one the path leads to, so that a symbolic
        // link stays a link; one that leads nowhere yet makes its file.
        QString target = exists ? QFileInfo(m_path).canonicalFilePath() : followLinks(m_path);
        if (target.isEmpty()) {
            fail(exists ? ENOENT : errno);
            return false;
        }
        if (!openReplacement(target, exists, st.st_mode))
            return false;
    }
    m_gathered = std::make_unique<Gathered>(m_fd, !m_direct);
    return m_gathered->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

QIODevice& SafeFile::device()
{
    return *m_gathered;
}

namespace
{
void syncFolder(const QString& folder);
}

bool SafeFile::finishReplacement()
{
    if (::fsync(m_fd) != 0) {
        fail(errno);
        return false;
    }
    const QByteArray target = encoded(m_target);
    if (m_temporary.isEmpty()) {
        // A nameless file gets a name beside the output first (the rename
        // below replaces the old file in one step); a process killed in
        // between leaves a file a later write removes.
        const QString name = unfinishedName(m_target);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded(name).constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            fail(errno);
            return false;
        }
        m_temporary = name;
    }
    if (::rename(encoded(m_temporary).constData(), target.constData()) != 0) {
        fail(errno);
        return false;
    }
    m_temporary.clear();
    // The new name is durable only once its folder is: without this, a
    // power cut soon after the save can bring back the old file, or none.
    syncFolder(QFileInfo(m_target).path());
    return true;
}

void SafeFile::commit(bool written)
{
    // A write the system cut short (a full disk, a file-size limit) is
    // reported by the flush, before anything is put in place. Leaving without
    // commit() discards the temporary file.
    bool done = written && m_gathered && m_gathered->flushPending(false);
    if (!done && m_gathered)
        fail(m_gathered->error());
    if (done && !m_direct)
        done = finishReplacement();
    m_gathered.reset();
    if (m_fd >= 0 && m_ownsFd && ::close(m_fd) != 0 && done && m_direct) {
        fail(errno);
        done = false;
    }
    m_fd = -1;
    if (!done)
        throw UserError(failureText());
}

void writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    SafeFile file(path);
    const bool opened = file.open();
    file.commit(opened && write(file.device()));
}

namespace
{

[[noreturn]] void cannotCreateFile(const QString& path, int error)
{
    const QString message = cannotCreate(path);
    throw UserError(error == 0 ? message : message + QStringLiteral(": ") + systemReason(error));
}

// Makes every file written so far in the file system that holds `folder`
// durable: one sync for all of them, not one for each. The errno of a
// failure, or 0.
int syncFileSystemOf(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
#ifdef __linux__
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
#else
    ::sync();
    const int error = 0;
#endif
    ::close(fd);
    return error;
}

// Makes the names given in `folder` durable.
void syncFolder(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Where a file of a set goes: the regular file its path leads to, or the
// place of a new one. Throws for anything else.
QString setTarget(const QString& path, mode_t& mode)
{
    struct stat st {
    };
    if (::stat(encoded(path).constData(), &st) != 0) {
        if (errno != ENOENT)
            cannotCreateFile(path, errno);
        const QString target = followLinks(path);
        if (target.isEmpty())
            cannotCreateFile(path, errno);
        mode = 0666; // what the process's mask leaves
        return target;
    }
    if (!S_ISREG(st.st_mode))
        throw UserError(
            QCoreApplication::translate("vk::SafeFile", "%1 is not a regular file").arg(path));
    mode = st.st_mode & 07777; // an old file's permissions are kept
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

void writeFilesSafely(const QList<FileWrite>& files, int threads)
{
    const std::size_t count = std::size_t(files.size());
    std::vector<QString> targets(count);
    std::vector<mode_t> modes(count);
    for (std::size_t i = 0; i < count; ++i)
        targets[i] = setTarget(files[qsizetype(i)].path, modes[i]);
    // Each folder is looked through for unfinished files once, not once for
    // each file.
    QMap<QString, QSet<QString>> folders;
    for (const QString& target : targets) {
        const QFileInfo info(target);
        folders[info.absolutePath()].insert(info.fileName());
    }
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        removeUnfinishedFiles(it.key(), it.value());

    // Each file is written beside its place under a name that says what it
    // is and which process made it, and closed; nothing of it is held once
    // it is written. The new files are removed unless all of them were put
    // in place.
    std::vector<QString> written(count);
    struct Removal {
        std::vector<QString>& files;
        ~Removal()
        {
            for (const QString& file : files)
                if (!file.isEmpty())
                    ::unlink(encoded(file).constData());
        }
    } removal{written};
    const auto writeOne = [&](std::size_t i) {
        const FileWrite& file = files[qsizetype(i)];
        const QString name = unfinishedName(targets[i]);
        const int fd = ::open(encoded(name).constData(),
                              O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOCTTY, modes[i]);
        if (fd < 0)
            cannotCreateFile(file.path, errno);
        written[i] = name;
        if (modes[i] != 0666)
            (void)::fchmod(fd, modes[i]);
        // A write refused by the system has its reason; one its writer
        // refused has none to give.
        // The descriptor is closed however the writing ends (a `write` may
        // throw).
        struct Descriptor {
            int fd;
            ~Descriptor()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } descriptor{fd};
        bool done = false;
        int error = 0;
        {
            SafeFile::Gathered out(fd, true);
            done = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(out) &&
                   out.flushPending(false);
            error = out.error();
        }
        descriptor.fd = -1;
        if (::close(fd) != 0 && done) {
            done = false;
            error = errno;
        }
        if (!done)
            cannotCreateFile(file.path, error);
    };
    // The files are taken in their order by each thread in turn; after a
    // failure no more are started.
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    std::atomic_bool failed{false};
    const auto work = [&] {
        for (std::size_t i; !failed && (i = next++) < count;) {
            try {
                writeOne(i);
            } catch (...) {
                failures[i] = std::current_exception();
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t most = std::min<std::size_t>(std::size_t(std::max(threads, 1)), count);
    for (std::size_t t = 1; t < most; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure); // the first file that failed, in their order

    // Every new file is on the disk before any replaces an old one.
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        if (const int error = syncFileSystemOf(it.key()))
            cannotCreateFile(files.front().path, error);
    for (std::size_t i = 0; i < count; ++i) {
        if (::rename(encoded(written[i]).constData(), encoded(targets[i]).constData()) != 0)
            cannotCreateFile(files[qsizetype(i)].path, errno);
        written[i].clear();
    }
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        syncFolder(it.key());
}

} // namespace vk
