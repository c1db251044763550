// SPDX-License-Identifier: MIT
#pragma once

#include "document/ThemeDocument.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vk
{

class Dialogs;
class TFilenameEdit;

// "Background settings": the picture file of one background entry, the set,
// page and hours it is shown in, and a preview of the picture reduced to the
// theme's background colour depth. Created once and shown again for every
// entry; between showings it keeps its selections, its file name and its
// preview. Its result is Accepted only through "Ok".
class Tbackdialog : public QDialog
{
    Q_OBJECT
public:
    explicit Tbackdialog(Dialogs& dialogs, QWidget* parent = nullptr);
    ~Tbackdialog() override;

    // Set by the owner before every showing.
    int PreviewDepth = 2;       // colour depth index of the preview
    bool PreviewDither = false; // the preview is dithered as the build will
    int RequiredWidth = 160;    // the only picture size the dialog accepts
    int RequiredHeight = 124;
    // Where "Fit..." offers to write its pictures: the project's folder;
    // empty while the theme has not been saved (then the picture's own).
    QString ProjectFolder;

    // Controls. Each drop-down's item index is the stored value.
    TFilenameEdit* FilenameEdit1 = nullptr; // "Filename:" and browse: ImageFile
    QComboBox* ComboBox1 = nullptr;         // "Set:" "1", "2", "both": SetIndex
    QComboBox* ComboBox2 = nullptr;         // "Page:" "1".."4", "all": PageIndex
    QComboBox* ComboBox3 = nullptr;         // start hour "0 h".."24 h": StartHour
    QComboBox* ComboBox4 = nullptr;         // end hour "0 h".."24 h": EndHour
    QLabel* Image1 = nullptr;               // the preview, unscaled
    QLabel* Label5 = nullptr;               // "Calculating preview...", while it is made
    QPushButton* Button1 = nullptr;         // "Ok": accepted, if the picture is usable
    QPushButton* Button2 = nullptr;         // "Cancel"
    QPushButton* FitButton = nullptr;       // "Fit...": a picture of any size made the required one

    // Shows `entry`: its picture in the file-name field and its set, page
    // and hours in the lists. A value a list does not hold leaves it with no
    // item chosen.
    void setEntry(const BackgroundData& entry);
    // The entry as the dialog shows it: the file-name field and the lists;
    // where a list has no item chosen, the value of the entry last set.
    BackgroundData entry() const;

    // The preview picture as shown in Image1; null when cleared.
    const QImage& preview() const { return m_preview; }

    // Checks the picture file `name` and shows its preview. `action` says on
    // the way out whether the file-name field takes `name`: not for a missing
    // file, a picture of the wrong size or one that cannot be read.
    void FilenameEdit1AfterDialog(const QString& name, bool& action);
    // "Fit...": asks for a picture of any size, scales it to cover the
    // required size and cuts it to it around its centre, asks where to write
    // it (beside the project, named after the picture) and writes it there
    // as a 24-bit bitmap, which the field then takes. Nothing is written
    // when the user cancels or the picture cannot be read.
    void FitButtonClick();
    // The name "Fit..." offers for a picture: the project's folder (or the
    // picture's), the picture's name and the size, "<name>-160x124.bmp".
    QString fittedName(const QString& picture) const;
    // Runs each time the dialog is shown: the preview of the named picture,
    // and the focus on the file name.
    void FormShow();
    // A name typed into the field: the preview shows the picture as soon as
    // the name is that of a readable picture of the required size, and
    // nothing otherwise. Says nothing about what is wrong; Ok does.
    void FilenameEdit1Change(const QString& name);
    // Runs when the dialog is about to close with `result`; refuses "Ok"
    // while the field names no usable picture.
    void FormCloseQuery(int result, bool& canClose);

    void done(int result) override;
    void setVisible(bool visible) override;

private:
    void makeFileRow();
    void makeDisplayGroup();
    void makeTimeGroup();
    void makePreview();
    void makeButtons();

    void clearPreview();
    void setPreview(const QImage& picture);
    // Reduces `picture` to the preview depth and shows it; false when that
    // failed (the error shown).
    bool showReduced(QImage picture);
    // The picture file `name` as it must be: readable and of the required
    // size. Shows what is wrong and returns a null picture otherwise.
    QImage readRequiredPicture(const QString& name);

    Dialogs& m_dialogs;
    BackgroundData m_entry; // the entry last set
    QGroupBox* m_previewGroup = nullptr;
    QImage m_preview;
};

// True when `name` is a file that exists (not a folder).
bool pictureFileExists(const QString& name);

} // namespace vk
