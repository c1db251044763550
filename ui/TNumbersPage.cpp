// SPDX-License-Identifier: MIT
#include "ui/TNumbersPage.h"

#include "document/FontFamilies.h"
#include "document/ThemeDocument.h"
#include "platform/PictureFile.h"
#include "ui/RunCommand.h"
#include "ui/StripControls.h"
#include "ui/TColorPanel.h"
#include "ui/TDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vk
{

namespace
{

// Builds the page that edits the digit strip of a theme document and carries what the user does
// into that document. The handlers change m_doc first, then have it render, load or clear the
// strip where that is needed, and redraw the preview from the result. A new font, size, move or
// panel colour renders the strip again; a new depth or transparency changes only the stored
// settings and the preview. showDocument() goes the other way, from the document to the controls,
// and blocks signals so that showing a value does not count as an edit.
constexpr int kLabelWidth = 44;

// A 16 x 16 black double-headed arrow, lying or standing, that labels one of
// the two move fields.
QPixmap arrowIcon(Qt::Orientation orientation)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    if (orientation == Qt::Vertical) {
        // Drawn lying, then turned upright about the centre of the icon.
        painter.translate(8, 8);
        // QPainter applies the transform given last first. The left tip (0, 8) moves to (-8, 0),
        // turns to (0, -8) and lands on (8, 0), so it becomes the upper tip.
        painter.rotate(90);
        painter.translate(-8, -8);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The bar runs from x 4 to 12 and the heads have their bases at x 5 and 11, so it reaches one
    // pixel into both and leaves no gap.
    painter.drawRect(4, 7, 8, 2);
    painter.drawPolygon(QPolygon({QPoint(0, 8), QPoint(5, 3), QPoint(5, 13)}));
    painter.drawPolygon(QPolygon({QPoint(16, 8), QPoint(11, 3), QPoint(11, 13)}));
    // Painting ends before the image is read; the painter would otherwise still be active on it
    // during the conversion.
    painter.end();
    return QPixmap::fromImage(icon);
}

// Makes a label owned by the parent and ties it to its control through Qt's buddy link. The
// control has to exist already, which is why the layout code calls this after the fields are made.
QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Makes a number field that holds its value within the two limits, both included; a later
// setValue() beyond them ends on the nearest one.
QSpinBox* spinField(const char* name, int minimum, int maximum, QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setRange(minimum, maximum);
    return field;
}

} // namespace

// The controls are made first, then laid out, then connected. Start values set before the
// connections run no handler; showDocument() comes last because it needs the controls and replaces
// those values with the document's.
TNumbersPage::TNumbersPage(TThemeDocument& doc, TDialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogs(dialogs)
{
    ComboBox2 = MakeStripDepthList("ComboBox2", this);

    Panel2 = new TColorPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedSize(21, 21);
    Panel2->setColor(kBlack);
    Panel3 = new TColorPanel(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedSize(21, 21);
    Panel3->setColor(kWhite);

    // A pick list of the installed scalable font families under the plain
    // names a project stores, each shown in its own face. Only a font the
    // user picks counts (see the connection below); showDocument() shows
    // the document's font, or none.
    FontComboBox1 = new QComboBox(this);
    FontComboBox1->setObjectName(QStringLiteral("FontComboBox1"));
    FontComboBox1->setEditable(false);
    for (const QString& family : InstalledScalableFamilies()) {
        FontComboBox1->addItem(family);
        // addItem() appends, so count() - 1 is the row just added.
        FontComboBox1->setItemData(FontComboBox1->count() - 1, QFont(family), Qt::FontRole);
    }
    // A combo box selects its first item when it is filled. Without this the first family would
    // look chosen although nobody picked it.
    FontComboBox1->setCurrentIndex(-1);

    SpinEdit1 = spinField("SpinEdit1", kNumbersSizeMin, kNumbersSizeMax, this);
    SpinEdit1->setValue(40);
    SpinEdit2 = spinField("SpinEdit2", kNumbersMoveMin, kNumbersMoveMax, this);
    SpinEdit3 = spinField("SpinEdit3", kNumbersMoveMin, kNumbersMoveMax, this);

    Image4 = new QLabel(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setPixmap(arrowIcon(Qt::Horizontal));
    Image4->setFixedSize(16, 16);
    Image5 = new QLabel(this);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setPixmap(arrowIcon(Qt::Vertical));
    Image5->setFixedSize(16, 16);

    usetrans = new QCheckBox(tr("Transparent color:"), this);
    usetrans->setObjectName(QStringLiteral("usetrans"));
    Panel1 = new TColorPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(41, 17);
    Panel1->setColor(kWhite);
    Label11 = new QLabel(tr("(Click in preview to change)"), this);
    Label11->setObjectName(QStringLiteral("Label11"));

    const StripPreview preview =
        MakeStripPreview(this, "Image1", "Label10", tr("No numbers"), this);
    m_previewGroup = preview.group;
    Image1 = preview.picture;
    Label10 = preview.none;
    numbershandheld = MakeHandheldViewBox("numbershandheld", this);

    loadbutton = new QPushButton(tr("Load Image"), this);
    loadbutton->setObjectName(QStringLiteral("loadbutton"));
    Button10 = new QPushButton(tr("Save Image"), this);
    Button10->setObjectName(QStringLiteral("Button10"));
    Button1 = new QPushButton(tr("Clear"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    // Layout, from top to bottom.
    auto* colorsRow = new QHBoxLayout;
    auto* colorsLabel = fieldLabel(tr("Colors:"), ComboBox2, this);
    // The first labels of the upper three rows share this width, so the controls beside them start
    // at the same x.
    colorsLabel->setFixedWidth(kLabelWidth);
    colorsRow->addWidget(colorsLabel);
    colorsRow->addWidget(ComboBox2);
    colorsRow->addSpacing(16);
    colorsRow->addWidget(new QLabel(tr("T:"), this));
    colorsRow->addWidget(Panel2);
    colorsRow->addSpacing(8);
    colorsRow->addWidget(new QLabel(tr("B:"), this));
    colorsRow->addWidget(Panel3);
    colorsRow->addStretch();

    auto* fontRow = new QHBoxLayout;
    auto* fontLabel = fieldLabel(tr("Font:"), FontComboBox1, this);
    fontLabel->setFixedWidth(kLabelWidth);
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(FontComboBox1, 1);

    auto* sizeRow = new QHBoxLayout;
    auto* sizeLabel = fieldLabel(tr("Size:"), SpinEdit1, this);
    sizeLabel->setFixedWidth(kLabelWidth);
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(SpinEdit1);
    sizeRow->addSpacing(16);
    sizeRow->addWidget(fieldLabel(tr("Move:"), SpinEdit2, this));
    sizeRow->addWidget(Image4);
    sizeRow->addWidget(SpinEdit2);
    sizeRow->addSpacing(8);
    sizeRow->addWidget(Image5);
    sizeRow->addWidget(SpinEdit3);
    sizeRow->addStretch();

    auto* transRow = new QHBoxLayout;
    transRow->addWidget(usetrans);
    transRow->addWidget(Panel1);
    transRow->addWidget(Label11);
    transRow->addStretch();

    auto* previewLayout = new QGridLayout(m_previewGroup);
    previewLayout->setContentsMargins(8, 4, 8, 4);
    // The note and the picture share one grid cell, so either can stand in the same top left
    // corner.
    previewLayout->addWidget(Label10, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    previewLayout->addWidget(Image1, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(loadbutton);
    buttonRow->addWidget(Button10);
    buttonRow->addWidget(Button1);
    buttonRow->addStretch();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(4);
    page->addLayout(colorsRow);
    page->addLayout(fontRow);
    page->addLayout(sizeRow);
    page->addLayout(transRow);
    page->addWidget(m_previewGroup);
    page->addWidget(numbershandheld);
    page->addLayout(buttonRow);
    page->addStretch();

    // The drop-down lists report only what the user picks; code that shows
    // the document blocks the signals of the other controls.
    connect(FontComboBox1, &QComboBox::activated, this, [this] { FontComboBox1Change(); });
    // The three fields share one handler, so the lambda passes on which of them changed. The
    // pointer is captured by value because the loop variable is gone when the signal comes.
    for (QSpinBox* field : {SpinEdit1, SpinEdit2, SpinEdit3})
        connect(field, &QSpinBox::valueChanged, this, [this, field] { SpinEdit1Change(field); });
    connect(Panel2, &TColorPanel::clicked, this, [this] { Panel2Click(); });
    connect(Panel3, &TColorPanel::clicked, this, [this] { Panel3Click(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    // The handheld view is a matter of the preview alone, so this box writes nothing to the
    // document.
    connect(numbershandheld, &QCheckBox::toggled, this, [this] { showPreview(); });
    // toggled() also comes when code sets the box, unlike clicked(), so such code has to block the
    // signal to keep usetransClick() from running.
    connect(usetrans, &QCheckBox::toggled, this, [this] { usetransClick(); });
    connect(loadbutton, &QPushButton::clicked, this, [this] { loadbuttonClick(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    showDocument();
}

void TNumbersPage::showDocument()
{
    {
        const QSignalBlocker blocker(ComboBox2);
        // Item i stands for depth i - 1. Depth -1 gives item 0 and depth 1 gives item 2; a depth
        // of -2, or one past the end of the list, leaves no item chosen.
        const int item = m_doc.NumbersDepth + 1;
        ComboBox2->setCurrentIndex(item >= 0 && item < ComboBox2->count() ? item : -1);
    }
    Panel2->setColor(m_doc.NumbersFrontColor);
    Panel3->setColor(m_doc.NumbersBackColor);
    showFont();
    const std::pair<QSpinBox*, int> fields[] = {{SpinEdit1, m_doc.NumbersSize},
                                                {SpinEdit2, m_doc.NumbersXMove},
                                                {SpinEdit3, m_doc.NumbersYMove}};
    for (const auto& [field, value] : fields) {
        // Without the blocker setValue() would run SpinEdit1Change(), and merely showing the
        // document would render its strip again. A stored value outside the field's range would
        // also be written back clamped.
        const QSignalBlocker blocker(field);
        field->setValue(value);
    }
    Panel1->setColor(m_doc.NumbersTransColor);
    showDepthState();
    showPreview();
}

// Takes clicks on the preview picture, a plain label without a click signal. Qt reports the second
// press of a quick pair as a double click, so both types count or that press would be lost. The
// position is relative to Image1 and is used directly as a strip pixel. The event still goes on to
// the base class.
bool TNumbersPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        Image1MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}

void TNumbersPage::FontComboBox1Change()
{
    const QString font =
        FontComboBox1->currentIndex() < 0 ? QString() : FontComboBox1->currentText();
    // Remembers the font that the state of the spin fields goes with, so that showFont() leaves
    // them alone until the document's font differs.
    m_shownFont = font;
    // With no item chosen the document keeps its font and strip; only the fields are switched off.
    if (font.isEmpty()) {
        setSpinFieldsEnabled(false);
        return;
    }
    // RenderNumbersImage() takes no arguments and works from the document, so the font is stored
    // first. The outcome is not asked for: after a failure the preview shows whatever strip the
    // document then holds.
    RunCommand(m_dialogs, this, [&] {
        m_doc.NumbersFont = font;
        m_doc.RenderNumbersImage();
    });
    setSpinFieldsEnabled(true);
    showPreview();
}

// Tells the fields apart by pointer. The last branch takes any sender other than the first two, so
// a fourth field added to the connection loop would end up in NumbersYMove without a branch of its
// own.
void TNumbersPage::SpinEdit1Change(QSpinBox* sender)
{
    RunCommand(m_dialogs, this, [&] {
        if (sender == SpinEdit1)
            m_doc.NumbersSize = sender->value();
        else if (sender == SpinEdit2)
            m_doc.NumbersXMove = sender->value();
        else
            m_doc.NumbersYMove = sender->value();
        m_doc.RenderNumbersImage();
    });
    showPreview();
}

// An empty answer from the colour dialog leaves document and panel as they were. A chosen colour
// is stored before the strip is rendered with it, and it stays stored if the rendering fails.
void TNumbersPage::Panel2Click()
{
    const std::optional<WinColor> color = m_dialogs.chooseColor(this);
    if (!color)
        return;
    m_doc.NumbersFrontColor = *color;
    Panel2->setColor(*color);
    RunCommand(m_dialogs, this, [&] { m_doc.RenderNumbersImage(); });
    showPreview();
}

// Follows the same steps as Panel2Click(), for the back colour.
void TNumbersPage::Panel3Click()
{
    const std::optional<WinColor> color = m_dialogs.chooseColor(this);
    if (!color)
        return;
    m_doc.NumbersBackColor = *color;
    Panel3->setColor(*color);
    RunCommand(m_dialogs, this, [&] { m_doc.RenderNumbersImage(); });
    showPreview();
}

void TNumbersPage::ComboBox2Change()
{
    // The reverse of the step in showDocument(): item 0 stores -1 and item 3 stores 2. The strip
    // is not rendered again, so a new depth shows in the preview only while the handheld view is
    // on.
    m_doc.NumbersDepth = ComboBox2->currentIndex() - 1;
    // The clock draws one-bit digits in colours of its own: choosing that
    // depth drops the transparent colour.
    if (m_doc.NumbersDepth == kDepth1Bit)
        m_doc.NumbersTransparent = false;
    // Comes after the transparency flag may have been dropped, so that the check box shows the new
    // state.
    showDepthState();
    showPreview();
}

void TNumbersPage::Image1MouseDown(QPoint at)
{
    // Any mouse button, whether or not the strip uses its transparent colour.
    const WinColor color = pixelAt(m_doc.NumbersImage, at.x(), at.y());
    // A click that yields no colour keeps the transparent colour chosen before.
    if (color == kNoColor)
        return;
    // Only the colour changes here; whether it is used stays with usetrans.
    m_doc.NumbersTransColor = color;
    Panel1->setColor(color);
    showPreview();
}

void TNumbersPage::loadbuttonClick()
{
    const FileDialogRequest request =
        StripBitmapRequest(QStringLiteral("OpenDialog2"), tr("Select font bmp"), true);
    const std::optional<QString> path = m_dialogs.openFile(this, request);
    if (!path)
        return;
    // A failed load ends here, before any control is touched.
    if (!RunCommand(m_dialogs, this, [&] { m_doc.LoadNumbersImage(*path); }))
        return;
    // The list and the spin fields follow whatever font the document has after the load.
    showFont();
    showPreview();
}

// Writes NumbersImage itself, even while the preview shows the handheld view of it.
void TNumbersPage::Button10Click()
{
    const FileDialogRequest request =
        StripBitmapRequest(QStringLiteral("SaveDialog2"), tr("Save as"), false);
    const std::optional<QString> path = m_dialogs.saveFile(this, request);
    if (!path)
        return;
    // The strip as it is, also when it is not part of the theme any more.
    RunCommand(m_dialogs, this, [&] { SavePictureFile(m_doc.NumbersImage, *path); });
}

// Refreshes the font controls and the preview; the depth and colour controls keep what they show.
void TNumbersPage::Button1Click()
{
    m_doc.ClearNumbers();
    showFont();
    showPreview();
}

void TNumbersPage::usetransClick()
{
    m_doc.NumbersTransparent = usetrans->isChecked();
    showPreview();
}

void TNumbersPage::showFont()
{
    {
        const QSignalBlocker blocker(FontComboBox1);
        // MatchFixedString ignores case, so a stored "arial" finds "Arial". A font that is not
        // installed gives -1 and an empty list field, while the document keeps its name.
        const int index = m_doc.NumbersFont.isEmpty()
                              ? -1
                              : FontComboBox1->findText(m_doc.NumbersFont, Qt::MatchFixedString);
        FontComboBox1->setCurrentIndex(index);
    }
    // The fields depend on the stored name, not on whether the list holds it, so size and move
    // stay usable for a font that is not installed here.
    if (m_doc.NumbersFont != m_shownFont)
        setSpinFieldsEnabled(!m_doc.NumbersFont.isEmpty());
    m_shownFont = m_doc.NumbersFont;
}

// Has to follow each change of NumbersDepth, since the transparency controls depend on it.
void TNumbersPage::showDepthState()
{
    ShowTransparencyControls(m_doc.NumbersDepth, m_doc.NumbersTransparent, usetrans, Panel1,
                             Label11);
}

void TNumbersPage::showPreview()
{
    // A click in the preview still reads the strip as edited, which has the
    // same size.
    const bool handheld =
        numbershandheld->isChecked() && m_doc.NumbersImagePresent && !m_doc.NumbersImage.isNull();
    // The presence flag is passed beside the image because the image can still hold pixels after
    // the numbers have left the theme. The handheld version goes to the preview only and is not
    // stored.
    ShowStripPreview(Image1, Label10,
                     handheld ? HandheldStrip(m_doc.NumbersImage, m_doc.NumbersDepth,
                                              m_doc.NumbersTransparent, m_doc.NumbersTransColor)
                              : m_doc.NumbersImage,
                     m_doc.NumbersImagePresent);
}

void TNumbersPage::setSpinFieldsEnabled(bool enabled)
{
    for (QSpinBox* field : {SpinEdit1, SpinEdit2, SpinEdit3})
        field->setEnabled(enabled);
}

} // namespace vk
