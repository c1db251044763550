// SPDX-License-Identifier: MIT
// Saves a picture of each page of the editor's main window with a project
// open, as a user sees it after File -> Open; in English, or in the language
// given.

#include "app/ApplicationIcon.h"
#include "app/TForm1.h"
#include "app/Translations.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <utility>

namespace
{

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(const QPixmap& picture, const QString& file)
{
    if (picture.isNull() || !picture.save(file)) {
        QTextStream(stderr) << "cannot save " << file << '\n';
        return false;
    }
    QTextStream(stdout) << file << '\n';
    return true;
}

bool waitUntilShown(QWidget& window)
{
    QElapsedTimer shown;
    shown.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && shown.elapsed() < 5000)
        wait(20);
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// The real dialogs, except that Open answers with the given project.
class OpenProject : public vk::QtDialogs
{
public:
    explicit OpenProject(QString project) : m_project(std::move(project)) {}
    std::optional<QString> openFile(QWidget*, const vk::FileDialogRequest&) override
    {
        return m_project;
    }

private:
    QString m_project;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The editor's settings (its recent projects) stay those of the user.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication::setApplicationName("Orvella Vesterkit");
    QApplication::setDesktopFileName("vesterkit");
    QApplication::setWindowIcon(vk::applicationIcon());
    QTextStream err(stderr);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        err << "usage: vesterkit-screenshots PROJECT.ovt FOLDER [LANGUAGE]\n";
        return 2;
    }
    vk::installTranslations(arguments.size() == 4 ? QLocale(arguments[3])
                                                  : QLocale(QLocale::English));
    const QDir folder(arguments[2]);
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "cannot make " << folder.path() << '\n';
        return 1;
    }

    OpenProject dialogs(QFileInfo(arguments[1]).absoluteFilePath());
    vk::TForm1 form(dialogs);
    form.adjustSize();
    form.show();
    if (!waitUntilShown(form)) {
        err << "the window was not shown\n";
        return 1;
    }
    form.Load1Click();

    auto* pages = form.findChild<QTabWidget*>("PageControl1");
    const char* names[] = {"theme", "backgrounds", "numbers", "symbols"};
    for (int i = 0; i < pages->count() && i < 4; ++i) {
        pages->setCurrentIndex(i);
        wait(200); // let the page paint
        if (!save(form.screen()->grabWindow(form.winId()),
                  folder.filePath(QString::fromLatin1(names[i]) + ".png")))
            return 1;
    }
    return 0;
}
