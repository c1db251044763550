// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vk
{

struct TThemeDatabase;

// What the command line of vesterkit-inspect asks for.
struct InspectRequest {
    enum class Action { Inspect, Help, Version, Misuse };
    Action action = Action::Inspect;
    QString database;      // the theme database to read
    QString extractFolder; // where to write an editable project; empty to print only
    bool force = false;    // replace files that are already there
    QString problem;       // for Misuse: what is wrong with the command line
};

// Reads the arguments after the program name the way GNU tools do: options
// and operands in any order, "-x FOLDER", "-xFOLDER", "--extract FOLDER",
// "--extract=FOLDER", "-f" / "--force", short options bundled ("-fx FOLDER"),
// unambiguous abbreviations of the long options, "--" ending the options.
// The first of --help, --version or a mistake decides.
InspectRequest ParseInspectArguments(const QStringList& arguments);

QString InspectUsageLine();
QString InspectHelpText();
QString InspectVersionText(const QString& version);

// The readable description of a theme database that vesterkit-inspect
// prints: header, theme info, backgrounds and every picture record.
QString ThemeSummary(const TThemeDatabase& theme, const QString& fileName);

// Prints the theme database, or extracts it into an editable project:
// <folder>/<theme name>.ovt with background-1.bmp ..., digits.bmp and
// symbols.bmp beside it. Existing files are replaced only with `force`, and
// nothing is written when any of them would be refused. Returns the exit
// status: 0, or 1 after printing "vesterkit-inspect: <message>" to `err`.
int RunInspect(const InspectRequest& request, QTextStream& out, QTextStream& err);

} // namespace vk
