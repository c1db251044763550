// SPDX-License-Identifier: MIT
#include "ui/NumbersPage.h"

#include "document/FontFamilies.h"
#include "document/ThemeDocument.h"
#include "platform/PictureFile.h"
#include "ui/ColorPanel.h"
#include "ui/Dialogs.h"
#include "ui/FieldLabels.h"
#include "ui/RunCommand.h"
#include "ui/StripControls.h"
#include "ui/ThemeEdits.h"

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
#include <algorithm>

namespace vk
{

namespace
{

// Builds the page that edits the digits of a theme and turns its controls' signals into changes of
// the document. A handler takes the new value, changes m_doc inside a step recorded in m_edits,
// calls RenderNumbersImage() where the font, size, offset or colours changed, and then has m_strip
// show the result. The other way, showDocument() copies the document into the controls, with
// signals blocked where they would start a handler.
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
        // The turn takes the left tip (0, 8) to (8, 0), the middle of the top edge.
        painter.rotate(90);
        painter.translate(-8, -8);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The shaft runs from x = 4 to 12 and the heads have their bases at 5 and 11, so it reaches a
    // pixel into each and leaves no gap.
    painter.drawRect(4, 7, 8, 2);
    painter.drawPolygon(QPolygon({QPoint(0, 8), QPoint(5, 3), QPoint(5, 13)}));
    painter.drawPolygon(QPolygon({QPoint(16, 8), QPoint(11, 3), QPoint(11, 13)}));
    painter.end();
    return QPixmap::fromImage(icon);
}

QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent, int width = 0)
{
    auto* label = new QLabel(text, parent);
    // The buddy must be set before sizeHint() is asked below: until then the '&' counts as a
    // character and makes the label too wide. A width of 0 leaves the size to the layout.
    labelField(label, buddy);
    // The labels of a column are as wide as the page's geometry has them,
    // or as their text needs with a larger desktop font.
    if (width > 0)
        label->setFixedWidth(std::max(width, label->sizeHint().width()));
    return label;
}

QLabel* arrowLabel(const char* name, Qt::Orientation orientation, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(arrowIcon(orientation));
    label->setFixedSize(16, 16);
    return label;
}

ColorPanel* colorPanel(const char* name, WinColor color, QWidget* parent)
{
    auto* panel = new ColorPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedSize(21, 21);
    panel->setColor(color);
    return panel;
}

QSpinBox* spinField(const char* name, int minimum, int maximum, QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setRange(minimum, maximum);
    return field;
}

} // namespace

// m_ownEdits is declared before m_edits and so is set first; m_edits may refer to the history it
// holds. Swapping the two members would bind m_edits through a pointer not yet set. The controls
// are connected only after they are made, so the values given to them in makeControls() run no
// handler.
NumbersPage::NumbersPage(TThemeDocument& doc, Dialogs& dialogs, ThemeEdits* edits, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogs(dialogs),
      m_ownEdits(edits ? nullptr : std::make_unique<ThemeEdits>(doc)),
      m_edits(edits ? *edits : *m_ownEdits)
{
    makeControls();
    layOut();
    connectControls();
    showDocument();
}

// Defined here because the header only declares ThemeEdits, and unique_ptr needs the whole type to
// delete it.
NumbersPage::~NumbersPage() = default;

void NumbersPage::makeControls()
{
    ComboBox2 = makeStripDepthList("ComboBox2", this);
    Panel2 = colorPanel("Panel2", kBlack, this);
    Panel3 = colorPanel("Panel3", kWhite, this);

    // A pick list of the installed scalable font families under the plain
    // names a project stores, each shown in its own face. Only a font the
    // user picks counts (see connectControls()); showDocument() shows the
    // document's font, or none.
    FontComboBox1 = new ChoiceList(this);
    FontComboBox1->setObjectName(QStringLiteral("FontComboBox1"));
    for (const QString& family : installedScalableFamilies()) {
        FontComboBox1->addItem(family);
        FontComboBox1->setItemData(FontComboBox1->count() - 1, QFont(family), Qt::FontRole);
    }

    SpinEdit1 = spinField("SpinEdit1", kNumbersSizeMin, kNumbersSizeMax, this);
    SpinEdit1->setValue(40);
    SpinEdit2 = spinField("SpinEdit2", kNumbersMoveMin, kNumbersMoveMax, this);
    SpinEdit3 = spinField("SpinEdit3", kNumbersMoveMin, kNumbersMoveMax, this);
    Image4 = arrowLabel("Image4", Qt::Horizontal, this);
    Image5 = arrowLabel("Image5", Qt::Vertical, this);

    // The strip view gets the page's own document and history, pointers to the members it is to
    // work on, and ComboBox2, which therefore has to be made first. QT_TRANSLATE_NOOP only marks
    // its text for translation and passes it on untranslated.
    m_strip =
        new StripView(m_doc, m_edits,
                      {&TThemeDocument::NumbersImage, &TThemeDocument::NumbersDepth,
                       &TThemeDocument::NumbersTransparent, &TThemeDocument::NumbersTransColor,
                       &TThemeDocument::NumbersImagePresent},
                      {"usetrans", "Panel1", "Label11", "Image1", "Label10", "numbershandheld",
                       "numberspick", QT_TRANSLATE_NOOP("vk::StripControls", "No numbers")},
                      ComboBox2, this);
    m_strip->mouseDown = [this](QPoint at) { Image1MouseDown(at); };

    loadbutton = makeButton("loadbutton", tr("Load Image"), this);
    Button10 = makeButton("Button10", tr("Save Image"), this);
    Button1 = makeButton("Button1", tr("Clear"), this);
}

void NumbersPage::layOut()
{
    auto* colorsRow = new QHBoxLayout;
    colorsRow->addWidget(fieldLabel(tr("&Colors:"), ComboBox2, this, kLabelWidth));
    colorsRow->addWidget(ComboBox2);
    colorsRow->addSpacing(16);
    // fieldLabel() names the panel after its label, so the clearer names below must be set after
    // it or they would be lost.
    colorsRow->addWidget(fieldLabel(tr("&T:"), Panel2, this));
    colorsRow->addWidget(Panel2);
    colorsRow->addSpacing(8);
    colorsRow->addWidget(fieldLabel(tr("&B:"), Panel3, this));
    colorsRow->addWidget(Panel3);
    // "T" and "B" say little to a screen reader.
    Panel2->setAccessibleName(tr("Digit color"));
    Panel3->setAccessibleName(tr("Digit background color"));
    colorsRow->addStretch();

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fieldLabel(tr("Fo&nt:"), FontComboBox1, this, kLabelWidth));
    fontRow->addWidget(FontComboBox1, 1);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(fieldLabel(tr("&Size:"), SpinEdit1, this, kLabelWidth));
    sizeRow->addWidget(SpinEdit1);
    sizeRow->addSpacing(16);
    sizeRow->addWidget(fieldLabel(tr("&Move:"), SpinEdit2, this));
    // The arrows say which way each field moves the digits.
    SpinEdit2->setAccessibleName(tr("Move left or right"));
    // SpinEdit3 has only an arrow before it, so no label has given it a name.
    SpinEdit3->setAccessibleName(tr("Move up or down"));
    sizeRow->addWidget(Image4);
    sizeRow->addWidget(SpinEdit2);
    sizeRow->addSpacing(8);
    sizeRow->addWidget(Image5);
    sizeRow->addWidget(SpinEdit3);
    sizeRow->addStretch();

    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* button : {loadbutton, Button10, Button1})
        buttonRow->addWidget(button);
    buttonRow->addStretch();

    auto* page = new QVBoxLayout(this);
    // Seven rows in the page's 273 pixels with the desktop's usual font;
    // a larger font makes the window larger.
    page->setContentsMargins(6, 4, 6, 2);
    page->setSpacing(3);
    page->addLayout(colorsRow);
    page->addLayout(fontRow);
    page->addLayout(sizeRow);
    page->addLayout(m_strip->makeTransparencyRow());
    page->addWidget(m_strip->group);
    page->addWidget(m_strip->handheld);
    page->addLayout(buttonRow);
    page->addStretch();
}

void NumbersPage::connectControls()
{
    // The drop-down lists report only what the user picks; code that shows
    // the document blocks the signals of the other controls.
    connect(FontComboBox1, &QComboBox::activated, this, [this] { FontComboBox1Change(); });
    // The lambda copies `field`, which tells the shared handler whose value changed.
    for (QSpinBox* field : {SpinEdit1, SpinEdit2, SpinEdit3})
        connect(field, &QSpinBox::valueChanged, this, [this, field] { SpinEdit1Change(field); });
    connect(Panel2, &ColorPanel::clicked, this,
            [this] { Panel2Click(Panel2, &TThemeDocument::NumbersFrontColor); });
    connect(Panel3, &ColorPanel::clicked, this,
            [this] { Panel2Click(Panel3, &TThemeDocument::NumbersBackColor); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(loadbutton, &QPushButton::clicked, this, [this] { loadbuttonClick(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void NumbersPage::showDocument()
{
    Panel2->setColor(m_doc.NumbersFrontColor);
    Panel3->setColor(m_doc.NumbersBackColor);
    showFont();
    const std::pair<QSpinBox*, int> fields[] = {{SpinEdit1, m_doc.NumbersSize},
                                                {SpinEdit2, m_doc.NumbersXMove},
                                                {SpinEdit3, m_doc.NumbersYMove}};
    for (const auto& [field, value] : fields) {
        // Without the blocker setValue() would run SpinEdit1Change(), which records a step and
        // renders the strip again, even one loaded from a file.
        const QSignalBlocker blocker(field);
        // setValue() clamps to the field's range: a value outside it is shown as the nearest limit
        // while the document keeps its own.
        field->setValue(value);
    }
    m_strip->showStrip();
}

void NumbersPage::FontComboBox1Change()
{
    // Only a family of the list is ever picked, never no font.
    const QString font = FontComboBox1->currentText();
    m_shownFont = font;
    runCommand(m_dialogs, this, [&] {
        m_edits.record(tr("Change font"), [&] {
            m_doc.NumbersFont = font;
            m_doc.RenderNumbersImage();
        });
    });
    setSpinFieldsEnabled(true);
    m_strip->showPreview();
}

// Serves all three spin fields: the sender decides the title of the step and the member that gets
// the value. Whatever is neither SpinEdit1 nor SpinEdit2 counts as the vertical move, so a further
// field needs a branch of its own.
void NumbersPage::SpinEdit1Change(QSpinBox* sender)
{
    // Typing "120", or holding an arrow key, is one step while the field
    // keeps the focus.
    runCommand(m_dialogs, this, [&] {
        m_edits.recordTyping(sender, sender == SpinEdit1 ? tr("Change size") : tr("Move digits"),
                             [&] {
                                 if (sender == SpinEdit1)
                                     m_doc.NumbersSize = sender->value();
                                 else if (sender == SpinEdit2)
                                     m_doc.NumbersXMove = sender->value();
                                 else
                                     m_doc.NumbersYMove = sender->value();
                                 m_doc.RenderNumbersImage();
                             });
    });
    m_strip->showPreview();
}

// `field` says which colour of the document is meant, so both panels share this code. The dialog
// is asked before anything is recorded: a cancelled one leaves no step in the history.
void NumbersPage::Panel2Click(ColorPanel* panel, WinColor TThemeDocument::*field)
{
    const std::optional<WinColor> color = m_dialogs.chooseColor(this, m_doc.*field);
    if (!color)
        return;
    runCommand(m_dialogs, this, [&] {
        m_edits.record(panel == Panel2 ? tr("Change digit color") : tr("Change digit background"),
                       [&] {
                           m_doc.*field = *color;
                           m_doc.RenderNumbersImage();
                       });
    });
    // Read back from the document and not from the dialog's answer, so the panel shows what the
    // document holds even if the edit did not go through.
    panel->setColor(m_doc.*field);
    m_strip->showPreview();
}

// The digits are not rendered again here; only the depth and perhaps the transparency change. Both
// are set in one recorded step, so they belong together in the history.
void NumbersPage::ComboBox2Change()
{
    m_edits.record(tr("Change digit colors"), [this] {
        // The first item stands for -1, the second for 0, and so on.
        m_doc.NumbersDepth = ComboBox2->currentIndex() - 1;
        // The clock draws one-bit digits in colours of its own: choosing that
        // depth drops the transparent colour.
        if (m_doc.NumbersDepth == kDepth1Bit)
            m_doc.NumbersTransparent = false;
    });
    m_strip->showTransparency();
    m_strip->showPreview();
}

void NumbersPage::Image1MouseDown(QPoint at)
{
    m_strip->pickTransparentColor(at);
}

void NumbersPage::loadbuttonClick()
{
    const FileDialogRequest request =
        stripBitmapRequest(QStringLiteral("OpenDialog2"), tr("Select font bmp"), true);
    const std::optional<QString> path = m_dialogs.openFile(this, request);
    if (!path)
        return;
    if (!runCommand(m_dialogs, this, [&] {
            m_edits.record(tr("Load digits"), [&] { m_doc.LoadNumbersImage(*path); });
        }))
        return;
    // showFont() reads the font from the document again, so the list and the spin fields follow
    // whatever loading did to it.
    showFont();
    m_strip->showPreview();
}

void NumbersPage::Button10Click()
{
    const FileDialogRequest request =
        stripBitmapRequest(QStringLiteral("SaveDialog2"), tr("Save as"), false);
    const std::optional<QString> path = m_dialogs.saveFile(this, request);
    if (!path)
        return;
    // The strip as it is, also when it is not part of the theme any more.
    runCommand(m_dialogs, this, [&] { savePictureFile(m_doc.NumbersImage, *path); });
}

// Clearing is a recorded step like the others. showFont() follows it because an emptied font takes
// the choice out of the list and disables the spin fields.
void NumbersPage::Button1Click()
{
    m_edits.record(tr("Clear digits"), [this] { m_doc.ClearNumbers(); });
    showFont();
    m_strip->showPreview();
}

void NumbersPage::showFont()
{
    {
        const QSignalBlocker blocker(FontComboBox1);
        // Index -1 shows no choice. It is used for an empty font and is also what findText()
        // returns for a font that is not in the list. MatchFixedString ignores case here, so
        // "sans" finds "Sans".
        const int index = m_doc.NumbersFont.isEmpty()
                              ? -1
                              : FontComboBox1->findText(m_doc.NumbersFont, Qt::MatchFixedString);
        FontComboBox1->setCurrentIndex(index);
    }
    // Compared before m_shownFont is overwritten below; the other way round no change would ever
    // be seen. A font missing from the list still enables the fields, since only an empty name
    // disables them.
    if (m_doc.NumbersFont != m_shownFont)
        setSpinFieldsEnabled(!m_doc.NumbersFont.isEmpty());
    m_shownFont = m_doc.NumbersFont;
}

void NumbersPage::setSpinFieldsEnabled(bool enabled)
{
    for (QSpinBox* field : {SpinEdit1, SpinEdit2, SpinEdit3})
        field->setEnabled(enabled);
}

} // namespace vk
