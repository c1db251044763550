// SPDX-License-Identifier: MIT
#include "ui/StripControls.h"

#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/PictureFile.h"
#include "ui/Checkerboard.h"
#include "ui/ColorPanel.h"
#include "ui/FieldLabels.h"
#include "ui/TextFit.h"
#include "ui/ThemeEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::StripControls)
};

} // namespace

QPushButton* makeButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QComboBox* makeStripDepthList(const char* name, QWidget* parent)
{
    auto* list = new ChoiceList(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(depthListItems(kDepth1Bit));
    return list;
}

// Both labels become children of the group, which gets no layout here: StripView's constructor
// lays them out. The picture starts hidden, and showStripPreview later swaps it with the other
// label.
StripPreview makeStripPreview(QWidget* parent, const char* pictureName, const char* noneName,
                              const QString& noneText, QObject* mouse)
{
    StripPreview preview;
    preview.group = new QGroupBox(Texts::tr("Preview"), parent);
    preview.group->setObjectName(QStringLiteral("PreviewGroup"));
    preview.group->setFixedSize(378, 92);
    preview.none = new QLabel(noneText, preview.group);
    preview.none->setObjectName(QLatin1String(noneName));
    preview.picture = new QLabel(preview.group);
    preview.picture->setObjectName(QLatin1String(pictureName));
    preview.picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A margin would break the match between label and strip: with 3 pixels on the left, a click
    // at x = 10 would read strip pixel 10 while pixel 7 is drawn there.
    preview.picture->setContentsMargins(0, 0, 0, 0);
    preview.picture->installEventFilter(mouse);
    preview.picture->hide();
    return preview;
}

QCheckBox* makeHandheldViewBox(const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(Texts::tr("Show as the handheld gets it"), parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(
        Texts::tr("Show the strip reduced to its colors, as the theme database holds it; "
                  "a click in it still picks the color of the strip as edited"));
    return box;
}

// Takes the reduced picture and then paints the checkerboard over each pixel whose colour maps to
// the same pixel value as the transparent colour. Pixel values are compared, not colours: if two
// different colours of the strip both map to index 7 and one is the transparent colour, the pixels
// of both are left out.
QImage handheldStrip(const QImage& strip, int depth, bool transparent, WinColor transparentColor)
{
    QImage shown = reducedPicture(strip, depth, false);
    // A value above kWhite is no colour, so it cannot be mapped to a pixel value; the reduced
    // picture is then returned as it stands.
    if (!transparent || depth == kDepth1Bit || transparentColor > kWhite)
        return shown;
    TPalmPalette palette;
    // The mapping depends on the mode, so it has to be set before the first conversion below.
    palette.mode = depth;
    const bool direct = depth == kDepth65k;
    // At kDepth65k the pixel value is the 16-bit colour itself; the other depths use an index into
    // the table. The test in the loop has to make the same choice, or the two values could not be
    // compared.
    const unsigned wanted =
        direct ? palette.ColorTo16Bit(transparentColor) : palette.ColorToIndex(transparentColor);
    // The edited strip is read, not the reduced one, so that each pixel is mapped just once.
    // Format_RGB32 gives the four bytes per pixel that the QRgb cast needs; the cast on shown
    // likewise relies on reducedPicture returning a 32-bit image of the strip's size.
    const QImage source = strip.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const WinColor c = fromQRgb(in[x]);
            if ((direct ? palette.ColorTo16Bit(c) : palette.ColorToIndex(c)) == wanted)
                out[x] = checkerboardColor(x, y);
        }
    }
    return shown;
}

FileDialogRequest stripBitmapRequest(const QString& dialog, const QString& title, bool open)
{
    FileDialogRequest request;
    request.dialog = dialog;
    request.title = title;
    // Any picture can be loaded; a strip is saved as a Windows bitmap.
    request.filter = open ? pictureFileFilter() : Texts::tr("Windows bitmap (*.bmp)");
    // With this suffix, a name typed as "digits" is saved as "digits.bmp".
    request.defaultSuffix = QStringLiteral("bmp");
    // An empty name is not the same as no name: QtDialogs presets the file last chosen in this
    // dialog only when fileName holds no value. The empty string makes it start in the last folder
    // instead.
    request.fileName = QString();
    return request;
}

void showStripPreview(QLabel* preview, QLabel* none, const QImage& strip, bool present)
{
    // A null image counts as absent even when the flag says otherwise, so one of the two labels is
    // shown and the other hidden in every case.
    present = present && !strip.isNull();
    if (present) {
        preview->setPixmap(QPixmap::fromImage(strip));
        // The label is made exactly as large as the strip, so clicks beside the strip do not reach
        // it.
        preview->setFixedSize(strip.size());
    }
    preview->setVisible(present);
    none->setVisible(!present);
}

void showTransparencyControls(int depth, bool transparent, QCheckBox* check, QWidget* swatch,
                              QWidget* hint)
{
    const bool clockColors = depth == kDepth1Bit;
    {
        // Without the blocker, setChecked would emit toggled when the state changes, and StripView
        // would record a step for merely showing the document.
        const QSignalBlocker blocker(check);
        check->setChecked(transparent);
    }
    check->setEnabled(!clockColors);
    swatch->setVisible(!clockColors);
    hint->setVisible(!clockColors);
}

// Counts the pixels of each colour in a hash, sorts the counts and returns the leading colours. A
// null strip has no rows and gives an empty list, as does a limit of 0.
QList<WinColor> stripColors(const QImage& strip, int limit)
{
    const QImage pixels = strip.convertToFormat(QImage::Format_RGB32);
    // The key is the colour without its top byte, so 0xFF1234AB is counted under 0x1234AB.
    QHash<QRgb, int> counts;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            ++counts[row[x] & 0xFFFFFF];
    }
    QList<std::pair<int, QRgb>> ranked;
    ranked.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.value(), it.key()});
    // The most frequent first; among equals, the lower value, so that the
    // order does not depend on the table's.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        // For example, 0x00FF00 with 5 pixels, 0xFFFFFF with 9 and 0x0000FF with 5 come out as
        // 0xFFFFFF, 0x0000FF, 0x00FF00.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<WinColor> colors;
    for (const auto& [count, rgb] : ranked) {
        if (colors.size() >= limit)
            break;
        // Puts back the opaque alpha byte that the counting masked off.
        colors.append(fromQRgb(rgb | 0xFF000000));
    }
    return colors;
}

// The controls and the view itself belong to the page and go with it, while doc and edits are kept
// by reference and have to outlive the view. Nothing of the document is shown yet: the page sets
// mouseDown, places the group, the handheld box and the transparency row, and calls showStrip.
StripView::StripView(TThemeDocument& doc, ThemeEdits& edits, const StripFields& fields,
                     const StripViewNames& names, QComboBox* depthList, QWidget* page)
    : QObject(page), depthList(depthList), m_doc(doc), m_edits(edits), m_fields(fields)
{
    check = new QCheckBox(Texts::tr("Transparent color:"), page);
    check->setObjectName(QLatin1String(names.check));
    swatch = new ColorPanel(page);
    swatch->setObjectName(QLatin1String(names.swatch));
    swatch->setFixedSize(41, 17);
    swatch->setColor(kWhite);
    // It only shows the colour: a click in the preview or the button beside
    // it chooses one.
    swatch->setClickable(false);
    swatch->setAccessibleName(Texts::tr("Transparent color"));
    pick = new QToolButton(page);
    pick->setObjectName(QLatin1String(names.pick));
    pick->setArrowType(Qt::DownArrow);
    pick->setPopupMode(QToolButton::InstantPopup);
    // An arrow as small as a drop-down list's, on a button beside the swatch
    // at 21 x 19, or as large as the style draws it.
    pick->setIconSize(QSize(12, 12));
    pick->setFixedSize(sizeForText(pick, QSize(21, 19)));
    pick->setToolTip(Texts::tr("Choose the transparent color among the strip's own colors"));
    pick->setAccessibleName(Texts::tr("Choose the transparent color"));
    pick->setAccessibleDescription(pick->toolTip());
    m_colorMenu = new QMenu(pick);
    pick->setMenu(m_colorMenu);
    // The menu is filled anew at each opening, so it needs no update when the strip or the
    // transparent colour changes.
    connect(m_colorMenu, &QMenu::aboutToShow, this, &StripView::fillColorMenu);
    hint = new QLabel(Texts::tr("(Click in preview to change)"), page);
    hint->setObjectName(QLatin1String(names.hint));

    const StripPreview preview =
        makeStripPreview(page, names.picture, names.none, Texts::tr(names.noneText), this);
    group = preview.group;
    picture = preview.picture;
    none = preview.none;
    auto* previewLayout = new QGridLayout(group);
    previewLayout->setContentsMargins(8, 4, 8, 4);
    // Both labels share one cell, since only one of them is visible at a time.
    previewLayout->addWidget(none, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    previewLayout->addWidget(picture, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    picture->setAccessibleName(Texts::tr("Preview"));
    handheld = makeHandheldViewBox(names.handheld, page);

    // Code that shows the document blocks the check box's signals, so they
    // carry only what the user does.
    connect(check, &QCheckBox::toggled, this, [this] {
        m_edits.record(Texts::tr("Change transparency"),
                       [this] { m_doc.*m_fields.transparent = check->isChecked(); });
        showPreview();
    });
    connect(handheld, &QCheckBox::toggled, this, [this] { showPreview(); });
}

QHBoxLayout* StripView::makeTransparencyRow() const
{
    auto* row = new QHBoxLayout;
    row->addWidget(check);
    row->addWidget(swatch);
    row->addSpacing(2);
    row->addWidget(pick);
    row->addWidget(hint);
    row->addStretch();
    return row;
}

void StripView::showStrip()
{
    {
        const QSignalBlocker blocker(depthList);
        // The dot binds tighter than .*, so this reads the document field that m_fields.depth
        // points to. Depth -1 selects item 0 and depth 3 item 4; a depth of 7 would give item 8,
        // past the end of the list, and is shown as no selection while the document keeps it.
        const int item = m_doc.*m_fields.depth + 1;
        depthList->setCurrentIndex(item >= 0 && item < depthList->count() ? item : -1);
    }
    showTransparency();
    showPreview();
}

void StripView::showTransparency()
{
    swatch->setColor(m_doc.*m_fields.transColor);
    showTransparencyControls(m_doc.*m_fields.depth, m_doc.*m_fields.transparent, check, swatch,
                             hint);
    // The button is not among the controls that showTransparencyControls handles, so it is hidden
    // here by the same rule.
    pick->setVisible(m_doc.*m_fields.depth != kDepth1Bit);
}

void StripView::showPreview()
{
    // A click in the preview still reads the strip as edited, which has the
    // same size.
    const QImage& strip = m_doc.*m_fields.image;
    const bool present = m_doc.*m_fields.present;
    const bool reduced = handheld->isChecked() && present && !strip.isNull();
    showStripPreview(picture, none,
                     reduced
                         ? handheldStrip(strip, m_doc.*m_fields.depth, m_doc.*m_fields.transparent,
                                         m_doc.*m_fields.transColor)
                         : strip,
                     present);
    const bool shown = present && !strip.isNull();
    // Without a strip there are no colours to offer.
    pick->setEnabled(shown);
    picture->setAccessibleDescription(
        shown ? Texts::tr("The strip, %1 by %2 pixels; a click in it takes the color under "
                          "the pointer as the transparent color")
                    .arg(strip.width())
                    .arg(strip.height())
              : none->text());
}

void StripView::pickTransparentColor(QPoint at)
{
    // Any mouse button, whether or not the strip uses its transparent colour.
    const WinColor color = pixelAt(m_doc.*m_fields.image, at.x(), at.y());
    // Returning here keeps a click that hits no pixel from recording a step.
    if (color == kNoColor)
        return;
    setTransparentColor(color);
}

// Both the preview click and the colour menu end here. The transparency flag is left alone, so a
// colour can be chosen before the check box is ticked.
void StripView::setTransparentColor(WinColor color)
{
    m_edits.record(Texts::tr("Pick transparent color"),
                   [&] { m_doc.*m_fields.transColor = color; });
    swatch->setColor(color);
    showPreview();
}

void StripView::fillColorMenu()
{
    // The menu owns the actions of its last opening; clearing deletes them together with their
    // connections.
    m_colorMenu->clear();
    // Sixteen are plenty: the colour to leave out is the background's, which
    // is among the most frequent of any strip.
    constexpr int kOffered = 16;
    for (const WinColor color : stripColors(m_doc.*m_fields.image, kOffered)) {
        QPixmap face(16, 16);
        face.fill(QColor::fromRgb(toQRgb(color)));
        {
            // The inner block ends the painter before the pixmap is made into an icon.
            QPainter painter(&face);
            painter.setPen(Qt::gray);
            // A one-pixel outline extends one pixel beyond the given size, so 15 reaches the last
            // row and column of the 16 by 16 face.
            painter.drawRect(0, 0, 15, 15);
        }
        QAction* action = m_colorMenu->addAction(QIcon(face), colorDescription(color));
        action->setCheckable(true);
        // No entry is ticked when the current transparent colour is not among those offered.
        action->setChecked(color == m_doc.*m_fields.transColor);
        // The colour is captured by value because the action fires after the loop variable is
        // gone.
        connect(action, &QAction::triggered, this, [this, color] { setTransparentColor(color); });
    }
}

bool StripView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt reports the second press of a quick pair as a double click instead of a press, so without
    // that type every other click of a fast series would be lost. While mouseDown is empty,
    // presses are ignored.
    if (watched == picture && mouseDown &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        mouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The event is passed on, not consumed, so the label still handles it as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace vk
