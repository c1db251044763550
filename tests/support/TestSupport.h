// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <initializer_list>

#ifdef Q_OS_UNIX
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vk::test
{

// The child of `parent` of type T named `name`; a test failure when there is
// none.
template <typename T> T* namedChild(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Every entry below `root` by its relative path, with its bytes; folders,
// FIFOs and symbolic links by name only. Two snapshots compared tell whether
// a failed command left a folder exactly as it was.
inline QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        files.insert(QDir(root).relativeFilePath(path), info.isFile() && !info.isSymLink()
                                                            ? readAll(path)
                                                            : QByteArray("(not a file)"));
    }
    return files;
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Copies every file of the folder `from` into the folder `to`; the names of
// those that could not be copied.
inline QStringList copyFiles(const QString& from, const QString& to)
{
    const QDir source(from);
    QStringList failed;
    for (const QString& name : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            failed.append(name);
    return failed;
}

// The bytes of a list of values 0..255.
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

#ifdef Q_OS_UNIX
// Gives up root for the user and group "nobody" (65534), for whom
// permissions hold. Meant for a child process; there is no way back.
inline bool becomeUnprivileged()
{
    return setgid(65534) == 0 && setuid(65534) == 0 && geteuid() == 65534;
}

// Lowers the largest file size this process may write, so that the system
// refuses a write part of the way through, as a full disk does. It holds for
// every user, root included, which permissions and quotas do not.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// Runs `read`, which opens the FIFO at `fifo` for reading, and fails when it
// has not returned within a few seconds; it is then released by a writer
// that opens and closes the FIFO, so that the test ends either way.
inline bool returnsWithoutAWriter(const QString& fifo, const std::function<void()>& read)
{
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        done.get();
        return true;
    }
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    done.wait();
    return false;
}
#endif

// A process id that no process has any longer: a child's that has ended.
inline pid_t endedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

} // namespace vk::test
