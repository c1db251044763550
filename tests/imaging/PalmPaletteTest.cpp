// SPDX-License-Identifier: MIT
#include "imaging/PalmPalette.h"
#include "imaging/ColorDepth.h"
#include "platform/UserError.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <random>
#include <set>
#include <span>
#include <thread>
#include <vector>

using namespace vk;

namespace
{

// The nearest entry found the plain way: every entry of the table in turn,
// a strictly smaller squared distance replacing the best so far.
std::uint8_t nearestByFullScan(int r, int g, int b)
{
    // The reference for the quick search, so it stays simple. Entry 0 always beats INT_MAX, and
    // because a later entry must be strictly nearer, the lowest index wins a tie: pure green is
    // held by entries 210 and 255, and the scan returns 210.
    const auto& colors = TPalmPalette::Colors();
    int best = INT_MAX;
    int result = 0;
    for (int n = 0; n < 256; ++n) {
        // Red is in the low byte of a table colour, then green, then blue. The casts to int come
        // before the subtraction because unsigned differences would wrap instead of going
        // negative. The largest sum, 3 * 255 * 255 = 195075, fits an int easily.
        const int dr = r - int(colors[n] & 0xFF);
        const int dg = g - int((colors[n] >> 8) & 0xFF);
        const int db = b - int((colors[n] >> 16) & 0xFF);
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            result = n;
        }
    }
    return std::uint8_t(result);
}

// Bits per pixel for a mode: -1 gives 1, and from 0 upwards each mode doubles the last, so 0, 1, 2
// and 3 give 2, 4, 8 and 16. Mode -1 needs its own branch because a shift by a negative count is
// undefined.
int bitsOf(int mode)
{
    return mode < 0 ? 1 : 2 << mode;
}

// Returns a fresh palette by value, so setting the mode for one check cannot affect another.
TPalmPalette paletteAt(int mode)
{
    TPalmPalette p;
    p.mode = mode;
    return p;
}

} // namespace

TEST(PalmPalette, StartsAtDepthTwo)
{
    TPalmPalette p;
    EXPECT_EQ(p.mode, 2);
    // Black is found at 215, the last entry of the colour cube, although entries 230 to 254 hold
    // black too.
    EXPECT_EQ(p.ColorToIndex(kBlack), 215);
}

TEST(PalmPalette, MakeColorAndSplitColorAreInverse)
{
    // Three different bytes are used so that swapped components would show: red 0x12 ends up
    // lowest and blue 0x56 highest.
    EXPECT_EQ(MakeColor(0x12, 0x34, 0x56), 0x563412u);
    std::uint8_t r = 0, g = 0, b = 0;
    SplitColor(0x563412, r, g, b);
    EXPECT_EQ(r, 0x12);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x56);
    SplitColor(0xFFFFFF, r, g, b);
    // No component can exceed 255, so the sum reaches 765 only if all three are 255.
    EXPECT_EQ(r + g + b, 3 * 255);
}

// --- The 256-colour table --------------------------------------------------

struct TableRow {
    int entry;
    WinColor color; // as red, green, blue
};

class PaletteTable : public ::testing::TestWithParam<TableRow>
{
};

TEST_P(PaletteTable, EntryHoldsColour)
{
    const TableRow row = GetParam();
    EXPECT_EQ(TPalmPalette::Colors()[row.entry], row.color) << "entry " << row.entry;
    // The same row is read through the palette as well, since at depth 2 a pixel value is simply
    // an index into the table.
    EXPECT_EQ(paletteAt(2).IndexToColor(std::uint16_t(row.entry)), row.color);
}

// Pastes 0x before each argument, so the rows read as hex digits: RGB(80, 00, 00) is red 128, not
// 80. The arguments must therefore be bare hex digits, and the macro is dropped right after the
// list.
#define RGB(r, g, b) makeWinColor(0x##r, 0x##g, 0x##b)
// The cube rows sit where its order turns. Green steps fastest, then blue, then red, but blue is
// split: its levels FF, CC and 99 fill entries 0 to 107, and 66, 33 and 00 fill 108 to 215. So 107
// is 00 00 99, while 108 starts again at FF FF 66.
INSTANTIATE_TEST_SUITE_P(
    Rows, PaletteTable,
    ::testing::Values(TableRow{0, RGB(FF, FF, FF)}, TableRow{1, RGB(FF, CC, FF)},
                      TableRow{5, RGB(FF, 00, FF)}, TableRow{6, RGB(FF, FF, CC)},
                      TableRow{17, RGB(FF, 00, 99)}, TableRow{18, RGB(CC, FF, FF)},
                      TableRow{107, RGB(00, 00, 99)}, TableRow{108, RGB(FF, FF, 66)},
                      TableRow{109, RGB(FF, CC, 66)}, TableRow{114, RGB(FF, FF, 33)},
                      // The handheld shows 215 as 11 11 11; black is kept.
                      TableRow{215, RGB(00, 00, 00)}, TableRow{216, RGB(22, 22, 22)},
                      TableRow{217, RGB(44, 44, 44)}, TableRow{218, RGB(55, 55, 55)},
                      TableRow{219, RGB(77, 77, 77)}, TableRow{220, RGB(88, 88, 88)},
                      TableRow{221, RGB(AA, AA, AA)}, TableRow{222, RGB(BB, BB, BB)},
                      TableRow{223, RGB(DD, DD, DD)}, TableRow{224, RGB(EE, EE, EE)},
                      TableRow{225, RGB(C0, C0, C0)}, TableRow{226, RGB(80, 00, 00)},
                      TableRow{227, RGB(80, 00, 80)}, TableRow{228, RGB(00, 80, 00)},
                      TableRow{229, RGB(00, 80, 80)}, TableRow{255, RGB(00, FF, 00)}),
    test::namedBy([](const TableRow& row) { return "entry " + std::to_string(row.entry); }));
#undef RGB

TEST(PalmPalette, CubeHoldsEveryLevelCombinationOnce)
{
    // Six levels for three components give 6 * 6 * 6 = 216 combinations. The loop shows that each
    // entry is one of them, and the size of the set shows that none repeats; together this means
    // none is left out.
    const std::set<int> levels{255, 204, 153, 102, 51, 0};
    std::set<WinColor> seen;
    for (int n = 0; n < 216; ++n) {
        const WinColor c = TPalmPalette::Colors()[n];
        EXPECT_TRUE(levels.count(int(c & 0xFF)) && levels.count(int((c >> 8) & 0xFF)) &&
                    levels.count(int((c >> 16) & 0xFF)))
            << "entry " << n;
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 216u);
}

TEST(PalmPalette, EntriesAfterTheSpecialColoursAreBlack)
{
    const TPalmPalette p = paletteAt(2);
    // The range stops at 254 because entry 255 is green, 00 FF 00.
    for (int n = 230; n <= 254; ++n)
        EXPECT_EQ(p.IndexToColor(std::uint16_t(n)), kBlack) << "entry " << n;
}

// --- Colour to pixel value -------------------------------------------------

struct MappingCase {
    int mode;
    WinColor color;
    // The pixel value. Tests of ColorToIndex take it as the result, while those of IndexToColor
    // feed it in and expect the colour.
    int expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of MappingCase. The
// stream is set back to decimal because std::hex would otherwise stick to whatever is printed
// next.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << "mode " << c.mode << " colour 0x" << std::hex << c.color << std::dec;
}

class ColorToIndexCase : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(ColorToIndexCase, MapsToExpectedValue)
{
    const MappingCase c = GetParam();
    // The result is a byte; as an int it is compared and reported as a number rather than as a
    // character.
    EXPECT_EQ(int(paletteAt(c.mode).ColorToIndex(c.color)), c.expected);
}

// Grays count down from white. At mode 0, 170 lies in band 170 / 64 = 2 and gives 3 - 2 = 1; at
// mode 1, 239 lies in band 14 and gives 15 - 14 = 1. The values on both sides of a band edge, such
// as 191 and 192, pin the cut. At mode 2, 11 11 11 is 3 * 17 * 17 = 867 from both black and gray
// 22, so the lower entry, 215, is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorToIndexCase,
    ::testing::Values(
        // White is the lightest value, black the darkest, at every depth.
        MappingCase{-1, kWhite, 0}, MappingCase{0, kWhite, 0}, MappingCase{1, kWhite, 0},
        MappingCase{2, kWhite, 0}, MappingCase{-1, kBlack, 1}, MappingCase{0, kBlack, 3},
        MappingCase{1, kBlack, 15}, MappingCase{2, kBlack, 215},
        // Only the brightest component counts, cut at 128.
        MappingCase{-1, makeWinColor(127, 0, 0), 1}, MappingCase{-1, makeWinColor(128, 0, 0), 0},
        MappingCase{-1, makeWinColor(0, 127, 127), 1}, MappingCase{-1, makeWinColor(0, 0, 200), 0},
        // Four bands of 64 at two bits, sixteen of 16 at four.
        MappingCase{0, makeWinColor(64, 0, 0), 2}, MappingCase{0, makeWinColor(63, 63, 63), 3},
        MappingCase{0, makeWinColor(170, 170, 170), 1}, MappingCase{0, makeWinColor(85, 85, 85), 2},
        MappingCase{0, makeWinColor(0, 191, 0), 1}, MappingCase{0, makeWinColor(0, 0, 192), 0},
        MappingCase{1, makeWinColor(15, 0, 0), 15}, MappingCase{1, makeWinColor(0, 16, 0), 14},
        MappingCase{1, makeWinColor(0, 0, 239), 1}, MappingCase{1, makeWinColor(240, 0, 0), 0},
        // Nearest table entry; of equally near entries the lower wins.
        MappingCase{2, makeWinColor(0xDD, 0xDD, 0xDD), 223},
        MappingCase{2, makeWinColor(0xDC, 0xDC, 0xDC), 223},
        MappingCase{2, makeWinColor(0x80, 0, 0), 226},
        MappingCase{2, makeWinColor(0x80, 0x80, 0x80), 220}, // mid-gray: gray 88, not maroon
        MappingCase{2, makeWinColor(0, 0, 0x80), 107},       // navy: blue 99, not purple
        MappingCase{2, makeWinColor(0x80, 0, 0x80), 227},
        MappingCase{2, makeWinColor(0x80, 0x80, 0), 158}, // olive: 99 99 00, not teal
        MappingCase{2, makeWinColor(0, 0x80, 0), 228},
        MappingCase{2, makeWinColor(0, 0x80, 0x80), 229},
        MappingCase{2, makeWinColor(0, 0xFF, 0), 210},
        // As near to black as to gray 22: black, entry 215, wins.
        MappingCase{2, makeWinColor(0x11, 0x11, 0x11), 215},
        MappingCase{2, makeWinColor(0x12, 0x12, 0x12), 216},
        MappingCase{2, makeWinColor(0xEE, 0xEE, 0xEE), 224},
        MappingCase{2, makeWinColor(0xC0, 0xC0, 0xC0), 225},
        MappingCase{2, makeWinColor(0xFF, 0xCC, 0x66), 109}),
    test::namedBy([](const MappingCase& c) {
        // The mode has to be part of the name, since white and black appear once for each depth.
        return "mode " + std::to_string(c.mode) + " colour " + test::hexName(c.color);
    }));

struct SixteenBitCase {
    WinColor color;
    int expected;
};

class ColorTo16BitCase : public ::testing::TestWithParam<SixteenBitCase>
{
};

TEST_P(ColorTo16BitCase, CutsComponentsToFiveSixFive)
{
    const SixteenBitCase c = GetParam();
    // The 5-6-5 value does not depend on the depth the palette is set to.
    for (int mode = -1; mode <= 3; ++mode)
        EXPECT_EQ(int(paletteAt(mode).ColorTo16Bit(c.color)), c.expected) << "mode " << mode;
}

// Components are cut, not rounded: 7, 3, 7 loses every bit and gives 0, while 8, 4, 8 is the
// smallest colour that leaves one bit in each field, 0x0800 + 0x0020 + 0x0001 = 0x0821.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTo16BitCase,
    ::testing::Values(SixteenBitCase{makeWinColor(255, 0, 0), 0xF800},
                      SixteenBitCase{makeWinColor(0, 255, 0), 0x07E0},
                      SixteenBitCase{makeWinColor(0, 0, 255), 0x001F},
                      SixteenBitCase{kWhite, 0xFFFF}, SixteenBitCase{makeWinColor(7, 3, 7), 0x0000},
                      SixteenBitCase{makeWinColor(8, 4, 8), 0x0821},
                      SixteenBitCase{makeWinColor(0x12, 0x34, 0x56),
                                     (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | (0x56 >> 3)}),
    test::namedBy([](const SixteenBitCase& c) { return "colour " + test::hexName(c.color); }));

// --- Pixel value to colour -------------------------------------------------

class IndexToColorCase : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(IndexToColorCase, ShowsValueAsColour)
{
    const MappingCase c = GetParam(); // here: mode, expected colour, value
    // The case is read backwards here: its expected field is the pixel value going in, and its
    // colour is the result.
    EXPECT_EQ(paletteAt(c.mode).IndexToColor(std::uint16_t(c.expected)), c.color);
}

// At mode 1 a step is 17, so value 8 is 255 - 8 * 17 = 119, or 0x77. At mode 3, 0x8410 holds red
// 16, green 32 and blue 16; red becomes 16 << 3 | 16 >> 2 = 132 and green 32 << 2 | 32 >> 4 = 130.
// Repeating the bits is what lets full fields reach 255 instead of 248 or 252.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexToColorCase,
    ::testing::Values(
        MappingCase{-1, kWhite, 0}, MappingCase{-1, kBlack, 1},
        // Grays as the handheld shows them: evenly from white to black.
        MappingCase{0, makeWinColor(255, 255, 255), 0},
        MappingCase{0, makeWinColor(170, 170, 170), 1}, MappingCase{0, makeWinColor(85, 85, 85), 2},
        MappingCase{0, makeWinColor(0, 0, 0), 3}, MappingCase{1, makeWinColor(255, 255, 255), 0},
        MappingCase{1, makeWinColor(238, 238, 238), 1},
        MappingCase{1, makeWinColor(0x77, 0x77, 0x77), 8},
        MappingCase{1, makeWinColor(17, 17, 17), 14}, MappingCase{1, makeWinColor(0, 0, 0), 15},
        MappingCase{2, makeWinColor(0, 0xFF, 0), 255},
        MappingCase{2, makeWinColor(0x80, 0, 0), 226},
        // The stored bits repeated into the cut ones.
        MappingCase{3, kBlack, 0x0000}, MappingCase{3, kWhite, 0xFFFF},
        MappingCase{3, makeWinColor(255, 0, 0), 0xF800},
        MappingCase{3, makeWinColor(0, 255, 0), 0x07E0},
        MappingCase{3, makeWinColor(0, 0, 255), 0x001F},
        MappingCase{3, makeWinColor(8, 4, 8), 0x0821},
        MappingCase{3, makeWinColor(132, 130, 132), 0x8410}),
    test::namedBy([](const MappingCase& c) {
        return "mode " + std::to_string(c.mode) + " value " + std::to_string(c.expected);
    }));

TEST(PalmPalette, GraysAreShownFromTheOneTable)
{
    for (int mode = 0; mode <= 1; ++mode) {
        const std::span<const std::uint8_t> levels = TPalmPalette::shownGrays(mode);
        // An assertion that ends the test, because the loop below takes its bounds from this size
        // and would check too little or nothing if the table were short.
        ASSERT_EQ(levels.size(), mode == 0 ? 4u : 16u);
        const TPalmPalette p = paletteAt(mode);
        for (std::size_t v = 0; v < levels.size(); ++v) {
            const std::uint8_t g = levels[v];
            EXPECT_EQ(p.IndexToColor(std::uint16_t(v)), makeWinColor(g, g, g));
            // The steps divide 255 exactly, 3 * 85 and 15 * 17, so the last value of either depth
            // is pure black.
            EXPECT_EQ(int(g), 255 - int(v) * (mode == 0 ? 85 : 17)) << "mode " << mode;
        }
    }
    // Only the two gray depths have such a table; asking for the 256-colour depth is an error, not
    // an empty span.
    EXPECT_THROW(TPalmPalette::shownGrays(2), RangeError);
}

TEST(PalmPalette, EveryShownColourMapsBackToItsValue)
{
    // What a decompiled picture relies on: the colour shown for a value
    // reduces to that value again, at every depth and for every value a
    // reduction can give (table entries 230..255 repeat 215 and 210).
    for (int mode = -1; mode <= 2; ++mode) {
        const TPalmPalette p = paletteAt(mode);
        // The gray and one-bit depths use every value their bits can hold: 2, 4 and 16. With all
        // 256 at mode 2 the check would fail at 230, which shows black and so maps back to 215.
        const int values = mode == 2 ? 230 : 1 << bitsOf(mode);
        for (int v = 0; v < values; ++v)
            EXPECT_EQ(int(p.ColorToIndex(p.IndexToColor(std::uint16_t(v)))), v) << "mode " << mode;
    }
    const TPalmPalette p = paletteAt(3);
    // The counter is an int because a 16-bit one would wrap at 0xFFFF and never end the loop. The
    // assertion stops at the first wrong value instead of reporting up to 65536 of them.
    for (int v = 0; v <= 0xFFFF; ++v)
        ASSERT_EQ(int(p.ColorTo16Bit(p.IndexToColor(std::uint16_t(v)))), v);
}

TEST(PalmPalette, IndexToColorRefusesValuesBeyondTheDepth)
{
    // Each argument is the first value past its depth. Mode 3 has no line here, since every 16-bit
    // value is a colour there.
    EXPECT_THROW(paletteAt(-1).IndexToColor(2), RangeError);
    EXPECT_THROW(paletteAt(0).IndexToColor(4), RangeError);
    EXPECT_THROW(paletteAt(1).IndexToColor(16), RangeError);
    EXPECT_THROW(paletteAt(2).IndexToColor(256), RangeError);
}

// The names the depth lists and the inspector show; a value no depth has is
// given by its number.
TEST(ColorDepth, NamesEveryDepth)
{
    EXPECT_EQ(depthListItems(kDepth1Bit),
              QStringList({"Use colors set in Orvella", "4 Grayscale", "16 Grayscale", "256 Colors",
                           "65k Colors"}));
    // The list for this depth is the same one without its first item, so a position in it is one
    // lower than in the full list.
    EXPECT_EQ(depthListItems(kDepth4Gray), depthListItems(kDepth1Bit).mid(1));
    EXPECT_EQ(depthName(kDepth1Bit), "Use colors set in Orvella (1 bit)");
    // 4 and -2 lie just outside the modes -1 to 3, one on each side.
    EXPECT_EQ(depthName(4), "depth 4");
    EXPECT_EQ(depthName(-2), "depth -2");
}

TEST(PalmPalette, PreviewRoundTripKeepsTheBand)
{
    // What the background preview does: a colour, reduced and shown again,
    // reduces to the same value.
    std::mt19937 random(7);
    // The generator is seeded with a constant and runs on from one mode to the next, so every run
    // tests the same colours, and each depth gets its own 2000.
    for (int mode = 0; mode <= 3; ++mode) {
        const TPalmPalette p = paletteAt(mode);
        for (int i = 0; i < 2000; ++i) {
            // The mask keeps the value within 24 bits; anything above white would throw instead of
            // being reduced.
            const WinColor c = random() & 0xFFFFFF;
            if (mode == 3) {
                // A 5-6-5 value needs 16 bits, more than the byte ColorToIndex returns, so this
                // depth goes through its own function.
                const std::uint16_t v = p.ColorTo16Bit(c);
                EXPECT_EQ(p.ColorTo16Bit(p.IndexToColor(v)), v);
            } else {
                const std::uint8_t v = p.ColorToIndex(c);
                // Values are compared, not colours, because the reduction loses detail: at mode 0,
                // red 100 gives value 2, which is shown as gray 85, and that gives 2 again.
                EXPECT_EQ(p.ColorToIndex(p.IndexToColor(v)), v) << "mode " << mode;
            }
        }
    }
}

// --- Values that are no colour ---------------------------------------------

TEST(PalmPalette, RefusesValuesAboveWhite)
{
    // 0x01000000 is the first value past white, 0x80000000 sets only the top bit, and the third
    // sets all of them. Cutting off the top byte would turn the first two into black and the last
    // into white, so a missing check would go unseen in a picture.
    for (const WinColor bad : {0xFFFFFFFFu, 0x01000000u, 0x80000000u}) {
        std::uint8_t r, g, b;
        EXPECT_THROW(SplitColor(bad, r, g, b), RangeError);
        for (int mode = -1; mode <= 2; ++mode)
            EXPECT_THROW(paletteAt(mode).ColorToIndex(bad), RangeError) << "mode " << mode;
        EXPECT_THROW(paletteAt(3).ColorTo16Bit(bad), RangeError);
    }
}

TEST(PalmPalette, RangeErrorNamesTheValue)
{
    // EXPECT_THROW looks only at the type, so the error is caught by hand to compare its text.
    try {
        paletteAt(2).ColorToIndex(0xFFFFFFFF);
        FAIL() << "no error";
    } catch (const RangeError& e) {
        EXPECT_EQ(e.text().toStdString(), "Color value $FFFFFFFF is out of range");
    }
    try {
        // The leading zero matters: the message pads the value to eight hex digits. This also goes
        // through a gray depth, where no table search is involved.
        paletteAt(0).ColorToIndex(0x01ABCDEF);
        FAIL() << "no error";
    } catch (const RangeError& e) {
        EXPECT_EQ(e.text().toStdString(), "Color value $01ABCDEF is out of range");
    }
}

// --- The quick nearest search against the full scan ------------------------

TEST(PalmPalette, NearestEntryEqualsFullScanForEveryColour)
{
    // All 16,777,216 colours: the quick search, alone and a row at a time,
    // must agree with the scan of all 256 entries everywhere, ties included.
    // The reds are shared out among threads so that the check stays quick.
    struct Mismatch {
        // The quick field holds whichever result disagreed with the scan, from the single search
        // or from the row.
        int r, g, b, quick, scan;
    };
    // hardware_concurrency may return 0 when the count is unknown, and with no threads the test
    // would pass without checking anything, so at least one is started.
    const int threadCount = int(std::clamp(std::thread::hardware_concurrency(), 1u, 32u));
    std::atomic<int> nextRed{0};
    std::mutex lock;
    std::vector<Mismatch> mismatches;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The threads use the counter, the mutex and the list by reference, so all of them must be
        // joined before these go out of scope. The palette and both row buffers are each thread's
        // own and need no lock.
        threads.emplace_back([&] {
            const TPalmPalette palette;
            QRgb row[256];
            std::uint8_t mapped[256];
            // The atomic increment hands each red to exactly one thread, and a thread that
            // finishes early simply takes the next. Every thread ends by drawing a number of 256
            // or more, so the counter finishes above 256.
            for (int r = nextRed++; r < 256; r = nextRed++) {
                for (int g = 0; g < 256; ++g) {
                    for (int b = 0; b < 256; ++b)
                        row[b] = qRgb(r, g, b);
                    // A row runs over all blues for one red and green, so position b in the output
                    // belongs to blue b. QRgb keeps red above blue, the reverse of WinColor, so
                    // this also checks that mapRow reads the components in the right order.
                    palette.mapRow(row, 256, mapped);
                    for (int b = 0; b < 256; ++b) {
                        const int quick = TPalmPalette::nearestTableEntry(
                            std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
                        const int scan = nearestByFullScan(r, g, b);
                        if (quick != scan || mapped[b] != scan) {
                            // Taken only for a mismatch, so the threads do not wait for each other
                            // while the results agree.
                            const std::lock_guard<std::mutex> guard(lock);
                            mismatches.push_back(
                                {r, g, b, quick != scan ? quick : int(mapped[b]), scan});
                        }
                    }
                }
            }
        });
    }
    // After the joins no thread can touch the list, so it is read below without the lock.
    for (auto& thread : threads)
        thread.join();
    // A broken search could differ for millions of colours, so ten are printed and the total is
    // checked after them. Which ten come first depends on how the threads ran.
    for (std::size_t i = 0; i < std::min<std::size_t>(mismatches.size(), 10); ++i) {
        const Mismatch& m = mismatches[i];
        ADD_FAILURE() << "(" << m.r << ", " << m.g << ", " << m.b << "): quick " << m.quick
                      << ", scan " << m.scan;
    }
    EXPECT_EQ(mismatches.size(), 0u);
}

TEST(PalmPalette, ColorToIndexAtDepthTwoEqualsFullScan)
{
    std::mt19937 random(12345);
    const TPalmPalette p;
    for (int i = 0; i < 100000; ++i) {
        const WinColor c = random() & 0xFFFFFF;
        // Here the packed colour goes through ColorToIndex, so its unpacking is checked along with
        // the search; the scan gets the components split by hand, red from the low byte.
        ASSERT_EQ(p.ColorToIndex(c),
                  nearestByFullScan(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)))
            << std::hex << c;
    }
}
