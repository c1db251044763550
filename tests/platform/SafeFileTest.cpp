// SPDX-License-Identifier: MIT
#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vk;

namespace
{

constexpr int kPiece = 1 << 20; // the size the writes are gathered into

QByteArray pattern(qsizetype size, unsigned seed)
{
    QByteArray out(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = char(seed >> 16);
    }
    return out;
}

#ifdef Q_OS_UNIX
// A file that cannot be made (its folder is missing, or is a file, or the
// path is a loop of links) is not open, nothing appears, and the write, alone
// or in a set, is refused with the system's reason.
TEST(SafeFile, OpenFailsWhereNoFileCanBeMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeAll(dir.filePath("plain"), "x"));
    ASSERT_TRUE(QFile::link(dir.filePath("loop"), dir.filePath("loop")));
    const QStringList before =
        QDir(dir.path())
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden);
    // A path the system refuses to look at refuses a set before anything is
    // written; one in a missing folder cannot be told from a new file yet.
    const struct {
        const char* name;
        int error;
        bool refusedFirst;
    } cases[] = {
        {"missing/a.pdb", ENOENT, false}, {"plain/a.pdb", ENOTDIR, true}, {"loop", ELOOP, true}};
    const auto writeNew = [](QIODevice& device) { return device.write("new") == 3; };
    const bool inputOpen = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        SafeFile file(path);
        EXPECT_FALSE(file.open()) << c.name;
        EXPECT_EQ(file.failureText(), "Cannot create file " + path + ": " + systemReason(c.error))
            << c.name;
        bool firstWritten = false;
        const auto writeFirst = [&firstWritten](QIODevice& device) {
            firstWritten = true;
            return device.write("new") == 3;
        };
        try {
            writeFilesSafely({{dir.filePath("first.pdb"), writeFirst}, {path, writeNew}});
            ADD_FAILURE() << c.name << ": the set was written";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), "Cannot create file " + path + ": " + systemReason(c.error))
                << c.name;
        }
        EXPECT_NE(firstWritten, c.refusedFirst) << c.name;
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden),
            before)
            << c.name;
    }
    // A file never opened closes no descriptor of another's.
    EXPECT_EQ(::fcntl(STDIN_FILENO, F_GETFD) != -1, inputOpen);
}
#endif

// Small writes are gathered into large pieces; whatever the sizes, the file
// holds every byte in the order written.
TEST(SafeFile, HoldsEveryWriteInOrderWhateverTheirSizes)
{
    const struct {
        const char* name;
        std::vector<int> sizes;
    } cases[] = {
        {"tiny writes", std::vector<int>(3000, 1)},
        {"records that cross pieces", std::vector<int>(60, 44656)},
        {"around the piece size", {kPiece - 1, 1, kPiece, 2, kPiece + 1, 7}},
        {"small, then one larger than a piece, then small", {10, 300, 3 * kPiece, 5, 999}},
        {"nothing", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    for (const auto& c : cases) {
        QByteArray expected;
        unsigned seed = 1;
        writeFileSafely(path, [&](QIODevice& device) {
            for (const int size : c.sizes) {
                const QByteArray part = pattern(size, seed++);
                expected += part;
                if (device.write(part) != part.size())
                    return false;
            }
            return true;
        });
        EXPECT_EQ(test::readAll(path), expected) << c.name;
    }
}

// A writer that goes back to mend what it wrote (as some picture writers do)
// finds its bytes where it left them, whether they were still gathered or
// already passed on.
TEST(SafeFile, AWriteAfterASeekLandsWhereItWasAimed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    QByteArray expected = pattern(kPiece + 500, 3) + pattern(300, 4);
    writeFileSafely(path, [&](QIODevice& device) {
        bool ok = device.write(expected.left(kPiece + 500)) == kPiece + 500;
        ok = ok && device.write(expected.mid(kPiece + 500)) == 300;
        EXPECT_EQ(device.pos(), expected.size());
        EXPECT_EQ(device.size(), expected.size());
        ok = ok && device.seek(0) && device.write("S") == 1;               // the very start
        ok = ok && device.seek(5) && device.write("early") == 5;           // passed on already
        ok = ok && device.seek(kPiece + 600) && device.write("late") == 4; // still gathered
        EXPECT_EQ(device.size(), expected.size()) << "after a write inside the file";
        ok = ok && device.seek(expected.size()) && device.write("end") == 3;
        return ok;
    });
    expected.replace(0, 1, "S");
    expected.replace(5, 5, "early");
    expected.replace(kPiece + 600, 4, "late");
    expected += "end";
    EXPECT_EQ(test::readAll(path), expected);
}

// A seek before the start of the file is refused, and so is the file,
// with the system's reason.
TEST(SafeFile, ASeekBeforeTheStartIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    ASSERT_TRUE(test::writeAll(path, "old"));
    try {
        writeFileSafely(path, [](QIODevice& device) {
            EXPECT_EQ(device.write("new"), 3);
            EXPECT_FALSE(device.seek(-1));
            return true;
        });
        ADD_FAILURE() << "a write with a refused seek was put in place";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "Cannot create file " + path + ": " + systemReason(EINVAL));
    }
    EXPECT_EQ(test::readAll(path), "old");
}

// Pieces passed on go to the temporary file: the old file stays whole until
// the commit, and stays whole when the writing fails.
TEST(SafeFile, TheOldFileStaysWholeUntilTheCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    ASSERT_TRUE(test::writeAll(path, "old contents"));
    EXPECT_THROW(writeFileSafely(path,
                                 [&](QIODevice& device) {
                                     device.write(pattern(3 * kPiece, 5));
                                     EXPECT_EQ(test::readAll(path), "old contents");
                                     return false; // a refused write
                                 }),
                 UserError);
    EXPECT_EQ(test::readAll(path), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.bin"});
}

#ifdef Q_OS_UNIX
// A file replaced keeps its permissions exactly, even those the process's
// mask would not give a new file; a new one gets what the mask leaves.
TEST(SafeFile, AReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.ovt");
    const QByteArray name = QFile::encodeName(path);
    const mode_t mask = ::umask(022);
    for (const mode_t mode : {mode_t(0666), mode_t(0600), mode_t(0640)}) {
        ASSERT_TRUE(test::writeAll(path, "old"));
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        writeFileSafely(path, [](QIODevice& device) { return device.write("new") == 3; });
        struct stat st {
        };
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(test::readAll(path), "new");
    }
    // A new file gets what the mask leaves of the permissions of any new file.
    ASSERT_TRUE(QFile::remove(path));
    writeFileSafely(path, [](QIODevice& device) { return device.write("new") == 3; });
    struct stat st {
    };
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
    ::umask(mask);
}
#endif

#ifdef Q_OS_UNIX
// A tool started with its standard input closed may get descriptor 0 for
// the file it writes: the file is written whole and nothing of it stays
// open, whether it is alone, a device or one of a set. Run in a child process, which alone loses
// its standard input.
TEST(SafeFile, AFileWrittenWithStandardInputClosedIsWrittenWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdb");
    const auto writeWithoutInput = [&] {
        ::close(STDIN_FILENO);
        try {
            // A device opened then gets descriptor 0 in the same way.
            writeFileSafely(QStringLiteral("/dev/null"),
                            [](QIODevice& device) { return device.write("none") == 4; });
            writeFileSafely(path, [](QIODevice& device) { return device.write("theme") == 5; });
            writeFilesSafely({{dir.filePath("set.bmp"),
                               [](QIODevice& device) { return device.write("set") == 3; }}});
        } catch (const UserError&) {
            std::_Exit(4);
        }
        // Nor does a write abandoned half-way, alone or in a set.
        const auto abandoned = [](QIODevice& device) -> bool {
            device.write("part");
            throw UserError(QStringLiteral("failed half-way"));
        };
        for (int set = 0; set < 2; ++set) {
            try {
                if (set)
                    writeFilesSafely({{dir.filePath("lost.bmp"), abandoned}});
                else
                    writeFileSafely(dir.filePath("lost.pdb"), abandoned);
                std::_Exit(6);
            } catch (const UserError&) {
            }
            if (::fcntl(STDIN_FILENO, F_GETFD) != -1)
                std::_Exit(7 + set);
        }
        std::_Exit(::fcntl(STDIN_FILENO, F_GETFD) == -1 ? 3 : 5);
    };
    EXPECT_EXIT(writeWithoutInput(), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(test::readAll(path), "theme");
    EXPECT_EQ(test::readAll(dir.filePath("set.bmp")), "set");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"out.pdb", "set.bmp"}));
}
#endif

#ifdef Q_OS_LINUX
// A write whose maker throws (a build that fails half-way) leaves no file
// open behind it: an editor runs many builds.
TEST(SafeFile, AnAbandonedWriteLeavesNoFileOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    const auto openFiles = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const qsizetype before = openFiles();
    for (int i = 0; i < 5; ++i)
        EXPECT_THROW(writeFileSafely(path,
                                     [](QIODevice& device) -> bool {
                                         device.write("part");
                                         throw UserError(QStringLiteral("failed half-way"));
                                     }),
                     UserError);
    EXPECT_EQ(openFiles(), before);
    EXPECT_FALSE(QFileInfo::exists(path));

    // Nor does a write that succeeds, to a file, a device or a set; a descriptor
    // given and abandoned stays open for its owner, and gets nothing.
    const bool inputOpen = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
    const auto writeWhole = [](QIODevice& device) { return device.write("whole") == 5; };
    for (const QString& target : {path, QStringLiteral("/dev/null")})
        writeFileSafely(target, writeWhole);
    writeFilesSafely({{path, writeWhole}, {dir.filePath("second.bin"), writeWhole}}, 2);
    EXPECT_EQ(openFiles(), before);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        SafeFile out(fds[1], QStringLiteral("standard output"));
        ASSERT_TRUE(out.open());
        out.device().write("abandoned");
    }
    ASSERT_EQ(::fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
    char got[16];
    EXPECT_EQ(::read(fds[0], got, sizeof got), -1) << "an abandoned write reached the reader";
    EXPECT_EQ(::write(fds[1], "more", 4), 4) << "the descriptor was closed";
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(openFiles(), before);
    EXPECT_EQ(::fcntl(STDIN_FILENO, F_GETFD) != -1, inputOpen);

    // A file put in place closes nothing more when it goes, not even a
    // descriptor opened since under the number its own had.
    int opened = -1;
    {
        SafeFile file(path);
        ASSERT_TRUE(file.open());
        file.device().write("again");
        file.commit(true);
        opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    EXPECT_NE(::fcntl(opened, F_GETFD), -1) << "a descriptor of another's was closed";
    ::close(opened);
}
#endif

// A set written on several threads at once is all or nothing: one refused
// file (or one whose writer throws) leaves every old file as it was and no
// new file behind; written whole, the files replace the old ones, which
// keep their permissions, and new ones get those of any new file.
TEST(SafeFile, ASetWrittenOnSeveralThreadsIsAllOrNothing)
{
    QTemporaryDir dir;
    constexpr int kFiles = 60;
    const auto name = [&dir](int i) { return dir.filePath(QStringLiteral("f%1").arg(i)); };
    for (int i = 0; i < kFiles; i += 3) {
        ASSERT_TRUE(test::writeAll(name(i), "old " + QByteArray::number(i)));
        ASSERT_TRUE(QFile::setPermissions(name(i),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    const auto set = [&](int failing, bool throwing) {
        QList<FileWrite> files;
        for (int i = 0; i < kFiles; ++i)
            files.append({name(i), [i, failing, throwing](QIODevice& device) {
                              if (i == failing && throwing)
                                  throw UserError(QStringLiteral("picture %1 is damaged").arg(i));
                              return i != failing &&
                                     device.write(pattern(40000 + i, unsigned(i))) == 40000 + i;
                          }});
        return files;
    };
    for (const bool throwing : {false, true}) {
        try {
            writeFilesSafely(set(37, throwing), 4);
            ADD_FAILURE() << "a refused file was not reported";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), throwing ? QStringLiteral("picture 37 is damaged")
                                         : "Cannot create file " + name(37));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
        for (int i = 0; i < kFiles; i += 3)
            EXPECT_EQ(test::readAll(name(i)), "old " + QByteArray::number(i));
    }

    writeFilesSafely(set(-1, false), 4);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), kFiles);
    const QFile::Permissions fresh = [&dir] {
        QFile probe(dir.filePath("probe"));
        EXPECT_TRUE(probe.open(QIODevice::WriteOnly));
        return probe.permissions();
    }();
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(test::readAll(name(i)), pattern(40000 + i, unsigned(i))) << i;
        EXPECT_EQ(QFile::permissions(name(i)), i % 3 == 0 ? QFile::ReadOwner | QFile::WriteOwner |
                                                                QFile::ReadGroup | QFile::ReadUser |
                                                                QFile::WriteUser
                                                          : fresh)
            << i;
    }
}

#ifdef Q_OS_UNIX
// A descriptor given (standard output) gets every byte at the commit and
// nothing of a write that failed, and stays open for what its owner writes
// next; a reader that has gone away is reported with the system's reason.
TEST(SafeFile, ADescriptorGivenGetsTheBytesAtTheCommitAndStaysOpen)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
    const auto waiting = [&fds] {
        char buffer[64];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        return got > 0 ? QByteArray(buffer, int(got)) : QByteArray();
    };
    {
        SafeFile out(fds[1], QStringLiteral("standard output"));
        ASSERT_TRUE(out.open());
        EXPECT_EQ(out.device().write("theme"), 5);
        EXPECT_EQ(out.device().write("s"), 1);
        EXPECT_EQ(out.device().size(), 6);
        EXPECT_EQ(waiting(), QByteArray());
        EXPECT_TRUE(out.device().isSequential());
        EXPECT_FALSE(out.device().seek(0)) << "what a reader got cannot be mended";
        out.commit(true);
    }
    EXPECT_EQ(waiting(), "themes");
    {
        SafeFile out(fds[1], QStringLiteral("standard output"));
        ASSERT_TRUE(out.open());
        out.device().write("half");
        try {
            out.commit(false);
            ADD_FAILURE() << "a refused write was committed";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), "Cannot write to standard output");
        }
    }
    EXPECT_EQ(waiting(), QByteArray());
    EXPECT_EQ(::write(fds[1], "more", 4), 4) << "the descriptor was closed";
    EXPECT_EQ(waiting(), "more");

    ::close(fds[0]);
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    {
        SafeFile out(fds[1], QStringLiteral("standard output"));
        ASSERT_TRUE(out.open());
        out.device().write("lost");
        try {
            out.commit(true);
            ADD_FAILURE() << "a write without a reader was committed";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), "Cannot write to standard output: " + systemReason(EPIPE));
        }
    }
    std::signal(SIGPIPE, before);
    EXPECT_NE(::fcntl(fds[1], F_GETFD), -1) << "the descriptor was closed";
    ::close(fds[1]);

    // Standard output sent to the end of a file (">>"): what is gathered is
    // all the device holds, and it goes after what the file held.
    QTemporaryDir dir;
    const QString log = dir.filePath("log");
    ASSERT_TRUE(test::writeAll(log, "before\n"));
    const int appended = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(appended, 0);
    {
        SafeFile out(appended, QStringLiteral("standard output"));
        ASSERT_TRUE(out.open());
        EXPECT_EQ(out.device().write("theme"), 5);
        EXPECT_EQ(out.device().size(), 5);
        out.commit(true);
    }
    ::close(appended);
    EXPECT_EQ(test::readAll(log), "before\ntheme");
}
#endif

#ifdef Q_OS_UNIX
// A set of more files than a desktop session's usual limit of open files
// (1,024) is written whole: each file is closed as soon as it is written.
// Run in a child process, which alone takes the lower limit.
TEST(SafeFile, ASetOfMoreFilesThanTheUsualLimitIsWrittenWhole)
{
    constexpr int kFiles = 1500;
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kFiles + 100)
        GTEST_SKIP() << "this system allows only " << limit.rlim_max << " open files";
    QTemporaryDir dir;
    QList<FileWrite> files;
    for (int i = 0; i < kFiles; ++i)
        files.append({dir.filePath(QStringLiteral("file-%1").arg(i)),
                      [i](QIODevice& device) { return device.write(QByteArray::number(i)) > 0; }});
    const auto writeUnderLimit = [&] {
        rlimit low = limit;
        low.rlim_cur = 1024;
        setrlimit(RLIMIT_NOFILE, &low);
        try {
            writeFilesSafely(files);
        } catch (const UserError&) {
            std::_Exit(4);
        }
        std::_Exit(3);
    };
    EXPECT_EXIT(writeUnderLimit(), ::testing::ExitedWithCode(3), "");
    for (int i = 0; i < kFiles; i += 97)
        EXPECT_EQ(test::readAll(dir.filePath(QStringLiteral("file-%1").arg(i))),
                  QByteArray::number(i));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), kFiles);
}
#endif

// A link that leads to no file yet, directly or through another link,
// makes the file it leads to and stays a link, alone or in a set.
TEST(SafeFile, ALinkToNoFileYetMakesThatFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(QStringLiteral("one.txt"), dir.filePath("to-one")));
    ASSERT_TRUE(QFile::link(QStringLiteral("two.txt"), dir.filePath("to-two")));
    ASSERT_TRUE(QFile::link(QStringLiteral("to-two"), dir.filePath("to-to-two")));
    writeFileSafely(dir.filePath("to-one"),
                    [](QIODevice& device) { return device.write("one") == 3; });
    writeFilesSafely(
        {{dir.filePath("to-to-two"), [](QIODevice& device) { return device.write("two") == 3; }}});
    for (const char* link : {"to-one", "to-two", "to-to-two"})
        EXPECT_TRUE(QFileInfo(dir.filePath(link)).isSymLink()) << link;
    EXPECT_EQ(test::readAll(dir.filePath("one.txt")), "one");
    EXPECT_EQ(test::readAll(dir.filePath("two.txt")), "two");

    // A chain of as many links as the system follows (40) leads to its file
    // too; one more is refused, as the system refuses it.
    for (const int links : {40, 41}) {
        const QString chain = dir.filePath(QStringLiteral("chain%1").arg(links));
        ASSERT_TRUE(QDir().mkdir(chain));
        for (int i = 0; i < links; ++i)
            ASSERT_TRUE(QFile::link(i + 1 < links ? QStringLiteral("l%1").arg(i + 1)
                                                  : QStringLiteral("end.txt"),
                                    chain + QStringLiteral("/l%1").arg(i)));
        for (const bool set : {false, true}) {
            const auto write = [set](QIODevice& device) {
                return device.write(set ? "set" : "one") == 3;
            };
            QString message;
            try {
                if (set)
                    writeFilesSafely({{chain + "/l0", write}});
                else
                    writeFileSafely(chain + "/l0", write);
            } catch (const UserError& e) {
                message = e.text();
            }
            if (links == 40) {
                EXPECT_EQ(message.toStdString(), "") << links << (set ? " in a set" : "");
                EXPECT_EQ(test::readAll(chain + "/end.txt"), set ? "set" : "one");
            } else {
                EXPECT_EQ(message, "Cannot create file " + chain + "/l0: " + systemReason(ELOOP))
                    << links << (set ? " in a set" : "");
                EXPECT_FALSE(QFileInfo::exists(chain + "/end.txt"));
            }
        }
    }
}

// With one thread the files of a set are written in their order on the
// calling thread, each before the next is started.
TEST(SafeFile, ASetOnOneThreadIsWrittenInOrderOnTheCallingThread)
{
    QTemporaryDir dir;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<int> writing{0};
    std::atomic_bool elsewhere{false};
    std::atomic_bool together{false};
    QList<FileWrite> files;
    for (int i = 0; i < 40; ++i)
        files.append({dir.filePath(QStringLiteral("f%1").arg(i)), [&, i](QIODevice& device) {
                          if (++writing > 1)
                              together = true;
                          if (std::this_thread::get_id() == caller)
                              order.push_back(i);
                          else
                              elsewhere = true;
                          // In parts, giving the processor away after each, so
                          // that any other thread writing would have its turn.
                          bool ok = true;
                          for (int part = 0; part < 16; ++part) {
                              ok = ok && device.write(pattern(4096, unsigned(i))) == 4096;
                              std::this_thread::yield();
                          }
                          --writing;
                          return ok;
                      }});
    writeFilesSafely(files, 1);
    EXPECT_FALSE(elsewhere);
    EXPECT_FALSE(together);
    std::vector<int> expected(40);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);

    // After a file that fails, no other is started.
    order.clear();
    files[3].write = [](QIODevice&) { return false; };
    EXPECT_THROW(writeFilesSafely(files, 1), UserError);
    EXPECT_EQ(order, std::vector<int>({0, 1, 2}));
}

// With more threads the files of a set are written at once: the first
// writer waits for another to start, which only a thread beside it can do.
TEST(SafeFile, ASetOnSeveralThreadsWritesFilesAtOnce)
{
    QTemporaryDir dir;
    std::atomic<int> started{0};
    QList<FileWrite> files;
    for (int i = 0; i < 8; ++i)
        files.append({dir.filePath(QStringLiteral("f%1").arg(i)), [&started, i](QIODevice& device) {
                          ++started;
                          while (i == 0 && started < 2)
                              std::this_thread::yield();
                          return device.write("new") == 3;
                      }});
    writeFilesSafely(files, 4);
    EXPECT_EQ(started, 8);
}

#ifdef Q_OS_UNIX
// A set is written into regular files only: a folder or a FIFO among its
// paths refuses the whole set before anything is written, and a symbolic
// link stays a link to the file it leads to, which is replaced.
TEST(SafeFile, ASetReplacesOnlyRegularFiles)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("old.txt");
    ASSERT_TRUE(test::writeAll(old, "old"));
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(old, link));
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto set = [&](const QString& third) {
        QList<FileWrite> files;
        for (const QString& path : {dir.filePath("new.txt"), link, third})
            files.append({path, [](QIODevice& device) { return device.write("new") == 3; }});
        return files;
    };
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& refused : {folder, fifo}) {
        try {
            writeFilesSafely(set(refused));
            ADD_FAILURE() << "wrote into " << refused.toStdString();
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), refused + " is not a regular file");
        }
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            before);
        EXPECT_EQ(test::readAll(old), "old");
    }
    writeFilesSafely(set(dir.filePath("third.txt")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test::readAll(old), "new");
    EXPECT_EQ(test::readAll(dir.filePath("third.txt")), "new");
}
#endif

#ifdef Q_OS_UNIX
// The system refusing a piece (a full disk, here a file-size limit) in the
// middle of the file is reported with the system's reason, and the old file
// is kept. Run in a child
// process, which alone takes the limit.
TEST(SafeFile, ARefusedPieceIsReportedAndTheOldFileKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    ASSERT_TRUE(test::writeAll(path, "old contents"));
    const auto writeUnderLimit = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 3 * kPiece / 2;
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            writeFileSafely(path, [&](QIODevice& device) {
                for (int i = 0; i < 80; ++i)
                    if (device.write(pattern(44656, unsigned(i))) != 44656)
                        return false;
                return true;
            });
        } catch (const UserError& e) {
            std::_Exit(e.text() == "Cannot create file " + path + ": " + systemReason(EFBIG) ? 3
                                                                                             : 4);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(writeUnderLimit(), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(test::readAll(path), "old contents");
}
#endif

} // namespace
