// SPDX-License-Identifier: MIT
#include "ui/NumbersPage.h"

#include "document/FontFamilies.h"
#include "document/ThemeDocument.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"
#include "support/StripPageTest.h"
#include "support/TestSupport.h"
#include "ui/ColorPanel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace vk;
using test::countColor;
using test::firstPixelOf;

namespace
{

const QString kFont = QStringLiteral("DejaVu Sans");
constexpr WinColor kRed = 0x0000FF;
constexpr WinColor kGreen = 0x00FF00;
constexpr WinColor kBlue = 0xFF0000;

class NumbersPageTest : public test::StripPageTest<NumbersPage>
{
protected:
    NumbersPageTest() : StripPageTest("Image1") {}

    // Opens the font list and clicks the family in it.
    void chooseFont(const QString& family)
    {
        auto* box = child<QComboBox>("FontComboBox1");
        const int row = box->findText(family);
        ASSERT_GE(row, 0) << family.toStdString() << " is not offered";
        box->showPopup();
        QAbstractItemView* list = box->view();
        const QModelIndex item = box->model()->index(row, 0);
        list->scrollTo(item);
        const QPoint at = list->visualRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(box->currentIndex(), row);
        ASSERT_FALSE(list->isVisible());
    }

    void typeInto(const char* name, const QString& text)
    {
        auto* field = child<QSpinBox>(name);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    void loadImage(const QString& path)
    {
        dialogs.fileReplies.push_back(path);
        click("loadbutton");
    }

    QString plainBitmap(const QString& name, WinColor color, QSize size = {240, 40})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(toQRgb(color));
        return writeBitmap(name, image);
    }

    QImage strip() const { return doc.NumbersImage.convertToFormat(QImage::Format_RGB32); }

    bool spinFieldsEnabled(bool expected)
    {
        for (const char* name : {"SpinEdit1", "SpinEdit2", "SpinEdit3"})
            if (child(name)->isEnabled() != expected)
                return false;
        return true;
    }
};

} // namespace

// A depth the list does not hold (a project may say color=7) shows no item
// rather than one it is not, and leaves the depth as it is.
TEST_F(NumbersPageTest, ADepthTheListDoesNotHoldShowsNoItem)
{
    for (int depth : {7, 4, -2}) {
        doc.NumbersDepth = depth;
        page.showDocument();
        EXPECT_EQ(child<QComboBox>("ComboBox2")->currentIndex(), -1) << depth;
        EXPECT_EQ(doc.NumbersDepth, depth);
    }
    doc.NumbersDepth = 3;
    page.showDocument();
    EXPECT_EQ(child<QComboBox>("ComboBox2")->currentIndex(), 4);
}

// The page lays its controls out: none of those shown on the page or in
// one of its groups lies over another.
TEST_F(NumbersPageTest, NoControlOfThePageLiesOverAnother)
{
    expectNoControlLiesOverAnother();
}

// Each family of the font list is shown in its own font.
TEST_F(NumbersPageTest, EachFamilyOfTheFontListIsShownInItsFont)
{
    auto* fonts = child<QComboBox>("FontComboBox1");
    ASSERT_GT(fonts->count(), 0);
    for (int row : {0, fonts->count() / 2, fonts->count() - 1}) {
        const QVariant font = fonts->itemData(row, Qt::FontRole);
        ASSERT_TRUE(font.canConvert<QFont>()) << row;
        EXPECT_EQ(font.value<QFont>().family(), fonts->itemText(row)) << row;
    }
}

// A shown colour swatch paints itself again when its colour changes.
TEST_F(NumbersPageTest, ASwatchPaintsItsNewColour)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    auto* swatch = child<ColorPanel>("Panel2");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    swatch->installEventFilter(&counter);
    const int before = counter.paints;
    dialogs.colorReplies = {kRed};
    click("Panel2");
    ASSERT_EQ(swatch->color(), kRed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > before; }, 2000));
}

TEST_F(NumbersPageTest, StartsWithNoNumbersAndFieldsReady)
{
    auto* depth = child<QComboBox>("ComboBox2");
    ASSERT_EQ(depth->count(), 5);
    EXPECT_EQ(depth->itemText(0), "Use colors set in Orvella");
    EXPECT_EQ(depth->itemText(4), "65k Colors");
    EXPECT_EQ(depth->currentIndex(), 3); // 256 colours

    // The list is the installed scalable families under their plain names,
    // which the document's own tests check; no font is chosen yet.
    auto* fonts = child<QComboBox>("FontComboBox1");
    EXPECT_EQ(fonts->currentIndex(), -1);
    EXPECT_EQ(fonts->currentText(), "");
    QStringList offered;
    for (int i = 0; i < fonts->count(); ++i)
        offered.append(fonts->itemText(i));
    EXPECT_EQ(offered, installedScalableFamilies());
    EXPECT_GE(fonts->findText(kFont), 0);

    // With no font chosen yet the spin fields are ready for one.
    EXPECT_TRUE(spinFieldsEnabled(true));
    EXPECT_EQ(child<QSpinBox>("SpinEdit1")->value(), 40);
    EXPECT_EQ(child<QSpinBox>("SpinEdit1")->minimum(), 2);
    EXPECT_EQ(child<QSpinBox>("SpinEdit1")->maximum(), 400);
    EXPECT_EQ(child<QSpinBox>("SpinEdit2")->minimum(), -40);
    EXPECT_EQ(child<QSpinBox>("SpinEdit3")->maximum(), 40);

    EXPECT_EQ(child<ColorPanel>("Panel2")->color(), kBlack);
    EXPECT_EQ(child<ColorPanel>("Panel3")->color(), kWhite);
    EXPECT_EQ(child<ColorPanel>("Panel1")->size(), QSize(41, 17));
    EXPECT_TRUE(child("usetrans")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("usetrans")->isChecked());
    EXPECT_TRUE(child("Panel1")->isVisible());

    EXPECT_EQ(child("PreviewGroup")->size(), QSize(378, 92));
    EXPECT_FALSE(child("Image1")->isVisible());
    EXPECT_TRUE(child("Label10")->isVisible());
    EXPECT_EQ(child<QLabel>("Label10")->text(), "No numbers");
}

TEST_F(NumbersPageTest, ArrowIconsLieAndStand)
{
    for (const auto& [name, lying] : {std::pair{"Image4", true}, std::pair{"Image5", false}}) {
        const QImage icon = child<QLabel>(name)->pixmap().toImage();
        ASSERT_EQ(icon.size(), QSize(16, 16)) << name;
        QRect inked;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(icon.pixel(x, y)) == 255 && (icon.pixel(x, y) & 0xFFFFFF) == 0)
                    inked |= QRect(x, y, 1, 1);
        ASSERT_FALSE(inked.isEmpty()) << name;
        EXPECT_EQ(inked.width() > inked.height(), lying) << name;
    }
}

TEST_F(NumbersPageTest, ChoosingAFontDrawsTheStripAndShowsItUnscaled)
{
    chooseFont(kFont);
    EXPECT_EQ(doc.NumbersFont, kFont);
    EXPECT_TRUE(doc.NumbersImagePresent);
    EXPECT_TRUE(doc.HasNumbers);
    EXPECT_GT(countColor(doc.NumbersImage, kBlack), 0);
    EXPECT_TRUE(child("Image1")->isVisible());
    EXPECT_FALSE(child("Label10")->isVisible());
    EXPECT_EQ(shown(), strip());
    EXPECT_TRUE(spinFieldsEnabled(true));
}

// The font list is a pick list: a name typed into it that no family starts
// with picks nothing, and Return does not add it.
TEST_F(NumbersPageTest, TheFontListTakesOnlyAFamilyOfItsOwn)
{
    auto* fonts = child<QComboBox>("FontComboBox1");
    const int families = fonts->count();
    fonts->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(fonts, "~~~");
    QTest::keyClick(fonts, Qt::Key_Return);
    EXPECT_EQ(fonts->count(), families);
    EXPECT_EQ(fonts->currentIndex(), -1);
    EXPECT_EQ(doc.NumbersFont, "");
    EXPECT_FALSE(doc.NumbersImagePresent);
}

TEST_F(NumbersPageTest, SpinFieldsRedrawAsTheUserTypesOrStepsThem)
{
    chooseFont(kFont);
    struct Case {
        const char* field;
        QString typed;
        int TThemeDocument::*value;
        int expected;
    };
    for (const Case& c : {Case{"SpinEdit1", "60", &TThemeDocument::NumbersSize, 60},
                          Case{"SpinEdit2", "7", &TThemeDocument::NumbersXMove, 7},
                          Case{"SpinEdit3", "-5", &TThemeDocument::NumbersYMove, -5}}) {
        const QImage before = strip();
        typeInto(c.field, c.typed);
        EXPECT_EQ(doc.*c.value, c.expected) << c.field;
        EXPECT_NE(strip(), before) << c.field;
        EXPECT_EQ(shown(), strip()) << c.field;
    }

    // The arrow key steps the field by one, and the digits move by a pixel.
    const QImage before = strip();
    QTest::keyClick(child("SpinEdit2"), Qt::Key_Up);
    EXPECT_EQ(doc.NumbersXMove, 8);
    EXPECT_NE(strip(), before);
    EXPECT_EQ(shown(), strip());
}

TEST_F(NumbersPageTest, SwatchColoursRedrawTheDigitsAndCancelChangesNothing)
{
    chooseFont(kFont);
    const QImage drawn = strip();

    click("Panel2"); // no reply: the dialog is cancelled
    EXPECT_EQ(dialogs.colorRequests, 1);
    EXPECT_EQ(child<ColorPanel>("Panel2")->color(), kBlack);
    EXPECT_EQ(doc.NumbersFrontColor, kBlack);
    EXPECT_EQ(strip(), drawn);

    dialogs.colorReplies = {kRed, kBlue};
    click("Panel2");
    click("Panel3");
    EXPECT_EQ(doc.NumbersFrontColor, kRed);
    EXPECT_EQ(doc.NumbersBackColor, kBlue);
    EXPECT_EQ(child<ColorPanel>("Panel2")->color(), kRed);
    EXPECT_EQ(child<ColorPanel>("Panel3")->color(), kBlue);
    const QImage swatch = child("Panel3")->grab().toImage();
    EXPECT_EQ(fromQRgb(swatch.pixel(swatch.rect().center())), kBlue);

    const QImage recoloured = strip();
    EXPECT_EQ(countColor(recoloured, kRed) + countColor(recoloured, kBlue),
              recoloured.width() * recoloured.height());
    EXPECT_GT(countColor(recoloured, kRed), 0);
    EXPECT_EQ(shown(), recoloured);

    // Cancelled again, each swatch keeps the colour chosen before.
    click("Panel2");
    click("Panel3");
    EXPECT_EQ(dialogs.colorRequests, 5);
    EXPECT_EQ(doc.NumbersFrontColor, kRed);
    EXPECT_EQ(doc.NumbersBackColor, kBlue);
    EXPECT_EQ(child<ColorPanel>("Panel2")->color(), kRed);
    EXPECT_EQ(child<ColorPanel>("Panel3")->color(), kBlue);
    EXPECT_EQ(strip(), recoloured);
}

TEST_F(NumbersPageTest, LoadedStripKeepsItsColoursUntilAFontIsChosen)
{
    const QString path = plainBitmap("green.bmp", kGreen);
    loadImage(path);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const FileDialogRequest& request = dialogs.fileRequests[0];
    EXPECT_EQ(request.dialog, "OpenDialog2");
    EXPECT_EQ(request.title, "Select font bmp");
    EXPECT_EQ(request.filter, pictureFileFilter());
    EXPECT_EQ(request.defaultSuffix, "bmp");
    EXPECT_FALSE(request.mustExist);
    EXPECT_EQ(request.fileName, QString());

    EXPECT_EQ(doc.NumbersImageFile, path);
    EXPECT_TRUE(child("Image1")->isVisible());
    EXPECT_EQ(shown(), strip());
    EXPECT_EQ(countColor(doc.NumbersImage, kGreen), 240 * 40);
    // A load with no font chosen before leaves the spin fields as they were.
    EXPECT_TRUE(spinFieldsEnabled(true));

    // Colours and sizes only apply to digits drawn from a font.
    dialogs.colorReplies = {kRed};
    click("Panel2");
    typeInto("SpinEdit1", "80");
    EXPECT_EQ(countColor(doc.NumbersImage, kGreen), 240 * 40);

    chooseFont(kFont);
    EXPECT_EQ(doc.NumbersImageFile, "");
    EXPECT_EQ(countColor(doc.NumbersImage, kGreen), 0);
    EXPECT_GT(countColor(doc.NumbersImage, kRed), 0);
    EXPECT_EQ(shown(), strip());
}

TEST_F(NumbersPageTest, LoadingAfterDrawingEmptiesTheFontAndDisablesTheSpinFields)
{
    chooseFont(kFont);
    loadImage(plainBitmap("green.bmp", kGreen, {300, 50}));
    EXPECT_EQ(doc.NumbersFont, "");
    auto* fonts = child<QComboBox>("FontComboBox1");
    EXPECT_EQ(fonts->currentIndex(), -1);
    EXPECT_EQ(fonts->currentText(), "");
    EXPECT_TRUE(spinFieldsEnabled(false));
    // Cut to the strip size, not scaled.
    EXPECT_EQ(child("Image1")->size(), QSize(240, 40));
    EXPECT_EQ(shown(), strip());
    EXPECT_EQ(countColor(doc.NumbersImage, kGreen), 240 * 40);

    chooseFont(kFont);
    EXPECT_TRUE(spinFieldsEnabled(true));
}

TEST_F(NumbersPageTest, FailedLoadShowsTheErrorAndChangesNothing)
{
    QFile junk(dir.filePath("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no bitmap");
    junk.close();

    // A whole strip but for its last byte, which Qt's reader would not miss.
    const QString cut = dir.filePath("cut.bmp");
    ASSERT_TRUE(test::writeAll(cut, test::readAll(plainBitmap("whole.bmp", kGreen)).chopped(1)));

    chooseFont(kFont);
    const QImage drawn = strip();
    for (const QString& path : {dir.filePath("missing.bmp"), dir.filePath("junk.bmp"), cut}) {
        dialogs.errors.clear();
        loadImage(path);
        ASSERT_EQ(dialogs.errors.size(), 1) << path.toStdString();
        EXPECT_TRUE(dialogs.errors[0].contains(path)) << dialogs.errors[0].toStdString();
        EXPECT_EQ(doc.NumbersFont, kFont);
        EXPECT_EQ(doc.NumbersImageFile, "");
        EXPECT_EQ(strip(), drawn);
        EXPECT_EQ(child<QComboBox>("FontComboBox1")->currentText(), kFont);
        EXPECT_TRUE(spinFieldsEnabled(true));
        EXPECT_EQ(shown(), drawn);
    }

    // Cancelling the dialog does nothing at all.
    dialogs.errors.clear();
    click("loadbutton");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(strip(), drawn);
}

TEST_F(NumbersPageTest, ClearHidesThePreviewButSaveWritesTheStripLastDrawn)
{
    chooseFont(kFont);
    const QImage drawn = strip();
    click("Button1");
    EXPECT_FALSE(doc.NumbersImagePresent);
    EXPECT_FALSE(doc.HasNumbers);
    EXPECT_FALSE(child("Image1")->isVisible());
    EXPECT_TRUE(child("Label10")->isVisible());
    EXPECT_EQ(child<QComboBox>("FontComboBox1")->currentIndex(), -1);
    EXPECT_TRUE(spinFieldsEnabled(false));

    const QString path = dir.filePath("digits.bmp");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file, replaced without a question");
    old.close();
    dialogs.fileReplies.push_back(path);
    click("Button10");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const FileDialogRequest& request = dialogs.fileRequests[0];
    EXPECT_EQ(request.dialog, "SaveDialog2");
    EXPECT_EQ(request.title, "Save as");
    EXPECT_EQ(request.filter, "Windows bitmap (*.bmp)");
    EXPECT_EQ(request.defaultSuffix, "bmp");
    EXPECT_FALSE(request.confirmOverwrite);
    EXPECT_EQ(request.fileName, QString());
    EXPECT_TRUE(dialogs.confirmations.isEmpty());

    const QImage written(path, "BMP");
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), drawn);
}

TEST_F(NumbersPageTest, FailedSaveShowsTheErrorAndCancelWritesNothing)
{
    // Cancelled, the dialog writes nothing, not even in the working folder,
    // and says nothing.
    chooseFont(kFont);
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    click("Button10"); // no reply: the dialog is cancelled
    ASSERT_TRUE(QDir::setCurrent(working));
    EXPECT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString path = dir.filePath("no such folder/digits.bmp");
    dialogs.fileReplies.push_back(path);
    click("Button10");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], "Cannot create file " + path + ": " + systemReason(ENOENT));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(NumbersPageTest, ClockColoursTakeAwayTheTransparentColour)
{
    chooseFont(kFont);
    const QImage drawn = strip();
    click("usetrans");
    EXPECT_TRUE(doc.NumbersTransparent);

    pickItem("ComboBox2", 0);
    EXPECT_EQ(doc.NumbersDepth, -1);
    EXPECT_FALSE(doc.NumbersTransparent);
    EXPECT_FALSE(child<QCheckBox>("usetrans")->isChecked());
    EXPECT_FALSE(child("usetrans")->isEnabled());
    EXPECT_FALSE(child("Panel1")->isVisible());
    EXPECT_FALSE(child("Label11")->isVisible());
    EXPECT_FALSE(child("numberspick")->isVisible());

    pickItem("ComboBox2", 1);
    EXPECT_EQ(doc.NumbersDepth, 0);
    EXPECT_TRUE(child("usetrans")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("usetrans")->isChecked());
    EXPECT_TRUE(child("Panel1")->isVisible());
    EXPECT_TRUE(child("Label11")->isVisible());
    EXPECT_TRUE(child("numberspick")->isVisible());

    // Between the other depths the check box keeps its state.
    click("usetrans");
    pickItem("ComboBox2", 4);
    EXPECT_EQ(doc.NumbersDepth, 3);
    EXPECT_TRUE(doc.NumbersTransparent);
    EXPECT_TRUE(child<QCheckBox>("usetrans")->isChecked());

    // The depth is for the build; the strip stays as drawn.
    EXPECT_EQ(strip(), drawn);
}

TEST_F(NumbersPageTest, ClickingThePreviewPicksTheTransparentColourWithAnyButton)
{
    dialogs.colorReplies = {kRed};
    click("Panel3");
    chooseFont(kFont);
    pickItem("ComboBox2", 0); // the check box is disabled now

    auto* image = child("Image1");
    const QPoint digit = firstPixelOf(doc.NumbersImage, kBlack);
    ASSERT_NE(digit, QPoint(-1, -1));
    QTest::mousePress(image, Qt::RightButton, {}, digit);
    QTest::mouseRelease(image, Qt::RightButton, {}, digit);
    EXPECT_EQ(doc.NumbersTransColor, kBlack);
    EXPECT_EQ(child<ColorPanel>("Panel1")->color(), kBlack);

    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(doc.NumbersTransColor, kRed);
    EXPECT_EQ(child<ColorPanel>("Panel1")->color(), kRed);
}

// A press beyond the strip's pixels (the picture's edge, as a mouse may
// report it) picks no colour.
TEST_F(NumbersPageTest, APressBeyondTheStripsPixelsPicksNothing)
{
    chooseFont(kFont);
    doc.NumbersTransColor = kRed;
    auto* image = child("Image1");
    const QSize strip = doc.NumbersImage.size();
    for (const QPoint at : {QPoint(strip.width(), 0), QPoint(0, strip.height()), QPoint(-1, 3)}) {
        QTest::mousePress(image, Qt::LeftButton, {}, at);
        QTest::mouseRelease(image, Qt::LeftButton, {}, at);
        EXPECT_EQ(doc.NumbersTransColor, kRed) << at.x() << "," << at.y();
    }
}

TEST_F(NumbersPageTest, HandheldViewShowsTheDigitsAsBuiltWhileClicksReadTheEditedStrip)
{
    constexpr WinColor kNavy = 0x800000;
    dialogs.colorReplies = {kNavy};
    click("Panel2");
    chooseFont(kFont);
    pickItem("ComboBox2", 2); // 16 grays
    child<QCheckBox>("usetrans")->setChecked(true);
    ASSERT_TRUE(doc.NumbersTransparent);
    const QImage edited = strip();
    ASSERT_EQ(shown(), edited);

    auto* handheld = child<QCheckBox>("numbershandheld");
    EXPECT_EQ(handheld->text(), "Show as the handheld gets it");
    EXPECT_FALSE(handheld->isChecked());
    handheld->click();
    const QImage grays = shown();
    EXPECT_NE(grays, edited);
    // The white around the digits is left out.
    EXPECT_GT(test::expectShowsTheBuiltCells(doc, grays, false), 1000);

    // Another depth on the page shows at once; the document's strip stays.
    pickItem("ComboBox2", 3); // 256 colours
    const QImage colours = shown();
    EXPECT_NE(colours, grays);
    EXPECT_GT(test::expectShowsTheBuiltCells(doc, colours, false), 1000);
    EXPECT_EQ(strip(), edited);

    // A click picks the colour of the strip as edited, not the gray shown.
    pickItem("ComboBox2", 2);
    const QPoint digit = firstPixelOf(doc.NumbersImage, kNavy);
    ASSERT_NE(digit, QPoint(-1, -1));
    ASSERT_NE(fromQRgb(shown().pixel(digit)), kNavy);
    pressPreview(Qt::LeftButton, digit);
    EXPECT_EQ(doc.NumbersTransColor, kNavy);
    // Now the digits are what the handheld leaves out, with whatever else
    // falls into the same gray.
    const int left = test::expectShowsTheBuiltCells(doc, shown(), false);
    EXPECT_GE(left, test::countColor(edited, kNavy));
    EXPECT_LT(left, 24 * 40 * 10 - 1000);
    // Without the transparent colour, nothing is left out.
    child<QCheckBox>("usetrans")->setChecked(false);
    EXPECT_EQ(test::expectShowsTheBuiltCells(doc, shown(), false), 0);

    handheld->click();
    EXPECT_EQ(shown(), edited);
    EXPECT_EQ(strip(), edited);
}

// A project may hold a transparent colour out of range, which the build
// refuses: the handheld view leaves nothing out for it, black digits least.
TEST_F(NumbersPageTest, AnOutOfRangeTransparentColourLeavesNothingOut)
{
    chooseFont(kFont);
    doc.NumbersTransparent = true;
    doc.NumbersTransColor = 0x1000000;
    page.showDocument();
    child<QCheckBox>("numbershandheld")->click();
    const QImage withColour = shown();
    EXPECT_GT(countColor(withColour, kBlack), 0);
    child<QCheckBox>("usetrans")->click();
    ASSERT_FALSE(doc.NumbersTransparent);
    EXPECT_EQ(shown(), withColour);
}

TEST_F(NumbersPageTest, ShowingTheDocumentDrawsNothing)
{
    chooseFont(kFont);
    // Fields changed behind the page's back, as a project load does before it
    // draws the strip of its last step; a marked pixel tells any redraw.
    doc.NumbersImage.setPixel(0, 0, toQRgb(kGreen));
    const QImage marked = strip();
    doc.NumbersSize = 80;
    doc.NumbersXMove = 12;
    doc.NumbersYMove = -3;
    doc.NumbersFrontColor = kRed;
    doc.NumbersBackColor = kBlue;
    doc.NumbersDepth = 1;
    doc.NumbersTransColor = kBlue;
    page.showDocument();

    EXPECT_EQ(strip(), marked);
    EXPECT_EQ(shown(), marked);
    EXPECT_EQ(child<QSpinBox>("SpinEdit1")->value(), 80);
    EXPECT_EQ(child<QSpinBox>("SpinEdit2")->value(), 12);
    EXPECT_EQ(child<QSpinBox>("SpinEdit3")->value(), -3);
    EXPECT_EQ(child<ColorPanel>("Panel2")->color(), kRed);
    EXPECT_EQ(child<ColorPanel>("Panel3")->color(), kBlue);
    EXPECT_EQ(child<ColorPanel>("Panel1")->color(), kBlue);
    EXPECT_EQ(child<QComboBox>("ComboBox2")->currentIndex(), 2);

    // A new theme: no font, no preview, and the spin fields wait for a font.
    doc.ResetToDefaults();
    const QImage reset = strip();
    page.showDocument();
    EXPECT_EQ(strip(), reset);
    EXPECT_EQ(child<QComboBox>("FontComboBox1")->currentIndex(), -1);
    EXPECT_TRUE(spinFieldsEnabled(false));
    EXPECT_EQ(child<QSpinBox>("SpinEdit1")->value(), 40);
    EXPECT_EQ(child<QComboBox>("ComboBox2")->currentIndex(), 3);
    EXPECT_FALSE(child("Image1")->isVisible());
    EXPECT_TRUE(child("Label10")->isVisible());
}

TEST_F(NumbersPageTest, ShowingTheDocumentFollowsFontAndResolution)
{
    doc.NumbersFont = kFont;
    doc.SetHighResolution(true);
    page.showDocument();
    EXPECT_EQ(child<QComboBox>("FontComboBox1")->currentText(), kFont);
    EXPECT_TRUE(spinFieldsEnabled(true));
    EXPECT_EQ(child("Image1")->size(), QSize(360, 60));
    EXPECT_EQ(shown(), strip());
    EXPECT_EQ(child<QComboBox>("ComboBox2")->currentIndex(), 2); // 16 grays

    // A strip loaded over the font shown takes the size fields away, as one
    // loaded over a font chosen does.
    loadImage(plainBitmap("green.bmp", kGreen, {360, 60}));
    EXPECT_EQ(doc.NumbersFont, "");
    EXPECT_TRUE(spinFieldsEnabled(false));
    doc.NumbersFont = kFont;
    doc.RenderNumbersImage();
    page.showDocument();
    EXPECT_TRUE(spinFieldsEnabled(true));

    // Clock colours with a transparent colour, as a project file may hold
    // them: the check box cannot be changed at that depth, but it shows the
    // flag the build uses, and showing it leaves the flag alone.
    doc.NumbersDepth = -1;
    doc.NumbersTransparent = true;
    page.showDocument();
    EXPECT_EQ(child<QComboBox>("ComboBox2")->currentIndex(), 0);
    EXPECT_TRUE(child<QCheckBox>("usetrans")->isChecked());
    EXPECT_FALSE(child("usetrans")->isEnabled());
    EXPECT_FALSE(child("Panel1")->isVisible());
    EXPECT_TRUE(doc.NumbersTransparent);
    page.showDocument();
    EXPECT_TRUE(doc.NumbersTransparent);

    // Only the user's choice of that depth drops it.
    pickItem("ComboBox2", 2);
    pickItem("ComboBox2", 0);
    EXPECT_FALSE(doc.NumbersTransparent);
    EXPECT_FALSE(child<QCheckBox>("usetrans")->isChecked());
}

TEST_F(NumbersPageTest, TheColourMenuOffersTheStripsColoursMostFrequentFirst)
{
    auto* pick = child<QToolButton>("numberspick");
    EXPECT_FALSE(pick->isEnabled()); // no strip to choose from

    // White the most; black and red as often, then blue.
    QImage image(240, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto paint = [&image](int left, int width, WinColor color) {
        for (int y = 0; y < 10; ++y)
            for (int x = left; x < left + width; ++x)
                image.setPixel(x, y, toQRgb(color));
    };
    paint(0, 10, kRed);
    paint(20, 10, kBlack);
    paint(40, 5, kBlue);
    loadImage(writeBitmap("colours.bmp", image));
    ASSERT_TRUE(pick->isEnabled());

    QMenu* menu = pick->menu();
    emit menu->aboutToShow();
    QStringList offered;
    QList<bool> checked;
    QList<WinColor> faces; // the middle of each item's swatch
    for (const QAction* action : menu->actions()) {
        offered << action->text();
        checked << action->isChecked();
        faces << fromQRgb(action->icon().pixmap(QSize(16, 16)).toImage().pixel(8, 8));
    }
    // Among as frequent ones, black comes before red, whatever order the
    // strip has them in.
    EXPECT_EQ(
        offered,
        QStringList({"red 255, green 255, blue 255 (#FFFFFF)", "red 0, green 0, blue 0 (#000000)",
                     "red 255, green 0, blue 0 (#FF0000)", "red 0, green 0, blue 255 (#0000FF)"}));
    EXPECT_EQ(checked, QList<bool>({true, false, false, false}));
    EXPECT_EQ(faces, QList<WinColor>({kWhite, kBlack, kRed, kBlue}));
    ASSERT_EQ(menu->actions().size(), 4);
    menu->actions()[1]->trigger();
    EXPECT_EQ(doc.NumbersTransColor, kBlack);
    EXPECT_EQ(child<ColorPanel>("Panel1")->color(), kBlack);

    // Sixteen at most, the most frequent: twenty more colours, one a column
    // each, the first the tallest.
    for (int i = 0; i < 20; ++i)
        for (int y = 0; y < 30 - i; ++y)
            image.setPixel(100 + i, y, qRgb(0, 100 + i, 0));
    loadImage(writeBitmap("more colours.bmp", image));
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 16);
    EXPECT_EQ(menu->actions().last()->text(), "red 0, green 111, blue 0 (#006F00)");

    click("Button1"); // Clear
    EXPECT_FALSE(pick->isEnabled());
}

// However wide the window makes the page, a label's text stays right before
// the control it names (or the arrow that goes with it): a column of labels
// is as wide as its widest text or the page's design, and no wider.
TEST_F(NumbersPageTest, EachLabelStaysBesideItsControlAtAnyWidth)
{
    for (const int width : {page.sizeHint().width(), 700}) {
        page.resize(width, page.sizeHint().height());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int labels = 0;
        for (const QLabel* label : page.findChildren<QLabel*>()) {
            if (!label->buddy())
                continue;
            ++labels;
            const QRect text = label->geometry();
            const int textEnd = text.left() + label->sizeHint().width();
            int next = INT_MAX;
            for (const QWidget* w : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w != label && w->isVisible() && w->geometry().left() >= text.right() &&
                    w->geometry().top() < text.bottom() && w->geometry().bottom() > text.top())
                    next = std::min(next, w->geometry().left());
            EXPECT_LE(next - textEnd, 40)
                << label->text().toStdString() << " at a width of " << width;
        }
        EXPECT_EQ(labels, 6);
    }
}
