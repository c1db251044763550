// SPDX-License-Identifier: MIT
#include "platform/WholeFile.h"
#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <csignal>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace vk;

namespace
{

// An empty path (a picture field left blank) names no file. A file that is
// there but could not be read is one the program may not read.
TEST(WholeFile, AnEmptyPathIsAMissingFile)
{
    const QString missing = "Cannot open file : " + qt_error_string(ENOENT);
    EXPECT_EQ(cannotOpenText(QString()), missing);
    const QString here = QCoreApplication::applicationFilePath();
    EXPECT_EQ(cannotOpenText(here), "Cannot open file " + here + ": " + qt_error_string(EACCES));
    const QString gone = here + ".missing";
    EXPECT_EQ(cannotOpenText(gone), "Cannot open file " + gone + ": " + qt_error_string(ENOENT));
    try {
        readWholeFile(QString(), 100, QStringLiteral("%1"));
        ADD_FAILURE() << "an empty path was read";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), missing);
    }
}

#ifdef Q_OS_UNIX
// A tool started with its standard input closed says so, and reads its
// files whole all the same (the first may get descriptor 0). Run in a child
// process, which alone loses its standard input.
TEST(WholeFile, AClosedStandardInputIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("input.ovt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write("[theme]\n"), 8);
    out.close();
    const auto readClosed = [&file] {
        ::close(STDIN_FILENO);
        try {
            if (readWholeFile(file, 100, QStringLiteral("%1")) != "[theme]\n")
                std::_Exit(5);
        } catch (const UserError&) {
            std::_Exit(6);
        }
        try {
            readStandardInput(QStringLiteral("standard input"), 100, QStringLiteral("%1"));
        } catch (const UserError& e) {
            std::_Exit(
                e.text() == "Cannot open file standard input: " + qt_error_string(EBADF) ? 3 : 4);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(readClosed(), ::testing::ExitedWithCode(3), "");
}
#endif

// A file opened for the caller to read is refused when it is over the limit
// already, before anything is read.
TEST(WholeFile, AFileOpenedForReadingIsRefusedOverItsLimit)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("big.pdb");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(QByteArray(101, 'x')), 101);
    out.close();
    EXPECT_EQ(openInputFile(file, 101, QStringLiteral("%1 %2"))->size(), 101);
    try {
        openInputFile(file, 100, QStringLiteral("%1 holds more than %2 MB"));
        ADD_FAILURE() << "a file over the limit was opened";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), file + " holds more than 0 MB");
    }
}

#ifdef Q_OS_UNIX
// A stream has no size to look at first: what it holds up to the limit is
// read whole, one byte more is refused, however large the limit is against
// the pieces it is read in.
TEST(WholeFile, AStreamIsReadUpToItsLimitAndRefusedBeyond)
{
    const struct {
        qint64 limit;
        qsizetype size;
        bool accepted;
    } cases[] = {
        {100, 0, true},         {100, 99, true},          {100, 100, true},
        {100, 101, false},      {100, 4000, false},       {0, 0, true},
        {0, 1, false},          {1 << 16, 1 << 16, true}, {1 << 16, (1 << 16) + 1, false},
        {200000, 200000, true}, {200000, 200001, false},  {2 << 20, (2 << 20) + 1, false},
    };
    const auto before = std::signal(SIGPIPE, SIG_IGN); // the reader stops early
    for (const auto& c : cases) {
        QByteArray fed(c.size, '\0');
        for (qsizetype i = 0; i < fed.size(); ++i)
            fed[i] = char(i * 7 + i / 251);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::thread writer([&] {
            qsizetype at = 0;
            while (at < fed.size()) {
                const ssize_t done = ::write(fds[1], fed.constData() + at, size_t(fed.size() - at));
                if (done <= 0)
                    break;
                at += done;
            }
            ::close(fds[1]);
        });
        QFile input;
        EXPECT_TRUE(input.open(fds[0], QIODevice::ReadOnly | QIODevice::Unbuffered));
        QString message;
        QByteArray read;
        try {
            read = readWholeStream(input, QStringLiteral("standard input"), c.limit,
                                   QStringLiteral("%1 holds more than %2 MB"));
        } catch (const UserError& e) {
            message = e.text();
        }
        input.close();
        ::close(fds[0]); // a writer still writing gets EPIPE
        writer.join();
        const std::string name =
            std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit);
        if (c.accepted) {
            EXPECT_EQ(message, QString()) << name;
            EXPECT_EQ(read, fed) << name;
        } else {
            EXPECT_EQ(
                message,
                QStringLiteral("standard input holds more than %1 MB").arg(c.limit / (1024 * 1024)))
                << name;
        }
    }
    std::signal(SIGPIPE, before);
}
#endif

#ifdef Q_OS_LINUX
std::atomic_bool signalled{false};

void noteSignal(int)
{
    signalled = true;
}

// Whether the thread `tid` of this process is asleep in read(2).
bool blockedInRead(pid_t tid)
{
    QFile state(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    if (!state.open(QIODevice::ReadOnly))
        return false;
    return state.readAll().split(' ').value(0).toLong() == SYS_read;
}

// A signal that arrives while a pipe is read (a child ending, a window
// resized, with a handler that does not restart the call) interrupts the
// read; the reading goes on and gets every byte.
TEST(WholeFile, AReadInterruptedByASignalGoesOn)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    struct sigaction quiet {
    };
    quiet.sa_handler = noteSignal; // no SA_RESTART: the read returns EINTR
    sigemptyset(&quiet.sa_mask);
    struct sigaction before {
    };
    ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &before), 0);

    const pthread_t reader = pthread_self();
    const pid_t readerTid = pid_t(::syscall(SYS_gettid));
    std::thread writer([&] {
        while (!blockedInRead(readerTid))
            std::this_thread::yield();
        pthread_kill(reader, SIGUSR1);
        while (!signalled)
            std::this_thread::yield();
        EXPECT_EQ(::write(fds[1], "after the signal", 16), 16);
        ::close(fds[1]);
    });
    QFile input;
    ASSERT_TRUE(input.open(fds[0], QIODevice::ReadOnly | QIODevice::Unbuffered));
    QByteArray read;
    try {
        read = readWholeStream(input, QStringLiteral("standard input"), 1000, QStringLiteral("%1"));
    } catch (const UserError& e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    writer.join();
    input.close();
    ::close(fds[0]);
    ::sigaction(SIGUSR1, &before, nullptr);
    EXPECT_TRUE(signalled);
    EXPECT_EQ(read, "after the signal");
}
#endif

} // namespace
