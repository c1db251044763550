// SPDX-License-Identifier: MIT
#include "ui/Tbackdialog.h"

#include "document/ProjectFile.h"

#include "imaging/FitPicture.h"
#include "imaging/PalmBitmap.h"
#include "platform/PathParts.h"
#include "platform/PictureFile.h"
#include "platform/WinColor.h"
#include "ui/Dialogs.h"
#include "ui/FieldLabels.h"
#include "ui/RunCommand.h"
#include "ui/TFilenameEdit.h"
#include "ui/TextFit.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <exception>

namespace vk
{

namespace
{

constexpr int kClientWidth = 431;
constexpr int kClientHeight = 288;
// The preview group holds the largest background picture, 240 x 186.
constexpr QRect kPreviewGroup(175, 40, 248, 208);
constexpr int kGroupTitleHeight = 18;

QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* list = new ChoiceList(parent);
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

// Shows a stored value in its drop-down; a value the list does not hold
// leaves no item chosen.
void showListValue(QComboBox* list, int value)
{
    list->setCurrentIndex(value < list->count() ? value : -1);
}

void takeListValue(const QComboBox* list, std::uint8_t& field)
{
    if (list->currentIndex() >= 0)
        field = std::uint8_t(list->currentIndex());
}

} // namespace

bool pictureFileExists(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QFileInfo info(name);
    return info.exists() && !info.isDir();
}

Tbackdialog::Tbackdialog(Dialogs& dialogs, QWidget* parent) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("backdialog"));
    setWindowTitle(tr("Background settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);

    makeFileRow();
    makeDisplayGroup();
    makeTimeGroup();
    makePreview();
    makeButtons();
    connect(FitButton, &QPushButton::clicked, this, &Tbackdialog::FitButtonClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(FilenameEdit1->lineEdit(), FilenameEdit1->browseButton());
    setTabOrder(FilenameEdit1->browseButton(), ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, ComboBox3);
    setTabOrder(ComboBox3, ComboBox4);
    setTabOrder(ComboBox4, FitButton);
    setTabOrder(FitButton, Button1);
    setTabOrder(Button1, Button2);
}

void Tbackdialog::makeFileRow()
{
    FilenameEdit1 = new TFilenameEdit(m_dialogs, this);
    FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
    FilenameEdit1->setFilter(pictureFileFilter());
    auto* fileLabel = placeLabel(tr("&Filename:"), this, {8, 12}, FilenameEdit1->lineEdit());
    const int left = rightOf(fileLabel, 72);
    FilenameEdit1->setGeometry(left, 8, kClientWidth - 8 - left,
                               std::max(23, FilenameEdit1->sizeHint().height()));
    FilenameEdit1->browseButton()->setAccessibleName(tr("Browse for the picture"));
    connect(FilenameEdit1->lineEdit(), &QLineEdit::textEdited, this,
            &Tbackdialog::FilenameEdit1Change);
    FilenameEdit1->afterDialog = [this](const QString& name, bool& action) {
        FilenameEdit1AfterDialog(name, action);
    };
}

void Tbackdialog::makeDisplayGroup()
{
    auto* displayGroup = new QGroupBox(tr("Display on"), this);
    displayGroup->setObjectName(QStringLiteral("GroupBox1")); // "Display on": set and page
    displayGroup->setGeometry(8, 40, 160, 88);
    ComboBox1 = makeList(displayGroup, QStringLiteral("ComboBox1"), {tr("1"), tr("2"), tr("both")});
    auto* setLabel = placeLabel(tr("&Set:"), displayGroup, {10, 29}, ComboBox1);
    ComboBox2 = makeList(displayGroup, QStringLiteral("ComboBox2"),
                         {tr("1"), tr("2"), tr("3"), tr("4"), tr("all")});
    auto* pageLabel = placeLabel(tr("&Page:"), displayGroup, {10, 59}, ComboBox2);
    // The lists at x 56, 94 wide, or right of the longer label.
    const int left = std::max(rightOf(setLabel, 56), rightOf(pageLabel, 56));
    ComboBox1->setGeometry(left, 24, 150 - left, 24);
    ComboBox2->setGeometry(left, 54, 150 - left, 24);
}

void Tbackdialog::makeTimeGroup()
{
    QStringList hours;
    for (int hour = 0; hour <= 24; ++hour)
        hours << tr("%1 h").arg(hour);
    auto* timeGroup = new QGroupBox(tr("In the time between"), this);
    timeGroup->setObjectName(QStringLiteral("GroupBox2")); // "In the time between": hours
    timeGroup->setGeometry(8, 136, 160, 112);
    ComboBox3 = makeList(timeGroup, QStringLiteral("ComboBox3"), hours);
    ComboBox3->setGeometry(10, 24, 80, 24);
    ComboBox4 = makeList(timeGroup, QStringLiteral("ComboBox4"), hours);
    auto* andLabel = placeLabel(tr("a&nd"), timeGroup, {10, 59}, ComboBox4);
    andLabel->setObjectName(QStringLiteral("Label4")); // "and", between the hours
    ComboBox4->setGeometry(10, std::max(78, andLabel->geometry().bottom() + 1), 80, 24);
    // The group's title and "and" make a sentence, no names: the lists'
    // own names replace what the label gave them.
    nameField(ComboBox3, tr("First hour"));
    nameField(ComboBox4, tr("Last hour"));
}

void Tbackdialog::makePreview()
{
    m_previewGroup = new QGroupBox(tr("Preview"), this);
    m_previewGroup->setObjectName(QStringLiteral("GroupBox3")); // "Preview": Image1, Label5
    m_previewGroup->setGeometry(kPreviewGroup);
    Image1 = new QLabel(m_previewGroup);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setGeometry(4, kGroupTitleHeight, 0, 0);
    Image1->setAccessibleName(tr("Preview"));
    Label5 = new QLabel(tr("Calculating preview..."), m_previewGroup);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setGeometry(4, kGroupTitleHeight, kPreviewGroup.width() - 8,
                        kPreviewGroup.height() - kGroupTitleHeight - 4);
    Label5->hide();
}

void Tbackdialog::makeButtons()
{
    Button1 = new QPushButton(tr("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(tr("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // 75 x 25 each at the right edge, while their texts fit.
    const QSize cancel = sizeForText(Button2, QSize(75, 25));
    Button2->setGeometry(QRect(QPoint(kClientWidth - 8 - cancel.width(), 256), cancel));
    const QSize ok = sizeForText(Button1, QSize(75, 25));
    Button1->setGeometry(QRect(QPoint(Button2->x() - 6 - ok.width(), 256), ok));
    FitButton = new QPushButton(tr("Fit\u2026"), this);
    FitButton->setObjectName(QStringLiteral("FitButton"));
    FitButton->setToolTip(
        tr("Make a picture of any size and kind fit the screen: scaled and cut around "
           "its centre, written as a bitmap beside the project"));
    FitButton->setGeometry(QRect(QPoint(8, 256), sizeForText(FitButton, QSize(75, 25))));
}

Tbackdialog::~Tbackdialog() = default;

void Tbackdialog::setEntry(const BackgroundData& entry)
{
    m_entry = entry;
    showListValue(ComboBox1, entry.SetIndex);
    showListValue(ComboBox2, entry.PageIndex);
    showListValue(ComboBox3, entry.StartHour);
    showListValue(ComboBox4, entry.EndHour);
    // A name the field already holds keeps the field as it is.
    if (FilenameEdit1->text() != entry.ImageFile)
        FilenameEdit1->setText(entry.ImageFile);
}

BackgroundData Tbackdialog::entry() const
{
    BackgroundData shown = m_entry;
    shown.ImageFile = FilenameEdit1->text();
    takeListValue(ComboBox1, shown.SetIndex);
    takeListValue(ComboBox2, shown.PageIndex);
    takeListValue(ComboBox3, shown.StartHour);
    takeListValue(ComboBox4, shown.EndHour);
    return shown;
}

void Tbackdialog::clearPreview()
{
    m_preview = QImage();
    Image1->setPixmap(QPixmap());
    Image1->resize(0, 0);
    Image1->setAccessibleDescription(tr("No picture"));
}

void Tbackdialog::setPreview(const QImage& picture)
{
    m_preview = picture;
    Image1->setPixmap(QPixmap::fromImage(picture));
    // Unscaled, centred in the room the group has for the largest picture.
    const int roomWidth = kPreviewGroup.width() - 8;
    const int roomHeight = kPreviewGroup.height() - kGroupTitleHeight - 4;
    Image1->setGeometry(4 + std::max(0, (roomWidth - picture.width()) / 2),
                        kGroupTitleHeight + std::max(0, (roomHeight - picture.height()) / 2),
                        picture.width(), picture.height());
    Image1->setAccessibleDescription(
        tr("The picture, %1 by %2 pixels, in the colors of the theme's backgrounds")
            .arg(picture.width())
            .arg(picture.height()));
}

QImage Tbackdialog::readRequiredPicture(const QString& name)
{
    QImage picture;
    if (!runCommand(m_dialogs, this, [&] { picture = loadPictureFile(name); }))
        return {};
    if (picture.width() != RequiredWidth || picture.height() != RequiredHeight) {
        m_dialogs.error(this,
                        tr("Image is not %1 * %2 pixels!").arg(RequiredWidth).arg(RequiredHeight));
        return {};
    }
    return picture;
}

void Tbackdialog::FilenameEdit1AfterDialog(const QString& name, bool& action)
{
    if (!pictureFileExists(name)) {
        action = false;
        return;
    }
    action = true;
    Image1->hide();
    // A picture that cannot be read or has the wrong size leaves the preview
    // hidden and empty, and the field its previous text.
    clearPreview();
    QImage picture = readRequiredPicture(name);
    if (picture.isNull()) {
        action = false;
        return;
    }

    if (!showReduced(picture))
        action = false;
}

bool Tbackdialog::showReduced(QImage picture)
{
    // The note must be seen while the pixels are reduced.
    Label5->show();
    repaint();
    const bool reduced = runCommand(
        m_dialogs, this, [&] { picture = reducedPicture(picture, PreviewDepth, PreviewDither); });
    Label5->hide();
    if (!reduced)
        return false;
    setPreview(picture);
    Image1->show();
    return true;
}

void Tbackdialog::FilenameEdit1Change(const QString& name)
{
    QImage picture;
    if (pictureFileExists(name)) {
        // A name typed halfway may name anything: what cannot be read shows
        // no picture, and no message while the user types.
        try {
            picture = loadPictureFile(name);
        } catch (const std::exception&) {
            picture = QImage();
        }
    }
    if (picture.width() != RequiredWidth || picture.height() != RequiredHeight) {
        Image1->hide();
        clearPreview();
        return;
    }
    showReduced(picture);
}

QString Tbackdialog::fittedName(const QString& picture) const
{
    const QString folder = ProjectFolder.isEmpty() ? folderPart(picture) : ProjectFolder;
    QString name = fileNamePart(picture);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return folder + QStringLiteral("%1-%2x%3.bmp").arg(name).arg(RequiredWidth).arg(RequiredHeight);
}

void Tbackdialog::FitButtonClick()
{
    FileDialogRequest open;
    open.dialog = QStringLiteral("FitOpenDialog");
    open.title = tr("Picture to fit");
    open.filter = pictureFileFilter();
    open.mustExist = true;
    const std::optional<QString> source = m_dialogs.openFile(this, open);
    if (!source)
        return;
    QImage fitted;
    if (!runCommand(m_dialogs, this, [&] {
            fitted = fitPicture(loadPictureFile(*source), QSize(RequiredWidth, RequiredHeight));
        }))
        return;

    FileDialogRequest save;
    save.dialog = QStringLiteral("FitSaveDialog");
    save.title = tr("Save the fitted picture as");
    save.filter = tr("Windows Bitmaps (*.bmp)");
    save.defaultSuffix = QStringLiteral("bmp");
    save.confirmOverwrite = true;
    save.fileName = fittedName(*source);
    const std::optional<QString> target = m_dialogs.saveFile(this, save);
    if (!target)
        return;
    if (!runCommand(m_dialogs, this, [&] { savePictureFile(fitted, *target); }))
        return;

    bool action = true;
    FilenameEdit1AfterDialog(*target, action);
    if (action)
        FilenameEdit1->setText(*target);
}

void Tbackdialog::FormShow()
{
    // Every showing starts on the file name, all of it selected, so that a
    // name typed replaces it.
    FilenameEdit1->lineEdit()->setFocus(Qt::OtherFocusReason);
    FilenameEdit1->lineEdit()->selectAll();
    const QString name = FilenameEdit1->text();
    if (pictureFileExists(name)) {
        // The field keeps its text whatever the check finds.
        bool action = true;
        FilenameEdit1AfterDialog(name, action);
    } else {
        clearPreview();
    }
}

void Tbackdialog::FormCloseQuery(int result, bool& canClose)
{
    canClose = true;
    if (result != QDialog::Accepted)
        return;
    const QString name = FilenameEdit1->text();
    if (!pictureFileExists(name)) {
        canClose = false;
        m_dialogs.information(this, tr("You must select a valid image."));
        return;
    }
    // A project file could not hold the name, and the project could not be
    // opened again.
    if (const QString problem = backgroundPathProblem(name); !problem.isEmpty()) {
        canClose = false;
        m_dialogs.error(this, problem);
        return;
    }
    // A name typed into the field has not been checked yet; a picture of the
    // wrong size would only fail later, when the theme is built.
    if (readRequiredPicture(name).isNull())
        canClose = false;
}

void Tbackdialog::done(int result)
{
    bool canClose = true;
    FormCloseQuery(result, canClose);
    if (canClose)
        QDialog::done(result);
}

void Tbackdialog::setVisible(bool visible)
{
    const bool showing = visible && !isVisible();
    QDialog::setVisible(visible);
    // After the window is up, so that messages and the preview note are seen
    // over it.
    if (showing && isVisible())
        FormShow();
}

} // namespace vk
