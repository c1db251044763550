// SPDX-License-Identifier: MIT
#include "ui/QtDialogs.h"

#include "ui/EditorSettings.h"

#include <QDialog>

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vk
{

QString ApplicationTitle()
{
    return QCoreApplication::translate("vk::QtDialogs", "Orvella Vesterkit");
}

QtDialogs::QtDialogs() = default;
QtDialogs::~QtDialogs() = default;

std::optional<QString> QtDialogs::runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                                bool save)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile
                                                  : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    const QString preset = request.fileName.value_or(m_lastFile.value(request.dialog));
    if (!preset.isEmpty()) {
        const QFileInfo info(preset);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    } else if (const QString folder = LastDialogFolder(); !folder.isEmpty()) {
        // First use in this run: where the dialogs were left last time.
        dialog.setDirectory(folder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    m_lastFile.insert(request.dialog, chosen);
    SetLastDialogFolder(QFileInfo(chosen).absolutePath());
    return chosen;
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const FileDialogRequest& request)
{
    return runFileDialog(parent, request, false);
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const FileDialogRequest& request)
{
    return runFileDialog(parent, request, true);
}

std::optional<WinColor> QtDialogs::chooseColor(QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(toQRgb(m_lastColor)), parent);
    if (!chosen.isValid())
        return std::nullopt;
    m_lastColor = fromQRgb(chosen.rgb());
    return m_lastColor;
}

bool QtDialogs::confirm(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, ApplicationTitle(), text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

TDialogs::SaveChoice QtDialogs::askSave(QWidget* parent, const QString& text)
{
    switch (QMessageBox::warning(parent, ApplicationTitle(), text,
                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                 QMessageBox::Save)) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

void QtDialogs::information(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, ApplicationTitle(), text);
}

void QtDialogs::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, ApplicationTitle(), text);
}

int QtDialogs::runModal(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace vk
