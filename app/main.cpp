// SPDX-License-Identifier: MIT
#include "app/ApplicationIcon.h"
#include "app/EditorCommandLine.h"
#include "app/TForm1.h"
#include "app/Translations.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace
{

QtMessageHandler qtDefaultHandler = nullptr;

// A display that is named but cannot be reached (a stale DISPLAY, say) makes
// Qt give up with a fatal message and abort; the editor says why instead.
void startHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        QTextStream(stderr) << vk::noDisplayText() << '\n';
        std::_Exit(1);
    }
    if (qtDefaultHandler)
        qtDefaultHandler(type, context, message);
}

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Orvella Vesterkit"));
}

} // namespace

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Over a file-size limit the system would end the editor and lose the
    // unsaved theme; ignored, the write fails, the error box says which file
    // could not be written and why, and the theme stays as it was.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The command line is read before Qt looks for a display, so that --help
    // and --version work without one.
    vk::EditorRequest request;
    QStringList arguments;
    {
        QCoreApplication reader(argc, argv);
        setNames();
        vk::installTranslations(); // --help in the user's language
        arguments = QCoreApplication::arguments();
        request = vk::parseEditorArguments(arguments);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (request.action) {
    case vk::EditorRequest::Action::Help:
    case vk::EditorRequest::Action::Version:
        out << request.text;
        return 0;
    case vk::EditorRequest::Action::Misuse:
        err << "vesterkit: " << request.text << '\n'
            << QCoreApplication::translate("vesterkit",
                                           "Try 'vesterkit --help' for more information.")
            << '\n';
        return 2;
    case vk::EditorRequest::Action::Open:
        break;
    }
    if (!vk::editorDisplayAvailable(arguments, QProcessEnvironment::systemEnvironment())) {
        err << vk::noDisplayText() << '\n';
        return 1;
    }

    qtDefaultHandler = qInstallMessageHandler(startHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtDefaultHandler);
    setNames();
    // No display name: Qt would add it to every window title ("Background
    // settings — Orvella Vesterkit"), and the titles stand as they are.
    QApplication::setDesktopFileName("vesterkit");
    QApplication::setWindowIcon(vk::applicationIcon());
    vk::installTranslations();

    vk::QtDialogs dialogs;
    vk::TForm1 form(dialogs);
    vk::showEditor(form, request);
    return QApplication::exec();
}
