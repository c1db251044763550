// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandLine.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <span>

namespace vk
{

// What a command-line tool of the suite says of itself in its --help.
struct ToolDescription {
    const char* program = nullptr;          // "vesterkit-build"
    const char* context = nullptr;          // the translation context of the texts below
    const char* usage = nullptr;            // after "Usage: <program> "
    const char* summary = nullptr;          // the lines between the usage and the options
    std::span<const CommandOption> options; // the tool's own; --help and --version are the frame's
    const char* details = nullptr;          // the lines after the options
};

// One command-line tool, as the frame that runs it sees it. The frame reads
// the command line (adding --help and --version), prints the usage, help and
// version texts, sets Qt up without a window and catches every failure of
// run(); the tool only says what it takes and does.
class CommandLineTool
{
public:
    explicit CommandLineTool(const ToolDescription& description) : m_description(description) {}
    virtual ~CommandLineTool() = default;

    const ToolDescription& description() const { return m_description; }
    QLatin1StringView program() const { return QLatin1StringView(m_description.program); }
    // Takes what the command line asks for; returns what is wrong with it,
    // or an empty text.
    virtual QString takeArguments(const ParsedCommandLine& parsed) = 0;
    // Does the work: results to `out`, progress and notes to `err`. Throws
    // when it fails.
    virtual void run(QTextStream& out, QTextStream& err) = 0;
    // Whether run() may draw text. Only then does the frame set up what
    // fonts need (the system's font configuration, a platform plug-in); a
    // tool that only reads and writes pictures goes without.
    virtual bool needsFonts() const { return true; }

private:
    ToolDescription m_description;
};

// What a command line asks the frame to do.
struct ToolRequest {
    enum class Action { Run, Help, Version, Misuse };
    Action action = Action::Run;
    QString problem; // for Misuse: what is wrong with the command line
};

// Reads the arguments after the program name the way GNU tools do (see
// parseCommandLine); the first of --help, --version or a mistake decides,
// otherwise the tool takes the arguments.
ToolRequest readToolArguments(CommandLineTool& tool, const QStringList& arguments);

// "Usage: <program> <usage>", without the line break.
QString toolUsageLine(const CommandLineTool& tool);
// The whole of --help: the usage line, the summary, every option with its
// help aligned in a column, the details.
QString toolHelpText(const CommandLineTool& tool);
QString toolVersionText(const CommandLineTool& tool);

// The error boundary of a tool: runs `work`, and on failure prints
// "<program>: <message>" to `err`. Returns the exit status, 0 or 1.
int runGuarded(QLatin1StringView program, QTextStream& err, const std::function<void()>& work);

// The whole of a tool's main(): exit status 0 after help, version or a
// successful run, 1 when the run failed, 2 when the command line is wrong.
int runTool(CommandLineTool& tool, int argc, char** argv);

} // namespace vk
