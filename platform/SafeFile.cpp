// SPDX-License-Identifier: MIT
#include "platform/SafeFile.h"

#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace vk
{

namespace
{

// The size of the pieces the temporary file is written in.
constexpr qint64 kWritePiece = 1 << 20;

#ifndef Q_OS_UNIX
// Lets the program hold `count` files open beside those it holds anyway.
void allowOpenFiles(qsizetype) {}
#endif

} // namespace

// What is written to a SafeFile, passed on to its temporary file in large
// pieces. A write the file refuses shows at the next write or at flush(); a
// failure of the early start of writing to the disk is not reported here,
// since the final flush in commit() reports every failure to write.
class SafeFile::Gathered final : public QIODevice
{
public:
    explicit Gathered(QSaveFile& file) : m_file(file) {}

    // Passes on what is gathered. `keepRoom` keeps the buffer for the next
    // piece; without it the buffer is given back, as when the owner is done
    // writing (many files of a set may be open at once).
    bool flushPending(bool keepRoom)
    {
        if (!m_pending.isEmpty())
            m_ok = m_ok && passOn(m_pending.constData(), m_pending.size());
        if (keepRoom)
            m_pending.resize(0);
        else
            m_pending = QByteArray();
        return m_ok;
    }

    bool seek(qint64 pos) override
    {
        return flushPending(true) && m_file.seek(pos) && QIODevice::seek(pos);
    }
    // What is gathered goes where the file stands, its end after a seek back
    // or not.
    qint64 size() const override
    {
        return std::max(m_file.size(), m_file.pos() + m_pending.size());
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_pending.size() + size > kWritePiece && !flushPending(true))
            return -1;
        if (size >= kWritePiece) {
            m_ok = passOn(data, size);
            return m_ok ? size : -1;
        }
        if (m_pending.capacity() < kWritePiece)
            m_pending.reserve(kWritePiece); // one piece's room, kept
        m_pending.append(data, size);
        return m_ok ? size : -1;
    }

private:
    // Passes a piece on to the file and asks the system to start writing it
    // to the disk at once, without waiting for it: the disk then works while
    // the rest is being made, and commit() waits for less.
    bool passOn(const char* data, qint64 size)
    {
        const qint64 at = m_file.pos();
        if (m_file.write(data, size) != size || !m_file.flush())
            return false;
#ifdef __linux__
        ::sync_file_range(m_file.handle(), at, size, SYNC_FILE_RANGE_WRITE);
#else
        (void)at;
#endif
        return true;
    }

    QSaveFile& m_file;
    QByteArray m_pending;
    bool m_ok = true;
};

SafeFile::SafeFile(const QString& path) : m_path(path), m_file(path) {}

SafeFile::~SafeFile() = default;

bool SafeFile::open()
{
    if (!m_file.open(QIODevice::WriteOnly))
        return false;
    m_gathered = std::make_unique<Gathered>(m_file);
    return m_gathered->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

QIODevice& SafeFile::device()
{
    return m_gathered ? static_cast<QIODevice&>(*m_gathered) : m_file;
}

bool SafeFile::flush()
{
    return (!m_gathered || m_gathered->flushPending(false)) && m_file.flush();
}

void SafeFile::commit(bool written)
{
    // commit() does not notice a write that the system cut short when the
    // buffer is emptied (a full disk, a file-size limit) and would put the
    // short file in place; flushing first reports it. Leaving without
    // commit() discards the temporary file.
    if (!written || !m_file.isOpen() || !flush() || !m_file.commit())
        throw UserError(
            QCoreApplication::translate("vk::SafeFile", "Cannot create file %1").arg(m_path));
}

void writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    SafeFile file(path);
    const bool opened = file.open();
    file.commit(opened && write(file.device()));
}

#ifdef Q_OS_UNIX

namespace
{

[[noreturn]] void cannotCreate(const QString& path)
{
    throw UserError(QCoreApplication::translate("vk::SafeFile", "Cannot create file %1").arg(path));
}

// A new file beside `path` under a name of its own, open for writing, with
// the permissions a new file at `path` gets (those of the file it will
// replace, if there is one). Its name goes into `name`.
int createBeside(const QString& path, QString& name)
{
    const QByteArray place = QFile::encodeName(path);
    struct stat old {
    };
    const bool replaces = ::stat(place.constData(), &old) == 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = path + QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                    QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (replaces)
                (void)::fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return -1;
}

// Makes every file written so far in the file system that holds `folder`
// durable: one sync for all of them, not one for each.
bool syncFileSystemOf(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
#ifdef __linux__
    const bool synced = ::syncfs(fd) == 0;
#else
    ::sync();
    const bool synced = true;
#endif
    ::close(fd);
    return synced;
}

// Makes the names given in `folder` durable.
void syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

void writeFilesSafely(const QList<FileWrite>& files, int threads)
{
    // Each file is written beside its place and closed; nothing of it is
    // held once it is written. The new files are removed unless all of
    // them were put in place.
    const std::size_t count = std::size_t(files.size());
    std::vector<QString> written(count);
    struct Removal {
        std::vector<QString>& files;
        ~Removal()
        {
            for (const QString& file : files)
                if (!file.isEmpty())
                    QFile::remove(file);
        }
    } removal{written};
    const auto writeOne = [&](std::size_t i) {
        const FileWrite& file = files[qsizetype(i)];
        QString name;
        const int fd = createBeside(file.path, name);
        if (fd < 0)
            cannotCreate(file.path);
        written[i] = name;
        QFile out;
        if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            cannotCreate(file.path);
        }
        if (!file.write(out) || !out.flush())
            cannotCreate(file.path);
#ifdef __linux__
        // The disk starts on it while the next file is made.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        out.close();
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

    QStringList folders;
    for (const FileWrite& file : files) {
        const QString folder = QFileInfo(file.path).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    // Every new file is on the disk before any replaces an old one.
    for (const QString& folder : folders)
        if (!syncFileSystemOf(folder))
            cannotCreate(files.front().path);
    for (std::size_t i = 0; i < count; ++i) {
        if (::rename(QFile::encodeName(written[i]).constData(),
                     QFile::encodeName(files[qsizetype(i)].path).constData()) != 0)
            cannotCreate(files[qsizetype(i)].path);
        written[i].clear();
    }
    for (const QString& folder : folders)
        syncFolder(folder);
}

#else

void writeFilesSafely(const QList<FileWrite>& files, int)
{
    // Every temporary file stays open until all are complete.
    allowOpenFiles(files.size());
    std::vector<std::unique_ptr<SafeFile>> written;
    written.reserve(std::size_t(files.size()));
    for (const FileWrite& file : files) {
        auto safe = std::make_unique<SafeFile>(file.path);
        // Leaving here drops every temporary file written so far.
        if (!safe->open() || !file.write(safe->device()) || !safe->flush())
            throw UserError(QCoreApplication::translate("vk::SafeFile", "Cannot create file %1")
                                .arg(file.path));
        written.push_back(std::move(safe));
    }
    for (const auto& safe : written)
        safe->commit(true);
}

#endif

} // namespace vk
