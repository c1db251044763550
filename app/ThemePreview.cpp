// SPDX-License-Identifier: MIT
#include "app/ThemePreview.h"

#include "app/PreviewFolder.h"

#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "imaging/ColorDepth.h"
#include "platform/FailureText.h"
#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "ui/Dialogs.h"
#include "ui/RunCommand.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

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

// A build told to stop: thrown from its progress sink between two steps.
struct BuildStopped final : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};

// How many watches are added in one turn of the event loop.
constexpr int kWatchBatch = 200;

PreviewRow heading(const QString& text)
{
    return PreviewRow{PreviewRow::Heading, text, {}, {}, {}};
}

PreviewRow note(const QString& text)
{
    return PreviewRow{PreviewRow::Note, text, {}, {}, {}};
}

QString recordTip(const ThemeImage& image)
{
    return ThemePreview::tr("Record %1: %2 x %3, %4")
        .arg(image.Record)
        .arg(image.Bitmap.size.width())
        .arg(image.Bitmap.size.height())
        .arg(depthName(image.Bitmap.depth));
}

// Each background picture beside the sets, pages and hours it is shown in.
void addBackgrounds(const ThemeDatabase& theme, QList<PreviewRow>& rows)
{
    rows.append(heading(ThemePreview::tr("Backgrounds")));
    if (theme.Pictures.isEmpty())
        rows.append(note(ThemePreview::tr("No backgrounds")));
    QHash<int, QStringList> usesOf; // by picture record, in the table's order
    for (const ThemeBackgroundEntry& e : theme.Backgrounds)
        usesOf[e.PictureRecord] << ThemePreview::tr("%1, %2, %3 h to %4 h")
                                       .arg(setText(e.SetIndex), pageText(e.PageIndex))
                                       .arg(e.StartHour)
                                       .arg(e.EndHour);
    rows.reserve(rows.size() + theme.Pictures.size());
    for (const ThemeImage& image : theme.Pictures) {
        const QString caption =
            ThemePreview::tr("Record %1, %2").arg(image.Record).arg(depthName(image.Bitmap.depth)) +
            QLatin1Char('\n') + usesOf.value(image.Record).join(QLatin1Char('\n'));
        rows.append(PreviewRow{PreviewRow::Background,
                               caption,
                               {image.Record},
                               {image.Bitmap.size},
                               {recordTip(image)}});
    }
}

// The cells of a strip side by side in the order `order` gives.
void addStrip(const QString& title, const QList<ThemeImage>& cells, const QList<int>& order,
              QList<PreviewRow>& rows)
{
    rows.append(heading(title));
    if (cells.isEmpty()) {
        rows.append(note(ThemePreview::tr("None")));
        return;
    }
    PreviewRow strip{PreviewRow::Strip,
                     ThemePreview::tr("Records %1 to %2, %3")
                         .arg(cells.front().Record)
                         .arg(cells.back().Record)
                         .arg(depthName(cells.front().Bitmap.depth)),
                     {},
                     {},
                     {}};
    for (const int i : order) {
        strip.records.append(cells[i].Record);
        strip.sizes.append(cells[i].Bitmap.size);
        strip.tips.append(recordTip(cells[i]));
    }
    rows.append(strip);
}

} // namespace

// A build under way: where it reports its progress, and whether it was told
// to stop. Shared by the window and the thread that builds.
struct ThemePreview::Build final : ProgressSink {
    std::atomic_bool stop{false};
    std::mutex mutex;
    QString text;

    void SetText(const QString& t) override
    {
        if (stop)
            throw BuildStopped();
        const std::lock_guard lock(mutex);
        text = t;
    }
    QString currentText()
    {
        const std::lock_guard lock(mutex);
        return text;
    }
};

// What a build gives the window.
struct ThemePreview::Result {
    int number = 0;
    bool stopped = false;
    QString error;
    PreviewContent content;
    QStringList files;   // every background file, as an absolute path
    QStringList folders; // the folders holding them
};

namespace
{

// Builds `doc` into a new file in `folder` and reads it back; runs on the
// preview's thread.
void runBuild(const TThemeDocument& doc, const QString& folder, ProgressSink& progress,
              ThemePreview::Result& result)
{
    QSet<QString> files, folders;
    for (const BackgroundData& e : doc.Backgrounds)
        files.insert(e.ImageFile);
    for (const QString& file : files) {
        const QFileInfo info(file);
        result.files.append(info.absoluteFilePath());
        folders.insert(info.absolutePath());
    }
    result.folders = QStringList(folders.begin(), folders.end());
    try {
        auto file = std::make_shared<QTemporaryFile>(
            QDir(folder).filePath(QStringLiteral("theme-XXXXXX.pdb")));
        if (folder.isEmpty() || !file->open())
            throw UserError(ThemePreview::tr("Cannot create a file for the preview in %1")
                                .arg(QDir::tempPath()));
        DeviceDatabaseSink sink(*file);
        CreateThemeDatabase(doc, sink, &progress);
        if (!file->flush())
            throw UserError(ThemePreview::tr("Cannot write the theme database"));
        const QString name = ThemePreview::tr("the theme");
        // The layout is read and checked; a background is decoded by the
        // reader's decoder when its row is shown.
        ThemeDatabase theme =
            readThemeDatabaseLayout(readPalmDatabaseIndex(file->fileName()), name);
        PreviewContent& content = result.content;
        content.bytes = file->size();
        content.records = int(theme.Database.Records.size());
        addBackgrounds(theme, content.rows);
        addStrip(ThemePreview::tr("Digits"), theme.Digits, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                 content.rows);
        // The database lists the four narrow symbols first; the strip has
        // the two wide ones at its left.
        addStrip(ThemePreview::tr("Symbols"), theme.Symbols, {4, 5, 0, 1, 2, 3}, content.rows);
        content.database = std::move(theme.Database);
        content.file = std::move(file);
    } catch (const BuildStopped&) {
        result.stopped = true;
    } catch (const std::exception&) {
        result.content = PreviewContent();
        result.error = currentFailureText();
    }
}

} // namespace

ThemePreview::ThemePreview(const TThemeDocument& doc, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(doc), m_dialogs(dialogs),
      m_files(makePreviewFolder(QDir::tempPath()))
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
    auto* zoomLabel = new QLabel(tr("&Zoom:"), this);
    top->addWidget(zoomLabel);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (int z = 1; z <= 4; ++z)
        m_zoomBox->addItem(tr("%1\u00D7").arg(z), z);
    zoomLabel->setBuddy(m_zoomBox);
    top->addWidget(m_zoomBox);
    m_export = new QPushButton(tr("&Export picture..."), this);
    m_export->setObjectName(QStringLiteral("ExportPicture"));
    m_export->setEnabled(false);
    top->addWidget(m_export);
    layout->addLayout(top);

    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("ProgressLabel"));
    m_progress->hide();
    layout->addWidget(m_progress);

    // The build's error, across the window's width.
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    m_errorLabel->setWordWrap(true);
    // Wrapped at the window's width: a path with no blank to break at is cut
    // there (it can still be selected whole) rather than widening the window.
    m_errorLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel, 1);

    m_model = new PreviewModel(this);
    m_delegate = new PreviewDelegate(*m_model, this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("PreviewArea"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalScrollBar()->setSingleStep(24);
    // Thousands of rows are laid out a batch a turn, so the window never
    // stops taking input.
    m_view->setLayoutMode(QListView::Batched);
    m_view->setBatchSize(256);
    m_view->setUniformItemSizes(false);
    layout->addWidget(m_view, 1);
    // Rows built again are laid out again too, a batch a turn: the scroll
    // bar's range shrinks to the first batch, which moves the view up, and
    // grows back. The rows go back to the place they were shown at once the
    // range reaches it; the user's own scrolling or a new zoom forget that
    // place.
    QScrollBar* bar = m_view->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int most) {
        if (m_keepPlace >= 0 && most >= m_keepPlace)
            bar->setValue(std::exchange(m_keepPlace, -1));
    });
    connect(bar, &QScrollBar::actionTriggered, this, [this] { m_keepPlace = -1; });
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (m_keepPlace >= 0 && bar->maximum() >= m_keepPlace && value != m_keepPlace)
            m_keepPlace = -1; // moved, not pushed up by a shrinking range
    });

    m_zoomBox->setCurrentIndex(m_delegate->zoom() - 1);
    // The box always holds its four zooms, so an index is always one of them.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_delegate->setZoom(index + 1);
        m_keepPlace = -1;
        m_view->doItemsLayout();
        m_view->viewport()->update();
    });
    connect(m_export, &QPushButton::clicked, this, &ThemePreview::exportPicture);
    // F5 here too builds again, as it does in the editor.
    auto* refresh = new QAction(this);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QAction::triggered, this, &ThemePreview::refreshNow);
    addAction(refresh);

    m_worker.setMaxThreadCount(1);
    m_follow = new QTimer(this);
    m_follow->setInterval(kFollowInterval);
    connect(m_follow, &QTimer::timeout, this, &ThemePreview::followDocument);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &ThemePreview::showProgress);

    m_watcher = new QFileSystemWatcher(this);
    const auto changed = [this] { m_filesChanged = true; };
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
}

ThemePreview::~ThemePreview()
{
    if (m_running)
        m_running->stop = true;
    m_worker.waitForDone();
    (void)m_model->setContent(PreviewContent()); // its file goes before its folder
}

int ThemePreview::zoom() const
{
    return m_delegate->zoom();
}

int ThemePreview::watchedPaths() const
{
    return int(m_watcher->files().size() + m_watcher->directories().size());
}

void ThemePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window opens on the theme as it is now; later changes are built
    // while the editor goes on.
    if (!m_haveBuilt || m_filesChanged || !sameAsBuilt())
        startBuild();
    m_follow->start();
}

void ThemePreview::hideEvent(QHideEvent* event)
{
    m_follow->stop();
    if (m_running) {
        // Hidden, the window builds nothing; shown again, it builds anew.
        m_running->stop = true;
        m_running.reset();
        ++m_buildNumber;
        m_haveBuilt = false;
        m_progressTimer->stop();
        m_progress->hide();
    }
    QWidget::hideEvent(event);
}

// Whether the document holds what the last build started from, field by
// field of those the build reads. The background list and the pictures are
// shared with that copy until the editor changes them, so the comparison
// costs nothing while nothing changes.
bool ThemePreview::sameAsBuilt()
{
    const TThemeDocument& a = m_doc;
    TThemeDocument& b = m_builtFrom;
    const bool fields =
        a.Name == b.Name && a.Description == b.Description &&
        a.HighResolution == b.HighResolution && a.ColorB == b.ColorB && a.ColorF == b.ColorF &&
        a.ColorBI == b.ColorBI && a.ColorFI == b.ColorFI && a.BackDepth == b.BackDepth &&
        a.BackDither == b.BackDither && a.NumbersImagePresent == b.NumbersImagePresent &&
        a.NumbersDepth == b.NumbersDepth && a.NumbersTransparent == b.NumbersTransparent &&
        a.NumbersTransColor == b.NumbersTransColor && a.NumbersImage == b.NumbersImage &&
        a.HasSymbols == b.HasSymbols && a.SymbolsDepth == b.SymbolsDepth &&
        a.SymbolsTransparent == b.SymbolsTransparent &&
        a.SymbolsTransColor == b.SymbolsTransColor && a.SymbolsImage == b.SymbolsImage;
    if (!fields)
        return false;
    if (a.Backgrounds.constData() == b.Backgrounds.constData() &&
        a.Backgrounds.size() == b.Backgrounds.size())
        return true;
    if (a.Backgrounds != b.Backgrounds)
        return false;
    // Equal but no longer shared (the editor touched the list without
    // changing it): share it again, so that the next look is free.
    b.Backgrounds = a.Backgrounds;
    return true;
}

void ThemePreview::followDocument()
{
    if (m_filesChanged || !sameAsBuilt())
        startBuild();
}

void ThemePreview::refreshNow()
{
    startBuild();
}

void ThemePreview::startBuild()
{
    if (m_running)
        m_running->stop = true; // out of date: its result is dropped
    m_builtFrom = m_doc;
    m_haveBuilt = true;
    m_filesChanged = false;
    auto build = std::make_shared<Build>();
    m_running = build;
    const int number = ++m_buildNumber;
    m_progress->setText(tr("Building the theme..."));
    m_progress->show();
    m_progressTimer->start();
    // The build works on a copy of the document (its lists and pictures are
    // shared, not copied), so the editor can change the document meanwhile.
    // The destructor waits for the build, so that the result always has a
    // window to go to.
    m_worker.start([this, build, number, doc = m_doc, folder = m_files->path()] {
        auto result = std::make_shared<Result>();
        result->number = number;
        runBuild(doc, m_files->isValid() ? folder : QString(), *build, *result);
        QMetaObject::invokeMethod(
            this, [this, result] { finishBuild(result); }, Qt::QueuedConnection);
    });
}

void ThemePreview::showProgress()
{
    if (m_running)
        m_progress->setText(tr("Building the theme: %1").arg(m_running->currentText()));
}

void ThemePreview::finishBuild(const std::shared_ptr<Result>& result)
{
    if (result->number != m_buildNumber || result->stopped)
        return;
    m_running.reset();
    m_progressTimer->stop();
    m_progress->hide();
    watch(result->files, result->folders);
    m_error = result->error;
    const QLocale locale;
    if (!m_error.isEmpty()) {
        m_summary->setText(tr("The theme cannot be built"));
        m_errorLabel->setText(m_error);
        m_errorLabel->show();
        m_view->hide();
        release(m_model->setContent(PreviewContent()));
        m_export->setEnabled(false);
    } else {
        m_summary->setText(tr("%1 bytes, %2 records")
                               .arg(locale.toString(result->content.bytes))
                               .arg(result->content.records));
        m_errorLabel->hide();
        m_errorLabel->clear();
        m_keepPlace = m_view->verticalScrollBar()->value();
        release(m_model->setContent(std::move(result->content)));
        m_view->show();
        m_export->setEnabled(true);
    }
    emit rebuilt();
}

void ThemePreview::release(PreviewContent old)
{
    // Removing the file of a large database takes a while: not here.
    if (!old.file)
        return;
    auto held = std::make_shared<PreviewContent>(std::move(old));
    m_worker.start([held = std::move(held)]() mutable { held.reset(); });
}

QList<int> ThemePreview::shownRecords() const
{
    QList<int> records;
    for (const PreviewRow& row : m_model->content().rows)
        records += row.records;
    return records;
}

QByteArray ThemePreview::database() const
{
    const auto& file = m_model->content().file;
    if (!file)
        return {};
    QFile read(file->fileName());
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// Watches every background file (a picture saved over) and the folders
// holding them (a picture added, removed or renamed: a file that is missing
// now cannot be watched itself). Watches are added a batch a turn.
void ThemePreview::watch(const QStringList& files, const QStringList& folders)
{
    const QStringList watchedFiles = m_watcher->files();
    const QStringList watchedFolders = m_watcher->directories();
    const QSet<QString> wanted =
        QSet<QString>(files.begin(), files.end()) + QSet<QString>(folders.begin(), folders.end());
    QStringList gone;
    for (const QStringList* list : {&watchedFiles, &watchedFolders})
        for (const QString& path : *list)
            if (!wanted.contains(path))
                gone.append(path);
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    const QSet<QString> now = QSet<QString>(watchedFiles.begin(), watchedFiles.end()) +
                              QSet<QString>(watchedFolders.begin(), watchedFolders.end());
    m_toWatch.clear();
    for (const QString& path : wanted)
        if (!now.contains(path))
            m_toWatch.append(path);
    addWatchesLater();
}

void ThemePreview::addWatchesLater()
{
    if (m_toWatch.isEmpty())
        return;
    const QStringList batch = m_toWatch.mid(0, kWatchBatch);
    m_toWatch.remove(0, batch.size());
    // A path that is missing is not watched; its folder's watch tells when
    // it appears.
    (void)m_watcher->addPaths(batch);
    if (!m_toWatch.isEmpty())
        QTimer::singleShot(0, this, &ThemePreview::addWatchesLater);
}

void ThemePreview::placeBeside(const QWidget& editor)
{
    // Right of the editor; where the screen has no room there, left of it;
    // where it has none either, as near as the screen allows.
    constexpr int kGap = 8;
    const QRect frame = editor.frameGeometry();
    const QRect area = availableAreaAt(frame.center());
    // The window's frame is not known before it is shown; the editor's
    // decoration is the one the window manager gives a window of this kind.
    const int outerWidth = size().width() + frame.width() - editor.geometry().width();
    int x = frame.right() + 1 + kGap;
    if (x + outerWidth > area.right() + 1 && frame.left() - kGap - outerWidth >= area.left())
        x = frame.left() - kGap - outerWidth;
    placeWindow(this, QPoint(x, frame.top()), &editor);
}

QImage ThemePreview::picture() const
{
    QStyleOptionViewItem option;
    option.initFrom(m_view->viewport());
    option.font = m_view->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = m_view->palette();

    const PreviewContent& content = m_model->content();
    const QString name = content.database.DatabaseName.isEmpty() ? tr("Theme preview")
                                                                 : content.database.DatabaseName;
    // Only a theme that was built can be exported: no error to show.
    QList<PreviewRow> rows{PreviewRow{PreviewRow::Heading, name, {}, {}, {}},
                           PreviewRow{PreviewRow::Note, m_summary->text(), {}, {}, {}}};
    // Every row but the backgrounds is kept; the backgrounds fill the rest,
    // in their order, with a line for those left out.
    int fixed = 0;
    for (const PreviewRow& row : rows)
        fixed += m_delegate->rowSize(row, option).height();
    int backgrounds = 0;
    for (const PreviewRow& row : content.rows)
        if (row.kind == PreviewRow::Background)
            ++backgrounds;
        else
            fixed += m_delegate->rowSize(row, option).height();
    const PreviewRow leftOut{PreviewRow::Note,
                             tr("... and %n more backgrounds, not in this picture", nullptr, 0),
                             {},
                             {},
                             {}};
    const int leftOutHeight = m_delegate->rowSize(leftOut, option).height();
    int room = kMostPictureHeight - fixed;
    int taken = 0;
    {
        int used = 0;
        for (const PreviewRow& row : content.rows) {
            if (row.kind != PreviewRow::Background)
                continue;
            const int h = m_delegate->rowSize(row, option).height();
            const bool last = taken + 1 == backgrounds;
            if (used + h > room - (last ? 0 : leftOutHeight))
                break;
            used += h;
            ++taken;
        }
    }
    int seen = 0;
    for (const PreviewRow& row : content.rows) {
        if (row.kind == PreviewRow::Background) {
            if (seen++ < taken)
                rows.append(row);
            else if (seen == taken + 1)
                rows.append(PreviewRow{PreviewRow::Note,
                                       tr("... and %n more backgrounds, not in this picture",
                                          nullptr, backgrounds - taken),
                                       {},
                                       {},
                                       {}});
            continue;
        }
        rows.append(row);
    }
    QList<QSize> sizes;
    QSize whole(0, 0);
    for (const PreviewRow& row : rows) {
        sizes.append(m_delegate->rowSize(row, option));
        whole.setWidth(std::max(whole.width(), sizes.back().width()));
        whole.setHeight(whole.height() + sizes.back().height());
    }
    QImage image(whole.boundedTo(QSize(kMostPictureHeight, kMostPictureHeight)),
                 QImage::Format_RGB32);
    image.fill(option.palette.color(QPalette::Base));
    QPainter painter(&image);
    int y = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        option.rect = QRect(QPoint(0, y), QSize(whole.width(), sizes[i].height()));
        m_delegate->paintRow(&painter, option, rows[i]);
        y += sizes[i].height();
    }
    return image;
}

void ThemePreview::exportPicture()
{
    FileDialogRequest request;
    request.dialog = QStringLiteral("ExportPictureDialog");
    request.title = tr("Export picture");
    request.filter = tr("PNG picture (*.png)");
    request.defaultSuffix = QStringLiteral("png");
    request.confirmOverwrite = true;
    // The theme's name as a file name, beside the project when it has one.
    QString name = projectFileName(m_doc.Name);
    name = name.left(name.size() - 4) + QStringLiteral(".png");
    request.fileName =
        m_doc.FileName.isEmpty() ? name : QFileInfo(m_doc.FileName).dir().filePath(name);
    const std::optional<QString> path = m_dialogs.saveFile(this, request);
    if (!path)
        return;
    runCommand(m_dialogs, this, [this, &path] {
        const QImage image = picture();
        writeFileSafely(*path, [&image](QIODevice& file) { return image.save(&file, "PNG"); });
    });
}

} // namespace vk
