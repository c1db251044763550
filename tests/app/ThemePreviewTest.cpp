// SPDX-License-Identifier: MIT
#include "app/ThemePreview.h"

#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmPalette.h"
#include "support/FakeDialogs.h"
#include "support/TestPictures.h"
#include "ui/BackgroundsPage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace vk;

namespace
{

struct ThemePreviewTest : ::testing::Test {
    QTemporaryDir dir;
    TThemeDocument doc;
    ThemePreview preview{doc};

    QString writePicture(const QString& name, const QImage& picture)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }

    // A theme with every kind of record: two pictures for three entries,
    // digits with a transparent colour, the built-in symbols.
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
        digits.fill(qRgb(255, 255, 255));
        for (int x = 0; x < digits.width(); x += 3)
            for (int y = 5; y < 30; ++y)
                digits.setPixel(x, y, qRgb(0, 0, 128));
        doc.NumbersImage = digits;
        doc.NumbersImagePresent = doc.HasNumbers = true;
        doc.NumbersDepth = kDepth16Gray;
        doc.NumbersTransparent = true;
        doc.NumbersTransColor = kWhite;
        doc.SetDefaultSymbols();
        doc.SymbolsDepth = kDepth65k;
    }

    // What the database reader makes of a build of the document.
    ThemeDatabase readBack() const
    {
        const QByteArray bytes = buildThemeInMemory(doc);
        return readThemeDatabase(readPalmDatabase(bytes, "theme"), "theme");
    }
};

} // namespace

TEST_F(ThemePreviewTest, ShowsEveryPictureRecordAsTheReaderDecodesIt)
{
    fillTheme();
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    preview.show();
    EXPECT_EQ(preview.windowTitle(), "Theme preview");
    EXPECT_TRUE(preview.errorText().isEmpty()) << preview.errorText().toStdString();

    const ThemeDatabase theme = readBack();
    QList<ThemeImage> records = theme.Pictures + theme.Digits + theme.Symbols;
    ASSERT_EQ(records.size(), 2 + 10 + 6);
    ASSERT_EQ(preview.shownPictures().size(), records.size());
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
    EXPECT_EQ(preview.findChild<QLabel*>("SizeLabel")->text(),
              QString("%1 bytes, 21 records").arg(QLocale().toString(preview.database().size())));

    int transparentPixels = 0;
    for (const ThemeImage& record : records) {
        const auto shown =
            std::find_if(preview.shownPictures().begin(), preview.shownPictures().end(),
                         [&](const ThemePreview::Shown& s) { return s.record == record.Record; });
        ASSERT_NE(shown, preview.shownPictures().end()) << "record " << record.Record;
        const QImage& decoded = record.Bitmap.picture;
        ASSERT_EQ(shown->picture.size(), decoded.size()) << "record " << record.Record;
        // At the default zoom of 2, every picture pixel is 2 x 2 on screen.
        EXPECT_EQ(shown->view->size(), decoded.size() * 2);
        TPalmPalette palette;
        palette.mode = record.Bitmap.depth;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x) {
                const QRgb want = decoded.pixel(x, y), got = shown->picture.pixel(x, y);
                if (got == want)
                    continue;
                // Only a transparent pixel may differ: it shows the checkerboard.
                ASSERT_TRUE(record.Bitmap.transparent) << "record " << record.Record;
                const bool isTransparent =
                    record.Bitmap.depth == kDepth65k
                        ? palette.ColorTo16Bit(fromQRgb(want)) ==
                              palette.ColorTo16Bit(record.Bitmap.transparentColor)
                        : palette.ColorToIndex(fromQRgb(want)) == record.Bitmap.transparentIndex;
                ASSERT_TRUE(isTransparent) << "record " << record.Record << " at " << x << "," << y;
                ASSERT_TRUE(got == qRgb(255, 255, 255) || got == qRgb(204, 204, 204));
                ++transparentPixels;
            }
    }
    EXPECT_GT(transparentPixels, 1000);

    // Nearest-neighbour zoom from 1 to 4 times.
    auto* zoom = preview.findChild<QComboBox*>("ZoomBox");
    ASSERT_EQ(zoom->count(), 4);
    zoom->setCurrentIndex(3);
    const ThemePreview::Shown& first = preview.shownPictures().front();
    const QImage large = first.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(large.size(), first.picture.size() * 4);
    for (int y = 0; y < large.height(); y += 7)
        for (int x = 0; x < large.width(); x += 5)
            ASSERT_EQ(large.pixel(x, y), first.picture.pixel(x / 4, y / 4));
    zoom->setCurrentIndex(0);
    EXPECT_EQ(first.view->size(), first.picture.size());
    EXPECT_EQ(first.view->grab().toImage().convertToFormat(QImage::Format_RGB32),
              first.picture.convertToFormat(QImage::Format_RGB32));

    // Showing the theme wrote nothing and changed nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
}

TEST_F(ThemePreviewTest, FollowsADepthChangeOnAPage)
{
    fillTheme();
    test::FakeDialogs dialogs;
    BackgroundsPage page(doc, dialogs);
    preview.show();
    ASSERT_EQ(preview.shownPictures().size(), 18);
    const QByteArray before = preview.database();
    const QImage pictureBefore = preview.shownPictures().front().picture;

    // 4 grays on the page: the preview builds again without being asked.
    page.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
    ASSERT_EQ(doc.BackDepth, 0);
    QTRY_VERIFY_WITH_TIMEOUT(preview.database() != before, 5000);
    const QImage gray = preview.shownPictures().front().picture;
    EXPECT_NE(gray, pictureBefore);
    for (int y = 0; y < gray.height(); ++y)
        for (int x = 0; x < gray.width(); ++x)
            ASSERT_TRUE(qRed(gray.pixel(x, y)) == qGreen(gray.pixel(x, y)) &&
                        qGreen(gray.pixel(x, y)) == qBlue(gray.pixel(x, y)));
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));

    // Dithering shows too.
    const QByteArray plain = preview.database();
    doc.BackDither = true;
    QTRY_VERIFY_WITH_TIMEOUT(preview.database() != plain, 5000);
    EXPECT_EQ(preview.database(), buildThemeInMemory(doc));
}

TEST_F(ThemePreviewTest, ShowsTheBuildsErrorUntilTheThemeCanBeBuilt)
{
    const QString missing = dir.filePath("later.bmp");
    doc.Backgrounds = {
        {.SetIndex = 2, .PageIndex = 4, .StartHour = 0, .EndHour = 24, .ImageFile = missing}};
    preview.show();
    EXPECT_EQ(preview.errorText(), "Cannot open file " + missing);
    EXPECT_TRUE(preview.shownPictures().isEmpty());
    EXPECT_TRUE(preview.database().isEmpty());
    auto* error = preview.findChild<QLabel*>("ErrorLabel");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), preview.errorText());

    // The picture appears on the disk: the preview notices it.
    writePicture("later.bmp", test::gradientPicture(160, 124));
    QTRY_VERIFY_WITH_TIMEOUT(preview.errorText().isEmpty(), 5000);
    EXPECT_EQ(preview.shownPictures().size(), 1);
    EXPECT_EQ(preview.findChild<QLabel*>("ErrorLabel"), nullptr);

    // An empty theme has no picture records at all.
    doc.Backgrounds.clear();
    QTRY_VERIFY_WITH_TIMEOUT(preview.shownPictures().isEmpty(), 5000);
    EXPECT_TRUE(preview.errorText().isEmpty());
    EXPECT_EQ(preview.findChild<QLabel*>("SizeLabel")->text(),
              QString("%1 bytes, 3 records").arg(preview.database().size()));
}

TEST_F(ThemePreviewTest, BuildsChangesInTheBackgroundAndCanCloseMeanwhile)
{
    // Enough pictures that a build takes a while.
    for (int i = 0; i < 60; ++i)
        doc.Backgrounds.append({.SetIndex = 2,
                                .PageIndex = 4,
                                .StartHour = 0,
                                .EndHour = 24,
                                .ImageFile = writePicture(QString("p%1.bmp").arg(i),
                                                          test::photoLikePicture(160 + i, 124))});
    auto* window = new ThemePreview(doc);
    window->show();
    ASSERT_EQ(window->shownPictures().size(), 60);
    const QByteArray first = window->database();

    doc.BackDither = true;
    QTRY_VERIFY_WITH_TIMEOUT(window->building() || window->database() != first, 5000);
    // Going away while the build runs waits for it and leaves nothing behind.
    delete window;
    QTest::qWait(50);

    // A new window shows the change.
    ThemePreview again(doc);
    again.show();
    EXPECT_EQ(again.database(), buildThemeInMemory(doc));
    EXPECT_NE(again.database(), first);
}
