// SPDX-License-Identifier: MIT
// Safe files on a disk that fails late: the system refuses a write, or the
// flush to the disk, or reports at close what it could not write (as a
// network file system does). Each failure is reported with the system's
// reason, and the old files stay as they were with nothing left beside them.
// This program is linked to a library that makes those calls fail on demand.

#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/FailingCalls.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(FailingDisk, AFileThatCannotBeMadeFinalIsReportedAndTheOldOneKept)
{
    const struct {
        const char* call;
        int error; // for a write, 0: the system takes nothing
        int reported;
    } cases[] = {
        {"write", ENOSPC, ENOSPC},
        {"write", 0, EIO},
        {"fsync", EIO, EIO},
        {"rename", EIO, EIO},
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

    // Once the new file is on the disk and in place, a close that reports
    // an error has nothing more to lose.
    vkFailCalls("close", "failing-disk", EIO);
    writeFileSafely(out, [](QIODevice& device) { return device.write("new") == 3; });
    vkFailNoCalls();
    EXPECT_EQ(test::readAll(out), "new");
    EXPECT_EQ(files(), QStringList{"theme.pdb"});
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

// A set is all or nothing on a failing disk too: a file whose close fails,
// a flush of the disk that fails before the files are put in place, or the
// first of them that cannot be put in place, leaves every old file as it
// was and no new one.
TEST_F(FailingDisk, ASetOnAFailingDiskIsNotWrittenAtAll)
{
    ASSERT_TRUE(test::writeAll(path("b.bmp"), "old b"));
    QList<FileWrite> set;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        set.append({path(QLatin1String(name)),
                    [](QIODevice& device) { return device.write("new") == 3; }});
    for (const char* call : {"close", "syncfs", "rename"}) {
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
    writeFilesSafely(set, 1);
    EXPECT_EQ(files(), QStringList({"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(test::readAll(path("b.bmp")), "new");
}

} // namespace
