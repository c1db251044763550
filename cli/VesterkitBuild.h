// SPDX-License-Identifier: MIT
#pragma once

#include "cli/ToolFrame.h"

#include <QString>
#include <QStringList>

namespace vk
{

// vesterkit-build: loads projects and writes their theme databases as the
// editor's "Create theme" does, each beside its project (or, for a single
// project, where -o says). Progress texts go to standard error one a line,
// each result to standard output. When a build fails, an existing database
// is left as it was; the other projects are still built.
class VesterkitBuild final : public CommandLineTool
{
public:
    VesterkitBuild();

    QString takeArguments(const ParsedCommandLine& parsed) override;
    void run(QTextStream& out, QTextStream& err) override;
    // Only a project whose digits are drawn from a font needs fonts.
    bool needsFonts() const override;

    QStringList projects; // the project files to compile, in the order given
    QString output;       // the database to write; empty for the project's path with ".pdb"
    bool check = false;   // build in memory only: every check, nothing written
    bool quiet = false;   // no progress lines

private:
    // One project; `label` heads its progress lines (empty for none).
    void runOne(const QString& project, const QString& label, QTextStream& out,
                QTextStream& err) const;
};

} // namespace vk
