// SPDX-License-Identifier: MIT
// Where the tools' output may go: a character device or a FIFO is written
// into, never replaced; standard output and standard input with "-"; and
// what a killed build left on a file system without nameless temporary
// files is cleared by the next build.

#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vk;

namespace
{

const QString kBuild = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-build");
const QString kInspect = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-inspect");
const QString kExamples = QStringLiteral(VK_SOURCE_DIR "/examples/harbour");

class Outputs : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QByteArray database; // the example's database, built into a file

    void SetUp() override
    {
        ASSERT_EQ(test::copyFiles(kExamples, dir.path()).join(' ').toStdString(), "");
        ASSERT_EQ(run(kBuild, {"-q", "-o", "reference.pdb", "harbour.ovt"}).exitCode, 0);
        database = test::readAll(path("reference.pdb"));
        ASSERT_GT(database.size(), 50000);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    test::ProgramRun run(const QString& program, const QStringList& arguments,
                         test::ProgramOptions options = {}) const
    {
        options.folder = dir.path();
        options.timeoutMs = 30000;
        return test::runProgram(program, arguments, options);
    }

    QStringList entries() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    }
};

bool isCharacterDevice(const QString& path)
{
    struct stat st {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A character device (here the null device, made in the test's own folder)
// named as the output is written into: it stays the device it was, and no
// file is left beside it. The same through a symbolic link to it.
TEST_F(Outputs, ACharacterDeviceIsWrittenIntoAndStaysADevice)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a device (mknod) needs root; this test runs as user " << geteuid();
    const QString device = path("null");
    ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_TRUE(QFile::link("null", path("link-to-null")));
    const QStringList before = entries();
    for (const QString& output : {QString("null"), QString("link-to-null")}) {
        const test::ProgramRun r = run(kBuild, {"-o", output, "harbour.ovt"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, "Theme \"Harbour\" saved as \"" + output + "\"\n");
        EXPECT_TRUE(isCharacterDevice(device)) << output.toStdString();
        EXPECT_EQ(entries(), before) << output.toStdString();
    }
    // A block device is refused.
    const QString block = path("block");
    ASSERT_EQ(::mknod(QFile::encodeName(block).constData(), S_IFBLK | 0600, makedev(7, 200)), 0);
    const test::ProgramRun r = run(kBuild, {"-o", "block", "harbour.ovt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.endsWith("vesterkit-build: block is not a regular file\n"))
        << r.err.toStdString();
}

// A FIFO named as the output gets the whole database, in one piece, for
// the reader waiting on it; it stays a FIFO.
TEST_F(Outputs, AFifoGivesItsReaderTheWholeDatabase)
{
    const QString fifo = path("pipe.pdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto received = std::async(std::launch::async, [&] {
        QFile reader(fifo);
        return reader.open(QIODevice::ReadOnly) ? reader.readAll() : QByteArray("not opened");
    });
    QStringList before = entries();
    const test::ProgramRun r = run(kBuild, {"-q", "-o", "pipe.pdb", "harbour.ovt"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(received.get() == database);
    struct stat st {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(), before);

    // A build that fails gives the reader nothing, not part of a database:
    // here one of 80 pictures (1.6 MB of records), the last, is missing.
    QByteArray many = "[theme]\nname=Many\nbackcolor=2\n[back]\n";
    for (int i = 0; i < 80; ++i) {
        ASSERT_TRUE(QFile::copy(path("day.bmp"), path(QString("day-%1.bmp").arg(i))));
        many += QByteArray::number(i) + "=day-" + QByteArray::number(i) + ".bmp|2|4|0|24\n";
    }
    many += "80=night-gone.bmp|2|4|0|24\n";
    ASSERT_TRUE(test::writeAll(path("many.ovt"), many));
    auto nothing = std::async(std::launch::async, [&] {
        QFile reader(fifo);
        return reader.open(QIODevice::ReadOnly) ? reader.readAll() : QByteArray("not opened");
    });
    const test::ProgramRun failed = run(kBuild, {"-q", "-o", "pipe.pdb", "many.ovt"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.endsWith("Cannot open file night-gone.bmp: No such file or directory\n"))
        << failed.err.toStdString();
    EXPECT_EQ(nothing.get(), QByteArray());
}

// "-o -" writes the database to standard output, byte for byte the one of a
// file, while progress and the result go to standard error; no file named
// "-" appears. vesterkit-inspect reads one from standard input with "-".
TEST_F(Outputs, StandardOutputAndStandardInput)
{
    const QStringList before = entries();
    test::ProgramOptions toFile;
    const QString captured = QDir(dir.path()).filePath("../captured-" + QString::number(getpid()));
    toFile.standardOutputFile = captured;
    const test::ProgramRun r = run(kBuild, {"-o", "-", "harbour.ovt"}, toFile);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(test::readAll(captured) == database);
    EXPECT_TRUE(r.err.contains("Adding images\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("Theme \"Harbour\" saved as \"-\"\n")) << r.err.toStdString();
    EXPECT_EQ(entries(), before);
    // Nothing at all when the build fails.
    const QString failedOutput = captured + "-failed";
    toFile.standardOutputFile = failedOutput;
    ASSERT_TRUE(QFile::rename(path("day.bmp"), path("elsewhere.bmp")));
    EXPECT_EQ(run(kBuild, {"-q", "-o", "-", "harbour.ovt"}, toFile).exitCode, 1);
    EXPECT_EQ(test::readAll(failedOutput), QByteArray());
    QFile::remove(failedOutput);
    ASSERT_TRUE(QFile::rename(path("elsewhere.bmp"), path("day.bmp")));

    test::ProgramOptions fromFile;
    fromFile.standardInputFile = captured;
    const test::ProgramRun piped = run(kInspect, {"--json", "-"}, fromFile);
    const test::ProgramRun named = run(kInspect, {"--json", "reference.pdb"});
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(QString(piped.out).replace("\"-\"", "\"reference.pdb\""), named.out);
    QFile::remove(captured);

    // What is not a database is refused by its name "-".
    fromFile.standardInputFile = path("harbour.ovt");
    const test::ProgramRun refused = run(kInspect, {"-"}, fromFile);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith("vesterkit-inspect: - is not a valid Palm database"))
        << refused.err.toStdString();
    EXPECT_EQ(entries(), before);
}

// The host part of the names of unfinished files: the host's name with
// every character but letters, digits and "-" made a "-".
QString hostPart()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    QString host = QString::fromLocal8Bit(name);
    for (QChar& c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '-')
            c = '-';
    return host;
}

// /dev/stdout names whatever standard output is; a pipe there is written
// into like any FIFO (the result line follows the database, as the path is a
// file's to the tool).
TEST_F(Outputs, DevStdoutOnAPipeGetsTheDatabase)
{
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(kBuild, {"-q", "-o", "/dev/stdout", "harbour.ovt"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_TRUE(process.readAllStandardOutput() ==
                database + "Theme \"Harbour\" saved as \"/dev/stdout\"\n");
}

// On a file system without nameless temporary files, a killed build leaves
// its unfinished file (named after the output, the host and the process);
// the next build of the same output removes it, and what belongs to running
// processes, other machines or other outputs stays as it was.
TEST_F(Outputs, TheNextBuildClearsWhatAKilledBuildLeft)
{
    const QString mark = "harbour.pdb.vesterkit-unfinished." + hostPart() + ".";
    const QString ended = QString::number(test::endedProcessId());
    const QString left = mark + ended + ".1";
    const QStringList kept = {mark + QString::number(getpid()) + ".1",
                              "harbour.pdb.vesterkit-unfinished.elsewhere." + ended + ".1",
                              "reference.pdb.vesterkit-unfinished." + hostPart() + "." + ended +
                                  ".1"};
    QStringList expected = entries();
    expected.append("harbour.pdb");
    for (const QString& name : kept + QStringList{left})
        ASSERT_TRUE(test::writeAll(path(name), QByteArray(60000, 'x') + name.toUtf8()));
    expected += kept;
    expected.sort();

    const test::ProgramRun r = run(kBuild, {"-q", "harbour.ovt"},
                                   test::withVariables({{"LD_PRELOAD", VK_NO_NAMELESS_FILES}}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(test::readAll(path("harbour.pdb")) == database);
    QStringList after = entries();
    after.sort();
    EXPECT_EQ(after, expected);
    for (const QString& name : kept)
        EXPECT_TRUE(test::readAll(path(name)) == QByteArray(60000, 'x') + name.toUtf8())
            << name.toStdString();
}

} // namespace
