// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace vk::test
{

// What a program run printed and how it ended; exitCode is -1 when it did
// not finish normally in time (it is killed then, and the test fails).
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// How a program is run, beyond what every run has in common.
struct ProgramOptions {
    QString folder;                           // working folder; the test's own when empty
    QList<std::pair<QString, QString>> extra; // variables set on top
    QStringList unset;                        // further variables left out
    std::function<void()> inChild;            // done in the child before it starts
    QString standardOutputFile;               // where standard output goes, when set
    QString standardInputFile;                // what standard input reads, when set
    int timeoutMs = 60000;
};

// Options that only set variables.
inline ProgramOptions withVariables(QList<std::pair<QString, QString>> extra)
{
    ProgramOptions options;
    options.extra = std::move(extra);
    return options;
}

// The environment of a program run as on a build server: neither a
// display nor a Qt platform, the untranslated C locale whatever the user's
// is, with the variables of `options` on top.
inline QProcessEnvironment programEnvironment(const ProgramOptions& options = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    for (const QString& name : options.unset)
        env.remove(name);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const auto& [name, value] : options.extra)
        env.insert(name, value);
    return env;
}

// Runs one of the built programs in programEnvironment(options).
inline ProgramRun runProgram(const QString& program, const QStringList& arguments,
                             const ProgramOptions& options = {})
{
    QProcess process;
    process.setProcessEnvironment(programEnvironment(options));
    if (!options.folder.isEmpty())
        process.setWorkingDirectory(options.folder);
    if (!options.standardOutputFile.isEmpty())
        process.setStandardOutputFile(options.standardOutputFile);
    if (!options.standardInputFile.isEmpty())
        process.setStandardInputFile(options.standardInputFile);
#ifdef Q_OS_UNIX
    if (options.inChild)
        process.setChildProcessModifier(options.inChild);
#endif
    process.start(program, arguments);
    ProgramRun result;
    if (!process.waitForFinished(options.timeoutMs) ||
        process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " did not finish normally";
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace vk::test
