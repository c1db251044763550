// SPDX-License-Identifier: MIT
#include "cli/VesterkitBuild.h"

#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "platform/FailureText.h"
#include "platform/PathParts.h"
#include "platform/ProfileFile.h"
#include "platform/UserError.h"

#include <QCoreApplication>

#include <unistd.h>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::VesterkitBuild)
};

enum Option { Output, Check, Quiet };

constexpr CommandOption kOptions[] = {
    {Output, QLatin1StringView("output"), 'o', true, false, "OUTPUT.pdb",
     QT_TRANSLATE_NOOP("vk::VesterkitBuild", "write the database to OUTPUT.pdb instead (one\n"
                                             "project only; - for standard output)")},
    {Check, QLatin1StringView("check"), 0, false, false, nullptr,
     QT_TRANSLATE_NOOP("vk::VesterkitBuild", "check each project and build its database in\n"
                                             "memory; write nothing")},
    {Quiet, QLatin1StringView("quiet"), 'q', false, false, nullptr,
     QT_TRANSLATE_NOOP("vk::VesterkitBuild", "leave out the progress lines")},
};

constexpr ToolDescription kDescription{
    "vesterkit-build",
    "vk::VesterkitBuild",
    QT_TRANSLATE_NOOP("vk::VesterkitBuild", "[-q] [--check | -o OUTPUT.pdb] PROJECT.ovt..."),
    QT_TRANSLATE_NOOP("vk::VesterkitBuild",
                      "Compile Orvella Vesterkit theme projects into Palm theme databases, each\n"
                      "written beside its project with the extension \".pdb\".\n"),
    kOptions,
    QT_TRANSLATE_NOOP("vk::VesterkitBuild",
                      "Progress is shown on standard error and each result on standard output;\n"
                      "with several projects, each progress line starts with its project.\n"
                      "Exit status is 0 when every database was written (or, with --check,\n"
                      "could be), 1 when a theme could not be built (an existing database is\n"
                      "then left as it was; the other projects are still built, and the last\n"
                      "line names the ones that failed), and 2 when the command line is wrong.\n"),
};

// Writes each progress text of the build as a line, at once, after the
// project's name when several are built.
class StreamProgress : public ProgressSink
{
public:
    StreamProgress(QTextStream& stream, const QString& label) : m_stream(stream), m_label(label) {}
    void SetText(const QString& text) override
    {
        if (!m_label.isEmpty())
            m_stream << m_label << ": ";
        m_stream << text << '\n';
        m_stream.flush();
    }

private:
    QTextStream& m_stream;
    QString m_label;
};

} // namespace

VesterkitBuild::VesterkitBuild() : CommandLineTool(kDescription) {}

QString VesterkitBuild::takeArguments(const ParsedCommandLine& parsed)
{
    output = parsed.last(Output);
    check = parsed.has(Check);
    quiet = parsed.has(Quiet);
    if (parsed.has(Output) && output.isEmpty())
        return Texts::tr("the output file name is empty");
    if (parsed.operands.isEmpty())
        return Texts::tr("missing project file");
    if (parsed.has(Output) && check)
        return Texts::tr("--check writes nothing; it takes no output file");
    if (parsed.has(Output) && parsed.operands.size() > 1)
        return Texts::tr("an output file can be given for one project only, not %1")
            .arg(parsed.operands.size());
    projects = parsed.operands;
    return QString();
}

void VesterkitBuild::runOne(const QString& project, const QString& label, QTextStream& out,
                            QTextStream& err) const
{
    TThemeDocument document;
    const ProjectLoadNotes notes = LoadProject(document, project);
    // The build goes on without the digits, as the editor's does.
    if (!notes.missingFont.isEmpty())
        err << program() << ": "
            << Texts::tr("warning: the font \"%1\" is not installed; %2 is built without digits")
                   .arg(notes.missingFont, project)
            << '\n';
    StreamProgress progress(err, label);
    ProgressSink* const sink = quiet ? nullptr : &progress;
    if (check) {
        const ThemeDatabaseSize database = checkThemeDatabase(document, sink);
        out << Texts::tr("Theme \"%1\" from \"%2\" can be built: %3 bytes in %4 records")
                   .arg(document.Name, project)
                   .arg(database.bytes)
                   .arg(database.records)
            << '\n';
        return;
    }
    if (output == QLatin1String("-")) {
        // The database goes to standard output, so every word about it goes
        // to standard error.
        FileDatabaseSink standardOutput(STDOUT_FILENO, Texts::tr("standard output"));
        CreateThemeDatabase(document, standardOutput, sink);
        if (!quiet)
            err << themeSavedMessage(document.Name, output) << '\n';
        return;
    }
    const QString target =
        output.isEmpty() ? replaceExtension(project, QStringLiteral(".pdb")) : output;
    // The build refuses an output that is the project (one named *.pdb) or
    // one of its pictures.
    CreateThemeDatabase(document, target, sink);
    out << themeSavedMessage(document.Name, target) << '\n';
}

bool VesterkitBuild::needsFonts() const
{
    // Digits are drawn from a font when the project has digits and no strip
    // file for them (as the project reader decides). A project that cannot
    // be read needs none: its run stops at once and says what is wrong with
    // it, also where no platform plug-in could be loaded for fonts.
    for (const QString& project : projects) {
        try {
            ProfileFile ini(project);
            if (ini.load() &&
                ini.readBool(QStringLiteral("theme"), QStringLiteral("numbers"), false) &&
                ini.readString(QStringLiteral("numbers"), QStringLiteral("imagefile")).isEmpty())
                return true;
        } catch (const std::exception&) {
            // The same failure ends the project's run, with its message.
        }
    }
    return false;
}

void VesterkitBuild::run(QTextStream& out, QTextStream& err)
{
    // One project fails as the whole run does: its message is the last line.
    if (projects.size() == 1) {
        runOne(projects.front(), QString(), out, err);
        return;
    }
    QStringList failed;
    for (const QString& project : projects) {
        try {
            runOne(project, project, out, err);
        } catch (const std::exception&) {
            err << program() << ": " << project << ": " << currentFailureText() << '\n';
            failed.append(project);
        }
        out.flush();
        err.flush();
    }
    if (!failed.isEmpty())
        throw UserError(Texts::tr("%1 of %2 projects failed: %3")
                            .arg(failed.size())
                            .arg(projects.size())
                            .arg(failed.join(QStringLiteral(", "))));
}

} // namespace vk
