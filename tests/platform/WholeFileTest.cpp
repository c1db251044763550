// SPDX-License-Identifier: MIT
#include "platform/WholeFile.h"
#include "platform/UserError.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

#ifdef Q_OS_UNIX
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

// An empty path (a picture field left blank) names no file.
TEST(WholeFile, AnEmptyPathIsAMissingFile)
{
    const QString missing = "Cannot open file : " + qt_error_string(ENOENT);
    EXPECT_EQ(cannotOpenText(QString()), missing);
    try {
        readWholeFile(QString(), 100, QStringLiteral("%1"));
        ADD_FAILURE() << "an empty path was read";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), missing);
    }
}

#ifdef Q_OS_UNIX
// A tool started with its standard input closed says so. Run in a child
// process, which alone loses its standard input.
TEST(WholeFile, AClosedStandardInputIsReported)
{
    const auto readClosed = [] {
        ::close(STDIN_FILENO);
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
