#include "cli/BuildCommand.h"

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

QString tr(const char* text)
{
    return QCoreApplication::translate("vesterkit-build", text);
}

const QString kProgram = QStringLiteral("vesterkit-build");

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

BuildRequest ParseBuildArguments(const QStringList& arguments)
{
    enum class Long { Help, Version, Output };
    static const std::array<std::pair<QLatin1StringView, Long>, 3> longOptions = {{
        {QLatin1StringView("help"), Long::Help},
        {QLatin1StringView("version"), Long::Version},
        {QLatin1StringView("output"), Long::Output},
    }};

    BuildRequest request;
    QStringList operands;
    bool optionsEnded = false;
    bool outputGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            operands.append(arg);
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
            // An exact name wins; otherwise an abbreviation must fit one option.
            const std::pair<QLatin1StringView, Long>* match = nullptr;
            int candidates = 0;
            for (const auto& option : longOptions) {
                if (option.first == name) {
                    match = &option;
                    candidates = 1;
                    break;
                }
                if (option.first.startsWith(name)) {
                    match = &option;
                    ++candidates;
                }
            }
            if (candidates == 0)
                return misuse(tr("unrecognized option '%1'").arg(arg));
            if (candidates > 1)
                return misuse(tr("option '%1' is ambiguous").arg(arg));
            const QString full = QLatin1String("--") + match->first;
            if (match->second == Long::Output) {
                if (eq >= 0) {
                    request.output = arg.mid(eq + 1);
                } else if (i + 1 < arguments.size()) {
                    request.output = arguments[++i];
                } else {
                    return misuse(tr("option '%1' requires an argument").arg(full));
                }
                outputGiven = true;
            } else if (eq >= 0) {
                return misuse(tr("option '%1' doesn't allow an argument").arg(full));
            } else {
                request.action = match->second == Long::Help ? BuildRequest::Action::Help
                                                             : BuildRequest::Action::Version;
                return request;
            }
        } else if (arg.at(1) == QLatin1Char('o')) {
            if (arg.size() > 2) {
                request.output = arg.mid(2);
            } else if (i + 1 < arguments.size()) {
                request.output = arguments[++i];
            } else {
                return misuse(tr("option requires an argument -- 'o'"));
            }
            outputGiven = true;
        } else {
            return misuse(tr("invalid option -- '%1'").arg(arg.at(1)));
        }
    }

    if (outputGiven && request.output.isEmpty())
        return misuse(tr("the output file name is empty"));
    if (operands.isEmpty())
        return misuse(tr("missing project file"));
    if (operands.size() > 1)
        return misuse(tr("extra operand '%1'").arg(operands[1]));
    request.project = operands.front();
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
        out << ThemeSavedMessage(document.Name, output) << '\n';
        out.flush();
        return 0;
    } catch (const UserError& e) {
        err << kProgram << ": " << e.text() << '\n';
    } catch (const std::exception& e) {
        err << kProgram << ": " << QString::fromLocal8Bit(e.what()) << '\n';
    }
    err.flush();
    return 1;
}

} // namespace vk
