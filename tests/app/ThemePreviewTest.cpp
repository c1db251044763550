// SPDX-License-Identifier: MIT
#include "app/ThemePreview.h"
#include "platform/SafeFile.h"

#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "document/ThemeDocument.h"
#include "imaging/ColorDepth.h"
#include "imaging/PalmPalette.h"
#include "support/FailingCalls.h"
#include "support/FakeDialogs.h"
#include "support/TestPictures.h"
#include "ui/BackgroundsPage.h"
#include "ui/Checkerboard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace vk;

namespace
{

constexpr int kBuildTimeout = 20000;

struct ThemePreviewTest : ::testing::Test {
    QTemporaryDir dir;
    TThemeDocument doc;
    test::FakeDialogs dialogs;
    ThemePreview preview{doc, dialogs};

    QString writePicture(const QString& name, const QImage& picture)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }

    // A theme with every kind of record: two pictures for three entries,
    // digits with a transparent colour (black, whose index differs from
    // depth to depth), the built-in symbols.
    void fillTheme()
    {
        const QString day = writePicture("day.bmp", test::photoLikePicture(160, 124));
        const QString night = writePicture("night.bmp", test::gradientPicture(160, 124));
        doc.Backgrounds = {
            {.SetIndex = 2, .PageIndex = 4, .StartHour = 0, .EndHour = 6, .ImageFile = night},
            {.SetIndex = 0, .PageIndex = 1, .StartHour = 6, .EndHour = 18, .ImageFile = day},
            {.SetIndex = 2, .PageIndex = 4, .StartHour = 18, .EndHour = 24, .ImageFile = night}};
        doc.BackDepth = kDepth256;
        QImage digits(doc.numbersStripSize(), QImage::Format_RGB32);
        digits.fill(qRgb(0, 0, 0));
        for (int x = 0; x < digits.width(); x += 3)
            for (int y = 5; y < 30; ++y)
                digits.setPixel(x, y, qRgb(0, 0, 128));
        doc.NumbersImage = digits;
        doc.NumbersImagePresent = doc.HasNumbers = true;
        doc.NumbersDepth = kDepth16Gray;
        doc.NumbersTransparent = true;
        doc.NumbersTransColor = kBlack;
        doc.SetDefaultSymbols();
        doc.SymbolsDepth = kDepth65k;
    }

    // `count` distinct small backgrounds.
    void manyBackgrounds(int count)
    {
        for (int i = 0; i < count; ++i)
            doc.Backgrounds.append(
                {2, 4, 0, 24,
                 writePicture(QString("p%1.bmp").arg(i), test::gradientPicture(160 + i % 7, 124))});
    }

    // What the database reader makes of a build of the document.
    ThemeDatabase readBack() const
    {
        const QByteArray bytes = buildThemeInMemory(doc);
        return readThemeDatabase(readPalmDatabase(bytes, "theme"), "theme");
    }

    // Shows the window (or does `action`) and waits until a build's result
    // is on screen.
    static bool rebuiltAfter(ThemePreview& window, const std::function<void()>& action)
    {
        QSignalSpy rebuilt(&window, &ThemePreview::rebuilt);
        action();
        return rebuilt.wait(kBuildTimeout);
    }
    bool showAndWait()
    {
        return rebuiltAfter(preview, [this] { preview.show(); });
    }

    // The view as painted now.
    QImage painted() const
    {
        return preview.view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Where the view paints the pictures of row `row`.
    QList<QRect> pictureRects(int row) const
    {
        auto* delegate = static_cast<PreviewDelegate*>(preview.view()->itemDelegate());
        return delegate->pictureRects(preview.model().row(row),
                                      preview.view()->visualRect(preview.model().index(row)));
    }
    int firstRowOf(PreviewRow::Kind kind) const
    {
        for (int i = 0; i < preview.model().rowCount(); ++i)
            if (preview.model().row(i).kind == kind)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(ThemePreviewTest, ShowsEveryPictureRecordAsTheReaderDecodesIt)
{
    fillTheme();
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    // The first showing builds in the background too.
    ASSERT_TRUE(showAndWait());
    EXPECT_EQ(preview.windowTitle(), "Theme preview");
    EXPECT_TRUE(preview.errorText().isEmpty()) << preview.errorText().toStdString();
    EXPECT_FALSE(preview.findChild<QLabel*>("ProgressLabel")->isVisible());

    const ThemeDatabase theme = readBack();
    QList<ThemeImage> records = theme.Pictures + theme.Digits + theme.Symbols;
    ASSERT_EQ(records.size(), 2 + 10 + 6);
    // The strips as they look: the symbols' two wide cells at the left.
    EXPECT_EQ(preview.shownRecords(),
              QList<int>({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 15, 16, 17, 18}));
    QList<PreviewRow::Kind> kinds;
    for (int i = 0; i < preview.model().rowCount(); ++i)
        kinds.append(preview.model().row(i).kind);
    EXPECT_EQ(kinds,
              QList<PreviewRow::Kind>({PreviewRow::Heading, PreviewRow::Background,
                                       PreviewRow::Background, PreviewRow::Heading,
                                       PreviewRow::Strip, PreviewRow::Heading, PreviewRow::Strip}));
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
    EXPECT_EQ(preview.findChild<QLabel*>("SizeLabel")->text(),
              QString("%1 bytes, 21 records").arg(QLocale().toString(preview.database().size())));
    const int background = firstRowOf(PreviewRow::Background);
    ASSERT_GE(background, 0);
    EXPECT_EQ(preview.model().row(background).text.toStdString(),
              "Record 3, " + depthName(kDepth256).toStdString() +
                  "\nboth sets, all pages, 0 h to 6 h\nboth sets, all pages, 18 h to 24 h");
    // Sets and pages are counted from 1.
    EXPECT_EQ(preview.model().row(background + 1).text.toStdString(),
              "Record 4, " + depthName(kDepth256).toStdString() + "\nset 1, page 2, 6 h to 18 h");

    int transparentPixels = 0;
    for (const ThemeImage& record : records) {
        const QImage shown = preview.model().picture(record.Record);
        const QImage& decoded = record.Bitmap.picture;
        ASSERT_EQ(shown.size(), decoded.size()) << "record " << record.Record;
        TPalmPalette palette;
        palette.mode = record.Bitmap.depth;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x) {
                const QRgb want = decoded.pixel(x, y), got = shown.pixel(x, y);
                // Every transparent pixel, and only those, shows the checkerboard.
                const bool isTransparent =
                    record.Bitmap.transparent &&
                    (record.Bitmap.depth == kDepth65k
                         ? palette.ColorTo16Bit(fromQRgb(want)) ==
                               palette.ColorTo16Bit(record.Bitmap.transparentColor)
                         : palette.ColorToIndex(fromQRgb(want)) == record.Bitmap.transparentIndex);
                if (!isTransparent) {
                    ASSERT_EQ(got, want) << "record " << record.Record << " at " << x << "," << y;
                    continue;
                }
                ASSERT_EQ(got, checkerboardColor(x, y))
                    << "record " << record.Record << " at " << x << "," << y;
                ++transparentPixels;
            }
    }
    EXPECT_GT(transparentPixels, 1000);

    // On screen, nearest-neighbour zoom from 1 to 4 times (2 at first).
    auto* zoom = preview.findChild<QComboBox*>("ZoomBox");
    ASSERT_EQ(zoom->count(), 4);
    for (int i = 0; i < zoom->count(); ++i)
        EXPECT_EQ(zoom->itemText(i), QString("%1\u00D7").arg(i + 1));
    EXPECT_EQ(preview.zoom(), 2);
    EXPECT_EQ(zoom->currentText(), "2\u00D7") << "the box shows the zoom the pictures have";
    // Alt+Z goes to it.
    const QList<QLabel*> labels = preview.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [zoom](const QLabel* label) {
        return label->text() == "&Zoom:" && label->buddy() == zoom;
    }));
    const QImage first = preview.model().picture(3);
    for (const int z : {2, 4, 1}) {
        zoom->setCurrentIndex(z - 1);
        const QRect at = pictureRects(background).front();
        ASSERT_EQ(at.size(), first.size() * z);
        const QImage screen = painted();
        // The part of the picture on screen.
        const QRect visible = at.intersected(screen.rect()).translated(-at.topLeft());
        ASSERT_GE(visible.width(), 160) << "zoom " << z;
        ASSERT_GE(visible.height(), 124) << "zoom " << z;
        for (int y = visible.top(); y <= visible.bottom(); y += 3)
            for (int x = visible.left(); x <= visible.right(); x += 5)
                ASSERT_EQ(screen.pixel(at.topLeft() + QPoint(x, y)), first.pixel(x / z, y / z))
                    << "zoom " << z << " at " << x << "," << y;
    }

    // Showing the theme wrote nothing and changed nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
}

TEST_F(ThemePreviewTest, MakesOnlyTheRowsOnScreen)
{
    manyBackgrounds(300);
    ASSERT_TRUE(showAndWait());
    ASSERT_EQ(preview.shownRecords().size(), 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.model().decodedPictures() > 0; },
                                kBuildTimeout)); // painted
    (void)painted();
    const int onScreen = preview.model().decodedPictures();
    EXPECT_LT(onScreen, 10) << "only the rows on screen are decoded";

    // The last row, scrolled to, is decoded when it is painted.
    QScrollBar* bar = preview.view()->verticalScrollBar();
    // Every row laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 300 * 124; }, kBuildTimeout));
    const int last = firstRowOf(PreviewRow::Heading) + 300;
    preview.view()->scrollTo(preview.model().index(last));
    const QImage screen = painted();
    const QRect at = pictureRects(last).front();
    ASSERT_TRUE(screen.rect().contains(at.center()));
    EXPECT_EQ(screen.pixel(at.center()), preview.model()
                                             .picture(preview.shownRecords().back())
                                             .pixel(at.width() / 4, at.height() / 4));
    EXPECT_LT(preview.model().decodedPictures(), 2 * onScreen + 2);
}

TEST_F(ThemePreviewTest, FollowsADepthChangeInTheSameView)
{
    fillTheme();
    manyBackgrounds(40);
    BackgroundsPage page(doc, dialogs);
    ASSERT_TRUE(showAndWait());
    ASSERT_EQ(preview.shownRecords().size(), 2 + 40 + 16);
    const QByteArray before = preview.database();
    const QImage pictureBefore = preview.model().picture(3);
    QListView* view = preview.view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->maximum() > 1000; },
                                kBuildTimeout));
    view->verticalScrollBar()->setValue(1000);

    // 4 grays on the page: the preview builds again without being asked,
    // into the same view, which stays where it was.
    ASSERT_TRUE(rebuiltAfter(preview, [&] {
        page.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
        ASSERT_EQ(doc.BackDepth, 0);
    }));
    EXPECT_NE(preview.database(), before);
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
    EXPECT_EQ(preview.view(), view);
    EXPECT_EQ(view->verticalScrollBar()->value(), 1000);
    const QImage gray = preview.model().picture(3);
    EXPECT_NE(gray, pictureBefore);
    for (int y = 0; y < gray.height(); ++y)
        for (int x = 0; x < gray.width(); ++x)
            ASSERT_TRUE(qRed(gray.pixel(x, y)) == qGreen(gray.pixel(x, y)) &&
                        qGreen(gray.pixel(x, y)) == qBlue(gray.pixel(x, y)));

    // Dithering shows too.
    const QByteArray plain = preview.database();
    ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.BackDither = true; }));
    EXPECT_NE(preview.database(), plain);
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
}

TEST_F(ThemePreviewTest, FollowsTheBackgroundFilesWithoutLookingAtThem)
{
    const QString missing = dir.filePath("later.bmp");
    doc.Backgrounds = {
        {.SetIndex = 2, .PageIndex = 4, .StartHour = 0, .EndHour = 24, .ImageFile = missing}};
    ASSERT_TRUE(showAndWait());
    EXPECT_EQ(preview.errorText(), "Cannot open file " + missing + ": " + systemReason(ENOENT));
    EXPECT_TRUE(preview.shownRecords().isEmpty());
    EXPECT_TRUE(preview.database().isEmpty());
    auto* error = preview.findChild<QLabel*>("ErrorLabel");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), preview.errorText());
    EXPECT_TRUE(error->isVisible());
    // The error takes the window's width.
    EXPECT_GT(error->width(), preview.width() * 3 / 4);
    // One far longer than the window is wrapped inside it; the window keeps
    // its width.
    const int width = preview.width();
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    const QString far = dir.filePath(words.join(' ') + ".bmp");
    ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.Backgrounds[0].ImageFile = far; }));
    ASSERT_TRUE(error->text().contains(far));
    preview.layout()->activate();
    EXPECT_EQ(preview.width(), width);
    EXPECT_LE(error->width(), width);
    // All of it can be read, on the lines it takes: text is drawn further
    // down than two lines.
    const QImage drawn = error->grab().toImage();
    int lowestInk = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != drawn.pixel(drawn.width() - 1, drawn.height() - 1))
                lowestInk = y;
    EXPECT_GT(lowestInk, 2 * error->fontMetrics().height());
    // Nor does one with no blank to break at.
    const QString unbroken = dir.filePath(QString(200, QLatin1Char('x')) + ".bmp");
    ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.Backgrounds[0].ImageFile = unbroken; }));
    ASSERT_TRUE(error->text().contains(unbroken));
    preview.layout()->activate();
    EXPECT_EQ(preview.width(), width);
    EXPECT_LE(error->width(), width);
    ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.Backgrounds[0].ImageFile = missing; }));
    EXPECT_FALSE(preview.findChild<QPushButton*>("ExportPicture")->isEnabled());

    // The picture appears on the disk: the watch on its folder tells.
    ASSERT_TRUE(
        rebuiltAfter(preview, [&] { writePicture("later.bmp", test::gradientPicture(160, 124)); }));
    EXPECT_TRUE(preview.errorText().isEmpty());
    EXPECT_EQ(preview.shownRecords().size(), 1);
    EXPECT_FALSE(error->isVisible());
    const QByteArray gradient = preview.database();

    // Saved over in place: the watch on the file tells.
    ASSERT_TRUE(rebuiltAfter(preview,
                             [&] { writePicture("later.bmp", test::photoLikePicture(160, 124)); }));
    EXPECT_NE(preview.database(), gradient);
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
    EXPECT_GE(preview.watchedPaths(), 2); // the file and its folder

    // Failing after a good build, the window keeps nothing of the old one.
    ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.Backgrounds[0].ImageFile = far; }));
    EXPECT_FALSE(preview.errorText().isEmpty());
    EXPECT_TRUE(preview.shownRecords().isEmpty());
    EXPECT_TRUE(preview.database().isEmpty());
    EXPECT_FALSE(preview.view()->isVisible());
    EXPECT_FALSE(preview.findChild<QPushButton*>("ExportPicture")->isEnabled());

    // An empty theme has no picture records at all.
    ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.Backgrounds.clear(); }));
    EXPECT_TRUE(preview.shownRecords().isEmpty());
    EXPECT_TRUE(preview.errorText().isEmpty());
    EXPECT_EQ(preview.findChild<QLabel*>("SizeLabel")->text(),
              QString("%1 bytes, 3 records").arg(preview.database().size()));
    EXPECT_EQ(preview.watchedPaths(), 0);
}

// A disk that takes none of the database is an error of its own, not one of
// reading back what was never written.
TEST_F(ThemePreviewTest, SaysSoWhenTheDiskTakesNothing)
{
    vkFailCalls("write", "vesterkit-preview-", ENOSPC);
    const bool shown = showAndWait();
    vkFailNoCalls();
    ASSERT_TRUE(shown);
    EXPECT_EQ(preview.errorText(), "Cannot write the theme database");
    EXPECT_TRUE(preview.database().isEmpty());
}

TEST_F(ThemePreviewTest, BuildsInTheBackgroundAndCanCloseMeanwhile)
{
    // Enough pictures that a build takes a while.
    for (int i = 0; i < 60; ++i)
        doc.Backgrounds.append({.SetIndex = 2,
                                .PageIndex = 4,
                                .StartHour = 0,
                                .EndHour = 24,
                                .ImageFile = writePicture(QString("p%1.bmp").arg(i),
                                                          test::photoLikePicture(160 + i, 124))});
    auto* window = new ThemePreview(doc, dialogs);
    ASSERT_TRUE(rebuiltAfter(*window, [&] {
        window->show();
        // The window is on screen before the theme is built, saying so.
        EXPECT_TRUE(window->building());
        auto* line = window->findChild<QLabel*>("ProgressLabel");
        EXPECT_TRUE(line->isVisibleTo(window));
        // On a line of its own, under the size and the zoom.
        window->layout()->activate();
        EXPECT_GT(line->geometry().top(),
                  window->findChild<QLabel*>("SizeLabel")->geometry().bottom());
    }));
    EXPECT_EQ(window->shownRecords().size(), 60);
    const QByteArray first = window->database();

    doc.BackDither = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->building(); }, kBuildTimeout));
    // Going away while the build runs stops it and leaves nothing behind.
    delete window;

    // A new window shows the change.
    ThemePreview again(doc, dialogs);
    ASSERT_TRUE(rebuiltAfter(again, [&] { again.show(); }));
    EXPECT_EQ(again.database(), buildThemeInMemory(doc));
    EXPECT_NE(again.database(), first);
}

// Runs `action` once, as the first result of a build comes to the window
// and before the window takes it.
struct BeforeTheFirstResult : QObject {
    std::function<void()> action;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && action)
            std::exchange(action, {})();
        return false;
    }
};

// A build made out of date by a newer one is never shown, even one that
// ended before it could be told to stop: the first result on screen is that
// of the theme as it is now.
TEST_F(ThemePreviewTest, AnOutOfDateBuildIsNeverShown)
{
    fillTheme();
    BeforeTheFirstResult first;
    first.action = [&] {
        doc.BackDepth = kDepth16Gray;
        preview.refreshNow();
    };
    preview.installEventFilter(&first);
    ASSERT_TRUE(showAndWait());
    EXPECT_FALSE(first.action) << "the first build gave no result";
    EXPECT_EQ(preview.builds(), 2);
    EXPECT_TRUE(preview.errorText().isEmpty()) << preview.errorText().toStdString();
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
    EXPECT_FALSE(preview.building());
}

// While a build runs, the progress line tells what it does: here as its
// last step has been done and its result is on the way.
TEST_F(ThemePreviewTest, TheProgressLineTellsTheBuildsStep)
{
    fillTheme();
    QTimer* progress = nullptr;
    for (QTimer* timer : preview.findChildren<QTimer*>())
        if (timer->interval() != ThemePreview::kFollowInterval)
            progress = timer;
    ASSERT_NE(progress, nullptr);
    auto* line = preview.findChild<QLabel*>("ProgressLabel");
    ASSERT_NE(line, nullptr);
    QString told;
    BeforeTheFirstResult first;
    first.action = [&] {
        QTimerEvent tick(progress->timerId());
        QCoreApplication::sendEvent(progress, &tick);
        told = line->text();
    };
    preview.installEventFilter(&first);
    ASSERT_TRUE(showAndWait());
    const QString lead = "Building the theme: ";
    EXPECT_TRUE(told.startsWith(lead)) << told.toStdString();
    EXPECT_GT(told.size(), lead.size()) << told.toStdString();
    EXPECT_FALSE(line->isVisible());
}

TEST_F(ThemePreviewTest, ExportsWhatItShowsAsAPicture)
{
    fillTheme();
    doc.Name = "Harbour/Night";
    doc.FileName = dir.filePath("harbour.ovt");
    ASSERT_TRUE(showAndWait());

    // Cancelled: nothing is written.
    auto* button = preview.findChild<QPushButton*>("ExportPicture");
    ASSERT_TRUE(button->isEnabled());
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    button->click();
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const FileDialogRequest& request = dialogs.fileRequests.front();
    EXPECT_EQ(request.dialog, "ExportPictureDialog");
    EXPECT_EQ(request.title, "Export picture");
    EXPECT_EQ(request.filter, "PNG picture (*.png)");
    EXPECT_EQ(request.defaultSuffix, "png");
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_EQ(request.fileName, dir.filePath("Harbour_Night.png"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);

    const QString path = dir.filePath("shared.png");
    dialogs.fileReplies = {path};
    button->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    QImage saved(path, "PNG");
    ASSERT_FALSE(saved.isNull());
    saved = saved.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved, preview.picture());
    // Every picture record is in it at the zoom: the first background's
    // pixels and the digits' checkerboard appear as they are shown.
    const auto contains = [&saved](const QImage& part) {
        const QImage want = part.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y + want.height() <= saved.height(); ++y)
            for (int x = 0; x + want.width() <= saved.width(); ++x)
                if (saved.copy(x, y, want.width(), want.height()) == want)
                    return true;
        return false;
    };
    const int z = preview.zoom();
    for (const int record : {3, 5, 20}) {
        const QImage picture = preview.model().picture(record);
        EXPECT_TRUE(contains(picture.scaled(picture.size() * z))) << "record " << record;
    }

    // A file that cannot be written is an error, and nothing is left.
    dialogs.fileReplies = {dir.filePath("no/such/folder/shared.png")};
    button->click();
    EXPECT_EQ(dialogs.errors.size(), 1);
}

// The exported picture is the rows as the window paints them, pixel for
// pixel, under the theme's name and size, and nothing more.
TEST_F(ThemePreviewTest, ThePictureIsTheRowsAsShownUnderTheThemesName)
{
    manyBackgrounds(1);
    ASSERT_TRUE(showAndWait());
    preview.findChild<QComboBox*>("ZoomBox")->setCurrentIndex(0);
    QListView* view = preview.view();
    view->doItemsLayout();
    const QModelIndex last = preview.model().index(preview.model().rowCount() - 1);
    const int rowsHeight = view->visualRect(last).bottom() + 1;
    ASSERT_LE(rowsHeight, view->viewport()->height()) << "every row on screen";
    const QImage screen = painted();
    const QImage picture = preview.picture();
    ASSERT_LE(picture.width(), screen.width());
    const int top = picture.height() - rowsHeight;
    ASSERT_GT(top, 0);
    const QImage heading = picture.copy(0, 0, picture.width(), top);
    QImage blank(heading.size(), heading.format());
    blank.fill(heading.pixel(0, 0));
    EXPECT_NE(heading, blank) << "the name and size are written above the rows";
    EXPECT_EQ(picture.copy(0, top, picture.width(), rowsHeight),
              screen.copy(0, 0, picture.width(), rowsHeight));
}

TEST_F(ThemePreviewTest, APictureOfAVeryLargeThemeKeepsTheStripsAndSaysWhatIsLeftOut)
{
    fillTheme();
    manyBackgrounds(200);
    ASSERT_TRUE(showAndWait());
    const QImage picture = preview.picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.height(), ThemePreview::kMostPictureHeight);
    EXPECT_GT(picture.height(), ThemePreview::kMostPictureHeight - 600);
    // The last symbol cell is at the very bottom, above its caption.
    const QImage lastSymbol = preview.model().picture(preview.shownRecords().back());
    const QImage zoomed =
        lastSymbol.scaled(lastSymbol.size() * preview.zoom()).convertToFormat(QImage::Format_RGB32);
    bool found = false;
    for (int y = picture.height() - 200; y + zoomed.height() <= picture.height() && !found; ++y)
        for (int x = 0; x + zoomed.width() <= picture.width() && !found; ++x)
            found = picture.copy(x, y, zoomed.width(), zoomed.height()) == zoomed;
    EXPECT_TRUE(found);

    // The first backgrounds, in their order, then a line that counts the
    // others.
    const int z = preview.zoom();
    int y = 0, taken = 0, backgrounds = 0;
    for (int i = 0; i < preview.model().rowCount(); ++i) {
        const PreviewRow& row = preview.model().row(i);
        if (row.kind != PreviewRow::Background)
            continue;
        ++backgrounds;
        if (taken + 1 < backgrounds)
            continue; // one before is not in the picture
        const QImage want = preview.model()
                                .picture(row.records.front())
                                .scaled(row.sizes.front() * z)
                                .convertToFormat(QImage::Format_RGB32);
        const auto at = [&](int top) {
            return std::memcmp(picture.constScanLine(top) + 4 * PreviewDelegate::kMargin,
                               want.constScanLine(0), 4 * want.width()) == 0 &&
                   picture.copy(PreviewDelegate::kMargin, top, want.width(), want.height()) == want;
        };
        int top = y;
        while (top + want.height() <= picture.height() && !at(top))
            ++top;
        if (top + want.height() > picture.height())
            continue;
        ++taken;
        y = top + want.height();
    }
    ASSERT_EQ(backgrounds, 202);
    ASSERT_GT(taken, 10);
    ASSERT_LT(taken, backgrounds);
    QListView* view = preview.view();
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = view->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = view->palette();
    const PreviewRow leftOut{
        PreviewRow::Note,
        QString("... and %1 more backgrounds, not in this picture").arg(backgrounds - taken),
        {},
        {},
        {}};
    const auto* delegate = static_cast<PreviewDelegate*>(view->itemDelegate());
    option.rect = QRect(QPoint(0, 0), delegate->rowSize(leftOut, option));
    QImage line(option.rect.size(), QImage::Format_RGB32);
    line.fill(option.palette.color(QPalette::Base));
    {
        QPainter painter(&line);
        delegate->paintRow(&painter, option, leftOut);
    }
    found = false;
    for (int top = y; top < y + 4 * PreviewDelegate::kMargin && !found; ++top)
        found = picture.copy(0, top, line.width(), line.height()) == line;
    EXPECT_TRUE(found) << "no line saying " << leftOut.text.toStdString();
}

TEST_F(ThemePreviewTest, OpensInsideTheScreenBesideTheEditor)
{
    QWidget editor;
    editor.resize(420, 360);
    const QRect area = editor.screen()->availableGeometry();
    for (const QPoint& at : {area.topLeft(), QPoint(area.right() - 430, area.top() + 10),
                             QPoint(area.center().x() - 210, area.bottom() - 370)}) {
        editor.move(at);
        editor.show();
        preview.resize(560, 2 * area.height());
        preview.placeBeside(editor);
        preview.show();
        EXPECT_TRUE(area.contains(preview.frameGeometry()))
            << "editor at " << at.x() << "," << at.y();
        preview.hide();
    }
    // With room at the editor's right, it goes there.
    editor.move(area.topLeft());
    preview.resize(200, 200);
    preview.placeBeside(editor);
    EXPECT_GT(preview.pos().x(), editor.frameGeometry().right());
}

TEST_F(ThemePreviewTest, OffersExportOnlyOnceBuiltAndBuildsAnUnchangedThemeOnce)
{
    fillTheme();
    auto* button = preview.findChild<QPushButton*>("ExportPicture");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(rebuiltAfter(preview, [&] {
        preview.show();
        EXPECT_FALSE(button->isEnabled()) << "nothing to export before the first build";
    }));
    EXPECT_TRUE(button->isEnabled());

    // The window looks at the document again and again; as long as nothing
    // changed, it builds nothing.
    const int builds = preview.builds();
    QTimer* follow = nullptr;
    for (QTimer* timer : preview.findChildren<QTimer*>())
        if (timer->interval() == ThemePreview::kFollowInterval)
            follow = timer;
    ASSERT_NE(follow, nullptr);
    QSignalSpy looks(follow, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return looks.size() >= 3; }, kBuildTimeout));
    EXPECT_EQ(preview.builds(), builds);
    EXPECT_FALSE(preview.building());
    // Nor when the editor touched the background list without changing it.
    doc.Backgrounds.detach();
    looks.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return looks.size() >= 3; }, kBuildTimeout));
    EXPECT_EQ(preview.builds(), builds);

    // F5 in the window builds again all the same.
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    ASSERT_TRUE(rebuiltAfter(preview, [&] { QTest::keyClick(&preview, Qt::Key_F5); }));
    EXPECT_EQ(preview.builds(), builds + 1);
}

// Shown again, the window builds only what changed while it was away, or a
// build it was hidden in the middle of.
TEST_F(ThemePreviewTest, ShownAgainBuildsOnlyWhatChangedOrWasLeftUnfinished)
{
    manyBackgrounds(2);
    ASSERT_TRUE(showAndWait());
    const int builds = preview.builds();
    preview.hide();
    preview.show();
    EXPECT_EQ(preview.builds(), builds) << "nothing changed";
    EXPECT_FALSE(preview.building());

    // A file saved over while hidden.
    preview.hide();
    auto* watcher = preview.findChild<QFileSystemWatcher*>();
    ASSERT_NE(watcher, nullptr);
    QSignalSpy told(watcher, &QFileSystemWatcher::fileChanged);
    writePicture("p1.bmp", test::photoLikePicture(161, 124));
    ASSERT_TRUE(told.wait(kBuildTimeout));
    // The window opens on the theme as it is now, at once.
    const auto showNow = [this] {
        preview.show();
        EXPECT_TRUE(preview.building());
    };
    ASSERT_TRUE(rebuiltAfter(preview, showNow));
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));

    // The document changed while hidden.
    preview.hide();
    doc.BackDepth = kDepth16Gray;
    ASSERT_TRUE(rebuiltAfter(preview, showNow));
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));

    // Hidden while it builds: the build is given up, and done anew when shown.
    preview.refreshNow();
    ASSERT_TRUE(preview.building());
    preview.hide();
    EXPECT_FALSE(preview.building());
    ASSERT_TRUE(rebuiltAfter(preview, showNow));
    EXPECT_FALSE(preview.building());
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
}

TEST_F(ThemePreviewTest, WatchesEveryFileOfAThemeWithManyBackgrounds)
{
    manyBackgrounds(260);
    ASSERT_TRUE(showAndWait());
    // The watches are added a batch a turn; all of them come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.watchedPaths() == 261; }, kBuildTimeout))
        << preview.watchedPaths(); // every file and their folder
    const QByteArray before = preview.database();
    // The last file saved over in place: the preview follows.
    ASSERT_TRUE(rebuiltAfter(
        preview, [&] { writePicture("p259.bmp", test::photoLikePicture(160 + 259 % 7, 124)); }));
    EXPECT_NE(preview.database(), before);
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
}

TEST_F(ThemePreviewTest, GoesLeftOfTheEditorOnlyWhenTheRightHasNoRoom)
{
    constexpr int kGap = 8;
    QWidget editor;
    editor.resize(200, 200);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QRect area = editor.screen()->availableGeometry();
    preview.resize(100, 200);
    const int outer = preview.width() + editor.frameGeometry().width() - editor.width();
    ASSERT_LE(editor.frameGeometry().width() + 2 * (outer + kGap), area.width());

    // Just room enough at the right: it goes there.
    editor.move(area.right() + 1 - outer - kGap - editor.frameGeometry().width(), area.top());
    preview.placeBeside(editor);
    EXPECT_EQ(preview.frameGeometry().left(), editor.frameGeometry().right() + 1 + kGap);

    // One pixel too few: it goes left, beside the editor, not over it.
    editor.move(editor.pos() + QPoint(1, 0));
    preview.placeBeside(editor);
    EXPECT_EQ(preview.frameGeometry().left() + outer + kGap, editor.frameGeometry().left());

    // No room at the right and just enough at the left: it goes left.
    const int decoration = outer - preview.width();
    const int free = area.width() - editor.frameGeometry().width();
    preview.resize(free * 2 / 3 - kGap - decoration, 200);
    const int wide = preview.width() + decoration;
    ASSERT_GT(editor.frameGeometry().width() + 2 * (wide + kGap), area.width());
    editor.move(area.left() + wide + kGap, area.top());
    preview.placeBeside(editor);
    EXPECT_EQ(preview.frameGeometry().left(), area.left());
}

TEST_F(ThemePreviewTest, TellsEachPicturesRecordAndWritesItsNotes)
{
    fillTheme();
    ASSERT_TRUE(showAndWait());
    // Over a picture of a strip, the tip is that picture's.
    const int row = firstRowOf(PreviewRow::Strip);
    ASSERT_GE(row, 0);
    ASSERT_GE(preview.model().row(row).tips.size(), 2);
    preview.view()->scrollTo(preview.model().index(row));
    const QPoint at = pictureRects(row)[1].center();
    QWidget* viewport = preview.view()->viewport();
    ASSERT_TRUE(viewport->rect().contains(at));
    const auto helpAt = [viewport](const QPoint& point) {
        QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
        QCoreApplication::sendEvent(viewport, &help);
    };
    helpAt(at);
    EXPECT_EQ(QToolTip::text(), preview.model().row(row).tips[1]);
    // Off the pictures, over the strip's caption, the tip goes away.
    const QPoint onCaption(at.x(), pictureRects(row).front().bottom() + 3);
    ASSERT_EQ(preview.view()->indexAt(onCaption).row(), row);
    helpAt(onCaption);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    // Under the strip, its caption is painted.
    const auto painted = [this](const QRect& place) {
        const QImage screen = this->painted();
        QSet<QRgb> colours;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                if (screen.rect().contains(x, y))
                    colours.insert(screen.pixel(x, y));
        return colours.size() > 1;
    };
    QRect caption = preview.view()->visualRect(preview.model().index(row));
    caption.setTop(pictureRects(row).front().bottom() + 1);
    EXPECT_TRUE(painted(caption)) << "the strip's caption is painted";

    // A theme without backgrounds says so, in words that are painted.
    ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.Backgrounds.clear(); }));
    const int note = firstRowOf(PreviewRow::Note);
    ASSERT_GE(note, 0);
    EXPECT_EQ(preview.model().row(note).text, "No backgrounds");
    EXPECT_TRUE(painted(preview.view()->visualRect(preview.model().index(note))))
        << "the note's text is painted";

    // Below the last row, too, no tip stays.
    const int strip = firstRowOf(PreviewRow::Strip);
    ASSERT_GE(strip, 0);
    helpAt(pictureRects(strip)[1].center());
    ASSERT_TRUE(QToolTip::isVisible());
    const QRect last =
        preview.view()->visualRect(preview.model().index(preview.model().rowCount() - 1));
    const QPoint below(last.left() + 10, last.bottom() + 10);
    ASSERT_TRUE(viewport->rect().contains(below));
    ASSERT_FALSE(preview.view()->indexAt(below).isValid());
    helpAt(below);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(ThemePreviewTest, CountsThePicturesItDecodesFromEachNewContent)
{
    manyBackgrounds(3);
    EXPECT_EQ(preview.model().decodedPictures(), 0) << "nothing decoded before the first build";
    ASSERT_TRUE(showAndWait());
    // A new content counts from nothing; only painting decodes.
    EXPECT_EQ(preview.model().decodedPictures(), 0);
    // A record that cannot be decoded (here the background table) shows as
    // nothing and is not counted.
    EXPECT_TRUE(preview.model().picture(0).isNull());
    EXPECT_EQ(preview.model().decodedPictures(), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            (void)painted();
            return preview.model().decodedPictures() > 0;
        },
        kBuildTimeout));
}

// New rows of the same shape (as many, of the same kinds, picture sizes and
// numbers of text lines) are the same rows painted anew, so the view keeps
// its layout and its place; rows of any other shape reset the model, and the
// view lays them out again.
TEST(PreviewModelTest, KeepsTheLayoutOnlyForRowsOfTheSameShape)
{
    const QList<PreviewRow> rows = {
        {PreviewRow::Heading, "Backgrounds", {}, {}, {}},
        {PreviewRow::Background, "Record 3, 256 colors\nboth sets", {3}, {QSize(160, 124)}, {"a"}},
        {PreviewRow::Strip, "Records 4 to 5", {4, 5}, {QSize(12, 20), QSize(12, 20)}, {"b", "c"}}};
    const std::pair<const char*, std::function<void(QList<PreviewRow>&)>> changes[] = {
        {"other records and texts",
         [](QList<PreviewRow>& r) {
             r[1].records = {7};
             r[1].text = "Record 7, 16 grays\nset 1";
             r[2].tips = {"d", "e"};
         }},
        {"a row more", [](QList<PreviewRow>& r) { r.append(r[1]); }},
        {"a row less", [](QList<PreviewRow>& r) { r.removeLast(); }},
        {"a row of another kind", [](QList<PreviewRow>& r) { r[0].kind = PreviewRow::Note; }},
        {"a picture of another size", [](QList<PreviewRow>& r) { r[1].sizes = {QSize(160, 160)}; }},
        {"a strip of another size", [](QList<PreviewRow>& r) { r[2].sizes[1] = QSize(24, 20); }},
        {"a caption of more lines", [](QList<PreviewRow>& r) { r[1].text += "\nset 2"; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        PreviewModel model;
        PreviewContent first;
        first.rows = rows;
        (void)model.setContent(first);
        PreviewContent next;
        next.rows = rows;
        change(next.rows);
        const bool sameShape = std::string_view(name) == "other records and texts";
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const PreviewContent old = model.setContent(next);
        EXPECT_EQ(old.rows.size(), rows.size());
        EXPECT_EQ(model.rowCount(), next.rows.size());
        EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), next.rows[1].text);
        EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
        EXPECT_EQ(resets.size(), sameShape ? 0 : 1);
        ASSERT_EQ(changed.size(), sameShape ? 1 : 0);
        if (sameShape) { // every row
            EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
            EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), rows.size() - 1);
        }
    }
}

// A heading is drawn in bold, on screen and in the exported picture: the
// same word has more ink as a heading than as a line of text. A row leaves
// the painter as it found it.
TEST(PreviewDelegateTest, DrawsHeadingsInBold)
{
    const PreviewModel model;
    const PreviewDelegate delegate(model);
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = QApplication::palette();
    option.palette.setColor(QPalette::Text, Qt::black);
    const auto ink = [&](PreviewRow::Kind kind) {
        const PreviewRow row{kind, "Backgrounds", {}, {}, {}};
        option.rect = QRect(QPoint(0, 0), delegate.rowSize(row, option));
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QFont font("Sans", 31);
        painter.setFont(font);
        delegate.paintRow(&painter, option, row);
        // The view goes on painting with the same painter.
        EXPECT_EQ(painter.font(), font);
        painter.end();
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const qint64 text = ink(PreviewRow::Note);
    EXPECT_GT(text, 0);
    EXPECT_GT(ink(PreviewRow::Heading), text * 6 / 5);
}

// Built again with rows of the same shape, a theme of many backgrounds is
// laid out again a batch a turn, the scroll bar's range shrinking to the
// first batch and growing back; the view returns to where it was, far beyond
// that batch.
TEST_F(ThemePreviewTest, KeepsItsPlaceFarDownAThemeOfManyBackgrounds)
{
    manyBackgrounds(300);
    ASSERT_TRUE(showAndWait());
    QListView* view = preview.view();
    QScrollBar* bar = view->verticalScrollBar();
    const QModelIndex last = preview.model().index(preview.model().rowCount() - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->visualRect(last).isValid(); }, kBuildTimeout));
    ASSERT_GT(bar->maximum(), 300 * 124 * preview.zoom());
    bar->setValue(bar->maximum() - 2000);
    const int place = bar->value();

    QSignalSpy ranges(bar, &QScrollBar::rangeChanged);
    const auto grownBack = [&] {
        bool shrunk = false;
        for (const QList<QVariant>& range : ranges) {
            if (range.at(1).toInt() < place)
                shrunk = true;
            else if (shrunk)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.BackDepth = kDepth16Gray; }));
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
    // Where the view lays the rows out at once, the range never shrinks.
    (void)QTest::qWaitFor(grownBack);
    EXPECT_EQ(bar->value(), place);
}

// The place kept for rows built again is given up as soon as the user takes
// the view elsewhere (with the keyboard too, which is no action of the
// scroll bar's own) or chooses a new zoom: a later change of the view's size
// or zoom leaves the view where the user put it.
TEST_F(ThemePreviewTest, ForgetsThePlaceKeptForARebuildOnceTheUserMoves)
{
    manyBackgrounds(40);
    ASSERT_TRUE(showAndWait());
    QListView* view = preview.view();
    QScrollBar* bar = view->verticalScrollBar();
    view->doItemsLayout();
    ASSERT_GT(bar->maximum(), 40 * 124);
    const auto rebuildAt = [&](int place) {
        bar->setValue(place);
        ASSERT_TRUE(rebuiltAfter(preview, [&] { doc.BackDither = !doc.BackDither; }));
        view->doItemsLayout();
        ASSERT_EQ(bar->value(), place);
    };

    // Taken elsewhere, then made taller: the range shrinks, and the view
    // stays where the user took it.
    const struct {
        const char* name;
        int place; // where the rows were built again
        std::function<void()> move;
    } cases[] = {
        {"keys, from the top", 0, [&] { bar->setValue(1000); }},
        {"keys", 3000, [&] { bar->setValue(1000); }},
        {"the bar's arrow at the end, which moves nothing", 3000,
         [&] {
             bar->setValue(bar->maximum());
             bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rebuildAt(c.place);
        c.move();
        const int moved = bar->value();
        QSignalSpy ranges(bar, &QScrollBar::rangeChanged);
        preview.resize(preview.width(), preview.height() + 100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ranges.isEmpty(); }, kBuildTimeout));
        EXPECT_EQ(bar->value(), std::min(moved, bar->maximum()));
    }

    // A new zoom, shorter and then as tall as before: the view stays where
    // the shorter one put it.
    auto* zoom = preview.findChild<QComboBox*>("ZoomBox");
    rebuildAt(bar->maximum());
    const int place = bar->value();
    zoom->setCurrentIndex(0);
    ASSERT_LT(bar->maximum(), place);
    const int there = bar->value();
    zoom->setCurrentIndex(1);
    ASSERT_GE(bar->maximum(), place);
    EXPECT_EQ(bar->value(), there);
}
