// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <utility>

namespace vk
{

// One option of a command-line tool.
struct CommandOption {
    int id;                          // what the tool calls it
    QLatin1StringView longName;      // "--output"; abbreviations that fit one option work too
    char shortName = 0;              // 'o' for "-o", 0 for none
    bool takesValue = false;         // "--output=FILE", "--output FILE", "-oFILE", "-o FILE"
    bool endsParsing = false;        // --help, --version: what follows is not looked at
    const char* valueName = nullptr; // "OUTPUT.pdb" in the help's "--output=OUTPUT.pdb"
    const char* help = nullptr;      // its lines in the help, untranslated; '\n' breaks them
};

// A command line read the way GNU tools read theirs: options and operands in
// any order, "--" ending the options, "-" an operand, short options bundled
// ("-fxDIR").
struct ParsedCommandLine {
    QList<std::pair<int, QString>> options; // in order given; the value, or empty
    QStringList operands;
    QString problem;    // what is wrong with the command line; empty when nothing is
    bool ended = false; // an option that ends parsing was met

    bool has(int id) const;
    // The value of the last of these options, or empty.
    QString last(int id) const;
};

ParsedCommandLine parseCommandLine(const QStringList& arguments,
                                   std::span<const CommandOption> options);

} // namespace vk
