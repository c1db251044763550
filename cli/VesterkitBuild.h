// SPDX-License-Identifier: MIT
#pragma once

#include "cli/ToolFrame.h"

#include <QString>

namespace vk
{

// vesterkit-build: loads a project and writes its theme database as the
// editor's "Create theme" does. Progress texts go to standard error one a
// line, the result message to standard output. When the build fails, an
// existing database is left as it was.
class VesterkitBuild final : public CommandLineTool
{
public:
    VesterkitBuild();

    QString usageLine() const override;
    QString helpText() const override;
    std::span<const CommandOption> options() const override;
    QString takeArguments(const ParsedCommandLine& parsed) override;
    void run(QTextStream& out, QTextStream& err) override;

    QString project; // the project file to compile
    QString output;  // the database to write; empty for the project's path with ".pdb"
};

} // namespace vk
