// SPDX-License-Identifier: MIT
#include "cli/VesterkitBuild.h"

#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "platform/PathParts.h"
#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vk
{

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("vesterkit-build", text);
}

enum Option { Output };

constexpr CommandOption kOptions[] = {
    {Output, QLatin1StringView("output"), 'o', true},
};

// Writes each progress text of the build as a line, at once.
class StreamProgress : public TProgressSink
{
public:
    explicit StreamProgress(QTextStream& stream) : m_stream(stream) {}
    void SetText(const QString& text) override
    {
        m_stream << text << '\n';
        m_stream.flush();
    }

private:
    QTextStream& m_stream;
};

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

} // namespace

VesterkitBuild::VesterkitBuild() : CommandLineTool(QLatin1StringView("vesterkit-build")) {}

QString VesterkitBuild::usageLine() const
{
    return tr("Usage: %1 [-o OUTPUT.pdb] PROJECT.ovt").arg(program());
}

QString VesterkitBuild::helpText() const
{
    return tr("Compile an Orvella Vesterkit theme project into a Palm theme database.\n"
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

std::span<const CommandOption> VesterkitBuild::options() const
{
    return kOptions;
}

QString VesterkitBuild::takeArguments(const ParsedCommandLine& parsed)
{
    output = parsed.last(Output);
    if (parsed.has(Output) && output.isEmpty())
        return tr("the output file name is empty");
    if (parsed.operands.isEmpty())
        return tr("missing project file");
    if (parsed.operands.size() > 1)
        return tr("extra operand '%1'").arg(parsed.operands[1]);
    project = parsed.operands.front();
    return QString();
}

void VesterkitBuild::run(QTextStream& out, QTextStream& err)
{
    TThemeDocument document;
    LoadProject(document, project);
    const QString target =
        output.isEmpty() ? replaceExtension(project, QStringLiteral(".pdb")) : output;
    // A project named *.pdb would otherwise be replaced by its own database.
    if (sameFile(target, project))
        throw UserError(tr("The output file %1 is the project file").arg(target));
    StreamProgress progress(err);
    CreateThemeDatabase(document, target, &progress);
    out << ThemeSavedMessage(document.Name, target) << '\n';
}

} // namespace vk
