// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <QCoreApplication>

namespace vk
{

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("vk::CommandLine", text);
}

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
    QString value;
    for (const auto& option : options)
        if (option.first == id)
            value = option.second;
    return value;
}

ParsedCommandLine ParseCommandLine(const QStringList& arguments,
                                   std::span<const CommandOption> options)
{
    ParsedCommandLine parsed;
    const auto fail = [&parsed](const QString& problem) {
        parsed.problem = problem;
        return parsed;
    };
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            parsed.operands.append(arg);
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
            // An exact name wins; otherwise an abbreviation must fit one option.
            const CommandOption* match = nullptr;
            int candidates = 0;
            for (const CommandOption& option : options) {
                if (option.longName == name) {
                    match = &option;
                    candidates = 1;
                    break;
                }
                if (option.longName.startsWith(name)) {
                    match = &option;
                    ++candidates;
                }
            }
            if (candidates == 0)
                return fail(tr("unrecognized option '%1'").arg(arg));
            if (candidates > 1)
                return fail(tr("option '%1' is ambiguous").arg(arg));
            const QString full = QLatin1String("--") + match->longName;
            if (match->takesValue) {
                if (eq >= 0)
                    parsed.options.append({match->id, arg.mid(eq + 1)});
                else if (i + 1 < arguments.size())
                    parsed.options.append({match->id, arguments[++i]});
                else
                    return fail(tr("option '%1' requires an argument").arg(full));
            } else if (eq >= 0) {
                return fail(tr("option '%1' doesn't allow an argument").arg(full));
            } else {
                parsed.options.append({match->id, QString()});
                if (match->endsParsing)
                    return parsed;
            }
        } else {
            // One or more short options; one that takes a value takes the
            // rest of the argument, or else the next argument.
            for (qsizetype j = 1; j < arg.size(); ++j) {
                const QChar c = arg.at(j);
                const CommandOption* match = nullptr;
                for (const CommandOption& option : options)
                    if (option.shortName != 0 && QLatin1Char(option.shortName) == c)
                        match = &option;
                if (!match)
                    return fail(tr("invalid option -- '%1'").arg(c));
                if (!match->takesValue) {
                    parsed.options.append({match->id, QString()});
                    if (match->endsParsing)
                        return parsed;
                    continue;
                }
                if (j + 1 < arg.size())
                    parsed.options.append({match->id, arg.mid(j + 1)});
                else if (i + 1 < arguments.size())
                    parsed.options.append({match->id, arguments[++i]});
                else
                    return fail(tr("option requires an argument -- '%1'").arg(c));
                break;
            }
        }
    }
    return parsed;
}

} // namespace vk
