// SPDX-License-Identifier: MIT
#include "cli/BuildCommand.h"

#include "cli/CommandLine.h"

#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "platform/PathParts.h"
#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <exception>

namespace vk
{

namespace
{

// Turns command-line arguments into a BuildRequest and carries out a build. Parsing opens no file
// and reports a mistake as a Misuse request with its text, whereas RunBuild turns exceptions from
// loading and building into a message on err and status 1. RunBuild does not look at the action,
// so its caller must tell help, version and misuse apart beforehand. The text functions return
// strings and print nothing.
QString tr(const char* text)
{
    return QCoreApplication::translate("vesterkit-build", text);
}

const QString kProgram = QStringLiteral("vesterkit-build");

// Starts from a fresh request, so a misuse carries no project or output name.
BuildRequest misuse(const QString& problem)
{
    BuildRequest request;
    request.action = BuildRequest::Action::Misuse;
    request.problem = problem;
    return request;
}

// Writes each progress text of the build as a line, at once.
class StreamProgress : public TProgressSink
{
public:
    explicit StreamProgress(QTextStream& stream) : m_stream(stream) {}
    void SetText(const QString& text) override
    {
        m_stream << text << '\n';
        // QTextStream buffers, so without the flush the progress lines could appear long after the
        // step they describe.
        m_stream.flush();
    }

private:
    QTextStream& m_stream;
};

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    // Canonical paths resolve links and dots, so theme.ovt and ./theme.ovt compare equal. They are
    // empty for missing files, hence the existence tests: two missing files would otherwise count
    // as the same.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

} // namespace

BuildRequest ParseBuildArguments(const QStringList& arguments)
{
    enum Option { Help, Version, Output };
    // The fields are id, long name, short letter (0 for none), whether it takes a value, and
    // whether it ends parsing. The ids are what has() and last() look up below.
    static constexpr CommandOption options[] = {
        {Help, QLatin1StringView("help"), 0, false, true},
        {Version, QLatin1StringView("version"), 0, false, true},
        {Output, QLatin1StringView("output"), 'o', true},
    };
    const ParsedCommandLine parsed = ParseCommandLine(arguments, options);
    // Tested before help and version, but parsing stops at whichever comes first: an unknown
    // option before --help is a misuse, one after it goes unseen.
    if (!parsed.problem.isEmpty())
        return misuse(parsed.problem);

    BuildRequest request;
    if (parsed.has(Help) || parsed.has(Version)) {
        request.action =
            parsed.has(Help) ? BuildRequest::Action::Help : BuildRequest::Action::Version;
        return request;
    }
    request.output = parsed.last(Output);
    // An empty output means the default path to RunBuild, so "--output=" must be caught here;
    // has() tells it from an option not given.
    if (parsed.has(Output) && request.output.isEmpty())
        return misuse(tr("the output file name is empty"));
    if (parsed.operands.isEmpty())
        return misuse(tr("missing project file"));
    if (parsed.operands.size() > 1)
        return misuse(tr("extra operand '%1'").arg(parsed.operands[1]));
    request.project = parsed.operands.front();
    return request;
}

QString BuildUsageLine()
{
    return tr("Usage: %1 [-o OUTPUT.pdb] PROJECT.ovt").arg(kProgram);
}

QString BuildHelpText()
{
    return BuildUsageLine() + QLatin1Char('\n') +
           tr("Compile an Orvella Vesterkit theme project into a Palm theme database.\n"
              "\n"
              "  -o, --output=OUTPUT.pdb  write the database to OUTPUT.pdb; without it,\n"
              "                           the project's path with the extension \".pdb\"\n"
              "      --help               display this help and exit\n"
              "      --version            output version information and exit\n"
              "\n"
              "Progress is shown on standard error and the result on standard output.\n"
              "Exit status is 0 when the database was written, 1 when the theme could\n"
              "not be built (an existing database is then left as it was), and 2 when\n"
              "the command line is wrong.\n");
}

QString BuildVersionText(const QString& version)
{
    // Both values go in with one call, so a "%1" inside the version would not be replaced in turn.
    return tr("%1 (Orvella Vesterkit) %2\n").arg(kProgram, version);
}

int RunBuild(const BuildRequest& request, QTextStream& out, QTextStream& err)
{
    try {
        TThemeDocument document;
        LoadProject(document, request.project);
        const QString output = request.output.isEmpty()
                                   ? replaceExtension(request.project, QStringLiteral(".pdb"))
                                   : request.output;
        // A project named *.pdb would otherwise be replaced by its own database.
        if (sameFile(output, request.project))
            throw UserError(tr("The output file %1 is the project file").arg(output));
        StreamProgress progress(err);
        CreateThemeDatabase(document, output, &progress);
        // Reached only when the build threw nothing, so standard output gets no result line for a
        // failed one.
        out << ThemeSavedMessage(document.Name, output) << '\n';
        out.flush();
        return 0;
    } catch (const UserError& e) {
        err << kProgram << ": " << e.text() << '\n';
    } catch (const std::exception& e) {
        err << kProgram << ": " << QString::fromLocal8Bit(e.what()) << '\n';
    }
    // Both handlers fall through to here, which makes every caught error end in status 1.
    err.flush();
    return 1;
}

} // namespace vk
