// SPDX-License-Identifier: MIT
#include "ui/SymbolsPage.h"

#include "document/ThemeDocument.h"
#include "ui/ColorPanel.h"
#include "ui/Dialogs.h"
#include "ui/FieldLabels.h"
#include "ui/RunCommand.h"
#include "ui/StripControls.h"
#include "ui/ThemeEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk
{

// The page records its changes in the caller's edits or, when given none, in a ThemeEdits of its
// own. m_edits may refer to what m_ownEdits holds, so m_ownEdits has to be declared first: members
// are initialised in the order of their declaration.
SymbolsPage::SymbolsPage(TThemeDocument& doc, Dialogs& dialogs, ThemeEdits* edits, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogs(dialogs),
      m_ownEdits(edits ? nullptr : std::make_unique<ThemeEdits>(doc)),
      m_edits(edits ? *edits : *m_ownEdits)
{
    // The order matters: the layout and the connections use the widgets made first, and
    // showDocument fills them through m_strip.
    makeControls();
    layOut();
    connectControls();
    showDocument();
}

// Defined here, where ThemeEdits is a complete type, as deleting the page's own edits requires.
SymbolsPage::~SymbolsPage() = default;

void SymbolsPage::makeControls()
{
    // The list has to exist before the view, which keeps a pointer to it and shows the depth in
    // it.
    ComboBox3 = makeStripDepthList("ComboBox3", this);
    m_strip =
        new StripView(m_doc, m_edits,
                      {&TThemeDocument::SymbolsImage, &TThemeDocument::SymbolsDepth,
                       &TThemeDocument::SymbolsTransparent, &TThemeDocument::SymbolsTransColor,
                       &TThemeDocument::HasSymbols},
                      {"symtrans", "Panel4", "Label15", "Image2", "Label17", "symbolshandheld",
                       "symbolspick", QT_TRANSLATE_NOOP("vk::StripControls", "No symbols")},
                      ComboBox3, this);
    // The view only reports where a button went down in the preview; this handler decides what
    // happens, and hands the position back to pickTransparentColor.
    m_strip->mouseDown = [this](QPoint at) { Image2MouseDown(at); };

    Button8 = makeButton("Button8", tr("Exchange Color"), this);
    Label7 = new QLabel(tr("(exchanges the transparent color with a new one)"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    // The hint is longer than the page is wide beside the button.
    Label7->setWordWrap(true);
    Button8->setAccessibleDescription(Label7->text());
    // Keyboard focus goes from the transparency row to the exchange, as the
    // rows lie, then on to the preview's check box.
    setTabOrder(m_strip->check, m_strip->pick);
    setTabOrder(m_strip->pick, Button8);
    setTabOrder(Button8, m_strip->handheld);

    Button5 = makeButton("Button5", tr("Load Image"), this);
    Button6 = makeButton("Button6", tr("Default"), this);
    Button7 = makeButton("Button7", tr("Clear"), this);
}

void SymbolsPage::layOut()
{
    auto* colorsRow = new QHBoxLayout;
    auto* colorsLabel = new QLabel(tr("&Colors:"), this);
    labelField(colorsLabel, ComboBox3);
    colorsRow->addWidget(colorsLabel);
    colorsRow->addWidget(ComboBox3);
    colorsRow->addStretch();

    auto* exchangeRow = new QHBoxLayout;
    exchangeRow->addWidget(Button8);
    exchangeRow->addWidget(Label7, 1);

    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* button : {Button5, Button6, Button7})
        buttonRow->addWidget(button);
    buttonRow->addStretch();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(4);
    page->addLayout(colorsRow);
    page->addLayout(m_strip->makeTransparencyRow());
    page->addLayout(exchangeRow);
    page->addWidget(m_strip->group);
    page->addWidget(m_strip->handheld);
    page->addLayout(buttonRow);
    page->addStretch();
}

void SymbolsPage::connectControls()
{
    // Code that shows the document blocks these signals, so they carry only
    // what the user does.
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
}

void SymbolsPage::showDocument()
{
    m_strip->showStrip();
}

void SymbolsPage::Button5Click()
{
    const FileDialogRequest request =
        stripBitmapRequest(QStringLiteral("OpenDialog2"), tr("Select symbol bmp"), true);
    const std::optional<QString> path = m_dialogs.openFile(this, request);
    if (!path)
        return;
    // When loading fails, runCommand has already shown the error, and the page is left as it is.
    if (!runCommand(m_dialogs, this, [&] {
            m_edits.record(tr("Load symbols"), [&] { m_doc.LoadSymbolsImage(*path); });
        }))
        return;
    // Refreshes the depth list and the transparency row as well as the preview.
    showDocument();
}

// Unlike loading, this shows the document again whether or not the command failed, so the page
// matches whatever state the document is in.
void SymbolsPage::Button6Click()
{
    runCommand(m_dialogs, this,
               [&] { m_edits.record(tr("Default symbols"), [&] { m_doc.SetDefaultSymbols(); }); });
    showDocument();
}

void SymbolsPage::Button7Click()
{
    m_edits.record(tr("Clear symbols"), [this] { m_doc.ClearSymbols(); });
    // Only the preview is refreshed; the depth list and the transparency row keep what they show.
    m_strip->showPreview();
}

void SymbolsPage::Button8Click()
{
    // The colour that goes is the transparent one: the dialog starts there.
    const std::optional<WinColor> color = m_dialogs.chooseColor(this, m_doc.SymbolsTransColor);
    // No colour means that the dialog was cancelled, so no step is recorded.
    if (!color)
        return;
    // The colour is captured by reference, which holds because runCommand calls the command before
    // it returns.
    runCommand(m_dialogs, this, [&] {
        m_edits.record(tr("Exchange symbol color"), [&] { m_doc.ExchangeSymbolsColor(*color); });
    });
    m_strip->showPreview();
}

// Called on activated, which Qt emits for a choice by the user, even of the item already selected,
// and not when showStrip sets the index.
void SymbolsPage::ComboBox3Change()
{
    // At one bit per pixel this also drops the transparent colour and turns
    // the strip black and white; other depths keep its pixels.
    runCommand(m_dialogs, this, [&] {
        // The new depth and its effect on the strip go into one step, so they are recorded
        // together.
        m_edits.record(tr("Change symbol colors"), [&] {
            // Item 0 stores depth -1 and item 4 depth 3, the reverse of what showStrip does. The
            // depth is set first because ApplySymbolsDepth takes no argument and works from the
            // document.
            m_doc.SymbolsDepth = ComboBox3->currentIndex() - 1;
            m_doc.ApplySymbolsDepth();
        });
    });
    // The depth decides whether the check box is enabled and whether the swatch, the colour button
    // and the hint are visible, so this row is refreshed along with the preview.
    m_strip->showTransparency();
    m_strip->showPreview();
}

void SymbolsPage::Image2MouseDown(QPoint at)
{
    m_strip->pickTransparentColor(at);
}

} // namespace vk
