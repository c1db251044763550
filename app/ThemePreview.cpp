// SPDX-License-Identifier: MIT
#include "app/ThemePreview.h"

#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "document/ThemeDocument.h"
#include "imaging/ColorDepth.h"
#include "imaging/PalmBitmapDecode.h"
#include "imaging/PalmPalette.h"
#include "platform/FailureText.h"
#include "ui/Checkerboard.h"

#include <QComboBox>
#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace vk
{

namespace
{

QString setText(int set)
{
    if (set >= 2)
        return ThemePreview::tr("both sets");
    return ThemePreview::tr("set %1").arg(set + 1);
}

QString pageText(int page)
{
    if (page >= 4)
        return ThemePreview::tr("all pages");
    return ThemePreview::tr("page %1").arg(page + 1);
}

// A picture at a whole-number zoom, each of its pixels a square on screen,
// drawn from the picture itself whenever it is painted: no copy is kept per
// zoom, which for a theme of thousands of backgrounds took gigabytes.
class ZoomedPicture final : public QWidget
{
public:
    ZoomedPicture(const QImage& picture, QWidget* parent) : QWidget(parent), m_picture(picture) {}

    void setZoom(int zoom)
    {
        m_zoom = zoom;
        setFixedSize(m_picture.size() * zoom);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(QPoint(0, 0), m_picture.size() * m_zoom), m_picture);
    }

private:
    QImage m_picture;
    int m_zoom = 1;
};

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

QImage ThemePreview::withCheckerboard(const DecodedBitmap& bitmap)
{
    QImage picture = bitmap.picture.convertToFormat(QImage::Format_RGB32);
    if (!bitmap.transparent)
        return picture;
    // A pixel is transparent when it is stored as the transparent value: the
    // index at depths -1..2, the 5-6-5 value of the colour at 65k colours.
    TPalmPalette palette;
    palette.mode = bitmap.depth;
    const bool direct = bitmap.depth == kDepth65k;
    const std::uint32_t wanted = direct ? palette.ColorTo16Bit(bitmap.transparentColor)
                                        : std::uint32_t(bitmap.transparentIndex);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const WinColor c = fromQRgb(row[x]);
            const std::uint32_t value =
                direct ? palette.ColorTo16Bit(c) : std::uint32_t(palette.ColorToIndex(c));
            if (value == wanted)
                row[x] = checkerboardColor(x, y);
        }
    }
    return picture;
}

ThemePreview::ThemePreview(const TThemeDocument& doc, QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(doc)
{
    setObjectName(QStringLiteral("ThemePreview"));
    setWindowTitle(tr("Theme preview"));
    resize(560, 520);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SizeLabel"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(m_summary, 1);
    auto* zoomLabel = new QLabel(tr("Zoom:"), this);
    top->addWidget(zoomLabel);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (int z = 1; z <= 4; ++z)
        m_zoomBox->addItem(tr("%1\u00D7").arg(z), z);
    m_zoomBox->setCurrentIndex(m_zoom - 1);
    zoomLabel->setBuddy(m_zoomBox);
    top->addWidget(m_zoomBox);
    layout->addLayout(top);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewArea"));
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);

    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_zoom = index + 1;
        showZoom();
    });

    m_worker.setMaxThreadCount(1);
    m_follow = new QTimer(this);
    m_follow->setInterval(kFollowInterval);
    connect(m_follow, &QTimer::timeout, this, &ThemePreview::followDocument);
}

ThemePreview::~ThemePreview()
{
    m_worker.waitForDone();
    if (m_content)
        delete m_content->layout(); // see clearContent()
}

void ThemePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window opens on the theme as it is now; later changes are built
    // while the editor goes on.
    if (fingerprint() != m_builtFrom)
        rebuild();
    m_follow->start();
}

void ThemePreview::hideEvent(QHideEvent* event)
{
    m_follow->stop();
    QWidget::hideEvent(event);
}

QByteArray ThemePreview::fingerprint() const
{
    // Everything the build reads, and when each background file last changed.
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    const TThemeDocument& d = m_doc;
    s << d.Name << d.Description << d.HighResolution << d.ColorB << d.ColorF << d.ColorBI
      << d.ColorFI << d.BackDepth << d.BackDither;
    s << d.NumbersImagePresent << d.NumbersDepth << d.NumbersTransparent << d.NumbersTransColor
      << d.NumbersImage.cacheKey() << d.NumbersImage.size();
    s << d.HasSymbols << d.SymbolsDepth << d.SymbolsTransparent << d.SymbolsTransColor
      << d.SymbolsImage.cacheKey() << d.SymbolsImage.size();
    s << qint64(d.Backgrounds.size());
    QSet<QString> files;
    for (const BackgroundData& e : d.Backgrounds) {
        s << e.SetIndex << e.PageIndex << e.StartHour << e.EndHour << e.ImageFile;
        files.insert(e.ImageFile);
    }
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    for (const QString& file : sorted) {
        const QFileInfo info(file);
        s << file << info.exists() << info.size()
          << (info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0);
    }
    return bytes;
}

ThemePreview::BuiltTheme ThemePreview::buildTheme(const TThemeDocument& doc)
{
    BuiltTheme built;
    try {
        built.bytes = buildThemeInMemory(doc);
        built.theme =
            readThemeDatabase(readPalmDatabase(built.bytes, tr("the theme")), tr("the theme"));
        for (QList<ThemeImage>* images :
             {&built.theme.Pictures, &built.theme.Digits, &built.theme.Symbols})
            for (ThemeImage& image : *images)
                image.Bitmap.picture = withCheckerboard(image.Bitmap);
    } catch (const std::exception&) {
        built.bytes.clear();
        built.error = currentFailureText();
    }
    return built;
}

void ThemePreview::followDocument()
{
    if (m_building)
        return;
    const QByteArray now = fingerprint();
    if (now == m_builtFrom)
        return;
    m_builtFrom = now;
    m_building = true;
    const int build = ++m_buildNumber;
    // The build works on a copy of the document (its pictures are shared,
    // not copied), so the editor can change the document meanwhile; the
    // next look finds that change. The destructor waits for the build, so
    // that the result always has a window to go to.
    m_worker.start([this, doc = m_doc, build] {
        BuiltTheme built = buildTheme(doc);
        QMetaObject::invokeMethod(
            this,
            [this, build, built = std::move(built)] {
                m_building = false;
                if (build == m_buildNumber)
                    showBuilt(built);
            },
            Qt::QueuedConnection);
    });
}

void ThemePreview::refreshNow()
{
    rebuild();
}

void ThemePreview::rebuild()
{
    m_builtFrom = fingerprint();
    ++m_buildNumber; // a build still under way is out of date
    showBuilt(buildTheme(m_doc));
}

void ThemePreview::clearContent()
{
    m_shown.clear();
    if (QWidget* old = m_scroll->takeWidget()) {
        // The layout goes first: otherwise each of thousands of pictures
        // going away would be looked for in it, one after the other.
        delete old->layout();
        old->deleteLater();
    }
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("PreviewContent"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_scroll->setWidget(m_content);
}

void ThemePreview::showBuilt(const BuiltTheme& built)
{
    clearContent();
    m_database = built.bytes;
    m_error = built.error;
    if (!m_error.isEmpty()) {
        showError();
        return;
    }
    const ThemeDatabase& theme = built.theme;
    const QLocale locale;
    m_summary->setText(tr("%1 bytes, %2 records")
                           .arg(locale.toString(qlonglong(m_database.size())))
                           .arg(theme.Database.Records.size()));
    showBackgrounds(theme);
    showStrip(tr("Digits"), theme.Digits, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The database lists the four narrow symbols first; the strip has the
    // two wide ones at its left.
    showStrip(tr("Symbols"), theme.Symbols, {4, 5, 0, 1, 2, 3});
    showZoom();
}

void ThemePreview::showError()
{
    m_summary->setText(tr("The theme cannot be built"));
    auto* error = new QLabel(m_error, m_content);
    error->setObjectName(QStringLiteral("ErrorLabel"));
    error->setWordWrap(true);
    error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_contentLayout->addWidget(error);
}

void ThemePreview::addPicture(const ThemeImage& image, QLayout* into)
{
    auto* view = new ZoomedPicture(image.Bitmap.picture, m_content);
    view->setObjectName(QStringLiteral("Record%1").arg(image.Record));
    view->setToolTip(tr("Record %1: %2 x %3, %4")
                         .arg(image.Record)
                         .arg(image.Bitmap.picture.width())
                         .arg(image.Bitmap.picture.height())
                         .arg(depthName(image.Bitmap.depth)));
    into->addWidget(view);
    m_shown.append(Shown{image.Record, image.Bitmap.picture, view});
}

// Each background picture beside the sets, pages and hours it is shown in.
void ThemePreview::showBackgrounds(const ThemeDatabase& theme)
{
    m_contentLayout->addWidget(heading(tr("Backgrounds"), m_content));
    if (theme.Pictures.isEmpty())
        m_contentLayout->addWidget(new QLabel(tr("No backgrounds"), m_content));
    QHash<int, QStringList> usesOf; // by picture record, in the table's order
    for (const ThemeBackgroundEntry& e : theme.Backgrounds)
        usesOf[e.PictureRecord] << tr("%1, %2, %3 h to %4 h")
                                       .arg(setText(e.SetIndex), pageText(e.PageIndex))
                                       .arg(e.StartHour)
                                       .arg(e.EndHour);
    for (const ThemeImage& image : theme.Pictures) {
        auto* row = new QHBoxLayout;
        row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        addPicture(image, row);
        auto* caption =
            new QLabel(tr("Record %1, %2").arg(image.Record).arg(depthName(image.Bitmap.depth)) +
                           QLatin1Char('\n') + usesOf.value(image.Record).join(QLatin1Char('\n')),
                       m_content);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(caption);
        m_contentLayout->addLayout(row);
    }
}

// The cells of a strip side by side in the order `order` gives.
void ThemePreview::showStrip(const QString& title, const QList<ThemeImage>& cells,
                             const QList<int>& order)
{
    m_contentLayout->addWidget(heading(title, m_content));
    if (cells.isEmpty()) {
        m_contentLayout->addWidget(new QLabel(tr("None"), m_content));
        return;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    row->setAlignment(Qt::AlignLeft);
    for (const int i : order)
        addPicture(cells[i], row);
    m_contentLayout->addLayout(row);
    m_contentLayout->addWidget(new QLabel(tr("Records %1 to %2, %3")
                                              .arg(cells.front().Record)
                                              .arg(cells.back().Record)
                                              .arg(depthName(cells.front().Bitmap.depth)),
                                          m_content));
}

void ThemePreview::showZoom()
{
    for (const Shown& shown : m_shown)
        static_cast<ZoomedPicture*>(shown.view)->setZoom(m_zoom);
}

} // namespace vk
