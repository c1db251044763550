// SPDX-License-Identifier: MIT
#include "ui/SymbolsPage.h"

#include "document/ThemeDocument.h"
#include "platform/PictureFile.h"
#include "support/StripPageTest.h"
#include "ui/ColorPanel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <stdexcept>

using namespace vk;
using test::colorsOf;
using test::countColor;
using test::firstPixelOf;

namespace
{

constexpr WinColor kRed = 0x0000FF;
constexpr WinColor kLightGray = 0xE0E0E0;

class SymbolsPageTest : public test::StripPageTest<SymbolsPage>
{
protected:
    SymbolsPageTest() : StripPageTest("Image2") {}

    void loadImage(const QString& path)
    {
        dialogs.fileReplies.push_back(path);
        click("Button5");
    }

    // A 128 x 40 strip: white, with a red block and a light gray block.
    QString colouredBitmap()
    {
        QImage image(128, 40, QImage::Format_RGB32);
        image.fill(toQRgb(kWhite));
        QPainter painter(&image);
        painter.fillRect(0, 0, 48, 40, QColor::fromRgb(toQRgb(kRed)));
        painter.fillRect(48, 0, 48, 40, QColor::fromRgb(toQRgb(kLightGray)));
        painter.end();
        return writeBitmap("coloured.bmp", image);
    }

    QImage strip() const { return doc.SymbolsImage.convertToFormat(QImage::Format_RGB32); }
};

} // namespace

// The colours list stands on its label's row, right of it, inside the page.
TEST_F(SymbolsPageTest, TheColoursListStandsBesideItsLabel)
{
    auto* list = child<QComboBox>("ComboBox3");
    QLabel* label = nullptr;
    for (QLabel* l : page.findChildren<QLabel*>())
        if (l->buddy() == list)
            label = l;
    ASSERT_NE(label, nullptr);
    const QRect box = list->geometry();
    EXPECT_GT(box.left(), label->geometry().right());
    EXPECT_LT(box.top(), label->geometry().bottom());
    EXPECT_GT(box.bottom(), label->geometry().top());
    EXPECT_TRUE(page.rect().contains(box));

    // And stays beside it however wide the window makes the page.
    page.resize(700, page.height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LE(list->geometry().left() - (label->x() + label->sizeHint().width()), 40);
}

// The page lays its controls out, with the strip shown and without.
TEST_F(SymbolsPageTest, NoControlOfThePageLiesOverAnother)
{
    expectNoControlLiesOverAnother();
    click("Button6");
    expectNoControlLiesOverAnother();
}

// The long hint beside "Exchange Color" wraps, whole, rather than making the
// page (and with it the window) wider than its preview.
TEST_F(SymbolsPageTest, TheExchangeHintWrapsRatherThanWideningThePage)
{
    auto* hint = child<QLabel>("Label7");
    const int oneLine =
        child("Button8")->sizeHint().width() + hint->fontMetrics().horizontalAdvance(hint->text());
    if (oneLine <= child("PreviewGroup")->width())
        GTEST_SKIP() << "the hint fits beside the button on one line with this font";
    EXPECT_LT(page.minimumSizeHint().width(), oneLine);
    page.resize(page.minimumSizeHint());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
}

TEST_F(SymbolsPageTest, StartsWithNoSymbols)
{
    auto* depth = child<QComboBox>("ComboBox3");
    ASSERT_EQ(depth->count(), 5);
    EXPECT_EQ(depth->itemText(0), "Use colors set in Orvella");
    EXPECT_EQ(depth->itemText(1), "4 Grayscale");
    EXPECT_EQ(depth->currentIndex(), 3);
    EXPECT_TRUE(child("symtrans")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("symtrans")->isChecked());
    EXPECT_EQ(child<ColorPanel>("Panel4")->color(), kWhite);
    EXPECT_EQ(child("Panel4")->size(), QSize(41, 17));
    EXPECT_TRUE(child("Label15")->isVisible());
    EXPECT_EQ(child("PreviewGroup")->size(), QSize(378, 92));
    EXPECT_FALSE(child("Image2")->isVisible());
    EXPECT_TRUE(child("Label17")->isVisible());
    EXPECT_EQ(child<QLabel>("Label17")->text(), "No symbols");
}

TEST_F(SymbolsPageTest, DefaultAndLoadDecideTheSymbolsFile)
{
    click("Button6");
    EXPECT_TRUE(doc.HasSymbols);
    EXPECT_EQ(doc.SymbolsFile, "");
    EXPECT_TRUE(child("Image2")->isVisible());
    EXPECT_FALSE(child("Label17")->isVisible());
    EXPECT_EQ(child("Image2")->size(), QSize(128, 40));
    EXPECT_EQ(shown(), strip());
    EXPECT_EQ(colorsOf(strip()), (std::set<WinColor>{kBlack, kWhite}));

    const QString path = colouredBitmap();
    loadImage(path);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const FileDialogRequest& request = dialogs.fileRequests[0];
    EXPECT_EQ(request.dialog, "OpenDialog2");
    EXPECT_EQ(request.title, "Select symbol bmp");
    EXPECT_EQ(request.filter, pictureFileFilter());
    EXPECT_EQ(request.defaultSuffix, "bmp");
    EXPECT_FALSE(request.mustExist);
    EXPECT_EQ(request.fileName, QString());
    EXPECT_EQ(doc.SymbolsFile, path);
    EXPECT_EQ(shown(), strip());
    EXPECT_GT(countColor(strip(), kRed), 0);

    // A picked transparent colour gives way to white with the built-in strip.
    pressPreview(Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(child<ColorPanel>("Panel4")->color(), kRed);
    click("Button6");
    EXPECT_EQ(doc.SymbolsFile, "");
    EXPECT_EQ(doc.SymbolsTransColor, kWhite);
    EXPECT_EQ(child<ColorPanel>("Panel4")->color(), kWhite);
    EXPECT_EQ(countColor(shown(), kRed), 0);
}

TEST_F(SymbolsPageTest, ClockColoursMakeTheStripBlackAndWhiteForGood)
{
    loadImage(colouredBitmap());
    click("symtrans");
    EXPECT_TRUE(doc.SymbolsTransparent);

    pickItem("ComboBox3", 0);
    EXPECT_EQ(doc.SymbolsDepth, -1);
    EXPECT_FALSE(doc.SymbolsTransparent);
    EXPECT_FALSE(child<QCheckBox>("symtrans")->isChecked());
    EXPECT_FALSE(child("symtrans")->isEnabled());
    EXPECT_FALSE(child("Panel4")->isVisible());
    EXPECT_FALSE(child("Label15")->isVisible());
    EXPECT_FALSE(child("symbolspick")->isVisible());
    // Red and light gray alike become black; only white stays white.
    EXPECT_EQ(countColor(strip(), kBlack), 96 * 40);
    EXPECT_EQ(countColor(strip(), kWhite), 32 * 40);
    EXPECT_EQ(shown(), strip());

    pickItem("ComboBox3", 4);
    EXPECT_EQ(doc.SymbolsDepth, 3);
    EXPECT_TRUE(child("symtrans")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("symtrans")->isChecked());
    EXPECT_TRUE(child("Panel4")->isVisible());
    EXPECT_TRUE(child("Label15")->isVisible());
    EXPECT_TRUE(child("symbolspick")->isVisible());
    EXPECT_EQ(colorsOf(strip()), (std::set<WinColor>{kBlack, kWhite}));
    EXPECT_EQ(countColor(strip(), kBlack), 96 * 40);
    EXPECT_EQ(shown(), strip());

    // Between the other depths the check box keeps its state.
    click("symtrans");
    pickItem("ComboBox3", 2);
    EXPECT_TRUE(child<QCheckBox>("symtrans")->isChecked());
    EXPECT_TRUE(doc.SymbolsTransparent);
}

TEST_F(SymbolsPageTest, ExchangeColourRecoloursTheBackgroundButNotTheSwatch)
{
    click("Button6");
    const QImage builtIn = strip();
    const int black = countColor(builtIn, kBlack);
    const int white = countColor(builtIn, kWhite);

    click("Button8"); // no reply: the dialog is cancelled
    EXPECT_EQ(dialogs.colorRequests, 1);
    EXPECT_EQ(strip(), builtIn);

    dialogs.colorReplies = {kRed};
    click("Button8");
    EXPECT_EQ(countColor(strip(), kRed), white);
    EXPECT_EQ(countColor(strip(), kBlack), black);
    EXPECT_EQ(shown(), strip());
    EXPECT_EQ(doc.SymbolsTransColor, kWhite);
    EXPECT_EQ(child<ColorPanel>("Panel4")->color(), kWhite);
}

TEST_F(SymbolsPageTest, ClickingThePreviewPicksTheTransparentColourWhileDisabled)
{
    click("Button6");
    pickItem("ComboBox3", 0);
    ASSERT_FALSE(child("symtrans")->isEnabled());

    const QPoint glyph = firstPixelOf(doc.SymbolsImage, kBlack);
    ASSERT_NE(glyph, QPoint(-1, -1));
    pressPreview(Qt::RightButton, glyph);
    EXPECT_EQ(doc.SymbolsTransColor, kBlack);
    EXPECT_EQ(child<ColorPanel>("Panel4")->color(), kBlack);

    pressPreview(Qt::MiddleButton, firstPixelOf(doc.SymbolsImage, kWhite));
    EXPECT_EQ(doc.SymbolsTransColor, kWhite);
}

TEST_F(SymbolsPageTest, HandheldViewShowsTheSymbolsAsBuilt)
{
    // The digits must be there for the symbols to be built.
    doc.NumbersImage = QImage(doc.numbersStripSize(), QImage::Format_RGB32);
    doc.NumbersImage.fill(Qt::white);
    doc.NumbersImagePresent = true;
    loadImage(colouredBitmap());
    pickItem("ComboBox3", 1); // 4 grays
    child<QCheckBox>("symtrans")->setChecked(true);
    const QImage edited = strip();
    ASSERT_EQ(shown(), edited);

    auto* handheld = child<QCheckBox>("symbolshandheld");
    EXPECT_EQ(handheld->text(), "Show as the handheld gets it");
    handheld->click();
    // White is the transparent colour; at 4 grays so are the light gray and
    // the red, whose brightest component is full.
    EXPECT_EQ(test::expectShowsTheBuiltCells(doc, shown(), true), 128 * 40);

    pickItem("ComboBox3", 4); // 65k colours: the light gray is itself again
    EXPECT_EQ(test::expectShowsTheBuiltCells(doc, shown(), true), 128 * 40 - 96 * 40);

    pressPreview(Qt::LeftButton, QPoint(50, 10));
    EXPECT_EQ(doc.SymbolsTransColor, kLightGray);
    EXPECT_EQ(test::expectShowsTheBuiltCells(doc, shown(), true), 48 * 40);
    handheld->click();
    EXPECT_EQ(shown(), edited);
}

TEST_F(SymbolsPageTest, FailedLoadShowsTheErrorAndChangesNothing)
{
    QFile junk(dir.filePath("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("BM but nothing more");
    junk.close();

    click("Button6");
    const QImage builtIn = strip();
    for (const QString& path : {dir.filePath("missing.bmp"), dir.filePath("junk.bmp")}) {
        dialogs.errors.clear();
        loadImage(path);
        ASSERT_EQ(dialogs.errors.size(), 1) << path.toStdString();
        EXPECT_TRUE(dialogs.errors[0].contains(path)) << dialogs.errors[0].toStdString();
        EXPECT_EQ(doc.SymbolsFile, "");
        EXPECT_TRUE(doc.HasSymbols);
        EXPECT_EQ(strip(), builtIn);
        EXPECT_EQ(shown(), builtIn);
    }

    // Cancelling the dialog does nothing at all.
    dialogs.errors.clear();
    click("Button5");
    EXPECT_EQ(dialogs.fileRequests.size(), 3);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    EXPECT_TRUE(doc.HasSymbols);
    EXPECT_EQ(strip(), builtIn);
}

TEST_F(SymbolsPageTest, ClearHidesThePreviewUntilTheResolutionBringsTheDefaultBack)
{
    loadImage(colouredBitmap());
    click("Button7");
    EXPECT_FALSE(doc.HasSymbols);
    EXPECT_FALSE(child("Image2")->isVisible());
    EXPECT_TRUE(child("Label17")->isVisible());

    doc.SetHighResolution(true);
    page.showDocument();
    EXPECT_TRUE(child("Image2")->isVisible());
    EXPECT_FALSE(child("Label17")->isVisible());
    EXPECT_EQ(child("Image2")->size(), QSize(192, 60));
    EXPECT_EQ(shown(), strip());
    EXPECT_EQ(countColor(strip(), kRed), 0);
    EXPECT_EQ(child<QComboBox>("ComboBox3")->currentIndex(), 1); // 4 grays
}

TEST_F(SymbolsPageTest, ControlsFollowTheDepthWheneverTheStripIsPutInPlace)
{
    // As a project load does it: the depth first, then the built-in strip.
    doc.SymbolsDepth = -1;
    doc.SymbolsTransparent = true;
    doc.SetDefaultSymbols();
    page.showDocument();
    EXPECT_EQ(child<QComboBox>("ComboBox3")->currentIndex(), 0);
    EXPECT_FALSE(child<QCheckBox>("symtrans")->isChecked());
    EXPECT_FALSE(child("symtrans")->isEnabled());
    EXPECT_FALSE(child("Panel4")->isVisible());
    EXPECT_FALSE(child("Label15")->isVisible());

    // Switched to the high resolution, the depth becomes 4 grays and the
    // transparency controls come back.
    doc.SetHighResolution(true);
    page.showDocument();
    EXPECT_EQ(child<QComboBox>("ComboBox3")->currentIndex(), 1);
    EXPECT_TRUE(child("symtrans")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("symtrans")->isChecked());
    EXPECT_TRUE(child("Panel4")->isVisible());
    EXPECT_TRUE(child("Label15")->isVisible());
}

TEST_F(SymbolsPageTest, ShowingTheDocumentLeavesTheStripAlone)
{
    // A project may hold a coloured strip file at the one-bit depth; showing
    // it does not recolour it behind the user's back.
    loadImage(colouredBitmap());
    const QImage coloured = strip();
    doc.SymbolsDepth = -1;
    page.showDocument();
    EXPECT_EQ(strip(), coloured);
    EXPECT_EQ(shown(), coloured);
    EXPECT_EQ(child<QComboBox>("ComboBox3")->currentIndex(), 0);

    // Nor its transparent colour: the flag is shown, not taken away.
    doc.SymbolsTransparent = true;
    page.showDocument();
    EXPECT_TRUE(doc.SymbolsTransparent);
    EXPECT_TRUE(child<QCheckBox>("symtrans")->isChecked());
    EXPECT_FALSE(child("symtrans")->isEnabled());
}

// A theme that says it has symbols but holds no picture of them shows none,
// rather than an empty preview, and offers no colour to pick.
TEST_F(SymbolsPageTest, SymbolsWithoutAPictureShowAsNone)
{
    doc.HasSymbols = true;
    doc.SymbolsImage = QImage();
    page.showDocument();
    EXPECT_FALSE(child("Image2")->isVisible());
    EXPECT_TRUE(child("Label17")->isVisible());
    EXPECT_FALSE(child("symbolspick")->isEnabled());
    EXPECT_EQ(child("Image2")->accessibleDescription(), "No symbols");
}
