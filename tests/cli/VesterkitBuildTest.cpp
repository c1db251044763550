// SPDX-License-Identifier: MIT
#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "support/CaseNames.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace vk;

namespace
{

const QString kProgram = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-build");
const QString kInspect = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-inspect");
const QString kExamples = QStringLiteral(VK_SOURCE_DIR "/examples/harbour");
const QString kUsage =
    QStringLiteral("Usage: vesterkit-build [-q] [--check | -o OUTPUT.pdb] PROJECT.ovt...");

using test::ProgramRun;

struct Collect : ProgressSink {
    QStringList texts;
    void SetText(const QString& text) override { texts.append(text); }
};

int recordCount(const QByteArray& database)
{
    return database.size() < 78 ? -1 : (quint8(database[76]) << 8) | quint8(database[77]);
}

class VesterkitBuildTest : public ::testing::Test
{
protected:
    QTemporaryDir dir; // a copy of the example folder

    void SetUp() override
    {
        ASSERT_EQ(test::copyFiles(kExamples, dir.path()).join(' ').toStdString(), "");
    }

    // Set for the program on top of the bare environment of run().
    QList<std::pair<QString, QString>> extraEnvironment;

    QString path(const QString& name) const { return dir.filePath(name); }

    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name);
    }

    // Runs the program in the copy's folder with neither a display, a Qt
    // platform nor a desktop session, as on a build server.
    ProgramRun run(const QStringList& arguments, std::function<void()> inChild = {}) const
    {
        test::ProgramOptions options = test::withVariables(extraEnvironment);
        options.folder = dir.path();
        options.unset = {"XDG_RUNTIME_DIR"};
        options.inChild = std::move(inChild);
        return test::runProgram(kProgram, arguments, options);
    }

    // The database the editor's build writes for a project, and its progress.
    QByteArray buildInProcess(const QString& project, Collect& progress, QString* name = nullptr)
    {
        TThemeDocument doc;
        LoadProject(doc, project);
        const QString output = path("in-process.pdb");
        CreateThemeDatabase(doc, output, &progress);
        if (name)
            *name = doc.Name;
        const QByteArray bytes = test::readAll(output);
        QFile::remove(output);
        return bytes;
    }
};

class ExampleTest : public VesterkitBuildTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ExampleTest, BuildsWhatTheEditorBuilds)
{
    const QString project = path(GetParam());
    Collect progress;
    QString name;
    const QByteArray expected = buildInProcess(project, progress, &name);
    // Two pictures, the ten digits and the six symbols.
    EXPECT_EQ(recordCount(expected), 3 + 2 + 10 + 6);

    const QString output = QString(GetParam()).replace(".ovt", ".pdb");
    const ProgramRun r = run({GetParam()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, themeSavedMessage(name, output) + "\n");
    EXPECT_EQ(r.err, progress.texts.join('\n') + "\n");
    EXPECT_EQ(test::readAll(path(output)), expected);

    // The example is in the layout the editor itself writes.
    TThemeDocument doc;
    LoadProject(doc, project);
    SaveProject(doc, path("resaved.ovt"));
    EXPECT_EQ(test::readAll(path("resaved.ovt")), test::readAll(project));
}

INSTANTIATE_TEST_SUITE_P(Harbour, ExampleTest,
                         ::testing::Values("harbour.ovt", "harbour-hires.ovt"),
                         test::namedBy([](const char* file) { return file; }));

TEST_F(VesterkitBuildTest, OutputOptionForms)
{
    ASSERT_TRUE(QFile::copy(path("harbour.ovt"), path("-dash.ovt")));
    const struct {
        QStringList arguments;
        QString output;
    } cases[] = {
        {{"-o", "a.pdb", "harbour.ovt"}, "a.pdb"},
        {{"-ob.pdb", "harbour.ovt"}, "b.pdb"},
        {{"harbour.ovt", "--output=c.pdb"}, "c.pdb"},
        {{"--out", "d.pdb", "harbour.ovt"}, "d.pdb"},
        {{"-o", "first.pdb", "-o", "e.pdb", "harbour.ovt"}, "e.pdb"},
        {{"--", "-dash.ovt"}, "-dash.pdb"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << c.arguments.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out, themeSavedMessage("Harbour", c.output) + "\n");
        EXPECT_TRUE(QFile::exists(path(c.output))) << c.output.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("first.pdb")));
}

// The option table of the help: every option's help starts in one column,
// two blanks right of the longest option, and its further lines there too.
TEST_F(VesterkitBuildTest, HelpListsTheOptionsWithTheirHelpInOneColumn)
{
    const ProgramRun help = run({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const QStringList lines = help.out.split('\n');
    const QRegularExpression option("^(  (?:-\\w, |    )--[\\w=.-]+)( +)\\S");
    qsizetype longest = 0;
    QList<qsizetype> columns;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = option.match(line);
        if (!m.hasMatch())
            continue;
        longest = std::max(longest, m.capturedLength(1));
        columns.append(m.capturedEnd(2));
    }
    ASSERT_GE(columns.size(), 5) << help.out.toStdString();
    for (qsizetype column : columns)
        EXPECT_EQ(column, longest + 2) << help.out.toStdString();
    // A help of two lines goes on in the same column.
    const qsizetype second =
        lines.indexOf(QRegularExpression("^ {" + QString::number(longest + 2) + "}\\S.*"));
    EXPECT_GT(second, 0) << help.out.toStdString();
}

TEST_F(VesterkitBuildTest, HelpAndVersion)
{
    const ProgramRun help = run({"--help", "--bogus"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(kUsage + "\n")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--output=OUTPUT.pdb"));
    EXPECT_TRUE(help.err.isEmpty());

    const ProgramRun version = run({"--vers"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(QRegularExpression("^vesterkit-build \\(Orvella Vesterkit\\) \\d+\\.\\d+\\.\\d+\\n"
                                   "Copyright \\(C\\) 2026 The Orvella Vesterkit developers\\n"
                                   "License MIT: <https://opensource.org/license/mit>\\.\\n")
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();
    EXPECT_TRUE(version.err.isEmpty());
}

TEST_F(VesterkitBuildTest, APlatformNamedButAbsentIsNoObstacle)
{
    // No display, yet the environment names a platform that needs one: the
    // compiler never opens a window and builds all the same.
    Collect progress;
    const QByteArray expected = buildInProcess(path("harbour.ovt"), progress);
    for (const char* platform : {"xcb", "wayland", "no-such-platform"}) {
        extraEnvironment = {{"QT_QPA_PLATFORM", platform}};
        QFile::remove(path("harbour.pdb"));
        const ProgramRun r = run({"harbour.ovt"});
        EXPECT_EQ(r.exitCode, 0) << platform << r.err.toStdString();
        EXPECT_EQ(test::readAll(path("harbour.pdb")), expected) << platform;
    }
}

// Where Qt cannot start a platform (here copies of the programs whose
// qt.conf points at an empty plug-in folder), only a project whose digits
// are drawn from a font needs one: its run ends with the one message Qt dies
// with, not without a word. A project with a digit strip or without digits
// is built, and a database inspected, as anywhere else.
TEST_F(VesterkitBuildTest, WithoutAQtPlatformOnlyDigitsDrawnFromAFontStopTheBuild)
{
    QTemporaryDir copy;
    ASSERT_TRUE(QDir().mkdir(copy.filePath("no-plugins")));
    const QString program = copy.filePath("vesterkit-build");
    const QString inspector = copy.filePath("vesterkit-inspect");
    ASSERT_TRUE(QFile::copy(kProgram, program));
    ASSERT_TRUE(QFile::copy(kInspect, inspector));
    ASSERT_TRUE(test::writeAll(copy.filePath("qt.conf"),
                               "[Paths]\nPlugins=" + copy.filePath("no-plugins").toUtf8() + "\n"));
    test::ProgramOptions options;
    options.folder = dir.path();
    options.unset = {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"};

    // Qt ends the program with abort(), which runProgram() counts as a fault.
    QProcess process;
    process.setProcessEnvironment(test::programEnvironment(options));
    process.setWorkingDirectory(dir.path());
    process.start(program, {"harbour.ovt"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_FALSE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(err.contains("no Qt platform plugin could be initialized")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(path("harbour.pdb")));

    // The example's database, and its project with the digits as a strip.
    ASSERT_EQ(run({"harbour.ovt"}).exitCode, 0);
    const QByteArray harbour = test::readAll(path("harbour.pdb"));
    const ProgramRun inspected = test::runProgram(inspector, {"harbour.pdb"}, options);
    EXPECT_EQ(inspected.exitCode, 0) << inspected.err.toStdString();
    EXPECT_TRUE(inspected.out.contains("Digit records:    10, from record 5\n"));
    const ProgramRun extracted =
        test::runProgram(inspector, {"--extract", "strip", "harbour.pdb"}, options);
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err.toStdString();
    const ProgramRun fromStrip =
        test::runProgram(program, {"-q", "-o", "again.pdb", "strip/Harbour.ovt"}, options);
    EXPECT_EQ(fromStrip.exitCode, 0) << fromStrip.err.toStdString();
    EXPECT_EQ(test::readAll(path("again.pdb")), harbour);

    ASSERT_TRUE(test::writeAll(path("plain.ovt"), "[theme]\nname=Plain\n"));
    Collect progress;
    const QByteArray plain = buildInProcess(path("plain.ovt"), progress);
    const ProgramRun withoutDigits = test::runProgram(program, {"-q", "plain.ovt"}, options);
    EXPECT_EQ(withoutDigits.exitCode, 0) << withoutDigits.err.toStdString();
    EXPECT_EQ(test::readAll(path("plain.pdb")), plain);

    // A project that cannot be read is named with what is wrong with it.
    ASSERT_TRUE(QDir().mkdir(path("folder.ovt")));
    const struct {
        const char* project;
        const char* message;
    } unreadable[] = {
        {"missing.ovt",
         "vesterkit-build: Cannot open file missing.ovt: No such file or directory\n"},
        {"folder.ovt", "vesterkit-build: folder.ovt is not a regular file\n"},
    };
    for (const auto& c : unreadable) {
        const ProgramRun r = test::runProgram(program, {"-q", c.project}, options);
        EXPECT_EQ(r.exitCode, 1) << c.project;
        EXPECT_EQ(r.err, c.message) << c.project;
    }
}

TEST_F(VesterkitBuildTest, AFontThatIsNotInstalledIsWarnedOfAndTheDigitsLeftOut)
{
    QByteArray text = test::readAll(path("harbour.ovt"));
    ASSERT_TRUE(text.contains("\nfont=DejaVu Sans\n"));
    text.replace("\nfont=DejaVu Sans\n", "\nfont=No Such Font 8472\n");
    ASSERT_TRUE(test::writeAll(path("nofont.ovt"), text));
    Collect progress;
    const QByteArray expected = buildInProcess(path("nofont.ovt"), progress);
    EXPECT_EQ(recordCount(expected), 3 + 2); // no digits, so no symbols either

    const ProgramRun r = run({"nofont.ovt"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("vesterkit-build: warning: the font \"No Such Font 8472\" is not "
                                 "installed; nofont.ovt is built without digits\n"))
        << r.err.toStdString();
    EXPECT_EQ(test::readAll(path("nofont.pdb")), expected);
    // An installed font draws the digits without a word.
    EXPECT_FALSE(run({"harbour.ovt"}).err.contains("warning"));
}

TEST_F(VesterkitBuildTest, WrongCommandLinesExitWithUsage)
{
    const struct {
        QStringList arguments;
        const char* problem;
    } cases[] = {
        {{"--bogus", "harbour.ovt"}, "unrecognized option '--bogus'"},
        {{"-x", "harbour.ovt"}, "invalid option -- 'x'"},
        {{"harbour.ovt", "-o"}, "option requires an argument -- 'o'"},
        {{"harbour.ovt", "--output"}, "option '--output' requires an argument"},
        {{"--help=yes"}, "option '--help' doesn't allow an argument"},
        {{"-o", "", "harbour.ovt"}, "the output file name is empty"},
        {{}, "missing project file"},
        {{"-o", "x.pdb", "harbour.ovt", "harbour-hires.ovt"},
         "an output file can be given for one project only, not 2"},
        {{"--check", "-o", "x.pdb", "harbour.ovt"},
         "--check writes nothing; it takes no output file"},
        {{"--check", "-q"}, "missing project file"},
    };
    const QStringList before = entries();
    for (const auto& c : cases) {
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.problem;
        EXPECT_EQ(r.err, QString("vesterkit-build: %1\n%2\n"
                                 "Try 'vesterkit-build --help' for more information.\n")
                             .arg(c.problem, kUsage));
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(entries(), before);
}

// --- Several projects, --check and -q --------------------------------------

// Each project of a batch is built beside itself as it would be alone; one
// that fails stops neither the others nor the run's report of it.
TEST_F(VesterkitBuildTest, BatchBuildsEachProjectAndNamesTheOnesThatFailed)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(QFile::copy(path("harbour-hires.ovt"), path("sub/hires.ovt")));
    for (const char* picture : {"night-hires.bmp", "day-hires.bmp", "digits-hires.bmp"})
        ASSERT_TRUE(QFile::copy(path(picture), path(QString("sub/") + picture)));
    QByteArray broken = test::readAll(path("harbour.ovt"));
    broken.replace("day.bmp", "gone.bmp");
    ASSERT_TRUE(test::writeAll(path("broken.ovt"), broken));

    Collect progress;
    const QByteArray standard = buildInProcess(path("harbour.ovt"), progress);
    const QByteArray hires = buildInProcess(path("sub/hires.ovt"), progress);

    const ProgramRun r = run({"harbour.ovt", "broken.ovt", "sub/hires.ovt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, themeSavedMessage("Harbour", "harbour.pdb") + "\n" +
                         themeSavedMessage("Harbour HiRes", "sub/hires.pdb") + "\n");
    EXPECT_EQ(test::readAll(path("harbour.pdb")), standard);
    EXPECT_EQ(test::readAll(path("sub/hires.pdb")), hires);
    EXPECT_FALSE(QFile::exists(path("broken.pdb")));

    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "vesterkit-build: 1 of 3 projects failed: broken.ovt");
    // The picture's path is the project's folder, as given, and its name.
    EXPECT_TRUE(lines.contains(
        "vesterkit-build: broken.ovt: Cannot open file gone.bmp: No such file or directory"))
        << r.err.toStdString();
    // Progress lines say which project they belong to.
    EXPECT_TRUE(lines.contains("harbour.ovt: Adding day.bmp")) << r.err.toStdString();
    EXPECT_TRUE(lines.contains("sub/hires.ovt: Done")) << r.err.toStdString();
    EXPECT_FALSE(lines.contains("broken.ovt: Done")) << r.err.toStdString();

    // A project that cannot be read at all, before one whose digits are
    // drawn from a font, takes the font away from neither.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ovt"));
    ASSERT_TRUE(QFile::remove(path("harbour.pdb")));
    const ProgramRun unreadable = run({"folder.ovt", "harbour.ovt"});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_EQ(unreadable.err.split('\n', Qt::SkipEmptyParts).last(),
              "vesterkit-build: 1 of 2 projects failed: folder.ovt")
        << unreadable.err.toStdString();
    EXPECT_EQ(test::readAll(path("harbour.pdb")), standard);

    // Each project's lines come out as it is done with, so that a log of both
    // channels tells them in the order of the projects, also without the
    // progress lines.
    QProcess merged;
    merged.setProcessEnvironment(test::programEnvironment());
    merged.setProcessChannelMode(QProcess::MergedChannels);
    merged.setWorkingDirectory(dir.path());
    merged.start(kProgram, {"-q", "broken.ovt", "harbour.ovt"});
    ASSERT_TRUE(merged.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(merged.readAllStandardOutput()).toStdString(),
              ("vesterkit-build: broken.ovt: Cannot open file gone.bmp: No such file or "
               "directory\n" +
               themeSavedMessage("Harbour", "harbour.pdb") +
               "\nvesterkit-build: 1 of 2 projects failed: broken.ovt\n")
                  .toStdString());

    // All good: status 0, and -q leaves standard error empty.
    const ProgramRun good = run({"-q", "harbour.ovt", "sub/hires.ovt"});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_TRUE(good.err.isEmpty()) << good.err.toStdString();
    EXPECT_EQ(good.out, r.out);
}

TEST_F(VesterkitBuildTest, CheckBuildsInMemoryAndWritesNothing)
{
    QByteArray broken = test::readAll(path("harbour.ovt"));
    broken.replace("night.bmp", "gone.bmp");
    ASSERT_TRUE(test::writeAll(path("broken.ovt"), broken));
    // A high-resolution theme at 65k colours fails only in the build itself.
    QByteArray tooDeep = test::readAll(path("harbour-hires.ovt"));
    tooDeep.replace("backcolor=2", "backcolor=3");
    ASSERT_TRUE(test::writeAll(path("deep.ovt"), tooDeep));
    ASSERT_TRUE(test::writeAll(path("harbour.pdb"), "an earlier database"));
    Collect progress;
    const QByteArray standard = buildInProcess(path("harbour.ovt"), progress);
    const QByteArray hires = buildInProcess(path("harbour-hires.ovt"), progress);
    const QStringList before = entries();

    const ProgramRun good = run({"--check", "harbour.ovt", "harbour-hires.ovt"});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(good.out, QString("Theme \"Harbour\" from \"harbour.ovt\" can be built: %1 bytes "
                                "in 21 records\n"
                                "Theme \"Harbour HiRes\" from \"harbour-hires.ovt\" can be "
                                "built: %2 bytes in 21 records\n")
                            .arg(standard.size())
                            .arg(hires.size()));
    EXPECT_TRUE(good.err.contains("harbour.ovt: Done")) << good.err.toStdString();

    const ProgramRun one = run({"--check", "-q", "harbour.ovt"});
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_TRUE(one.err.isEmpty()) << one.err.toStdString();

    const ProgramRun bad = run({"--check", "-q", "broken.ovt", "harbour.ovt", "deep.ovt"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.contains("from \"harbour.ovt\" can be built")) << bad.out.toStdString();
    EXPECT_FALSE(bad.out.contains("broken.ovt"));
    const QStringList lines = bad.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << bad.err.toStdString();
    EXPECT_EQ(lines[0],
              "vesterkit-build: broken.ovt: Cannot open file gone.bmp: No such file or directory");
    EXPECT_TRUE(lines[1].startsWith("vesterkit-build: deep.ovt: A high resolution theme cannot "
                                    "have backgrounds with 65k colors"))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], "vesterkit-build: 2 of 3 projects failed: broken.ovt, deep.ovt");

    // A single project fails as the whole run, with just its message.
    const ProgramRun single = run({"--check", "-q", "broken.ovt"});
    EXPECT_EQ(single.exitCode, 1);
    EXPECT_EQ(single.err,
              "vesterkit-build: Cannot open file gone.bmp: No such file or directory\n");

    EXPECT_EQ(entries(), before);
    EXPECT_EQ(test::readAll(path("harbour.pdb")), "an earlier database");
}

// --- Failures: message, exit status 1, and the old database untouched ---

class FailureTest : public VesterkitBuildTest
{
protected:
    const QByteArray old = "an earlier database";

    // Runs the program and checks the last line of its error output; the
    // folder must hold the same files afterwards, `kept` with its old bytes.
    void expectFailure(const QStringList& arguments, const QString& message, const QString& kept,
                       std::function<void()> inChild = {})
    {
        if (!kept.isEmpty()) {
            ASSERT_TRUE(test::writeAll(kept, old));
        }
        const QStringList before = entries();
        const ProgramRun r = run(arguments, inChild);
        EXPECT_EQ(r.exitCode, 1) << message.toStdString();
        EXPECT_TRUE(r.err.endsWith("vesterkit-build: " + message + "\n")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(entries(), before) << message.toStdString();
        if (!kept.isEmpty()) {
            EXPECT_EQ(test::readAll(kept), old) << message.toStdString();
        }
    }

    QString withLine(const QString& from, const QString& to) const
    {
        QByteArray text = test::readAll(path("harbour.ovt"));
        EXPECT_TRUE(text.contains(from.toLatin1()));
        return QString::fromLatin1(text.replace(from.toLatin1(), to.toLatin1()));
    }
};

TEST_F(FailureTest, MissingProject)
{
    expectFailure({path("nothere.ovt")},
                  "Cannot open file " + path("nothere.ovt") + ": No such file or directory",
                  path("nothere.pdb"));
}

TEST_F(FailureTest, AFileThatIsNoProject)
{
    // A picture given by mistake would otherwise build an empty theme.
    expectFailure({"day.bmp"}, "day.bmp is not a theme project", path("day.pdb"));
    expectFailure({"make-pictures.py"}, "make-pictures.py is not a theme project", QString());
}

TEST_F(FailureTest, BadBackgroundEntry)
{
    ASSERT_TRUE(
        test::writeAll(path("bad.ovt"), withLine("1=day.bmp|2|4|", "1=day.bmp|x|4|").toLatin1()));
    expectFailure({path("bad.ovt")}, "'x' is not a valid integer value", path("bad.pdb"));
}

TEST_F(FailureTest, MissingPictures)
{
    ASSERT_TRUE(QFile::remove(path("day.bmp")));
    expectFailure({path("harbour.ovt")},
                  "Cannot open file " + path("day.bmp") + ": No such file or directory",
                  path("harbour.pdb"));
    ASSERT_TRUE(QFile::remove(path("symbols.bmp")));
    expectFailure({path("harbour.ovt")},
                  "Cannot open file " + path("symbols.bmp") + ": No such file or directory",
                  path("harbour.pdb"));
}

TEST_F(FailureTest, PicturesCutShort)
{
    // Qt's reader would give each of these whole, the missing part black.
    const auto cut = [this](const QString& name, qsizetype bytes) {
        const QByteArray whole = test::readAll(path(name));
        ASSERT_GT(whole.size(), bytes);
        ASSERT_TRUE(test::writeAll(path(name), whole.chopped(bytes)));
    };
    cut("day.bmp", 1);
    expectFailure({path("harbour.ovt")}, path("day.bmp") + " is not a valid bitmap file",
                  path("harbour.pdb"));
    cut("digits-hires.bmp", 1);
    expectFailure({path("harbour-hires.ovt")},
                  path("digits-hires.bmp") + " is not a valid bitmap file",
                  path("harbour-hires.pdb"));
}

TEST_F(FailureTest, OutputThatCannotBeCreated)
{
    ASSERT_TRUE(test::writeAll(path("plain"), "a file, not a folder"));
    expectFailure({"-o", path("plain/harbour.pdb"), path("harbour.ovt")},
                  "Cannot create file " + path("plain/harbour.pdb") + ": Not a directory",
                  QString());
    expectFailure({"-o", path("harbour.ovt"), path("harbour.ovt")},
                  "The output file " + path("harbour.ovt") + " is the project file " +
                      path("harbour.ovt"),
                  QString());
    // A project named *.pdb would be replaced by its own database.
    const QByteArray project = test::readAll(path("harbour.ovt"));
    ASSERT_TRUE(test::writeAll(path("theme.pdb"), project));
    expectFailure({"theme.pdb"}, "The output file theme.pdb is the project file theme.pdb",
                  QString());
    EXPECT_EQ(test::readAll(path("theme.pdb")), project);
}

// The compiler never writes its database over a picture the theme reads.
TEST_F(FailureTest, OutputThatIsOneOfTheThemesPictures)
{
    for (const char* picture : {"day.bmp", "night.bmp", "symbols.bmp"}) {
        const QByteArray before = test::readAll(path(picture));
        expectFailure({"-o", picture, "harbour.ovt"},
                      QString("The output file %1 is the picture %2 of the theme; the database "
                              "would replace it")
                          .arg(picture, picture),
                      QString());
        EXPECT_EQ(test::readAll(path(picture)), before) << picture;
    }
}

TEST_F(FailureTest, ReadOnlyOutputFolder)
{
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString locked = path("locked");
    const QString target = locked + "/harbour.pdb";
    ASSERT_TRUE(test::writeAll(target, old));
    // Only the folder stands in the way: the old database itself is writable.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadOther | QFile::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(locked, readable));

    std::function<void()> asUser;
#ifdef Q_OS_UNIX
    if (geteuid() == 0) {
        // Root may write into any folder; the program runs as an ordinary
        // user instead, for whom the folder is read-only.
        asUser = [] {
            if (!test::becomeUnprivileged())
                _exit(120);
        };
        ASSERT_TRUE(QFile::setPermissions(dir.path(), readable | QFile::WriteOwner));
        // The build folder may lie where that user cannot reach (a home
        // folder of mode 0700, say); then there is nothing to run.
        QProcess probe;
        probe.setChildProcessModifier(asUser);
        probe.start(kProgram, {"--version"});
        if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0)
            GTEST_SKIP() << "the built program cannot be started by an unprivileged user here";
    }
#endif
    if (!asUser && test::writeAll(locked + "/probe", "x")) {
        QFile::remove(locked + "/probe");
        GTEST_SKIP() << "this user may write into read-only folders";
    }

    const ProgramRun r = run({"-o", target, path("harbour.ovt")}, asUser);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.err.endsWith("vesterkit-build: Cannot create file " + target + ": Permission denied\n"))
        << r.err.toStdString();
    EXPECT_EQ(QDir(locked).entryList(QDir::Files), QStringList{"harbour.pdb"});
    EXPECT_EQ(test::readAll(target), old);
    QFile::setPermissions(locked, readable | QFile::WriteOwner);
}

#ifdef Q_OS_UNIX
// A file-size limit on the program makes the system refuse part of the
// database, as a full disk does, whoever runs the test.
TEST_F(FailureTest, WriteRefusedPartWay)
{
    Collect progress;
    const qsizetype size = buildInProcess(path("harbour.ovt"), progress).size();
    ASSERT_GT(size, 20000);
    for (const rlim_t limit : {rlim_t(1000), rlim_t(size - 1)}) {
        SCOPED_TRACE(limit);
        // SIGXFSZ as a shell leaves it: it would end the program without a
        // word, had the program not set it aside.
        expectFailure({path("harbour.ovt")},
                      "Cannot create file " + path("harbour.pdb") + ": File too large",
                      path("harbour.pdb"), [limit] {
                          std::signal(SIGXFSZ, SIG_DFL);
                          rlimit l{};
                          getrlimit(RLIMIT_FSIZE, &l);
                          l.rlim_cur = limit;
                          setrlimit(RLIMIT_FSIZE, &l);
                      });
    }
}
#endif

} // namespace
