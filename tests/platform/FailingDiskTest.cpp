// SPDX-License-Identifier: MIT
// Safe files on a disk that fails late: the system refuses a write, or the
// flush to the disk, or reports at close what it could not write (as a
// network file system does). Each failure is reported with the system's
// reason, and the old files stay as they were with nothing left beside them.
// This program is linked to a library that makes those calls fail on demand.

#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "platform/WholeFile.h"
#include "support/FailingCalls.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vk;

namespace
{

class FailingDisk : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder;

    void SetUp() override
    {
        folder = dir.filePath("failing-disk");
        ASSERT_TRUE(QDir().mkdir(folder));
    }
    void TearDown() override { vkFailNoCalls(); }

    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }
    QStringList files() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }
    static QString cannotCreate(const QString& file, int error)
    {
        return "Cannot create file " + file + ": " + systemReason(error);
    }
};

// What the system was asked to write, or to flush, since vkNoteWrites
// or vkNoteSyncs.
std::vector<std::size_t> notedWrites()
{
    std::vector<std::size_t> sizes(vkNotedWrites(nullptr, 0));
    sizes.resize(vkNotedWrites(sizes.data(), sizes.size()));
    return sizes;
}

TEST_F(FailingDisk, AFileThatCannotBeMadeFinalIsReportedAndTheOldOneKept)
{
    const struct {
        const char* call;
        int error; // for a write, 0: the system takes nothing
        int reported;
    } cases[] = {
        {"write", ENOSPC, ENOSPC}, {"write", 0, EIO},    {"fsync", EIO, EIO},
        {"rename", EIO, EIO},      {"linkat", EIO, EIO},
    };
    const QString out = path("theme.pdb");
    ASSERT_TRUE(test::writeAll(out, "old contents"));
    for (const auto& c : cases) {
        vkFailCalls(c.call, "failing-disk", c.error);
        try {
            writeFileSafely(out, [](QIODevice& device) { return device.write("new") == 3; });
            ADD_FAILURE() << c.call << " " << c.error << ": the write was taken for a success";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), cannotCreate(out, c.reported)) << c.call << " " << c.error;
        }
        vkFailNoCalls();
        EXPECT_EQ(test::readAll(out), "old contents") << c.call;
        EXPECT_EQ(files(), QStringList{"theme.pdb"}) << c.call;
    }

    // A file put in place is durable with its name: the file is flushed,
    // and then its folder.
    vkNoteSyncs("failing-disk");
    writeFileSafely(out, [](QIODevice& device) { return device.write("new") == 3; });
    EXPECT_EQ(notedWrites().size(), 2u);
    vkFailNoCalls();

    // Once the new file is on the disk and in place, a close that reports
    // an error has nothing more to lose.
    vkFailCalls("close", "failing-disk", EIO);
    writeFileSafely(out, [](QIODevice& device) { return device.write("new") == 3; });
    vkFailNoCalls();
    EXPECT_EQ(test::readAll(out), "new");
    EXPECT_EQ(files(), QStringList{"theme.pdb"});
}

constexpr qint64 kPiece = 1 << 20; // the size the writes are gathered into

QByteArray pattern(qsizetype size)
{
    QByteArray out(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(i * 31 + i / 977);
    return out;
}

// A disk that takes only part of each write, or a write interrupted by a
// signal before it took anything, still gets every byte in its order, alone
// or in a set.
TEST_F(FailingDisk, WritesCutShortOrInterruptedGetEveryByte)
{
    const QByteArray bytes = pattern(2 * kPiece + 12345);
    const auto write = [&bytes](QIODevice& device) {
        return device.write(bytes.left(1000)) == 1000 &&
               device.write(bytes.mid(1000, kPiece + 5000)) == kPiece + 5000 &&
               device.write(bytes.mid(kPiece + 6000)) == bytes.size() - kPiece - 6000;
    };
    const struct {
        const char* name;
        void (*arm)();
    } cases[] = {
        {"cut short", [] { vkShortWrites("failing-disk", 4093); }},
        {"interrupted", [] { vkFailCallOnce("write", "failing-disk", EINTR); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(test::writeAll(path("one.pdb"), "old"));
        c.arm();
        try {
            writeFileSafely(path("one.pdb"), write);
            writeFilesSafely({{path("a.bmp"), write}, {path("b.bmp"), write}});
        } catch (const UserError& e) {
            ADD_FAILURE() << c.name << ": " << e.text().toStdString();
        }
        vkFailNoCalls();
        for (const char* name : {"one.pdb", "a.bmp", "b.bmp"})
            EXPECT_EQ(test::readAll(path(name)), bytes) << c.name << " " << name;
    }
}

std::size_t notedBytes()
{
    const std::vector<std::size_t> sizes = notedWrites();
    return std::accumulate(sizes.begin(), sizes.end(), std::size_t(0));
}

// Small writes are gathered and reach the system in pieces of a megabyte;
// a write of a piece or more reaches it at once, after what was gathered.
TEST_F(FailingDisk, SmallWritesReachTheSystemInPiecesOfAMegabyte)
{
    constexpr std::size_t kMb = std::size_t(kPiece);
    const struct {
        const char* name;
        std::vector<std::size_t> sizes;
        std::vector<std::size_t> reached; // after each write; empty: not looked at
        std::vector<std::size_t> calls;
    } cases[] = {
        {"small writes", std::vector<std::size_t>(3000, 1000), {}, {1048000, 1048000, 904000}},
        {"one piece", {kMb}, {kMb}, {kMb}},
        {"small, then a piece", {1000, kMb, 10}, {0, kMb + 1000, kMb + 1000}, {1000, kMb, 10}},
        {"up to a piece", {kMb - 1000, 1000, 1}, {0, 0, kMb}, {kMb, 1}},
        {"larger than a piece", {3 * kMb + 5}, {3 * kMb + 5}, {3 * kMb + 5}},
    };
    for (const auto& c : cases) {
        vkNoteWrites("failing-disk");
        std::vector<std::size_t> reached;
        writeFileSafely(path("theme.pdb"), [&](QIODevice& device) {
            bool ok = true;
            for (const std::size_t size : c.sizes) {
                ok = ok && device.write(pattern(qsizetype(size))) == qint64(size);
                reached.push_back(notedBytes());
            }
            return ok;
        });
        EXPECT_EQ(notedWrites(), c.calls) << c.name;
        if (!c.reached.empty()) {
            EXPECT_EQ(reached, c.reached) << c.name;
        }
        // A file of a set reaches it in the same pieces.
        vkNoteWrites("failing-disk");
        writeFilesSafely({{path("set.bmp"), [&c](QIODevice& device) {
                               bool ok = true;
                               for (const std::size_t size : c.sizes)
                                   ok =
                                       ok && device.write(pattern(qsizetype(size))) == qint64(size);
                               return ok;
                           }}});
        EXPECT_EQ(notedWrites(), c.calls) << c.name << ", in a set";
        vkFailNoCalls();
    }
}

// A piece the system refuses shows at the next write, so that the writer
// can stop there; the whole write fails with the system's reason.
TEST_F(FailingDisk, ARefusedPieceShowsAtTheNextWrite)
{
    const struct {
        const char* name;
        std::vector<qint64> sizes;
        std::vector<qint64> taken; // what each write returns
    } cases[] = {
        {"a piece at once", {kPiece}, {-1}},
        {"gathered, then passed on", {kPiece - 1, 2, 1}, {kPiece - 1, -1, -1}},
        {"small after a large one", {3 * kPiece, 10}, {-1, -1}},
    };
    const QString out = path("theme.pdb");
    ASSERT_TRUE(test::writeAll(out, "old contents"));
    for (const auto& c : cases) {
        vkFailCalls("write", "failing-disk", ENOSPC);
        std::vector<qint64> taken;
        try {
            writeFileSafely(out, [&](QIODevice& device) {
                for (const qint64 size : c.sizes)
                    taken.push_back(device.write(pattern(size)));
                return true;
            });
            ADD_FAILURE() << c.name << ": the write was taken for a success";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), cannotCreate(out, ENOSPC)) << c.name;
        }
        vkFailNoCalls();
        EXPECT_EQ(taken, c.taken) << c.name;
        EXPECT_EQ(test::readAll(out), "old contents") << c.name;
        EXPECT_EQ(files(), QStringList{"theme.pdb"}) << c.name;
    }
}

// A file that is there but cannot be opened is reported with the system's
// reason, whether it is read or written into.
TEST_F(FailingDisk, AFileThatCannotBeOpenedIsReported)
{
    const QString plain = path("locked.ovt");
    ASSERT_TRUE(test::writeAll(plain, "[theme]\n"));
    const QString fifo = path("reader");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    vkFailCalls("open", "locked.ovt", EACCES);
    try {
        readWholeFile(plain, 100, QStringLiteral("%1 %2"));
        ADD_FAILURE() << "a file that cannot be opened was read";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "Cannot open file " + plain + ": " + systemReason(EACCES));
    }
    vkFailCalls("open", "reader", EACCES);
    try {
        writeFileSafely(fifo, [](QIODevice& device) { return device.write("theme") == 5; });
        ADD_FAILURE() << "a FIFO that cannot be opened was written";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), cannotCreate(fifo, EACCES));
    }
    vkFailNoCalls();
    EXPECT_EQ(files(), QStringList({"locked.ovt", "reader"}));
}

// A FIFO that a regular file replaces between the look at the path and its
// opening is refused as that file, which is left as it was.
TEST_F(FailingDisk, AFifoReplacedWhileItIsOpenedIsRefused)
{
    const QString fifo = path("reader");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    vkSwapOnOpen("reader");
    try {
        writeFileSafely(fifo, [](QIODevice& device) { return device.write("theme") == 5; });
        ADD_FAILURE() << "a file put in a FIFO's place was written into";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), fifo + " is not a regular file");
    }
    vkFailNoCalls();
    EXPECT_TRUE(QFileInfo(fifo).isFile());
    EXPECT_EQ(test::readAll(fifo), QByteArray());
    EXPECT_EQ(files(), QStringList{"reader"});
}

// What goes to a FIFO is written at the commit; a close that reports that
// it was not all taken is a failure.
TEST_F(FailingDisk, AFifoWhoseCloseFailsIsReported)
{
    const QString fifo = path("reader");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    vkFailCalls("close", "failing-disk", EIO);
    try {
        writeFileSafely(fifo, [](QIODevice& device) { return device.write("theme") == 5; });
        ADD_FAILURE() << "a failed close was taken for a success";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), cannotCreate(fifo, EIO));
    }
    vkFailNoCalls();
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 5);
    ::close(reader);
}

// A set is all or nothing on a failing disk too: a file the system refuses
// to write, a file whose close fails, a flush of the disk that fails before
// the files are put in place, or the first of them that cannot be put in
// place, leaves every old file as it was and no new one.
TEST_F(FailingDisk, ASetOnAFailingDiskIsNotWrittenAtAll)
{
    ASSERT_TRUE(test::writeAll(path("b.bmp"), "old b"));
    QList<FileWrite> set;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        set.append({path(QLatin1String(name)),
                    [](QIODevice& device) { return device.write("new") == 3; }});
    for (const char* call : {"write", "close", "syncfs", "rename"}) {
        vkFailCalls(call, "failing-disk", EIO);
        try {
            writeFilesSafely(set, 1);
            ADD_FAILURE() << call << ": the set was taken for written";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), cannotCreate(path("a.bmp"), EIO)) << call;
        }
        vkFailNoCalls();
        EXPECT_EQ(files(), QStringList{"b.bmp"}) << call;
        EXPECT_EQ(test::readAll(path("b.bmp")), "old b") << call;
    }
    // Once they are in place their names are made durable, with one flush
    // of their folder.
    vkNoteSyncs("failing-disk");
    writeFilesSafely(set, 1);
    EXPECT_EQ(notedWrites().size(), 1u);
    vkFailNoCalls();
    EXPECT_EQ(files(), QStringList({"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(test::readAll(path("b.bmp")), "new");
}

} // namespace
