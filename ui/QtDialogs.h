// SPDX-License-Identifier: MIT
#pragma once

#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

#include <QHash>

// Runs the program's dialogs modally through Qt and carries choices from one call to the next.
// Opening and saving share one routine, which starts from the file remembered for that dialog,
// while the colour dialog falls back on the last colour chosen.
class QColorDialog;

namespace vk
{

// The dialogs as the desktop shows them: QFileDialog, QColorDialog and
// QMessageBox.
class QtDialogs : public Dialogs
{
public:
    QtDialogs();
    ~QtDialogs() override;

    std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<WinColor> chooseColor(QWidget* parent, WinColor initial) override;
    bool confirm(QWidget* parent, const QString& text) override;
    SaveChoice askSave(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    int runModal(QDialog& dialog) override;

private:
    // Empty when the dialog is cancelled; only an accepted choice updates m_lastFile and the last
    // folder.
    std::optional<QString> runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                         bool save);

    DialogsInsideScreen m_placement;
    QHash<QString, QString> m_lastFile; // per dialog: the file name last chosen
    WinColor m_lastColor = kBlack;
};

} // namespace vk
