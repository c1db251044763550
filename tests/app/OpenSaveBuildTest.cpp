// SPDX-License-Identifier: MIT
// What the editor opens is what it builds: for each project of a set, the
// main window's Create theme writes the bytes vesterkit-build writes from
// the same file, and after Open and Save both build those bytes again.

#include "app/TForm1.h"
#include "database/ThemeBuild.h"
#include "support/FakeDialogs.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <ostream>

using namespace vk;

namespace
{

const QString kCompiler = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-build");
const QString kExamples = QStringLiteral(VK_SOURCE_DIR "/examples/harbour");

// One key of a project file set to a value.
struct Setting {
    const char* section;
    const char* key;
    QByteArray value;
};

struct ProjectCase {
    std::string name;
    const char* example;          // the example project the case starts from
    QList<Setting> settings;      // what the case changes in it
    QList<Setting> savedSettings; // what a save writes differently from the file
    const char* note = nullptr;   // the start of a message that Open shows
};

void PrintTo(const ProjectCase& c, std::ostream* out)
{
    *out << c.name;
}

// The project text with each setting's line replaced; the key must stand in
// its section already, as every key does in the examples.
QByteArray withSettings(const QByteArray& text, const QList<Setting>& settings)
{
    QList<QByteArray> lines = text.split('\n');
    for (const Setting& s : settings) {
        QByteArray section;
        bool found = false;
        for (QByteArray& line : lines) {
            if (line.startsWith('['))
                section = line.mid(1, line.indexOf(']') - 1);
            else if (section == s.section && line.startsWith(QByteArray(s.key) + '=')) {
                line = QByteArray(s.key) + '=' + s.value;
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << s.section << "/" << s.key;
    }
    return lines.join('\n');
}

// A save writes the background entries anew, as the last section.
QByteArray backSectionLast(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    const bool endsWithBreak = !lines.isEmpty() && lines.back().isEmpty();
    if (endsWithBreak)
        lines.removeLast();
    const qsizetype begin = lines.indexOf("[back]");
    if (begin < 0)
        return text;
    qsizetype end = begin + 1;
    while (end < lines.size() && !lines[end].startsWith('['))
        ++end;
    const QList<QByteArray> back = lines.mid(begin, end - begin);
    lines.remove(begin, end - begin);
    lines.append(back);
    return lines.join('\n') + (endsWithBreak ? "\n" : "");
}

QList<ProjectCase> projectCases()
{
    QList<ProjectCase> cases;
    cases.append({"Harbour", "harbour.ovt", {}, {}});
    cases.append({"HarbourHiRes", "harbour-hires.ovt", {}, {}});
    for (int depth = -1; depth <= 3; ++depth) {
        const QByteArray d = QByteArray::number(depth);
        const std::string tag = depth < 0 ? "1Bit" : "Index" + std::to_string(depth);
        for (const char* transparent : {"0", "1"}) {
            const std::string t = transparent[0] == '1' ? "Transparent" : "Opaque";
            cases.append({"Digits" + tag + t,
                          "harbour.ovt",
                          {{"numbers", "color", d}, {"numbers", "transparent", transparent}},
                          {}});
            cases.append({"SymbolsFile" + tag + t,
                          "harbour.ovt",
                          {{"symbols", "color", d}, {"symbols", "transparent", transparent}},
                          {}});
            cases.append({"HiResDigitsFile" + tag + t,
                          "harbour-hires.ovt",
                          {{"numbers", "color", d}, {"numbers", "transparent", transparent}},
                          {}});
        }
        // The built-in symbols take white as their transparent colour, and
        // at one bit per pixel have none.
        cases.append({"BuiltInSymbols" + tag,
                      "harbour.ovt",
                      {{"symbols", "color", d},
                       {"symbols", "transparent", "1"},
                       {"symbols", "symbolfile", ""}},
                      {{"symbols", "transcolor", "16777215"},
                       {"symbols", "transparent", depth < 0 ? "0" : "1"}}});
        if (depth >= 0)
            cases.append({"Backgrounds" + tag, "harbour.ovt", {{"theme", "backcolor", d}}, {}});
    }
    cases.append({"HiResDigitsFromAFont",
                  "harbour-hires.ovt",
                  {{"numbers", "font", "DejaVu Sans"}, {"numbers", "imagefile", ""}},
                  {}});
    cases.append({"NameOf47Characters",
                  "harbour.ovt",
                  {{"theme", "name", "The harbour at dawn, at noon, at dusk and at 3am"}},
                  {}});
    cases.append(
        {"FontOfSeveralFoundries", "harbour.ovt", {{"numbers", "font", "Nimbus Sans"}}, {}});
    cases.append({"FontWithAFoundrySuffix",
                  "harbour.ovt",
                  {{"numbers", "font", "Nimbus Sans [urw]"}},
                  {{"numbers", "font", "Nimbus Sans"}}});
    cases.append({"FontInAnotherCase",
                  "harbour.ovt",
                  {{"numbers", "font", "dejavu sans"}},
                  {{"numbers", "font", "DejaVu Sans"}}});
    cases.append({"FontThatIsNotInstalled",
                  "harbour.ovt",
                  {{"numbers", "font", "No Such Font 8472"}},
                  {{"numbers", "font", ""}},
                  "The font \"No Such Font 8472\" is not installed"});
    return cases;
}

class OpenSaveBuildTest : public ::testing::TestWithParam<ProjectCase>
{
protected:
    QTemporaryDir dir; // a copy of the example folder
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};

    void SetUp() override
    {
        ASSERT_EQ(test::copyFiles(kExamples, dir.path()).join(' ').toStdString(), "");
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // The database vesterkit-build writes from the project, run as on a
    // build server.
    QByteArray compile(const QString& project)
    {
        const QString output = path("compiled.pdb");
        QFile::remove(output);
        const test::ProgramRun run = test::runProgram(kCompiler, {"-q", "-o", output, project});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return test::readAll(output);
    }

    void press(const char* button)
    {
        auto* b = form.findChild<QToolButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Opens the project with the window's Open button and builds it with
    // its Create theme button; the database it wrote.
    QByteArray openAndCreate(const QString& project)
    {
        dialogs.fileReplies = {project};
        press("SpeedButton2");
        const QString database = path("case.pdb");
        QFile::remove(database);
        press("SpeedButton4");
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(dialogs.informations.value(dialogs.informations.size() - 1),
                  themeSavedMessage(form.document().Name, database));
        return test::readAll(database);
    }
};

TEST_P(OpenSaveBuildTest, TheEditorBuildsWhatTheCompilerBuilds)
{
    const ProjectCase& c = GetParam();
    const QByteArray original = withSettings(test::readAll(path(c.example)), c.settings);
    const QString project = path("case.ovt");
    ASSERT_TRUE(test::writeAll(project, original));

    const QByteArray compiled = compile(project);
    ASSERT_GT(compiled.size(), 80);

    EXPECT_EQ(openAndCreate(project), compiled);
    ASSERT_EQ(dialogs.informations.size(), c.note ? 2 : 1);
    if (c.note) {
        EXPECT_TRUE(dialogs.informations[0].startsWith(c.note))
            << dialogs.informations[0].toStdString();
    }

    // Save writes the file back as it was read, apart from what the load
    // itself settles; the build from it is the same, by either program.
    press("SpeedButton3");
    const QByteArray saved = backSectionLast(withSettings(original, c.savedSettings));
    EXPECT_EQ(test::readAll(project).toStdString(), saved.toStdString());
    EXPECT_EQ(compile(project), compiled);
    EXPECT_EQ(openAndCreate(project), compiled);
}

INSTANTIATE_TEST_SUITE_P(Projects, OpenSaveBuildTest, ::testing::ValuesIn(projectCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
