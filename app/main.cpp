// SPDX-License-Identifier: MIT
#include "app/ApplicationIcon.h"
#include "app/TForm1.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Orvella Vesterkit");
    QApplication::setApplicationDisplayName("Orvella Vesterkit");
    QApplication::setDesktopFileName("vesterkit");
    QApplication::setWindowIcon(vk::ApplicationIcon());

    vk::QtDialogs dialogs;
    vk::TForm1 form(dialogs);
    // Centred on the screen at start.
    form.adjustSize();
    if (const QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    return QApplication::exec();
}
