// SPDX-License-Identifier: MIT
// vesterkit-build: compiles a theme project into a theme database without a
// window, with the same code as the editor's "Create theme".

#include "cli/BuildCommand.h"
#include "cli/Headless.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const vk::BuildRequest request = vk::ParseBuildArguments(arguments);

    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (request.action) {
    case vk::BuildRequest::Action::Help:
        out << vk::BuildHelpText();
        return 0;
    case vk::BuildRequest::Action::Version:
        out << vk::BuildVersionText(QStringLiteral(VK_VERSION));
        return 0;
    case vk::BuildRequest::Action::Misuse:
        err << "vesterkit-build: " << request.problem << '\n'
            << vk::BuildUsageLine() << '\n'
            << QCoreApplication::translate("vesterkit-build",
                                           "Try 'vesterkit-build --help' for more information.")
            << '\n';
        return 2;
    case vk::BuildRequest::Action::Build:
        break;
    }

    // Fonts need a GUI application, which needs a platform; without a display
    // the offscreen one does. Qt sees only the program name, so that no
    // argument of ours is taken for one of its own options.
    vk::PrepareHeadlessQt();
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    return vk::RunBuild(request, out, err);
}
