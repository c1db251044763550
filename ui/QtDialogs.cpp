// SPDX-License-Identifier: MIT
#include "ui/QtDialogs.h"

#include "ui/EditorSettings.h"

#include <QDialog>

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vk
{

QString applicationTitle()
{
    return QCoreApplication::translate("vk::QtDialogs", "Orvella Vesterkit");
}

namespace
{

// Qt's own file dialog accepts a name in a folder that does not exist and
// leaves it to the save to fail. This one says so and stays open, as the
// desktop's own dialogs do.
class FileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        if (acceptMode() == AcceptSave) {
            const QStringList files = selectedFiles();
            if (!files.isEmpty()) {
                const QFileInfo chosen(files.constFirst());
                // A folder typed in, which the dialog then opens, always has its
                // own folder; so only a file can name one that is missing.
                if (!QFileInfo(chosen.absolutePath()).isDir()) {
                    QMessageBox::warning(this, windowTitle(),
                                         QCoreApplication::translate(
                                             "vk::QtDialogs", "The folder %1 does not exist.")
                                             .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                    return;
                }
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

QtDialogs::QtDialogs() = default;
QtDialogs::~QtDialogs() = default;

std::optional<QString> QtDialogs::runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                                bool save)
{
    FileDialog dialog(parent, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile
                                                  : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QString preset = request.fileName.value_or(m_lastFile.value(request.dialog));
    if (!preset.isEmpty()) {
        const QFileInfo info(preset);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    } else if (const QString folder = lastDialogFolder(); !folder.isEmpty()) {
        // First use in this run: where the dialogs were left last time.
        dialog.setDirectory(folder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    m_lastFile.insert(request.dialog, chosen);
    setLastDialogFolder(QFileInfo(chosen).absolutePath());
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

std::optional<WinColor> QtDialogs::chooseColor(QWidget* parent, WinColor initial)
{
    // A colour from a hand-edited project may be no colour at all; the
    // dialog then opens on the one last chosen.
    const WinColor start = initial > kWhite ? m_lastColor : initial;
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(toQRgb(start)), parent);
    if (!chosen.isValid())
        return std::nullopt;
    m_lastColor = fromQRgb(chosen.rgb());
    return m_lastColor;
}

bool QtDialogs::confirm(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, applicationTitle(), text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

Dialogs::SaveChoice QtDialogs::askSave(QWidget* parent, const QString& text)
{
    switch (QMessageBox::warning(parent, applicationTitle(), text,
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
    QMessageBox::information(parent, applicationTitle(), text);
}

void QtDialogs::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, applicationTitle(), text);
}

int QtDialogs::runModal(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace vk
