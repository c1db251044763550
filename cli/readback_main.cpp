// SPDX-License-Identifier: MIT
// vesterkit-inspect: reads a theme database back, prints what it holds or
// turns it into an editable theme project, without a window.

#include "cli/Headless.h"
#include "cli/ReadBackCommand.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const vk::InspectRequest request = vk::ParseInspectArguments(arguments);

    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (request.action) {
    case vk::InspectRequest::Action::Help:
        out << vk::InspectHelpText();
        return 0;
    case vk::InspectRequest::Action::Version:
        out << vk::InspectVersionText(QStringLiteral(VK_VERSION));
        return 0;
    case vk::InspectRequest::Action::Misuse:
        err << "vesterkit-inspect: " << request.problem << '\n'
            << vk::InspectUsageLine() << '\n'
            << QCoreApplication::translate("vesterkit-inspect",
                                           "Try 'vesterkit-inspect --help' for more information.")
            << '\n';
        return 2;
    case vk::InspectRequest::Action::Inspect:
        break;
    }

    // The document code is the editor's and may use what a GUI application
    // provides; the offscreen platform needs no display. Qt sees only the
    // program name, so that no argument of ours is taken for one of its own.
    vk::PrepareHeadlessQt();
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    return vk::RunInspect(request, out, err);
}
