// SPDX-License-Identifier: MIT
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vk;

namespace
{

// Types a full path into the open file dialog and presses Save.
void typeAndSave(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
}

TEST(QtDialogs, SaveDialogRefusesAFolderThatDoesNotExistAndStaysOpen)
{
    QTemporaryDir dir;
    QtDialogs dialogs;
    FileDialogRequest request;
    request.dialog = QStringLiteral("SaveDialog1");
    request.title = QStringLiteral("Save Orvella theme");
    request.filter = QStringLiteral("Orvella theme (*.ovt)");
    request.defaultSuffix = QStringLiteral("ovt");
    request.fileName = dir.filePath("night.ovt");

    QString warning;
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The warning comes in a box of its own, which is answered here.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
        typeAndSave(dialog, dir.filePath("missing/night.ovt"));
        stayedOpen = dialog->isVisible();
        typeAndSave(dialog, dir.filePath("night.ovt"));
    });
    const std::optional<QString> chosen = dialogs.saveFile(nullptr, request);
    EXPECT_EQ(warning,
              QStringLiteral("The folder %1 does not exist.").arg(dir.filePath("missing")));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(chosen, dir.filePath("night.ovt"));
}

// A name typed without the extension gets the request's own.
TEST(QtDialogs, SaveDialogAddsTheExtensionToANameWithoutOne)
{
    QTemporaryDir dir;
    QtDialogs dialogs;
    FileDialogRequest request;
    request.dialog = QStringLiteral("SaveDialog1");
    request.title = QStringLiteral("Save Orvella theme");
    request.filter = QStringLiteral("Orvella theme (*.ovt)");
    request.defaultSuffix = QStringLiteral("ovt");
    request.fileName = dir.filePath("first.ovt");
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        typeAndSave(dialog, dir.filePath("night"));
    });
    EXPECT_EQ(dialogs.saveFile(nullptr, request), dir.filePath("night.ovt"));
}

} // namespace
