// SPDX-License-Identifier: MIT
// Safe files on a file system without nameless temporary files (this
// program is linked to a library that refuses O_TMPFILE as NFS or vfat do):
// the temporary file says what it is and which process made it, and what a
// process that ended left behind is removed by the next write of the same
// output, and nothing else.

#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vk;

namespace
{

QStringList files(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The name of the temporary file of a write of `path`, seen while it is
// written.
QString temporaryName(const QTemporaryDir& dir, const QString& path)
{
    QString seen;
    writeFileSafely(path, [&](QIODevice& device) {
        for (const QString& name : files(dir))
            if (name != QFileInfo(path).fileName())
                seen = name;
        return device.write("new") == 3;
    });
    return seen;
}

TEST(UnfinishedFiles, ThisFileSystemHasNoNamelessFiles)
{
    QTemporaryDir dir;
    const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(errno, EOPNOTSUPP);
}

extern "C" void vkRefuseNamelessFilesWith(int error);

// However the file system says that it makes no nameless files, the file is
// written through a named one.
TEST(UnfinishedFiles, EveryWayOfRefusingNamelessFilesGetsANamedOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("theme.pdb");
    struct Usual {
        ~Usual() { vkRefuseNamelessFilesWith(EOPNOTSUPP); }
    } usual;
    for (const int error : {EISDIR, EINVAL, EOPNOTSUPP}) {
        vkRefuseNamelessFilesWith(error);
        const QString name = temporaryName(dir, path);
        EXPECT_TRUE(name.startsWith("theme.pdb.vesterkit-unfinished.")) << name.toStdString();
        EXPECT_EQ(test::readAll(path), "new") << error;
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST(UnfinishedFiles, TheTemporaryFileSaysWhatItIsAndWhichProcessMadeIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("theme.pdb");
    ASSERT_TRUE(test::writeAll(path, "old"));
    const QString name = temporaryName(dir, path);
    const QString prefix = "theme.pdb.vesterkit-unfinished.";
    ASSERT_TRUE(name.startsWith(prefix)) << name.toStdString();
    const QStringList parts = name.mid(prefix.size()).split('.');
    ASSERT_EQ(parts.size(), 3) << name.toStdString();
    QString host = QSysInfo::machineHostName();
    host.replace(QRegularExpression("[^A-Za-z0-9-]"), "-");
    EXPECT_EQ(parts[0], host.isEmpty() ? QStringLiteral("host") : host);
    EXPECT_EQ(parts[1], QString::number(getpid()));
    EXPECT_EQ(test::readAll(path), "new");
    EXPECT_EQ(files(dir), QStringList{"theme.pdb"});

    // A failed write leaves neither its temporary file nor a changed file.
    EXPECT_THROW(writeFileSafely(path, [](QIODevice&) { return false; }), UserError);
    EXPECT_EQ(test::readAll(path), "new");
    EXPECT_EQ(files(dir), QStringList{"theme.pdb"});
}

// Two writes of one output at once in one process (the second started from
// within the first) leave each other's temporary file alone: both are put
// in place, the last one to finish last.
TEST(UnfinishedFiles, AWriteOfThisProcessIsNotTakenForALeftover)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("theme.pdb");
    writeFileSafely(path, [&](QIODevice& device) {
        writeFileSafely(path, [](QIODevice& inner) { return inner.write("inner") == 5; });
        return device.write("outer") == 5;
    });
    EXPECT_EQ(test::readAll(path), "outer");
    EXPECT_EQ(files(dir), QStringList{"theme.pdb"});
}

// A named temporary file that cannot be made is reported with the system's
// reason, and nothing is made.
TEST(UnfinishedFiles, AMissingFolderIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/theme.pdb");
    try {
        writeFileSafely(path, [](QIODevice& device) { return device.write("new") == 3; });
        ADD_FAILURE() << "a file was written into a missing folder";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "Cannot create file " + path + ": " + systemReason(ENOENT));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST(UnfinishedFiles, WhatEndedProcessesLeftIsRemovedAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("theme.pdb");
    const QString seen = temporaryName(dir, path);
    const QString host = seen.section('.', 3, 3);
    ASSERT_FALSE(host.isEmpty()) << seen.toStdString();
    const QString ended = QString::number(test::endedProcessId());
    const QString running = QString::number(getppid());
    const QString mark = ".vesterkit-unfinished.";
    const QStringList left = {"theme.pdb" + mark + host + "." + ended + ".1",
                              "theme.pdb" + mark + host + "." + ended + ".7"};
    const QStringList kept = {
        "theme.pdb" + mark + host + "." + running + ".1", // still running
        "theme.pdb" + mark + "elsewhere." + ended + ".1", // another machine's
        "other.pdb" + mark + host + "." + ended + ".1",   // another output's
        "theme.pdb" + mark + host + "." + ended + ".x",   // not such a name
        "theme.pdb" + mark + host + "." + ended + ".1.2", // nor is this
        "theme.pdb" + mark + host + ".-" + ended + ".1",  // no process's number
        "theme.pdb" + mark + host + ".1.1",               // a process of the system's
        "theme.pdb.backup",
    };
    for (const QString& name : left + kept)
        ASSERT_TRUE(test::writeAll(dir.filePath(name), name.toUtf8()));
    // Only regular files are removed: a FIFO of that name is someone's.
    const QString fifo = dir.filePath("theme.pdb" + mark + host + "." + ended + ".3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    writeFileSafely(path, [](QIODevice& device) { return device.write("newer") == 5; });
    EXPECT_EQ(test::readAll(path), "newer");
    QStringList expected = kept;
    expected.append("theme.pdb");
    expected.sort();
    EXPECT_EQ(files(dir), expected);
    for (const QString& name : kept)
        EXPECT_EQ(test::readAll(dir.filePath(name)), name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(fifo).exists());

    // A set written together clears its outputs' leftovers too, whatever
    // the length of their names.
    ASSERT_TRUE(test::writeAll(dir.filePath(left[0]), "left"));
    ASSERT_TRUE(test::writeAll(dir.filePath("t" + mark + host + "." + ended + ".1"), "left"));
    const auto writeSet = [](QIODevice& device) { return device.write("set") == 3; };
    writeFilesSafely({{path, writeSet}, {dir.filePath("t"), writeSet}});
    expected.append("t");
    expected.sort();
    EXPECT_EQ(files(dir), expected);
}

} // namespace
