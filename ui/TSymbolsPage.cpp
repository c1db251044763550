#include "ui/TSymbolsPage.h"

#include "document/ThemeDocument.h"
#include "ui/RunCommand.h"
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

TSymbolsPage::TSymbolsPage(TThemeDocument& doc, TDialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogs(dialogs)
{
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // Item n is the colour depth index n - 1.
    ComboBox3->addItems({tr("Use colors set in Orvella"), tr("4 Grayscale"), tr("16 Grayscale"),
                         tr("256 Colors"), tr("65k Colors")});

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

    m_previewGroup = new QGroupBox(tr("Preview"), this);
    m_previewGroup->setObjectName(QStringLiteral("PreviewGroup"));
    m_previewGroup->setFixedSize(378, 92);
    Label17 = new QLabel(tr("No symbols"), m_previewGroup);
    Label17->setObjectName(QStringLiteral("Label17"));
    // The strip is shown unscaled from its top-left corner, so that a
    // position in the control is a pixel of the strip.
    Image2 = new QLabel(m_previewGroup);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setContentsMargins(0, 0, 0, 0);
    Image2->installEventFilter(this);
    Image2->hide();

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
    exchangeRow->addWidget(Label7, 1);

    auto* previewLayout = new QGridLayout(m_previewGroup);
    previewLayout->setContentsMargins(8, 4, 8, 4);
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
    page->addLayout(buttonRow);
    page->addStretch();

    // Code that shows the document blocks these signals, so they carry only
    // what the user does.
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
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
        const int item = m_doc.SymbolsDepth + 1;
        ComboBox3->setCurrentIndex(item >= 0 && item < ComboBox3->count() ? item : -1);
    }
    Panel4->setColor(m_doc.SymbolsTransColor);
    showDepthState();
    showPreview();
}

bool TSymbolsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image2 &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        Image2MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}

void TSymbolsPage::Button5Click()
{
    FileDialogRequest request;
    request.dialog = QStringLiteral("OpenDialog2");
    request.title = tr("Select symbol bmp");
    request.filter = tr("Windows bitmap (*.bmp)");
    request.defaultSuffix = QStringLiteral("bmp");
    request.fileName = QString();
    const std::optional<QString> path = m_dialogs.openFile(this, request);
    if (!path)
        return;
    if (!RunCommand(m_dialogs, this, [&] { m_doc.LoadSymbolsImage(*path); }))
        return;
    showDocument();
}

void TSymbolsPage::Button6Click()
{
    RunCommand(m_dialogs, this, [&] { m_doc.SetDefaultSymbols(); });
    showDocument();
}

void TSymbolsPage::Button7Click()
{
    m_doc.ClearSymbols();
    showPreview();
}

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
    m_doc.SymbolsDepth = ComboBox3->currentIndex() - 1;
    showDepthState();
    // At one bit per pixel this also drops the transparent colour and turns
    // the strip black and white; other depths keep its pixels.
    RunCommand(m_dialogs, this, [&] { m_doc.ApplySymbolsDepth(); });
    showPreview();
}

void TSymbolsPage::Image2MouseDown(QPoint at)
{
    // Any mouse button, whether or not the strip uses its transparent colour.
    const WinColor color = pixelAt(m_doc.SymbolsImage, at.x(), at.y());
    if (color == kNoColor)
        return;
    m_doc.SymbolsTransColor = color;
    Panel4->setColor(color);
}

void TSymbolsPage::symtransClick()
{
    m_doc.SymbolsTransparent = symtrans->isChecked();
}

void TSymbolsPage::showDepthState()
{
    // One-bit symbols are drawn by the clock in colours of its own and have
    // no transparent colour. The document is kept to what the check box shows.
    const bool clockColors = m_doc.SymbolsDepth == kDepth1Bit;
    if (clockColors)
        m_doc.SymbolsTransparent = false;
    {
        const QSignalBlocker blocker(symtrans);
        symtrans->setChecked(m_doc.SymbolsTransparent);
    }
    symtrans->setEnabled(!clockColors);
    Panel4->setVisible(!clockColors);
    Label15->setVisible(!clockColors);
}

void TSymbolsPage::showPreview()
{
    const bool present = m_doc.HasSymbols && !m_doc.SymbolsImage.isNull();
    if (present) {
        Image2->setPixmap(QPixmap::fromImage(m_doc.SymbolsImage));
        Image2->setFixedSize(m_doc.SymbolsImage.size());
    }
    Image2->setVisible(present);
    Label17->setVisible(!present);
}

} // namespace vk
