// SPDX-License-Identifier: MIT
#include "platform/SafeFile.h"

#include "platform/UserError.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include <algorithm>

namespace vk
{

namespace
{

// The size of the pieces the temporary file is written in.
constexpr qint64 kWritePiece = 1 << 20;

// Lets the program hold `count` files open beside those it holds anyway, as
// far as the system allows: a desktop session often starts programs with a
// limit of 1,024, which a theme of more pictures than that would pass.
void allowOpenFiles(qsizetype count)
{
#ifdef Q_OS_UNIX
    constexpr rlim_t kOwnFiles = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    const rlim_t wanted = rlim_t(count) + kOwnFiles;
    if (limit.rlim_cur >= wanted)
        return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
#else
    (void)count;
#endif
}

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

void writeFilesSafely(const QList<FileWrite>& files)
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

} // namespace vk
