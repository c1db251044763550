// SPDX-License-Identifier: MIT
#include "app/EditorCommandLine.h"
#include "app/TForm1.h"
#include "platform/SafeFile.h"
#include "support/FakeDialogs.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

using namespace vk;

namespace
{

const QString kEditor = QStringLiteral(VK_BINARY_DIR "/app/vesterkit");
const QString kExamples = QStringLiteral(VK_SOURCE_DIR "/examples/harbour");

using test::ProgramRun;

// Runs the editor with neither a display nor a Qt platform, plus `extra`.
ProgramRun runEditor(const QStringList& arguments,
                     const QList<std::pair<QString, QString>>& extra = {})
{
    return test::runProgram(kEditor, arguments, test::withVariables(extra));
}

TEST(EditorCommandLine, HelpAndVersionNeedNoDisplay)
{
    for (const char* option : {"--help", "-h"}) {
        const ProgramRun help = runEditor({option});
        EXPECT_EQ(help.exitCode, 0) << option << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith("Usage: ")) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("[options] [PROJECT.ovt | THEME.pdb]"))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("vesterkit-build"));
        // Qt's own options are understood but not offered (the usage line
        // holds the program's path, which may contain the word).
        EXPECT_FALSE(help.out.contains("-platform")) << help.out.toStdString();
    }
    const ProgramRun version = runEditor({"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith("vesterkit (Orvella Vesterkit) " VK_TEST_VERSION "\n"))
        << version.out.toStdString();
    EXPECT_TRUE(version.out.contains("\nLicense MIT: <https://opensource.org/license/mit>.\n"))
        << version.out.toStdString();
    EXPECT_TRUE(version.err.isEmpty());
}

TEST(EditorCommandLine, WithoutADisplayTheEditorSaysSoInOneLine)
{
    const QString line = noDisplayText() + "\n";
    EXPECT_TRUE(line.contains("vesterkit-build"));
    const struct {
        QList<std::pair<QString, QString>> extra;
        bool alone; // told before Qt looks for the display, and nothing else
    } cases[] = {
        {{}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, true},
        // A display named but not there: X refuses the connection, after
        // Qt's own warnings.
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}}, false},
    };
    for (const auto& c : cases) {
        const ProgramRun r = runEditor({QDir(kExamples).filePath("harbour.ovt")}, c.extra);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        if (c.alone)
            EXPECT_EQ(r.err, line);
        else
            EXPECT_TRUE(r.err.endsWith(line)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(EditorCommandLine, MistakesExitWithStatus2)
{
    const struct {
        QStringList arguments;
        const char* problem;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"a.ovt", "b.ovt"}, "only one project can be opened, not 2"},
        {{"-platform"}, "Missing value after '-platform'."},
    };
    for (const auto& c : cases) {
        const ProgramRun r = runEditor(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.problem;
        EXPECT_EQ(r.err, QString("vesterkit: %1\nTry 'vesterkit --help' for more information.\n")
                             .arg(c.problem));
    }
}

TEST(EditorCommandLine, ReadsOneProjectAndLetsQtOptionsThrough)
{
    const struct {
        QStringList arguments;
        QString project;
    } cases[] = {
        {{"vesterkit"}, ""},
        {{"vesterkit", "/t/night.ovt"}, "/t/night.ovt"},
        {{"vesterkit", "night.ovt"}, QDir::current().absoluteFilePath("night.ovt")},
        {{"vesterkit", "-platform", "offscreen", "/t/a.ovt", "-style", "fusion"}, "/t/a.ovt"},
        {{"vesterkit", "--", "-odd.ovt"}, QDir::current().absoluteFilePath("-odd.ovt")},
    };
    for (const auto& c : cases) {
        const EditorRequest r = parseEditorArguments(c.arguments);
        EXPECT_EQ(r.action, EditorRequest::Action::Open) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.project, c.project) << c.arguments.join(' ').toStdString();
    }
}

// Entries of the platform list without a name (blanks, options alone) name
// no platform: they neither stand for one without a display server nor
// hide the default ones.
TEST(EditorCommandLine, PlatformEntriesWithoutANameNameNoPlatform)
{
    const auto available = [](const QString& platforms, bool display) {
        QProcessEnvironment env;
        env.insert("QT_QPA_PLATFORM", platforms);
        if (display)
            env.insert("DISPLAY", ":0");
        return editorDisplayAvailable({"vesterkit"}, env);
    };
    EXPECT_FALSE(available(" ;xcb", false));
    EXPECT_FALSE(available(":size=800x600", false));
    EXPECT_TRUE(available(":size=800x600", true));
    EXPECT_TRUE(available(" ;offscreen", false));
}

TEST(EditorCommandLine, KnowsWhichPlatformsFindTheirDisplay)
{
    const auto available = [](const QStringList& arguments,
                              const QList<std::pair<QString, QString>>& variables) {
        QProcessEnvironment env;
        for (const auto& [name, value] : variables)
            env.insert(name, value);
        return editorDisplayAvailable(QStringList{"vesterkit"} + arguments, env);
    };
    EXPECT_FALSE(available({}, {}));
    EXPECT_TRUE(available({}, {{"DISPLAY", ":0"}}));
    EXPECT_TRUE(available({}, {{"WAYLAND_DISPLAY", "wayland-0"}}));
    EXPECT_FALSE(available({}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}));
    EXPECT_TRUE(available({}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}));
    EXPECT_TRUE(available({}, {{"QT_QPA_PLATFORM", "offscreen"}}));
    EXPECT_TRUE(available({}, {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}));
    EXPECT_TRUE(available({"-platform", "offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}));
    EXPECT_FALSE(available({"--platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}));
    // An option last, without its value, names nothing: the platform of the
    // environment stands.
    EXPECT_FALSE(available({"-platform"}, {}));
    EXPECT_FALSE(available({"--platform"}, {{"QT_QPA_PLATFORM", "xcb"}}));
}

// The editor started for real, on a platform without a display server: it
// shows its window, opens the project of its command line (which the list
// of recent projects then names) and runs until it is closed. What Qt warns
// of while it starts is still said.
TEST(EditorCommandLine, RunsWithTheProjectOfItsCommandLineOpen)
{
    QTemporaryDir dir;
    ASSERT_EQ(test::copyFiles(kExamples, dir.path()).join(' ').toStdString(), "");
    const QString project = dir.filePath("harbour.ovt");
    const QString settings = dir.filePath("config/Orvella/Vesterkit.conf");
    QProcess editor;
    editor.setProcessEnvironment(test::programEnvironment(
        test::withVariables({{"XDG_CONFIG_HOME", dir.filePath("config")}})));
    editor.start(kEditor, {"-platform", "offscreen", "-style", "nosuchstyle", project});
    ASSERT_TRUE(editor.waitForStarted());
    const auto opened = [&] { return test::readAll(settings).contains(project.toUtf8()); };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return editor.state() != QProcess::Running || opened(); }, 60000));
    EXPECT_TRUE(opened());
    EXPECT_EQ(editor.state(), QProcess::Running);
    editor.kill();
    editor.waitForFinished();
    const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
    EXPECT_TRUE(err.contains("invalid style override 'nosuchstyle'")) << err.toStdString();
}

// The project of the command line opens as File > Open opens a chosen file.
class EditorStartTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};

    void start(const QString& project)
    {
        showEditor(form, parseEditorArguments({"vesterkit", project}));
        EXPECT_TRUE(form.isVisible());
        // The project opens once the window is shown, on a zero timer.
        QCoreApplication::processEvents();
    }
};

TEST_F(EditorStartTest, OpensTheProjectOnceTheWindowIsShown)
{
    ASSERT_EQ(test::copyFiles(kExamples, dir.path()).join(' ').toStdString(), "");
    start(dir.filePath("harbour.ovt"));
    // In the middle of the screen (the pages may since have grown a little
    // to fit the desktop's font).
    const QRect area = form.screen()->availableGeometry();
    EXPECT_LE((form.frameGeometry().center() - area.center()).manhattanLength(), 8)
        << form.frameGeometry().center().x() << "," << form.frameGeometry().center().y();
    EXPECT_EQ(form.document().FileName, dir.filePath("harbour.ovt"));
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit1")->text(), "Harbour");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
}

TEST_F(EditorStartTest, TellsWhatOpenTells)
{
    // A file that is missing: the Open dialog would not offer it.
    start(dir.filePath("gone.ovt"));
    EXPECT_EQ(dialogs.errors, QStringList{"Cannot open file " + dir.filePath("gone.ovt") + ": " +
                                          systemReason(ENOENT)});
    EXPECT_TRUE(form.document().FileName.isEmpty());

    ASSERT_TRUE(test::writeAll(dir.filePath("f.ovt"), "[theme]\nnumbers=1\n"
                                                      "[numbers]\nfont=No Such Font 8472\n"));
    start(dir.filePath("f.ovt"));
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_TRUE(dialogs.informations[0].contains("\"No Such Font 8472\" is not installed"));
    EXPECT_EQ(form.document().FileName, dir.filePath("f.ovt"));
}

} // namespace
