// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vk
{

// What the command line of vesterkit-build asks for.
struct BuildRequest {
    enum class Action { Build, Help, Version, Misuse };
    Action action = Action::Build;
    QString project; // the project file to compile
    QString output;  // the database to write; empty for the project's path with ".pdb"
    QString problem; // for Misuse: what is wrong with the command line
};

// Reads the arguments after the program name the way GNU tools do: options
// and operands in any order, "-o FILE", "-oFILE", "--output FILE",
// "--output=FILE" and unambiguous abbreviations of the long options, "--"
// ending the options. The first of --help, --version or a mistake decides.
BuildRequest ParseBuildArguments(const QStringList& arguments);

QString BuildUsageLine();
QString BuildHelpText();
QString BuildVersionText(const QString& version);

// Loads the project and writes its theme database as the editor's "Create
// theme" does. Progress texts go to `err` one a line, the result message to
// `out`. Returns the exit status: 0, or 1 after printing
// "vesterkit-build: <message>" to `err`; an existing database is then left
// as it was. Needs a QGuiApplication (fonts).
int RunBuild(const BuildRequest& request, QTextStream& out, QTextStream& err);

} // namespace vk
