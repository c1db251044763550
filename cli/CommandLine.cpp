// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <QCoreApplication>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::CommandLine)
};

// Walks the arguments once, filling `parsed`; stops at the first mistake or
// at an option that ends parsing.
class CommandLineReader
{
public:
    // Keeps references, so the arguments and the result must outlive the reader; parseCommandLine
    // uses it within a single statement.
    CommandLineReader(const QStringList& arguments, std::span<const CommandOption> options,
                      ParsedCommandLine& parsed)
        : m_arguments(arguments), m_options(options), m_parsed(parsed)
    {
    }

    void read()
    {
        bool optionsEnded = false;
        // No step in the loop header: the body advances m_next, and an option that takes its value
        // from the next argument advances it once more.
        for (m_next = 0; m_next < m_arguments.size() && !done();) {
            const QString& arg = m_arguments[m_next++];
            // Tested first so that after "--" even "-o" is an operand. A lone "-" and an empty
            // argument are operands as well.
            if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-')))
                m_parsed.operands.append(arg);
            else if (arg == QLatin1String("--"))
                optionsEnded = true;
            else if (arg.startsWith(QLatin1String("--")))
                readLongOption(arg);
            else
                readShortOptions(arg);
        }
    }

private:
    bool done() const { return m_parsed.ended || !m_parsed.problem.isEmpty(); }

    void fail(const QString& problem) { m_parsed.problem = problem; }

    void take(const CommandOption& option, const QString& value)
    {
        // Recorded before parsing ends, so the caller still finds the option that ended it.
        m_parsed.options.append({option.id, value});
        if (option.endsParsing)
            m_parsed.ended = true;
    }

    // An exact name wins; otherwise an abbreviation must fit one option.
    const CommandOption* findLong(const QString& name, int* candidates) const
    {
        const CommandOption* match = nullptr;
        *candidates = 0;
        for (const CommandOption& option : m_options) {
            // Returns at once with a count of 1, whatever abbreviations were counted before: with
            // options "output" and "out", the name "out" means the second.
            if (option.longName == name) {
                *candidates = 1;
                return &option;
            }
            if (option.longName.startsWith(name)) {
                match = &option;
                ++*candidates;
            }
        }
        // With several candidates this is the last one that fitted, so the caller must check the
        // count before using it.
        return match;
    }

    const CommandOption* findShort(QChar c) const
    {
        // Options without a letter are skipped, so their 0 never matches a null character in the
        // argument.
        for (const CommandOption& option : m_options)
            if (option.shortName != 0 && QLatin1Char(option.shortName) == c)
                return &option;
        return nullptr;
    }

    // "--name", "--name=VALUE", "--name VALUE".
    void readLongOption(const QString& arg)
    {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        int candidates = 0;
        // A length of -1 takes everything after the dashes. For "--output=a.pdb" the sign is at 8,
        // so 6 characters are taken: "output".
        const CommandOption* match = findLong(arg.mid(2, eq < 0 ? -1 : eq - 2), &candidates);
        if (candidates == 0)
            return fail(Texts::tr("unrecognized option '%1'").arg(arg));
        if (candidates > 1)
            return fail(Texts::tr("option '%1' is ambiguous").arg(arg));
        // Later messages show the complete name even if an abbreviation was typed.
        const QString full = QLatin1String("--") + match->longName;
        if (!match->takesValue && eq >= 0)
            return fail(Texts::tr("option '%1' doesn't allow an argument").arg(full));
        if (!match->takesValue)
            return take(*match, QString());
        // The value is all that follows the first "=", so it may be empty or contain further
        // signs.
        if (eq >= 0)
            return take(*match, arg.mid(eq + 1));
        // The next argument is taken whatever it looks like: "--output --help" yields the value
        // "--help", and read() does not see it again.
        if (m_next < m_arguments.size())
            return take(*match, m_arguments[m_next++]);
        fail(Texts::tr("option '%1' requires an argument").arg(full));
    }

    // One or more short options; one that takes a value takes the rest of the
    // argument, or else the next argument.
    void readShortOptions(const QString& arg)
    {
        // Starts behind the dash. done() is asked for each letter, so an option that ends parsing
        // also hides the rest of its bundle.
        for (qsizetype j = 1; j < arg.size() && !done(); ++j) {
            const QChar c = arg.at(j);
            const CommandOption* match = findShort(c);
            if (!match)
                return fail(Texts::tr("invalid option -- '%1'").arg(c));
            if (!match->takesValue) {
                take(*match, QString());
                continue;
            }
            // In "-oFILE" the rest is "FILE"; an equals sign is not removed, so "-o=FILE" gives
            // "=FILE".
            if (j + 1 < arg.size())
                return take(*match, arg.mid(j + 1));
            if (m_next < m_arguments.size())
                return take(*match, m_arguments[m_next++]);
            return fail(Texts::tr("option requires an argument -- '%1'").arg(c));
        }
    }

    const QStringList& m_arguments;
    std::span<const CommandOption> m_options;
    ParsedCommandLine& m_parsed;
    // Index of the first argument not yet consumed, shared by read() and the option readers.
    qsizetype m_next = 0;
};

} // namespace

bool ParsedCommandLine::has(int id) const
{
    for (const auto& option : options)
        if (option.first == id)
            return true;
    return false;
}

QString ParsedCommandLine::last(int id) const
{
    // Later values overwrite earlier ones. An absent option and one with an empty value both give
    // an empty string; has() separates them.
    QString value;
    for (const auto& option : options)
        if (option.first == id)
            value = option.second;
    return value;
}

ParsedCommandLine parseCommandLine(const QStringList& arguments,
                                   std::span<const CommandOption> options)
{
    ParsedCommandLine parsed;
    // Mistakes come back in the problem field; what was read before one stays in the result.
    CommandLineReader(arguments, options, parsed).read();
    return parsed;
}

} // namespace vk
