// SPDX-License-Identifier: MIT
#include "document/DigitRenderer.h"
#include "document/ThemeDocument.h"
#include "platform/UserError.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vk;

namespace
{

// SetUp fails a test at once when this family is not installed, so the test bodies use it without
// asking again.
const QString kFont = QStringLiteral("DejaVu Sans");

// The conversion gives each pixel an alpha of 255, whatever the format of the picture, so a 1-bit
// strip and a 32-bit one give sets that can be compared with each other.
QSet<QRgb> coloursOf(const QImage& picture)
{
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            colours.insert(p.pixel(x, y));
    return colours;
}

// Rows and columns that hold a pixel other than `back`.
QRect inkBounds(const QImage& picture, WinColor back)
{
    // A null rectangle united with another gives that other one, so the first pixel found sets the
    // bounds. A picture without ink leaves them empty, which callers test with isEmpty().
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (pixelAt(picture, x, y) != back)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A picture whose every pixel tells its own position, so that cutting,
// padding and scaling can be told apart.
QImage positionPicture(int w, int h)
{
    // Red holds the column and green the row, each modulo 256: column 256 looks like column 0, so
    // compare only positions below 256. Blue stays 0x40, so no pixel can be mistaken for white
    // padding or for black.
    QImage p(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 0x40));
    return p;
}

// GoogleTest builds a new fixture for each test, so neither the document nor the files in the
// directory carry over from one test to the next.
class StripsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFontDatabase::families().contains(kFont)) << "the test font is missing";
    }
    // BMP is written without loss, so a loaded strip can be compared with its source pixel by
    // pixel. The check is an EXPECT because the ASSERT macros return without a value and do not
    // compile in a function that returns one.
    QString save(const QImage& picture, const QString& name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }
    // Sets only the font and the size. Colours, move and resolution are taken as the document has
    // them, so a test sets those before the call.
    void drawWithFont(int size)
    {
        doc.NumbersFont = kFont;
        doc.NumbersSize = size;
        doc.RenderNumbersImage();
    }

    QTemporaryDir dir;
    TThemeDocument doc;
};

} // namespace

// The digits are drawn in the project's font: two fonts give two strips.
TEST_F(StripsTest, DigitsAreDrawnInTheProjectsFont)
{
    const QString other = QStringLiteral("Nimbus Mono PS"); // installed with the build's fonts
    const QStringList families = QFontDatabase::families();
    // Only the start of the name is compared, because Qt may add the foundry in brackets after a
    // family name.
    if (std::none_of(families.begin(), families.end(),
                     [&](const QString& f) { return f.startsWith(other); }))
        GTEST_SKIP() << "the second test font is missing";
    drawWithFont(40);
    const QImage first = doc.NumbersImage;
    doc.NumbersFont = other;
    doc.RenderNumbersImage();
    EXPECT_NE(doc.NumbersImage, first);
    // Going back to the first font must give the first strip again, which shows that the
    // difference came from the font and that the second drawing left nothing behind.
    doc.NumbersFont = kFont;
    doc.RenderNumbersImage();
    EXPECT_EQ(doc.NumbersImage, first);
}

// Sizes 2 and 3 still count as a drawn strip: the flags are set and the size is the full one, but
// the picture holds the back colour alone.
TEST_F(StripsTest, TinySizesGiveOnePlainPresentStrip)
{
    for (bool high : {false, true}) {
        for (int size : {2, 3}) {
            TThemeDocument d;
            if (high)
                d.SetHighResolution(true);
            d.NumbersFont = kFont;
            d.NumbersSize = size;
            // The three bytes differ, so red and blue exchanged on the way to the picture would
            // show.
            d.NumbersBackColor = 0x123456;
            d.RenderNumbersImage();
            EXPECT_TRUE(d.NumbersImagePresent);
            EXPECT_TRUE(d.HasNumbers);
            EXPECT_EQ(d.NumbersImage.size(), d.numbersStripSize());
            EXPECT_EQ(coloursOf(d.NumbersImage), QSet<QRgb>{toQRgb(0x123456)})
                << "size " << size << " high " << high;
        }
    }
}

TEST_F(StripsTest, CellHeightIsAscentPlusDescent)
{
    for (int size : {4, 12, 40, 60, 150, 400}) {
        const QFont font = digitFont(kFont, size);
        // One pixel of tolerance, because a font need not have a pixel size whose cell is exactly
        // the height asked for.
        EXPECT_NEAR(QFontMetrics(font).height(), size, 1) << "size " << size;
    }
}

// Of all pixel sizes of the font, the one chosen has the cell height
// nearest to the one asked for, in the fonts the build installs; of a
// smaller and a larger cell equally near, the smaller.
TEST_F(StripsTest, TheFontSizeChosenHasTheNearestCellHeight)
{
    int ties = 0;
    for (const char* family : {"DejaVu Sans", "Nimbus Sans", "Nimbus Mono PS", "URW Gothic"}) {
        for (int cell = 4; cell <= 70; ++cell) {
            QFont font = digitFont(QString::fromLatin1(family), cell);
            const int height = QFontMetrics(font).height();
            // The distance between the cell got and the cell asked for. The scan below starts from
            // it, so nearest ends up lower only if some other pixel size does strictly better.
            const int chosen = std::abs(height - cell);
            int nearest = chosen;
            bool smallerAsNear = false;
            for (int size = 1; size <= 2 * cell; ++size) {
                font.setPixelSize(size);
                const int h = QFontMetrics(font).height();
                nearest = std::min(nearest, std::abs(h - cell));
                // True once some size gives a cell as near but smaller. For a cell of 20 and a
                // chosen height of 21 the distance is 1, so a size with height 19 sets it, and the
                // check below then fails because 21 is not 19.
                smallerAsNear = smallerAsNear || h == cell - chosen;
            }
            EXPECT_EQ(chosen, nearest) << family << ", cell " << cell;
            // At distance 0 the smaller and the larger height are the same, so an exact hit is no
            // tie.
            if (chosen != 0 && smallerAsNear) {
                ++ties;
                EXPECT_EQ(height, cell - chosen) << family << ", cell " << cell;
            }
        }
    }
    EXPECT_GT(ties, 0); // the rule above was put to the test
}

// Where several pixel sizes give the cell height asked for, the digits are
// drawn at the largest of them.
TEST_F(StripsTest, OfTheSizesWithTheCellHeightTheLargestIsTaken)
{
    int exact = 0;
    for (const char* family : {"DejaVu Sans", "Nimbus Sans", "Nimbus Mono PS", "URW Gothic"}) {
        for (int cell = 4; cell <= 70; ++cell) {
            QFont font = digitFont(QString::fromLatin1(family), cell);
            if (QFontMetrics(font).height() != cell)
                continue;
            ++exact;
            // Trying just the next size is enough as long as the cell does not shrink when the
            // font grows. The font must be set in pixels, since pixelSize() returns -1 for one set
            // in points.
            font.setPixelSize(font.pixelSize() + 1);
            EXPECT_GT(QFontMetrics(font).height(), cell) << family << ", cell " << cell;
        }
    }
    // Cells without an exact size are skipped above, so this makes sure the loop checked
    // something.
    EXPECT_GT(exact, 0);
}

// The same rows are expected at both resolutions. In the low strip, which has 40 rows, the box
// therefore runs ten rows past the bottom edge.
TEST_F(StripsTest, TextBoxesSpanRowsTenToFortyNineAtSizeForty)
{
    for (bool high : {false, true}) {
        DigitStyle style;
        style.family = kFont;
        style.cellHeight = 40;
        style.highResolution = high;
        const QFont font = digitFont(kFont, 40);
        if (QFontMetrics(font).height() != 40)
            GTEST_SKIP() << "the font has no size with a 40-pixel cell";
        for (int d = 0; d < 10; ++d) {
            const QRect box = digitTextBox(style, font, d);
            EXPECT_EQ(box.top(), 10);
            EXPECT_EQ(box.bottom(), 49);
            const int cell = high ? 36 : 24;
            // The box is centred in its cell. Digit 3 with a box 20 wide starts at 3 * 36 + 18 -
            // 10 = 116 in high resolution; a width of 21 gives 116 too, since the halves are
            // rounded down.
            EXPECT_EQ(box.left(), d * cell + cell / 2 - box.width() / 2);
        }
    }
    // What the font draws stays inside those rows of the 60-row strip.
    doc.SetHighResolution(true);
    drawWithFont(40);
    // The high strip is needed here: it has rows below 49 where stray ink would show, while a
    // 40-row strip would cut such ink off unseen.
    const QRect ink = inkBounds(doc.NumbersImage, doc.NumbersBackColor);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.bottom(), 49);
}

// Smoothed glyph edges would add blends of the two colours, so a set of exactly two shows that the
// digits are drawn without them.
TEST_F(StripsTest, DrawingLeavesOnlyTheTwoColours)
{
    doc.NumbersFrontColor = 0x2040C0;
    doc.NumbersBackColor = 0xE0F0A0;
    drawWithFont(40);
    EXPECT_EQ(coloursOf(doc.NumbersImage), (QSet<QRgb>{toQRgb(0x2040C0), toQRgb(0xE0F0A0)}));
    EXPECT_TRUE(doc.NumbersImagePresent);
    EXPECT_TRUE(doc.NumbersImageFile.isEmpty());

    // With equal colours the digits vanish into the background and one colour is left.
    doc.NumbersFrontColor = doc.NumbersBackColor;
    doc.RenderNumbersImage();
    EXPECT_EQ(coloursOf(doc.NumbersImage), QSet<QRgb>{toQRgb(0xE0F0A0)});

    // Digits moved over the strip's left and right edges: the edge columns
    // keep to the two colours too.
    for (const int move : {-12, 12, -7, 7}) {
        doc.NumbersFrontColor = 0x2040C0;
        doc.NumbersXMove = move;
        doc.RenderNumbersImage();
        const QImage& strip = doc.NumbersImage;
        // The edge column, the first for a move to the left and the last for one to the right,
        // must hold ink; otherwise the colour check after it would say nothing about cut digits.
        ASSERT_FALSE(
            inkBounds(strip.copy(move < 0 ? 0 : strip.width() - 1, 0, 1, 40), doc.NumbersBackColor)
                .isEmpty())
            << "move " << move;
        EXPECT_EQ(coloursOf(strip), (QSet<QRgb>{toQRgb(0x2040C0), toQRgb(0xE0F0A0)}))
            << "move " << move;
    }
}

// The application's own font, bold and italic here, does not change the
// digits: they are drawn upright and of normal weight.
TEST_F(StripsTest, TheDesktopsFontStyleDoesNotReachTheDigits)
{
    drawWithFont(40);
    const QImage plain = doc.NumbersImage;
    // The application font belongs to the whole process, so it is kept here and put back before
    // the comparison, or later tests would run with the bold italic one.
    const QFont before = QGuiApplication::font();
    QFont styled(kFont);
    styled.setBold(true);
    styled.setItalic(true);
    QGuiApplication::setFont(styled);
    doc.RenderNumbersImage();
    QGuiApplication::setFont(before);
    EXPECT_EQ(doc.NumbersImage, plain);
}

// Wider than their cells, the digits overlap: each is drawn over a box of
// the back colour, which hides what its left neighbour put there.
TEST_F(StripsTest, EachDigitCoversItsLeftNeighboursOverhang)
{
    // The cells stay 24 pixels wide whatever the font size, so digits this large reach far into
    // their neighbours' cells.
    drawWithFont(120);
    const QImage strip = doc.NumbersImage;
    const DigitStyle style = digitStyleOf(doc);
    const QFont font = digitFont(kFont, 120);
    const QRect eight = digitTextBox(style, font, 8);
    const QRect nine = digitTextBox(style, font, 9);
    ASSERT_LT(nine.left(), eight.right()) << "the boxes do not overlap";
    // Inside digit 9's box lies only what 9 drew: the pixels of 9 drawn alone.
    QImage alone(strip.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before its pixels are compared.
    alone.fill(toQRgb(doc.NumbersBackColor));
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(toQRgb(doc.NumbersFrontColor)));
        // drawText takes the baseline, not the top of the text, hence the ascent added to the top
        // of the box.
        painter.drawText(QPoint(nine.left(), nine.top() + QFontMetrics(font).ascent()),
                         QStringLiteral("9"));
    }
    // The box is taller than the strip, so only the part inside the picture is compared.
    const QRect box = nine & strip.rect();
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const bool drawn = pixelAt(alone, x, y) != doc.NumbersBackColor;
            ink += drawn;
            // The comparison works both ways: ink only in the strip would be the overhang of 8,
            // and ink only in the lone picture would be a part of 9 that got lost.
            ASSERT_EQ(pixelAt(strip, x, y) != doc.NumbersBackColor, drawn) << x << "," << y;
        }
    EXPECT_GT(ink, 0);
}

TEST_F(StripsTest, DigitsAreNotClippedToTheirCells)
{
    // In cells of 24 pixels a move of 40 takes the centre of digit 0 from column 12 to 52 and that
    // of digit 9 from 228 to 268, beyond the last column, 239.
    doc.NumbersXMove = 40;
    drawWithFont(40);
    const QImage& strip = doc.NumbersImage;
    // Digit 0 moved by more than its cell: nothing left in the first columns.
    const QRect ink = inkBounds(strip.copy(0, 0, 40, 40), doc.NumbersBackColor);
    EXPECT_TRUE(ink.isEmpty());
    DigitStyle style = digitStyleOf(doc);
    EXPECT_GT(digitTextBox(style, digitFont(kFont, 40), 9).right(), 239);
    // The digits still reach the right edge of the strip.
    EXPECT_EQ(inkBounds(strip, doc.NumbersBackColor).right(), 239);
}

// A drawn strip has a font name and no file name, a loaded one the reverse. Each way of making the
// strip must empty the other's field.
TEST_F(StripsTest, DrawnAndLoadedStatesReplaceEachOther)
{
    // The picture has exactly the size of the low strip, so neither cutting nor padding takes part
    // in this test.
    const QString file = save(positionPicture(240, 40), "digits.bmp");
    doc.NumbersFont = kFont;
    doc.LoadNumbersImage(file);
    EXPECT_TRUE(doc.NumbersFont.isEmpty());
    EXPECT_EQ(doc.NumbersImageFile, file);
    EXPECT_TRUE(doc.HasNumbers);
    EXPECT_TRUE(doc.NumbersImagePresent);

    drawWithFont(40);
    EXPECT_TRUE(doc.NumbersImageFile.isEmpty());
    EXPECT_EQ(coloursOf(doc.NumbersImage).size(), 2);

    doc.LoadNumbersImage(file);
    EXPECT_TRUE(doc.NumbersFont.isEmpty());
    EXPECT_EQ(pixelAt(doc.NumbersImage, 17, 5), fromQRgb(qRgb(17, 5, 0x40)));
}

TEST_F(StripsTest, LoadedDigitStripIsCutOrPaddedNeverScaled)
{
    doc.LoadNumbersImage(save(positionPicture(300, 50), "big.bmp"));
    ASSERT_EQ(doc.NumbersImage.size(), QSize(240, 40));
    // Scaling would bring pixels from near the far corner of the file here, around column 299,
    // whose red value is 299 - 256 = 43 and not 239.
    EXPECT_EQ(pixelAt(doc.NumbersImage, 239, 39), fromQRgb(qRgb(239, 39, 0x40)));
    EXPECT_EQ(pixelAt(doc.NumbersImage, 0, 0), fromQRgb(qRgb(0, 0, 0x40)));

    // A change of resolution pads the loaded strip and keeps its file.
    const QString file = doc.NumbersImageFile;
    doc.SetHighResolution(true);
    ASSERT_EQ(doc.NumbersImage.size(), QSize(360, 60));
    EXPECT_EQ(pixelAt(doc.NumbersImage, 239, 39), fromQRgb(qRgb(239, 39, 0x40)));
    // The file has 300 columns and 50 rows, so it does have pixels at these two places. White
    // there shows that the strip already cut to 240 by 40 is padded, and that the file is not read
    // again.
    EXPECT_EQ(pixelAt(doc.NumbersImage, 240, 10), kWhite);
    EXPECT_EQ(pixelAt(doc.NumbersImage, 10, 40), kWhite);
    EXPECT_EQ(doc.NumbersImageFile, file);
    EXPECT_TRUE(doc.NumbersImagePresent);
}

// The flags alone tell whether the document has numbers; the picture stays as it was drawn, so its
// contents must not be taken as a sign of that.
TEST_F(StripsTest, ClearNumbersKeepsThePixels)
{
    drawWithFont(40);
    const QImage drawn = doc.NumbersImage;
    doc.ClearNumbers();
    EXPECT_FALSE(doc.NumbersImagePresent);
    EXPECT_FALSE(doc.HasNumbers);
    EXPECT_TRUE(doc.NumbersFont.isEmpty());
    EXPECT_EQ(doc.NumbersImage, drawn);
}

TEST_F(StripsTest, FailedLoadsChangeNothing)
{
    drawWithFont(40);
    const QImage drawn = doc.NumbersImage;
    // Two kinds of failure are tried: a file that does not exist, and one that opens but holds no
    // picture.
    EXPECT_THROW(doc.LoadNumbersImage(dir.filePath("missing.bmp")), UserError);
    QFile junk(dir.filePath("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing writes out the buffered bytes, so the loader finds them in the file.
    junk.close();
    EXPECT_THROW(doc.LoadNumbersImage(junk.fileName()), UserError);
    // A load that succeeds empties the font name, so a failing one must throw before it touches
    // any field.
    EXPECT_EQ(doc.NumbersFont, kFont);
    EXPECT_EQ(doc.NumbersImage, drawn);

    doc.SetDefaultSymbols();
    const QImage symbols = doc.SymbolsImage;
    EXPECT_THROW(doc.LoadSymbolsImage(junk.fileName()), UserError);
    EXPECT_EQ(doc.SymbolsImage, symbols);
    EXPECT_TRUE(doc.SymbolsFile.isEmpty());
}

TEST_F(StripsTest, DefaultSymbolsAreBlackOnWhiteAtTheStripSize)
{
    for (bool high : {false, true}) {
        TThemeDocument d;
        if (high)
            d.SetHighResolution(true);
        d.SymbolsDepth = kDepth256;
        // The colour and the file name start with other values, to show that the call resets both.
        d.SymbolsTransColor = 0x0000FF;
        d.SymbolsFile = "/somewhere/old.bmp";
        d.SetDefaultSymbols();
        EXPECT_TRUE(d.HasSymbols);
        EXPECT_EQ(d.SymbolsTransColor, kWhite);
        EXPECT_TRUE(d.SymbolsFile.isEmpty());
        EXPECT_EQ(d.SymbolsImage.size(), high ? QSize(192, 60) : QSize(128, 40));
        EXPECT_EQ(coloursOf(d.SymbolsImage), (QSet<QRgb>{toQRgb(kWhite), toQRgb(kBlack)}));
        // Every one of the six cells holds a symbol.
        const int wide = high ? 72 : 48, narrow = high ? 12 : 8, h = d.SymbolsImage.height();
        for (int i = 0; i < 6; ++i) {
            // Two wide cells come first, then four narrow ones: 2 * 48 + 4 * 8 = 128 columns, or 2
            // * 72 + 4 * 12 = 192 in high resolution. Cell 3 of the high strip starts at 144 + 12
            // = 156.
            const QRect cell = i < 2 ? QRect(i * wide, 0, wide, h)
                                     : QRect(2 * wide + (i - 2) * narrow, 0, narrow, h);
            EXPECT_FALSE(inkBounds(d.SymbolsImage.copy(cell), kWhite).isEmpty()) << i;
        }
    }
}

TEST_F(StripsTest, LoadedSymbolsArePaddedWithWhiteOrCut)
{
    doc.LoadSymbolsImage(save(positionPicture(100, 30), "small.bmp"));
    ASSERT_EQ(doc.SymbolsImage.size(), QSize(128, 40));
    // The last pixel of the picture keeps its place in the top left part; column 100 and row 30
    // are the first ones padded.
    EXPECT_EQ(pixelAt(doc.SymbolsImage, 99, 29), fromQRgb(qRgb(99, 29, 0x40)));
    EXPECT_EQ(pixelAt(doc.SymbolsImage, 100, 0), kWhite);
    EXPECT_EQ(pixelAt(doc.SymbolsImage, 0, 30), kWhite);
    EXPECT_TRUE(doc.HasSymbols);
    EXPECT_EQ(doc.SymbolsFile, dir.filePath("small.bmp"));

    doc.LoadSymbolsImage(save(positionPicture(300, 80), "large.bmp"));
    ASSERT_EQ(doc.SymbolsImage.size(), QSize(128, 40));
    EXPECT_EQ(pixelAt(doc.SymbolsImage, 127, 39), fromQRgb(qRgb(127, 39, 0x40)));
}

TEST_F(StripsTest, OneBitDepthKeepsOnlyExactWhite)
{
    QImage picture(128, 40, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    // One step away from white in a single channel is enough to become black, so the conversion
    // uses no brightness threshold.
    picture.setPixel(1, 1, qRgb(254, 255, 255)); // light gray
    picture.setPixel(2, 1, qRgb(255, 0, 0));
    // Transparency is switched on beforehand because a load at one-bit depth must switch it off.
    // The depth has to be set before the load, which converts the picture to it.
    doc.SymbolsTransparent = true;
    doc.SymbolsDepth = kDepth1Bit;
    doc.LoadSymbolsImage(save(picture, "colour.bmp"));
    EXPECT_FALSE(doc.SymbolsTransparent);
    EXPECT_EQ(doc.SymbolsImage.depth(), 1);
    EXPECT_EQ(pixelAt(doc.SymbolsImage, 0, 0), kWhite);
    EXPECT_EQ(pixelAt(doc.SymbolsImage, 1, 1), kBlack);
    EXPECT_EQ(pixelAt(doc.SymbolsImage, 2, 1), kBlack);

    // Back in colour, the strip stays black and white.
    doc.SymbolsDepth = kDepth65k;
    // The conversion back changes the format only: the gray and red lost at one bit do not return.
    doc.ApplySymbolsDepth();
    EXPECT_EQ(doc.SymbolsImage.depth(), 32);
    EXPECT_EQ(pixelAt(doc.SymbolsImage, 1, 1), kBlack);
    EXPECT_EQ(coloursOf(doc.SymbolsImage).size(), 2);
}

TEST_F(StripsTest, ExchangeWalksTheHiddenStripToo)
{
    doc.SetDefaultSymbols();
    const QSet<QRgb> before = coloursOf(doc.SymbolsImage);
    // The white pixels take the new colour and the black ones stay, while SymbolsTransColor itself
    // remains white.
    doc.ExchangeSymbolsColor(0x0000FF); // red
    EXPECT_EQ(coloursOf(doc.SymbolsImage), (QSet<QRgb>{toQRgb(0x0000FF), toQRgb(kBlack)}));
    EXPECT_EQ(doc.SymbolsTransColor, kWhite);

    doc.SetDefaultSymbols();
    // Clearing only marks the symbols as absent. Their pixels stay in the picture, and the
    // exchange recolours them all the same.
    doc.ClearSymbols();
    doc.ExchangeSymbolsColor(0x00FF00);
    EXPECT_FALSE(doc.HasSymbols);
    EXPECT_TRUE(coloursOf(doc.SymbolsImage).contains(toQRgb(0x00FF00)));

    doc.SetDefaultSymbols();
    EXPECT_EQ(coloursOf(doc.SymbolsImage), before);
}

// A one-bit strip stays one of white and black: the new colour is white
// only when it is exactly white, as the one-bit conversion has it.
TEST_F(StripsTest, ExchangeInAOneBitStripGivesWhiteOrBlack)
{
    doc.SymbolsDepth = kDepth1Bit;
    doc.SetDefaultSymbols();
    ASSERT_EQ(doc.SymbolsImage.depth(), 1);
    const QImage before = doc.SymbolsImage;
    ASSERT_EQ(coloursOf(before), (QSet<QRgb>{toQRgb(kWhite), toQRgb(kBlack)}));
    doc.ExchangeSymbolsColor(kWhite);
    EXPECT_EQ(doc.SymbolsImage, before);
    // The new colour turns black at one bit, so the white ground joins the black symbols and the
    // strip is left with a single colour.
    doc.ExchangeSymbolsColor(0xFEFFFF); // nearly white
    EXPECT_EQ(doc.SymbolsImage.depth(), 1);
    EXPECT_EQ(coloursOf(doc.SymbolsImage), QSet<QRgb>{toQRgb(kBlack)});
}

TEST_F(StripsTest, ResolutionChangeRemakesBothStrips)
{
    drawWithFont(40);
    doc.BackDepth = kDepth65k;
    // Without symbols at the start, finding them afterwards shows that the change of resolution
    // made them.
    ASSERT_FALSE(doc.HasSymbols);
    doc.SetHighResolution(true);
    EXPECT_TRUE(doc.HighResolution);
    EXPECT_TRUE(doc.HasSymbols);
    EXPECT_EQ(doc.SymbolsImage.size(), QSize(192, 60));
    EXPECT_EQ(doc.NumbersImage.size(), QSize(360, 60));
    EXPECT_TRUE(doc.NumbersImagePresent);
    // Redrawn at the new cell size: digit 9 lies in the tenth 36-pixel cell.
    EXPECT_GE(inkBounds(doc.NumbersImage, kWhite).right(), 9 * 36);
    // High resolution replaces the colour depth chosen above with gray depths, for the background
    // and for both strips.
    EXPECT_EQ(doc.BackDepth, kDepth16Gray);
    EXPECT_EQ(doc.NumbersDepth, kDepth16Gray);
    EXPECT_EQ(doc.SymbolsDepth, kDepth4Gray);

    doc.ClearSymbols();
    doc.SetHighResolution(false);
    // The symbols come back although they were cleared just before: a change in either direction
    // makes the default strip again.
    EXPECT_TRUE(doc.HasSymbols);
    EXPECT_EQ(doc.SymbolsImage.size(), QSize(128, 40));
    EXPECT_EQ(doc.NumbersImage.size(), QSize(240, 40));
    // Going back to low resolution does not restore the earlier colour depth; the gray ones stay.
    EXPECT_EQ(doc.BackDepth, kDepth16Gray);
    EXPECT_EQ(doc.NumbersDepth, kDepth16Gray);
    EXPECT_EQ(doc.SymbolsDepth, kDepth4Gray);
}
