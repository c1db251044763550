// SPDX-License-Identifier: MIT
#pragma once

#include "cli/ToolFrame.h"

#include <QJsonObject>
#include <QString>

namespace vk
{

struct ThemeDatabase;

// vesterkit-inspect: prints a theme database, or extracts it into an editable
// project: <folder>/<theme name>.ovt with background-1.bmp ..., digits.bmp and
// symbols.bmp beside it. Existing files are replaced only with `force`, and
// nothing is written when any of them would be refused.
class VesterkitInspect final : public CommandLineTool
{
public:
    VesterkitInspect();

    QString takeArguments(const ParsedCommandLine& parsed) override;
    void run(QTextStream& out, QTextStream& err) override;
    // Reading and extracting a database draws no text.
    bool needsFonts() const override { return false; }

    QString database;      // the theme database to read
    QString extractFolder; // where to write an editable project; empty to print only
    bool force = false;    // replace files that are already there
    bool json = false;     // describe as JSON

private:
    void describe(const ThemeDatabase& theme, QTextStream& out) const;
    void extract(ThemeDatabase& theme, QTextStream& out, QTextStream& err) const;
};

// The readable description of a theme database that vesterkit-inspect
// prints: header, theme info, backgrounds and every picture record.
QString themeSummary(const ThemeDatabase& theme, const QString& fileName);

// The same facts as one JSON object, for scripts: the header, the theme info,
// the backgrounds, every picture record, and whether (or why not) the
// database can become a project, with the notes of the text.
QJsonObject themeJson(const ThemeDatabase& theme, const QString& fileName);

} // namespace vk
