// SPDX-License-Identifier: MIT
#include "ui/TSymbolsPage.h"

#include "document/ThemeDocument.h"
#include "ui/RunCommand.h"
#include "ui/StripControls.h"
#include "ui/TColorPanel.h"
#include "ui/TDialogs.h"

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
#include <QVBoxLayout>

namespace vk
{

// Builds the page that loads, recolours and previews the symbols strip of a theme document. The
// handlers change m_doc first and then draw from it: loading a picture or going back to the
// default shows the whole document again, while the other actions refresh just the parts they
// concern. The constructor makes the controls, lays them out, connects them and ends with
// showDocument(), which needs them in place. The document and the dialogs are held by reference,
// so both must outlive the page.
TSymbolsPage::TSymbolsPage(TThemeDocument& doc, TDialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogs(dialogs)
{
    ComboBox3 = MakeStripDepthList("ComboBox3", this);

    symtrans = new QCheckBox(tr("Transparent color:"), this);
    symtrans->setObjectName(QStringLiteral("symtrans"));
    Panel4 = new TColorPanel(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedSize(41, 17);
    Panel4->setColor(kWhite);
    Label15 = new QLabel(tr("(Click in preview to change)"), this);
    Label15->setObjectName(QStringLiteral("Label15"));

    Button8 = new QPushButton(tr("Exchange Color"), this);
    Button8->setObjectName(QStringLiteral("Button8"));
    Label7 = new QLabel(tr("(exchanges the transparent color with a new one)"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    // The hint is longer than the page is wide beside the button.
    Label7->setWordWrap(true);

    const StripPreview preview =
        MakeStripPreview(this, "Image2", "Label17", tr("No symbols"), this);
    m_previewGroup = preview.group;
    Image2 = preview.picture;
    Label17 = preview.none;
    symbolshandheld = MakeHandheldViewBox("symbolshandheld", this);

    Button5 = new QPushButton(tr("Load Image"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button6 = new QPushButton(tr("Default"), this);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button7 = new QPushButton(tr("Clear"), this);
    Button7->setObjectName(QStringLiteral("Button7"));

    // Layout, from top to bottom.
    auto* colorsRow = new QHBoxLayout;
    auto* colorsLabel = new QLabel(tr("Colors:"), this);
    colorsLabel->setBuddy(ComboBox3);
    colorsRow->addWidget(colorsLabel);
    colorsRow->addWidget(ComboBox3);
    colorsRow->addStretch();

    auto* transRow = new QHBoxLayout;
    transRow->addWidget(symtrans);
    transRow->addWidget(Panel4);
    transRow->addWidget(Label15);
    transRow->addStretch();

    auto* exchangeRow = new QHBoxLayout;
    exchangeRow->addWidget(Button8);
    // The stretch gives the hint the rest of the row, and it wraps within that width.
    exchangeRow->addWidget(Label7, 1);

    auto* previewLayout = new QGridLayout(m_previewGroup);
    previewLayout->setContentsMargins(8, 4, 8, 4);
    // Note and picture lie in the same cell, so either can take the top left corner of the group.
    previewLayout->addWidget(Label17, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    previewLayout->addWidget(Image2, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(Button5);
    buttonRow->addWidget(Button6);
    buttonRow->addWidget(Button7);
    buttonRow->addStretch();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(4);
    page->addLayout(colorsRow);
    page->addLayout(transRow);
    page->addLayout(exchangeRow);
    page->addWidget(m_previewGroup);
    page->addWidget(symbolshandheld);
    page->addLayout(buttonRow);
    page->addStretch();

    // Code that shows the document blocks these signals, so they carry only
    // what the user does.
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    connect(symbolshandheld, &QCheckBox::toggled, this, [this] { showPreview(); });
    connect(symtrans, &QCheckBox::toggled, this, [this] { symtransClick(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });

    showDocument();
}

void TSymbolsPage::showDocument()
{
    {
        const QSignalBlocker blocker(ComboBox3);
        // The list starts at depth -1, so depth 0 is item 1. A depth the list has no item for,
        // such as -2, shows as no choice and stays unchanged in the document.
        const int item = m_doc.SymbolsDepth + 1;
        ComboBox3->setCurrentIndex(item >= 0 && item < ComboBox3->count() ? item : -1);
    }
    Panel4->setColor(m_doc.SymbolsTransColor);
    showDepthState();
    showPreview();
}

// The picture is a label and has no click signal, so presses are caught here. The second press of
// a quick pair arrives as a double click and must count too. Passing the event on to the base
// class leaves its normal handling in place.
bool TSymbolsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image2 &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        Image2MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}

// Cancelling the dialog or failing to load returns before the controls are touched, so the page
// goes on showing what it did.
void TSymbolsPage::Button5Click()
{
    const FileDialogRequest request =
        StripBitmapRequest(QStringLiteral("OpenDialog2"), tr("Select symbol bmp"), true);
    const std::optional<QString> path = m_dialogs.openFile(this, request);
    if (!path)
        return;
    if (!RunCommand(m_dialogs, this, [&] { m_doc.LoadSymbolsImage(*path); }))
        return;
    // The whole page is shown again, so depth, transparency and colour also match what the load
    // left in the document.
    showDocument();
}

// Shows the document whether or not the command succeeded, so the controls match it in both cases.
void TSymbolsPage::Button6Click()
{
    RunCommand(m_dialogs, this, [&] { m_doc.SetDefaultSymbols(); });
    showDocument();
}

// Only the preview is redrawn; the depth and transparency controls keep what they show.
void TSymbolsPage::Button7Click()
{
    m_doc.ClearSymbols();
    showPreview();
}

// Only the new colour is passed on; the colour to be replaced is the document's own transparent
// one. A cancelled dialog leaves the strip alone.
void TSymbolsPage::Button8Click()
{
    const std::optional<WinColor> color = m_dialogs.chooseColor(this);
    if (!color)
        return;
    RunCommand(m_dialogs, this, [&] { m_doc.ExchangeSymbolsColor(*color); });
    showPreview();
}

void TSymbolsPage::ComboBox3Change()
{
    // Item 0 stores -1 and item 2 stores 1. The depth must be stored before ApplySymbolsDepth(),
    // which takes no arguments and reads it from the document.
    m_doc.SymbolsDepth = ComboBox3->currentIndex() - 1;
    // At one bit per pixel this also drops the transparent colour and turns
    // the strip black and white; other depths keep its pixels.
    RunCommand(m_dialogs, this, [&] { m_doc.ApplySymbolsDepth(); });
    // Runs after the depth is applied, because that step may clear the transparency flag shown
    // here.
    showDepthState();
    showPreview();
}

void TSymbolsPage::Image2MouseDown(QPoint at)
{
    // Any mouse button, whether or not the strip uses its transparent colour.
    const WinColor color = pixelAt(m_doc.SymbolsImage, at.x(), at.y());
    // Without a colour under the click the earlier choice stands.
    if (color == kNoColor)
        return;
    // Picking a colour does not switch transparency on; that is left to symtrans.
    m_doc.SymbolsTransColor = color;
    Panel4->setColor(color);
    showPreview();
}

// The flag does not alter the strip's pixels; it counts in the preview only when the handheld view
// is on.
void TSymbolsPage::symtransClick()
{
    m_doc.SymbolsTransparent = symtrans->isChecked();
    showPreview();
}

// Called whenever the depth may have changed, from showDocument() and ComboBox3Change().
void TSymbolsPage::showDepthState()
{
    ShowTransparencyControls(m_doc.SymbolsDepth, m_doc.SymbolsTransparent, symtrans, Panel4,
                             Label15);
}

void TSymbolsPage::showPreview()
{
    // A click in the preview still reads the strip as edited, which has the
    // same size.
    const bool handheld =
        symbolshandheld->isChecked() && m_doc.HasSymbols && !m_doc.SymbolsImage.isNull();
    // The handheld version is made afresh for each drawing from the strip, depth and transparency,
    // so a handler that changes one of these has to call showPreview() afterwards. A missing or
    // null strip skips the conversion.
    ShowStripPreview(Image2, Label17,
                     handheld ? HandheldStrip(m_doc.SymbolsImage, m_doc.SymbolsDepth,
                                              m_doc.SymbolsTransparent, m_doc.SymbolsTransColor)
                              : m_doc.SymbolsImage,
                     m_doc.HasSymbols);
}

} // namespace vk
