// SPDX-License-Identifier: MIT
#include "cli/ToolFrame.h"

#include "platform/FailureText.h"
#include "platform/Licence.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iterator>
#include <vector>

namespace vk
{

namespace
{

enum FrameOption { HelpOption = -1, VersionOption = -2 };

QtMessageHandler qtDefaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A tool prints only its own lines: what Qt says on its way (a missing
    // runtime folder, a file name it was not given, a picture it could not
    // allocate) either reaches the user as the tool's own message or is
    // noise. Only the message Qt dies with is let through.
    if (type == QtFatalMsg && qtDefaultHandler)
        qtDefaultHandler(type, context, message);
}

// Writes what is left for standard output and tells whether all of it got
// there: a full disk or a closed pipe behind it is an error of the run.
bool flushedStandardOutput(QTextStream& out)
{
    out.flush();
    return out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// The end of a run: what is left is written, and a failed write to standard
// output turns success into exit status 1 with a message.
int finish(QLatin1StringView program, int status, QTextStream& out, QTextStream& err)
{
    if (!flushedStandardOutput(out)) {
        err << program << ": "
            << QCoreApplication::translate("vk::ToolFrame", "Cannot write to standard output")
            << '\n';
        status = 1;
    }
    err.flush();
    return status;
}

// Fonts and pictures need a GUI application, which needs a platform. The
// tools never open a window, so they always take the offscreen one, whatever
// the environment names: a platform named but absent (xcb without a display)
// would make Qt abort. Call before the application is created.
void prepareHeadlessQt()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtDefaultHandler = qInstallMessageHandler(quietHandler);
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void printMisuse(const CommandLineTool& tool, const QString& problem, QTextStream& err)
{
    err << tool.program() << ": " << problem << '\n'
        << toolUsageLine(tool) << '\n'
        << QCoreApplication::translate("vk::ToolFrame", "Try '%1 --help' for more information.")
               .arg(tool.program())
        << '\n';
}

constexpr CommandOption kFrameOptions[] = {
    {HelpOption, QLatin1StringView("help"), 0, false, true, nullptr,
     QT_TRANSLATE_NOOP("vk::ToolFrame", "display this help and exit")},
    {VersionOption, QLatin1StringView("version"), 0, false, true, nullptr,
     QT_TRANSLATE_NOOP("vk::ToolFrame", "output version information and exit")},
};

// The tool's options, then the frame's.
std::vector<CommandOption> allOptions(const CommandLineTool& tool)
{
    const auto own = tool.description().options;
    std::vector<CommandOption> options(own.begin(), own.end());
    options.insert(options.end(), std::begin(kFrameOptions), std::end(kFrameOptions));
    return options;
}

// "  -o, --output=OUTPUT.pdb" or "      --check".
QString optionName(const CommandOption& option)
{
    QString name = option.shortName ? QStringLiteral("  -%1, ").arg(QLatin1Char(option.shortName))
                                    : QStringLiteral("      ");
    name += QLatin1String("--") + option.longName;
    if (option.takesValue && option.valueName)
        name += QLatin1Char('=') + QLatin1String(option.valueName);
    return name;
}

// Every option with its help, the help's lines in one column two blanks
// right of the longest name.
QString optionTable(const CommandLineTool& tool)
{
    const std::vector<CommandOption> options = allOptions(tool);
    qsizetype column = 0;
    for (const CommandOption& option : options)
        column = std::max(column, optionName(option).size() + 2);
    QString table;
    for (const CommandOption& option : options) {
        const char* context = option.id < 0 ? "vk::ToolFrame" : tool.description().context;
        const QStringList lines =
            QCoreApplication::translate(context, option.help).split(QLatin1Char('\n'));
        table += optionName(option).leftJustified(column) + lines.front() + QLatin1Char('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            table += QString(column, QLatin1Char(' ')) + lines[i] + QLatin1Char('\n');
    }
    return table;
}

} // namespace

ToolRequest readToolArguments(CommandLineTool& tool, const QStringList& arguments)
{
    const ParsedCommandLine parsed = parseCommandLine(arguments, allOptions(tool));

    ToolRequest request;
    if (!parsed.problem.isEmpty())
        request.problem = parsed.problem;
    else if (parsed.has(HelpOption))
        request.action = ToolRequest::Action::Help;
    else if (parsed.has(VersionOption))
        request.action = ToolRequest::Action::Version;
    else
        request.problem = tool.takeArguments(parsed);
    if (!request.problem.isEmpty())
        request.action = ToolRequest::Action::Misuse;
    return request;
}

QString toolUsageLine(const CommandLineTool& tool)
{
    const char* context = tool.description().context;
    return QCoreApplication::translate("vk::ToolFrame", "Usage: %1 %2")
        .arg(tool.program(), QCoreApplication::translate(context, tool.description().usage));
}

QString toolHelpText(const CommandLineTool& tool)
{
    const ToolDescription& d = tool.description();
    const char* context = d.context;
    return toolUsageLine(tool) + QLatin1Char('\n') +
           QCoreApplication::translate(context, d.summary) + QLatin1Char('\n') + optionTable(tool) +
           QLatin1Char('\n') + QCoreApplication::translate(context, d.details);
}

QString toolVersionText(const CommandLineTool& tool)
{
    return QCoreApplication::translate("vk::ToolFrame", "%1 (Orvella Vesterkit) %2\n")
               .arg(tool.program(), QStringLiteral(VK_VERSION)) +
           licenceNotice();
}

int runGuarded(QLatin1StringView program, QTextStream& err, const std::function<void()>& work)
{
    try {
        work();
        return 0;
    } catch (const std::exception&) {
        err << program << ": " << currentFailureText() << '\n';
    }
    return 1;
}

int runTool(CommandLineTool& tool, int argc, char** argv)
{
    const ToolRequest request = readToolArguments(tool, argumentsOf(argc, argv));
#ifdef SIGXFSZ
    // Over a file-size limit the system would end the program without a
    // word; ignored, the write fails and the tool says which file it could
    // not create.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (request.action) {
    case ToolRequest::Action::Help:
        out << toolHelpText(tool);
        return finish(tool.program(), 0, out, err);
    case ToolRequest::Action::Version:
        out << toolVersionText(tool);
        return finish(tool.program(), 0, out, err);
    case ToolRequest::Action::Misuse:
        printMisuse(tool, request.problem, err);
        return 2;
    case ToolRequest::Action::Run:
        break;
    }

    // Qt sees only the program name, so that no argument of ours is taken for
    // one of its own options. Pictures need no more than a core application;
    // fonts need a GUI application, which loads a platform plug-in.
    prepareHeadlessQt();
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    // The application is not taken down when the tool ends: the process's
    // end frees everything, and Qt's font database, going away, would first
    // set up the system's whole font configuration (several milliseconds,
    // most of a small build) when no font was ever used.
    [[maybe_unused]] static QCoreApplication* const app =
        tool.needsFonts() ? new QGuiApplication(qtArgc, qtArgv)
                          : new QCoreApplication(qtArgc, qtArgv);
    const int status = runGuarded(tool.program(), err, [&] { tool.run(out, err); });
    return finish(tool.program(), status, out, err);
}

} // namespace vk
