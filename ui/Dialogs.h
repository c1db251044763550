// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace vk
{

// What a file dialog is asked to do. Each dialog of the editor has a name of
// its own ("OpenDialog1", "SaveDialog2", ...) under which the file name last
// chosen in it is kept, unless `fileName` presets it.
struct FileDialogRequest {
    QString dialog;                  // which of the editor's dialogs this is
    QString title;                   // the caption
    QString filter;                  // in Qt's form: "Orvella theme (*.ovt)"
    QString defaultSuffix;           // without the dot: "ovt"
    bool mustExist = false;          // open: the chosen file must exist
    bool confirmOverwrite = false;   // save: ask before replacing a file
    std::optional<QString> fileName; // preset name; empty optional keeps the last one
};

// Every modal dialog and message box of the editor goes through this seam,
// so that tests can answer them without a person.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The chosen path, or an empty optional when the user cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) = 0;

    // The shared colour dialog, opened on `initial` (the colour of the swatch
    // it is asked for). Empty when the user cancelled.
    virtual std::optional<WinColor> chooseColor(QWidget* parent, WinColor initial) = 0;

    // A question with OK and Cancel; true only for OK.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // The question before unsaved work would be replaced: Save, Discard or
    // Cancel (also the answer when the box is closed).
    enum class SaveChoice { Save, Discard, Cancel };
    virtual SaveChoice askSave(QWidget* parent, const QString& text) = 0;
    // Message boxes with an OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;

    // A window of the editor's own (the background dialog), shown modally.
    // Returns its result: QDialog::Accepted or QDialog::Rejected.
    virtual int runModal(QDialog& dialog) = 0;
};

// The title of the editor's message boxes.
QString applicationTitle();

} // namespace vk
