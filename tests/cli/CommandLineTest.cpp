// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>

using namespace vk;

namespace
{

enum { Output, Verbose, Version, Quiet, Help };

constexpr CommandOption kOptions[] = {
    {Output, QLatin1StringView("output"), 'o', true},
    {Verbose, QLatin1StringView("verbose"), 0},
    {Version, QLatin1StringView("version"), 0, false, true},
    {Quiet, QLatin1StringView("quiet"), 'q'},
    {Help, QLatin1StringView("help"), 0, false, true},
};

// "id=value" for each option in order, then "| operands".
QString readable(const ParsedCommandLine& parsed)
{
    QStringList parts;
    for (const auto& [id, value] : parsed.options)
        parts.append(QStringLiteral("%1=%2").arg(id).arg(value));
    parts.append(QStringLiteral("|"));
    parts.append(parsed.operands);
    return parts.join(QLatin1Char(' '));
}

// The command line is read as GNU tools read theirs, with messages of their
// words. The first cases are those glibc's getopt_long reads otherwise: it
// takes a short option byte by byte (so that "-é" is two invalid options,
// the first a lone byte of UTF-8), and it tells an ambiguous abbreviation
// from an unknown option only in a message of its own, with its
// possibilities, printed where it chooses.
TEST(CommandLineTest, ReadsOptionsAsGnuToolsDo)
{
    const struct {
        const char* name;
        QStringList arguments;
        const char* problem;
        const char* read; // when there is no problem
    } cases[] = {
        {"non-ASCII short option", {QStringLiteral("-é")}, "invalid option -- 'é'", ""},
        {"ambiguous abbreviation", {"--ver"}, "option '--ver' is ambiguous", ""},
        {"unknown long option", {"--bogus=1"}, "unrecognized option '--bogus=1'", ""},
        {"exact name beside a longer one", {"--version"}, "", "2= |"},
        {"abbreviation", {"--out=x", "--verb"}, "", "0=x 1= |"},
        {"operands and options in any order", {"a", "-o", "x", "b", "-q"}, "", "0=x 3= | a b"},
        {"bundled short options", {"-qox", "a"}, "", "3= 0=x | a"},
        {"a value that looks like an option", {"--output", "-q"}, "", "0=-q |"},
        {"dash is an operand, -- ends options", {"-", "--", "-q", "--help"}, "", "| - -q --help"},
        {"nothing after an ending option", {"--help", "--bogus"}, "", "4= |"},
        {"missing value", {"a", "-o"}, "option requires an argument -- 'o'", ""},
        {"value not allowed", {"--quiet=yes"}, "option '--quiet' doesn't allow an argument", ""},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = parseCommandLine(c.arguments, kOptions);
        EXPECT_EQ(parsed.problem.toStdString(), std::string(c.problem)) << c.name;
        if (parsed.problem.isEmpty()) {
            EXPECT_EQ(readable(parsed).toStdString(), std::string(c.read)) << c.name;
        }
    }
}

} // namespace
