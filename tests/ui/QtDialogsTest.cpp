// SPDX-License-Identifier: MIT
#include "ui/QtDialogs.h"

#include "ui/Dialogs.h"
#include "ui/EditorSettings.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace vk;

namespace
{

// Types a full path into the open file dialog and presses Save.
// The editor's request to save a project as `fileName`.
FileDialogRequest saveProjectRequest(const QString& fileName)
{
    FileDialogRequest request;
    request.dialog = QStringLiteral("SaveDialog1");
    request.title = QStringLiteral("Save Orvella theme");
    request.filter = QStringLiteral("Orvella theme (*.ovt)");
    request.defaultSuffix = QStringLiteral("ovt");
    request.fileName = fileName;
    return request;
}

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
    const FileDialogRequest request = saveProjectRequest(dir.filePath("night.ovt"));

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

// A folder typed in is opened, with no warning, and the name typed next is
// saved in it.
TEST(QtDialogs, SaveDialogOpensAFolderTypedIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("themes"));
    QtDialogs dialogs;
    const FileDialogRequest request = saveProjectRequest(dir.filePath("night.ovt"));
    bool warned = false;
    QString opened;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warned = true;
                box->accept();
            }
        });
        typeAndSave(dialog, dir.filePath("themes"));
        opened = dialog->directory().absolutePath();
        typeAndSave(dialog, "night.ovt");
    });
    EXPECT_EQ(dialogs.saveFile(nullptr, request), dir.filePath("themes/night.ovt"));
    EXPECT_FALSE(warned);
    EXPECT_EQ(opened, QDir(dir.filePath("themes")).absolutePath());
}

// A name typed without the extension gets the request's own.
TEST(QtDialogs, SaveDialogAddsTheExtensionToANameWithoutOne)
{
    QTemporaryDir dir;
    QtDialogs dialogs;
    const FileDialogRequest request = saveProjectRequest(dir.filePath("first.ovt"));
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        typeAndSave(dialog, dir.filePath("night"));
    });
    EXPECT_EQ(dialogs.saveFile(nullptr, request), dir.filePath("night.ovt"));
}

// Each file dialog as its request asks: opening or saving, whether the
// file must exist, whether a file is replaced without a question, its filter,
// extension and the name it starts on; and in every one the user can make it
// larger and make a folder.
TEST(QtDialogs, FileDialogsAreSetUpAsTheirRequestAsks)
{
    QTemporaryDir dir;
    QtDialogs dialogs;
    const struct {
        const char* what;
        bool save;
        bool mustExist;
        bool confirmOverwrite;
        QFileDialog::FileMode mode;
    } cases[] = {
        {"open", false, true, false, QFileDialog::ExistingFile},
        {"open a name that may be new", false, false, false, QFileDialog::AnyFile},
        {"save, asking before a file is replaced", true, false, true, QFileDialog::AnyFile},
        {"save without asking", true, false, false, QFileDialog::AnyFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogRequest request;
        request.dialog = QStringLiteral("SetUpDialog");
        request.title = QStringLiteral("Pick a theme");
        request.filter = QStringLiteral("Orvella theme (*.ovt)");
        request.defaultSuffix = QStringLiteral("ovt");
        request.mustExist = c.mustExist;
        request.confirmOverwrite = c.confirmOverwrite;
        request.fileName = dir.filePath("night.ovt");
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->windowTitle(), "Pick a theme");
            EXPECT_EQ(dialog->acceptMode(),
                      c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog->fileMode(), c.mode);
            EXPECT_EQ(dialog->testOption(QFileDialog::DontConfirmOverwrite), !c.confirmOverwrite);
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Orvella theme (*.ovt)"});
            EXPECT_EQ(dialog->defaultSuffix(), "ovt");
            EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
            EXPECT_EQ(dialog->selectedFiles().value(0), dir.filePath("night.ovt"));
            EXPECT_TRUE(dialog->isSizeGripEnabled());
            auto* newFolder = dialog->findChild<QToolButton*>("newFolderButton");
            ASSERT_NE(newFolder, nullptr);
            EXPECT_TRUE(newFolder->isEnabled());
            dialog->reject();
        });
        const std::optional<QString> chosen =
            c.save ? dialogs.saveFile(nullptr, request) : dialogs.openFile(nullptr, request);
        EXPECT_TRUE(seen);
        EXPECT_EQ(chosen, std::nullopt);
    }
}

// Where a file dialog starts: on the file last chosen in it in this run;
// used for the first time, in the folder the file dialogs were left in
// last, in any dialog and in an earlier run.
TEST(QtDialogs, AFileDialogStartsWhereTheUserLeftTheDialogs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("themes"));
    const QString chosen = dir.filePath("themes/night.ovt");
    // What a dialog shows as it opens; the user then types `typed` and
    // presses its button, or cancels when nothing is to be typed.
    struct Opened {
        QString folder;
        QString file;
    };
    const auto open = [](QtDialogs& dialogs, const QString& name, bool save,
                         const QString& typed = {}) {
        FileDialogRequest request;
        request.dialog = name;
        request.title = QStringLiteral("Pick a theme");
        request.filter = QStringLiteral("Orvella theme (*.ovt)");
        request.defaultSuffix = QStringLiteral("ovt");
        Opened opened;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened.folder = dialog->directory().absolutePath();
            opened.file = dialog->selectedFiles().value(0);
            if (typed.isEmpty())
                dialog->reject();
            else
                typeAndSave(dialog, typed);
        });
        const std::optional<QString> answer =
            save ? dialogs.saveFile(nullptr, request) : dialogs.openFile(nullptr, request);
        EXPECT_EQ(answer, typed.isEmpty() ? std::nullopt : std::optional<QString>(typed));
        return opened;
    };

    QtDialogs dialogs;
    open(dialogs, QStringLiteral("SaveDialog1"), true, chosen);
    // The same dialog again: on the file chosen in it.
    const Opened again = open(dialogs, QStringLiteral("SaveDialog1"), true);
    EXPECT_EQ(again.folder, QDir(dir.filePath("themes")).absolutePath());
    EXPECT_EQ(again.file, chosen);
    // Its folder is kept for the next run.
    EXPECT_EQ(lastDialogFolder(), dir.filePath("themes"));

    // A later run, after one that left the dialogs elsewhere: every dialog
    // starts there, on no file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("photos"));
    setLastDialogFolder(dir.filePath("photos"));
    QtDialogs later;
    const Opened first = open(later, QStringLiteral("OpenDialog1"), false);
    EXPECT_EQ(first.folder, QDir(dir.filePath("photos")).absolutePath());
    EXPECT_NE(first.file, chosen);
}

// A window of the editor's own is shown modally and gives the button that
// closed it.
TEST(QtDialogs, AnEditorWindowIsShownModallyAndGivesItsResult)
{
    QtDialogs dialogs;
    for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        QDialog window;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget() == &window;
            window.done(result);
        });
        EXPECT_EQ(dialogs.runModal(window), result);
        EXPECT_TRUE(modal);
    }
}

// The message boxes carry the editor's title, the text, the icon of their
// kind and their buttons, and give the answer of the button pressed.
TEST(QtDialogs, MessageBoxesAskWithTheirOwnButtons)
{
    QtDialogs dialogs;
    using Box = QMessageBox;
    const struct {
        const char* what;
        std::function<int(const QString&)> ask;
        Box::Icon icon;
        Box::StandardButtons buttons;
        Box::StandardButton pressed; // NoButton: the box is closed
        int answer;
    } cases[] = {
        {"information",
         [&](const QString& t) {
             dialogs.information(nullptr, t);
             return 0;
         },
         Box::Information, Box::Ok, Box::Ok, 0},
        {"error",
         [&](const QString& t) {
             dialogs.error(nullptr, t);
             return 0;
         },
         Box::Critical, Box::Ok, Box::Ok, 0},
        {"confirm, OK", [&](const QString& t) { return int(dialogs.confirm(nullptr, t)); },
         Box::Question, Box::Ok | Box::Cancel, Box::Ok, 1},
        {"confirm, Cancel", [&](const QString& t) { return int(dialogs.confirm(nullptr, t)); },
         Box::Question, Box::Ok | Box::Cancel, Box::Cancel, 0},
        {"save, Save", [&](const QString& t) { return int(dialogs.askSave(nullptr, t)); },
         Box::Warning, Box::Save | Box::Discard | Box::Cancel, Box::Save,
         int(Dialogs::SaveChoice::Save)},
        {"save, Discard", [&](const QString& t) { return int(dialogs.askSave(nullptr, t)); },
         Box::Warning, Box::Save | Box::Discard | Box::Cancel, Box::Discard,
         int(Dialogs::SaveChoice::Discard)},
        {"save, closed", [&](const QString& t) { return int(dialogs.askSave(nullptr, t)); },
         Box::Warning, Box::Save | Box::Discard | Box::Cancel, Box::NoButton,
         int(Dialogs::SaveChoice::Cancel)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QStringLiteral("About %1").arg(c.what);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), applicationTitle());
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            if (c.pressed == Box::NoButton)
                box->close();
            else
                box->button(c.pressed)->click();
        });
        EXPECT_EQ(c.ask(text), c.answer);
        EXPECT_TRUE(seen);
    }
}

// The colour dialog opens on the swatch's colour, white as well; on a
// colour that is none, on the one chosen last.
TEST(QtDialogs, TheColourDialogOpensOnTheSwatchsColour)
{
    QtDialogs dialogs;
    const auto choose = [&](WinColor initial, std::optional<QColor> pick) {
        QColor opened;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = dialog->currentColor();
            if (pick) {
                dialog->setCurrentColor(*pick);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        const std::optional<WinColor> chosen = dialogs.chooseColor(nullptr, initial);
        return std::make_pair(opened, chosen);
    };
    // The handheld's colours are 0x00BBGGRR.
    EXPECT_EQ(choose(0x0000FF, QColor(0, 128, 0)),
              std::make_pair(QColor(255, 0, 0), std::optional<WinColor>(0x008000)));
    EXPECT_EQ(choose(kWhite, std::nullopt).first, QColor(255, 255, 255));
    EXPECT_EQ(choose(kBlack, std::nullopt),
              std::make_pair(QColor(0, 0, 0), std::optional<WinColor>()));
    EXPECT_EQ(choose(0x01000000, std::nullopt).first, QColor(0, 128, 0));
}

} // namespace
