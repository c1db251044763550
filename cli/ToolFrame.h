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

// One command-line tool of the suite, as the frame that runs it sees it. The
// frame reads the command line (adding --help and --version), prints the
// usage, help and version texts, sets Qt up without a window and catches
// every failure of run(); the tool only says what it takes and does.
class CommandLineTool
{
public:
    explicit CommandLineTool(QLatin1StringView program) : m_program(program) {}
    virtual ~CommandLineTool() = default;

    QLatin1StringView program() const { return m_program; }
    // "Usage: <program> ..." without the line break.
    virtual QString usageLine() const = 0;
    // What --help prints after the usage line.
    virtual QString helpText() const = 0;
    // The tool's own options; --help and --version are the frame's.
    virtual std::span<const CommandOption> options() const = 0;
    // Takes what the command line asks for; returns what is wrong with it,
    // or an empty text.
    virtual QString takeArguments(const ParsedCommandLine& parsed) = 0;
    // Does the work: results to `out`, progress and notes to `err`. Throws
    // when it fails.
    virtual void run(QTextStream& out, QTextStream& err) = 0;

private:
    QLatin1StringView m_program;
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

QString toolVersionText(const CommandLineTool& tool);

// The error boundary of a tool: runs `work`, and on failure prints
// "<program>: <message>" to `err`. Returns the exit status, 0 or 1.
int runGuarded(QLatin1StringView program, QTextStream& err, const std::function<void()>& work);

// The whole of a tool's main(): exit status 0 after help, version or a
// successful run, 1 when the run failed, 2 when the command line is wrong.
int runTool(CommandLineTool& tool, int argc, char** argv);

} // namespace vk
