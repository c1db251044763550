// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmap.h"
#include "imaging/PalmBitmapFormat.h"
#include "imaging/PalmPalette.h"
#include "platform/UserError.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <QImage>

#include <random>
#include <tuple>
#include <vector>

using namespace vk;

namespace
{

// Bytes are widened through an unsigned type so that 0xF8 compares as 248 and not as a negative
// number. A range running past the end gives a shorter list, which then fails the comparison
// instead of reading outside the data.
std::vector<int> bytesOf(const QByteArray& data, int from, int count)
{
    std::vector<int> out;
    for (int i = from; i < from + count && i < data.size(); ++i)
        out.push_back(std::uint8_t(data[i]));
    return out;
}

// Words in the record have their high byte first: 0x01 0x40 is 320. Both bytes must lie inside the
// data, as there is no bounds check here.
int word(const QByteArray& data, int at)
{
    return std::uint8_t(data[at]) << 8 | std::uint8_t(data[at + 1]);
}

// For a width or height of zero or less QImage makes a null picture, and fill does nothing to it.
// The test of header sizes relies on that.
QImage filled(int width, int height, WinColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(toQRgb(color)));
    return image;
}

// One row of the given colours, left to right.
QImage row(std::initializer_list<WinColor> colors)
{
    QImage image(int(colors.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (const WinColor c : colors)
        image.setPixel(x++, 0, toQRgb(c));
    return image;
}

QByteArray encode(const QImage& image, int depth)
{
    // The palette is new for each call, so a mode left by an earlier record cannot influence this
    // one. The final 0 is the transparent colour, which is ignored while transparency is off.
    TPalmPalette palette;
    return EncodePalmBitmap(palette, image, 0, image.width(), image.height(), depth, false, 0);
}

// The record built the plain way: every pixel fetched on its own through the
// platform's pixel access and mapped by the palette, bits placed one by one.
QByteArray referenceRecord(TPalmPalette& palette, const QImage& source, int left, int width,
                           int height, int depth, bool transparent, WinColor transparentColor)
{
    // This has to come first: the lookup of the transparent colour just below already depends on
    // the mode, as do those of the pixels.
    palette.mode = depth;
    // Left empty for an opaque record. Otherwise it holds the full colour at depth 3 and the
    // palette index at the other depths.
    std::optional<std::uint32_t> value;
    if (transparent)
        value = depth == 3 ? transparentColor : palette.ColorToIndex(transparentColor);
    QByteArray record(palmBitmapSize(width, height, depth), '\0');
    // Points into the record's own storage, so the record must not be resized while the pointer is
    // in use.
    auto* block = reinterpret_cast<std::uint8_t*>(record.data());
    WriteBitmapHeader(block, width, height, depth, value);
    // The pixels follow the 16-byte header, and at depth 3 also the 8-byte direct colour block.
    int at = depth == 3 ? 24 : 16;
    for (int y = 0; y < height; ++y) {
        if (depth == 3) {
            for (int x = 0; x < width; ++x) {
                // The rectangle starts at column left but at the top row of the picture, so y
                // needs no offset. The 16-bit value is stored high byte first.
                const std::uint16_t v = palette.ColorTo16Bit(pixelAt(source, left + x, y));
                block[at++] = std::uint8_t(v >> 8);
                block[at++] = std::uint8_t(v & 0xFF);
            }
        } else {
            // Depth 0 gives 2 bits and 4 pixels a byte; depth 2 gives 8 bits and 1 pixel a byte.
            const int bits = 1 << (depth + 1);
            const int perByte = 8 / bits;
            for (int x = 0; x < width; x += perByte) {
                int byte = 0;
                // The leftmost pixel gets the largest shift: at 2 bits the shifts are 6, 4, 2 and
                // 0. The second condition stops at the rectangle's edge, so the unused low bits of
                // the last byte stay 0. Adding works like a bitwise or because the fields do not
                // overlap.
                for (int k = 0; k < perByte && x + k < width; ++k)
                    byte += palette.ColorToIndex(pixelAt(source, left + x + k, y))
                            << ((perByte - 1 - k) * bits);
                block[at++] = std::uint8_t(byte);
            }
        }
    }
    return record;
}

} // namespace

// --- Record lengths --------------------------------------------------------

struct LengthCase {
    // The same name is used for several depths, so it identifies a case only together with the
    // depth.
    const char* name;
    int width;
    int height;
    int depth;
    // The bits of a row rounded up to whole bytes, with no further alignment: 36 pixels at 1 bit
    // are 36 bits and take 5 bytes.
    int rowBytes;
    // The 16-byte header, 8 more bytes at depth 3, then height times rowBytes. For 36x60 that is
    // 16 + 5 * 60 = 316 at depth -1 and 24 + 72 * 60 = 4344 at depth 3.
    int length;
};

// Must be visible in the namespace of LengthCase for GoogleTest to use it in failure output.
void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name << " at depth " << c.depth;
}

class RecordLength : public ::testing::TestWithParam<LengthCase>
{
};

// Checks the size functions against the table first, then that a record really encoded has that
// length and states the same numbers in its header. A mistake shared by the functions and the
// encoder would still differ from the table.
TEST_P(RecordLength, MatchesTheRectangleAndDepth)
{
    const LengthCase c = GetParam();
    EXPECT_EQ(palmRowBytes(c.width, c.depth), c.rowBytes);
    EXPECT_EQ(palmBitmapSize(c.width, c.height, c.depth), c.length);

    const QByteArray record = encode(filled(c.width, c.height, kWhite), c.depth);
    EXPECT_EQ(record.size(), c.length);
    EXPECT_EQ(word(record, 0), c.width);
    EXPECT_EQ(word(record, 2), c.height);
    EXPECT_EQ(word(record, 4), c.rowBytes);
    EXPECT_EQ(int(std::uint8_t(record[8])), c.depth == 3 ? 16 : 1 << (c.depth + 1));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rectangles, RecordLength, ::testing::Values(
    LengthCase{"background 160x124", 160, 124, 0, 40, 4976},
    LengthCase{"background 160x124", 160, 124, 1, 80, 9936},
    LengthCase{"background 160x124", 160, 124, 2, 160, 19856},
    LengthCase{"background 160x124", 160, 124, 3, 320, 39704},
    LengthCase{"background 240x186", 240, 186, 0, 60, 11176},
    LengthCase{"background 240x186", 240, 186, 1, 120, 22336},
    LengthCase{"background 240x186", 240, 186, 2, 240, 44656},
    LengthCase{"background 240x186", 240, 186, 3, 480, 89304},
    LengthCase{"digit 24x40", 24, 40, -1, 3, 136},
    LengthCase{"digit 24x40", 24, 40, 0, 6, 256},
    LengthCase{"digit 24x40", 24, 40, 1, 12, 496},
    LengthCase{"digit 24x40", 24, 40, 2, 24, 976},
    LengthCase{"digit 24x40", 24, 40, 3, 48, 1944},
    LengthCase{"digit 36x60", 36, 60, -1, 5, 316},
    LengthCase{"digit 36x60", 36, 60, 0, 9, 556},
    LengthCase{"digit 36x60", 36, 60, 1, 18, 1096},
    LengthCase{"digit 36x60", 36, 60, 2, 36, 2176},
    LengthCase{"digit 36x60", 36, 60, 3, 72, 4344},
    LengthCase{"narrow symbol 8x40", 8, 40, -1, 1, 56},
    LengthCase{"narrow symbol 8x40", 8, 40, 0, 2, 96},
    LengthCase{"narrow symbol 8x40", 8, 40, 1, 4, 176},
    LengthCase{"narrow symbol 8x40", 8, 40, 2, 8, 336},
    LengthCase{"narrow symbol 8x40", 8, 40, 3, 16, 664},
    LengthCase{"narrow symbol 12x60", 12, 60, -1, 2, 136},
    LengthCase{"narrow symbol 12x60", 12, 60, 0, 3, 196},
    LengthCase{"narrow symbol 12x60", 12, 60, 1, 6, 376},
    LengthCase{"narrow symbol 12x60", 12, 60, 2, 12, 736},
    LengthCase{"narrow symbol 12x60", 12, 60, 3, 24, 1464},
    LengthCase{"wide symbol 48x40", 48, 40, -1, 6, 256},
    LengthCase{"wide symbol 48x40", 48, 40, 0, 12, 496},
    LengthCase{"wide symbol 48x40", 48, 40, 1, 24, 976},
    LengthCase{"wide symbol 48x40", 48, 40, 2, 48, 1936},
    LengthCase{"wide symbol 48x40", 48, 40, 3, 96, 3864},
    LengthCase{"wide symbol 72x60", 72, 60, -1, 9, 556},
    LengthCase{"wide symbol 72x60", 72, 60, 0, 18, 1096},
    LengthCase{"wide symbol 72x60", 72, 60, 1, 36, 2176},
    LengthCase{"wide symbol 72x60", 72, 60, 2, 72, 4336},
    LengthCase{"wide symbol 72x60", 72, 60, 3, 144, 8664}),
    test::namedBy([](const LengthCase& c) {
        // The depth is part of the name because the rectangle names repeat and GoogleTest refuses
        // duplicates.
        return std::string(c.name) + " at depth " + std::to_string(c.depth);
    }));
// clang-format on

// --- Header ------------------------------------------------------------------

TEST(PalmBitmap, OneBitHeaderWithoutTransparency)
{
    // The 24 pixels take 3 bytes, times 40 rows is 120. In the header that reads as width 0x18,
    // height 0x28, row length 3, no flags, 1 bit per pixel and version 2; the remaining bytes are
    // 0.
    const QByteArray record = encode(filled(24, 40, kWhite), -1);
    ASSERT_EQ(record.size(), 16 + 120);
    EXPECT_EQ(bytesOf(record, 0, 16),
              (std::vector<int>{0x00, 0x18, 0x00, 0x28, 0x00, 0x03, 0x00, 0x00, 0x01, 0x02, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(PalmBitmap, SixteenBitHeaderAndDirectColourInfo)
{
    // Here the row length 320 fills both bytes, 0x01 0x40, so a swapped byte order would show. The
    // flags are 0x0400 for direct colour, and the block after the header starts with the 5, 6 and
    // 5 bits of the channels.
    const QByteArray record = encode(filled(160, 124, kWhite), 3);
    EXPECT_EQ(
        bytesOf(record, 0, 24),
        (std::vector<int>{0x00, 0xA0, 0x00, 0x7C, 0x01, 0x40, 0x04, 0x00, 0x10, 0x02, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x00, 0x05, 0x06, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

// The transparent colour is stored as the handheld's colour entry: an index
// byte (0), then red, green and blue, at full precision.
TEST(PalmBitmap, SixteenBitTransparentColourKeepsFullPrecisionInRedGreenBlueOrder)
{
    TPalmPalette palette;
    const QByteArray record = EncodePalmBitmap(palette, row({makeWinColor(255, 0, 0)}), 0, 1, 1, 3,
                                               true, makeWinColor(0x12, 0x34, 0x56));
    ASSERT_EQ(record.size(), 26);
    // 0x2400 combines the transparency flag 0x2000 with the direct colour flag 0x0400.
    EXPECT_EQ(bytesOf(record, 6, 2), (std::vector<int>{0x24, 0x00}));
    // The header's index byte stays 0 at 16 bits, because the colour is in the block after the
    // header.
    EXPECT_EQ(int(std::uint8_t(record[12])), 0);
    EXPECT_EQ(bytesOf(record, 16, 8),
              (std::vector<int>{0x05, 0x06, 0x05, 0x00, 0x00, 0x12, 0x34, 0x56}));
    // Full red is 31 in the top five bits: 31 << 11 is 0xF800.
    EXPECT_EQ(bytesOf(record, 24, 2), (std::vector<int>{0xF8, 0x00})); // the red pixel
}

struct TransparentCase {
    // The record's depth, at which the encoder has to look up the colour whatever mode the palette
    // was in before.
    int depth;
    WinColor color;
    int index;
};

class TransparentIndex : public ::testing::TestWithParam<TransparentCase>
{
};

// The palette starts in another mode than most cases need, so a lookup made before the encoder
// switches it would give the index of the wrong depth.
TEST_P(TransparentIndex, IsTheColoursValueAtTheRecordsDepth)
{
    const TransparentCase c = GetParam();
    TPalmPalette palette; // mode 2 until the encoder sets it
    const QImage picture = filled(8, 2, kBlack);
    const QByteArray record = EncodePalmBitmap(palette, picture, 0, 8, 2, c.depth, true, c.color);
    EXPECT_EQ(word(record, 6), 0x2000);
    EXPECT_EQ(int(std::uint8_t(record[12])), c.index);
    // The encoder leaves the palette in the record's mode, which a caller sharing the palette has
    // to reckon with.
    EXPECT_EQ(palette.mode, c.depth);
    // Transparency is only declared: the pixels are those of the plain record.
    EXPECT_EQ(record.mid(16), encode(picture, c.depth).mid(16));
}

INSTANTIATE_TEST_SUITE_P(Cases, TransparentIndex,
                         ::testing::Values(TransparentCase{0, makeWinColor(200, 10, 10), 0},
                                           TransparentCase{0, makeWinColor(10, 100, 10), 2},
                                           TransparentCase{-1, kBlack, 1},
                                           TransparentCase{1, makeWinColor(0, 0, 33), 13},
                                           TransparentCase{2, makeWinColor(0x80, 0, 0), 226},
                                           TransparentCase{2, kBlack, 215}),
                         test::namedBy([](const TransparentCase& c) {
                             // Depth 0 and depth 2 each occur twice, so the colour is needed to
                             // keep the names distinct.
                             return "depth " + std::to_string(c.depth) + " colour " +
                                    test::hexName(c.color);
                         }));

// Every field of the header and of the direct-colour block is written where
// the reader finds it again.
TEST(PalmBitmap, HeaderFieldsComeBackAsWritten)
{
    // Writes a header and reads it back, once with the direct colour block and once without. The
    // two functions only pack and unpack: version 3 and a row length that does not fit the width
    // pass through unrefused.
    for (const bool direct : {false, true}) {
        PalmBitmapHeader h;
        // The fields get values that differ from each other, and the wide ones have different high
        // and low bytes. Swapped fields or a swapped byte order therefore cannot go unnoticed.
        h.width = 0x1234;
        h.height = 0x0567;
        h.rowBytes = 0x89AB;
        h.flags = std::uint16_t(kHasTransparency | (direct ? kDirectColor : 0));
        h.pixelSize = direct ? 16 : 4;
        h.version = 3;
        h.nextDepthOffset = 0x0102;
        h.transparentIndex = 0x0C;
        h.compressionType = 0x0D;
        h.reserved = 0x0E0F;
        if (direct) {
            h.redBits = 5;
            h.greenBits = 6;
            h.blueBits = 7;
            h.directReserved = 0x11;
            h.transparentColorIndex = 0x22;
            h.transparentColor = makeWinColor(0x33, 0x44, 0x55);
        }
        // Filled with a value that none of the fields use: a byte the writer skips comes back as
        // 0x5A instead of a believable 0.
        QByteArray block(h.dataOffset(), char(0x5A));
        writeBitmapHeader(h, reinterpret_cast<std::uint8_t*>(block.data()));
        const PalmBitmapHeader back = readBitmapHeader(block);
        // std::tie compares all the fields at once through references, without copying the
        // headers. A field added to the header has to be added to both lists.
        EXPECT_EQ(std::tie(back.width, back.height, back.rowBytes, back.flags, back.pixelSize,
                           back.version, back.nextDepthOffset, back.transparentIndex,
                           back.compressionType, back.reserved),
                  std::tie(h.width, h.height, h.rowBytes, h.flags, h.pixelSize, h.version,
                           h.nextDepthOffset, h.transparentIndex, h.compressionType, h.reserved))
            << (direct ? "direct colour" : "indexed");
        // In the indexed round these fields of h were never set, so the reader has to leave its
        // own at the same defaults.
        EXPECT_EQ(std::tie(back.redBits, back.greenBits, back.blueBits, back.directReserved,
                           back.transparentColorIndex, back.transparentColor),
                  std::tie(h.redBits, h.greenBits, h.blueBits, h.directReserved,
                           h.transparentColorIndex, h.transparentColor))
            << (direct ? "direct colour" : "indexed");
    }
}

// The header holds the width, the height and the length of a row in 16 bits
// each.
TEST(PalmBitmap, SizesTheHeaderCannotHoldAreRefused)
{
    // The limit applies to each of the three numbers by itself. 32768 pixels fit as a width, but
    // at 16 bits their row would be 65536 bytes, one more than the field holds.
    const struct {
        int width, height, depth;
        bool fits;
    } cases[] = {
        {65535, 1, 2, true},  // rows of 65535 bytes
        {32767, 1, 3, true},  // 65534
        {32768, 1, 3, false}, // 65536
        {65536, 1, 2, false}, {1, 65535, -1, true},  {1, 65536, -1, false},
        {65535, 1, -1, true}, {65536, 1, -1, false}, // rows of 8192 bytes
        {0, 1, 2, true},      {1, 0, 3, true},       // no pixels: the header alone
        {-1, 1, 2, false},    {1, -1, 0, false},
    };
    for (const auto& c : cases) {
        // The picture has the size of the rectangle, so the cases that are too large are refused
        // for their size and not for reaching outside the picture. For the empty cases QImage
        // gives a null picture, and encoding is still expected to succeed.
        const QImage picture = filled(c.width, c.height, kWhite);
        TPalmPalette palette;
        if (c.fits) {
            const QByteArray record =
                EncodePalmBitmap(palette, picture, 0, c.width, c.height, c.depth, false, 0);
            // For the two empty cases this is 16 bytes at depth 2 and 24 at depth 3.
            EXPECT_EQ(record.size(), palmBitmapSize(c.width, c.height, c.depth));
            EXPECT_EQ(word(record, 0), c.width);
            EXPECT_EQ(word(record, 2), c.height);
            EXPECT_EQ(word(record, 4), palmRowBytes(c.width, c.depth));
        } else {
            EXPECT_THROW(
                EncodePalmBitmap(palette, picture, 0, c.width, c.height, c.depth, false, 0),
                RangeError)
                << c.width << " x " << c.height << " at depth " << c.depth;
        }
    }
}

TEST(PalmBitmap, WithoutTransparencyTheColourIsIgnored)
{
    TPalmPalette palette;
    // 0xFFFFFFFF is no colour and is refused when transparency is on. That it passes here shows
    // the value is not even checked while transparency is off.
    const QByteArray record =
        EncodePalmBitmap(palette, filled(4, 1, kWhite), 0, 4, 1, 2, false, 0xFFFFFFFF);
    EXPECT_EQ(word(record, 6), 0x0000);
    EXPECT_EQ(int(std::uint8_t(record[12])), 0);
}

// --- Pixel data ------------------------------------------------------------

struct PackingCase {
    // The pixels form a single row, and the bytes are the whole of the record after its header.
    int depth;
    std::vector<WinColor> pixels;
    std::vector<int> bytes;
};

void PrintTo(const PackingCase& c, std::ostream* os)
{
    *os << c.pixels.size() << " pixels at depth " << c.depth;
}

class Packing : public ::testing::TestWithParam<PackingCase>
{
};

TEST_P(Packing, LeftmostPixelInTheHighBits)
{
    const PackingCase c = GetParam();
    QImage image(int(c.pixels.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, toQRgb(c.pixels[std::size_t(x)]));
    const QByteArray record = encode(image, c.depth);
    // The comparison runs to the end of the record, so surplus bytes fail it as well as wrong
    // ones.
    const int start = c.depth == 3 ? 24 : 16;
    EXPECT_EQ(bytesOf(record, start, record.size() - start), c.bytes);
}

const WinColor W = kWhite;
const WinColor B = kBlack;

// At 2 bits white, light grey, dark grey and black are 0 to 3, so the four pack to 00 01 10 11,
// which is 0x1B. At 16 bits the colour (8, 4, 8) is 1 in each channel: 1 << 11, 1 << 5 and 1 add
// up to 0x0821.
INSTANTIATE_TEST_SUITE_P(
    Cases, Packing,
    ::testing::Values(
        PackingCase{-1, {W, B, W, B, W, B, W, B}, {0x55}},
        PackingCase{0, {W, makeWinColor(170, 170, 170), makeWinColor(85, 85, 85), B}, {0x1B}},
        PackingCase{1, {B, W}, {0xF0}},
        PackingCase{2, {W, B, makeWinColor(0, 0xFF, 0)}, {0, 215, 210}},
        PackingCase{3, {makeWinColor(255, 0, 0), makeWinColor(8, 4, 8)}, {0xF8, 0x00, 0x08, 0x21}},
        // Bits beyond the width stay 0.
        PackingCase{-1, {B, B, B}, {0xE0}}, PackingCase{0, {B}, {0xC0}},
        PackingCase{1, {B, B, B}, {0xFF, 0xF0}},
        PackingCase{-1, {B, B, B, B, B, B, B, B, B}, {0xFF, 0x80}}),
    test::namedBy([](const PackingCase& c) {
        // Made from the pixel count and the depth alone, so a new case must differ from the others
        // in at least one of them.
        return std::to_string(c.pixels.size()) + " pixels at depth " + std::to_string(c.depth);
    }));

TEST(PalmBitmap, RowsFollowEachOtherWithoutPadding)
{
    // 12 pixels at 2 bits: three bytes a row, the second row right after.
    QImage image = filled(12, 2, kWhite);
    // The first pixel of the second row lands in the top two bits of byte 3, giving 0xC0. The last
    // one is the fourth in its byte and gives 0x03, so the two mark both ends of the row.
    image.setPixel(0, 1, toQRgb(kBlack));
    image.setPixel(11, 1, toQRgb(kBlack));
    const QByteArray record = encode(image, 0);
    ASSERT_EQ(record.size(), 16 + 6);
    EXPECT_EQ(bytesOf(record, 16, 6), (std::vector<int>{0, 0, 0, 0xC0, 0x00, 0x03}));
}

TEST(PalmBitmap, ThirtySixPixelRowReadsNothingRightOfTheCell)
{
    // A strip of two 36-pixel cells; the second is black, so any pixel read
    // beyond the first cell would show in the low bits of its last byte.
    QImage strip = filled(72, 2, kBlack);
    // Only the last byte of the first cell is of interest. Columns 32, 34 and 35 are black, which
    // makes its upper half 1011 and the byte 0xB0; a pixel taken from the black neighbour would
    // set one of the four low bits.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 36; ++x)
            strip.setPixel(x, y, toQRgb(x == 32 || x == 34 || x == 35 ? kBlack : kWhite));

    TPalmPalette palette;
    const QByteArray first = EncodePalmBitmap(palette, strip, 0, 36, 2, -1, false, 0);
    ASSERT_EQ(first.size(), 16 + 2 * 5);
    EXPECT_EQ(word(first, 4), 5);
    EXPECT_EQ(bytesOf(first, 16, 5), (std::vector<int>{0, 0, 0, 0, 0xB0}));
    // The second row starts at 16 + 5 = 21, directly after the odd-length first one.
    EXPECT_EQ(bytesOf(first, 21, 5), (std::vector<int>{0, 0, 0, 0, 0xB0}));

    // The last cell ends at the picture's right edge and encodes all the same.
    const QByteArray last = EncodePalmBitmap(palette, strip, 36, 36, 2, -1, false, 0);
    // 36 black pixels fill four bytes and half of the fifth, and the unused half stays 0 here too.
    EXPECT_EQ(bytesOf(last, 16, 5), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0xF0}));
}

TEST(PalmBitmap, EncodingWritesNothingPastItsRecord)
{
    // The rectangle ends left of a white column: a pixel written past its
    // last row would show in the record's terminating zero byte.
    const QImage picture = filled(3, 2, kWhite);
    TPalmPalette palette;
    for (int depth = -1; depth <= 3; ++depth) {
        const QByteArray record = EncodePalmBitmap(palette, picture, 0, 2, 2, depth, false, 0);
        ASSERT_EQ(record.size(), palmBitmapSize(2, 2, depth));
        // QByteArray keeps a zero byte after its data, so reading at index size() through
        // constData() is allowed.
        EXPECT_EQ(record.constData()[record.size()], '\0') << "depth " << depth;
    }
}

TEST(PalmBitmap, RectangleOutsideThePictureIsRefused)
{
    const QImage picture = filled(24, 40, kWhite);
    struct Rect {
        int left, width, height;
    };
    // Repeated at each depth, so that the refusal does not hinge on how the pixels are packed.
    for (int depth = -1; depth <= 3; ++depth) {
        // The picture is 24 x 40. The rectangles stick out by one column through their left edge,
        // by one column through their width and by one row, then start before the picture and just
        // past its last column.
        for (const Rect r : {Rect{1, 24, 40}, Rect{0, 25, 40}, Rect{0, 24, 41}, Rect{-1, 10, 10},
                             Rect{24, 1, 1}}) {
            TPalmPalette palette;
            EXPECT_THROW(
                EncodePalmBitmap(palette, picture, r.left, r.width, r.height, depth, false, 0),
                RangeError)
                << "depth " << depth << " left " << r.left << " width " << r.width << " height "
                << r.height;
        }
    }
    TPalmPalette palette;
    // The same error once more, this time for its text, which has to contain the value FFFFFFFF.
    try {
        EncodePalmBitmap(palette, picture, 0, 25, 40, 2, false, 0);
        FAIL() << "no error";
    } catch (const RangeError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("FFFFFFFF"))) << e.text().toStdString();
    }
}

TEST(PalmBitmap, TransparentValueThatIsNoColourIsRefused)
{
    const QImage picture = filled(8, 1, kWhite);
    // Depth 3 belongs here as well: it stores the colour itself and not an index, yet a value that
    // is no colour must still be refused.
    for (int depth = -1; depth <= 3; ++depth) {
        TPalmPalette palette;
        EXPECT_THROW(EncodePalmBitmap(palette, picture, 0, 8, 1, depth, true, 0xFFFFFFFF),
                     RangeError)
            << "depth " << depth;
    }
}

// --- Against the plain pixel-by-pixel encoding -----------------------------

TEST(PalmBitmap, SameBytesAsPixelByPixelEncoding)
{
    // Noise over every channel, including partly transparent pixels, in the
    // formats a loaded picture can have; random rectangles at every depth.
    std::mt19937 random(2024);
    // In every third column the alpha is forced to opaque; elsewhere it is random, so that both
    // kinds of pixel stand side by side in a row.
    QImage base(77, 23, QImage::Format_ARGB32);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            base.setPixel(x, y, random() | (x % 3 == 0 ? 0xFF000000u : 0u));

    // The formats differ in channel order, bits per channel, premultiplied alpha and the use of a
    // colour table, so an encoder that reads rows directly has to treat them differently.
    const QImage::Format formats[] = {QImage::Format_RGB32,
                                      QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_RGB888,
                                      QImage::Format_BGR888,
                                      QImage::Format_RGBX8888,
                                      QImage::Format_RGBA8888,
                                      QImage::Format_RGBA8888_Premultiplied,
                                      QImage::Format_RGB16,
                                      QImage::Format_RGB30,
                                      QImage::Format_A2RGB30_Premultiplied,
                                      QImage::Format_RGBA64,
                                      QImage::Format_RGBA64_Premultiplied,
                                      QImage::Format_ARGB4444_Premultiplied,
                                      QImage::Format_Grayscale8,
                                      QImage::Format_Indexed8,
                                      QImage::Format_Mono};
    for (const QImage::Format format : formats) {
        // Conversion may lose colour detail, but both encoders get the converted picture, so the
        // loss cannot cause a difference.
        const QImage picture = base.convertToFormat(format);
        for (int depth = -1; depth <= 3; ++depth) {
            for (int trial = 0; trial < 6; ++trial) {
                // The ranges keep the rectangle inside the picture and never empty: left is 0 to
                // 39, so at least 38 of the 77 columns remain, and width is at least 1 and at most
                // what remains.
                const int left = int(random() % 40);
                const int width = 1 + int(random() % unsigned(picture.width() - left));
                const int height = 1 + int(random() % unsigned(picture.height()));
                const bool transparent = trial % 2 == 1;
                // Masked to 24 bits because a value such as 0xFFFFFFFF is no colour and would be
                // refused.
                const WinColor color = random() & 0xFFFFFF;
                // Two palettes, so that the mode set by one encoder cannot hide that the other
                // failed to set it.
                TPalmPalette quick, plain;
                EXPECT_EQ(
                    EncodePalmBitmap(quick, picture, left, width, height, depth, transparent,
                                     color),
                    referenceRecord(plain, picture, left, width, height, depth, transparent, color))
                    << "format " << int(format) << " depth " << depth << " rectangle " << left
                    << "+" << width << " x " << height;
            }
        }
    }
}
