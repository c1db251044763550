// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmapDecode.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/UserError.h"
#include "support/CaseNames.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>

using namespace vk;

namespace
{

// Many colours, white and near-white among them, and a width that leaves
// part of the last byte of a row empty at every depth below 8 bits.
QImage patterned(int width, int height)
{
    // A new QImage has uninitialised contents, so the loops below must set every pixel for the
    // picture to be the same on each run.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           (x + y) % 7 == 0 ? qRgb(255, 255, 255)
                                            : qRgb((x * 37 + y * 11) & 255, (x * y * 5) & 255,
                                                   (y * 29 + x) & 255));
    return image;
}

QByteArray encode(const QImage& picture, int depth, bool transparent, WinColor color)
{
    // Encoding sets the palette's mode, so each call gets its own palette and no depth carries
    // over into the next record.
    TPalmPalette palette;
    return EncodePalmBitmap(palette, picture, 0, picture.width(), picture.height(), depth,
                            transparent, color);
}

// The colour a pixel of colour c shows after reduction to the depth.
WinColor reduced(WinColor c, int depth)
{
    // The mode must be set before a colour is looked up, since an index is only meaningful at the
    // depth it was made for. Depth 3 has no index: there the colour goes through its 16-bit value
    // and back.
    TPalmPalette palette;
    palette.mode = depth;
    return depth == 3 ? palette.IndexToColor(palette.ColorTo16Bit(c))
                      : palette.IndexToColor(palette.ColorToIndex(c));
}

// One run of the round trip. The depth is a code rather than a bit count: for -1 to 3 the bits per
// pixel are 1 << (depth + 1), so -1 is 1 bit, 0 is 2, 1 is 4, 2 is 8 and 3 is 16.
struct DepthCase {
    int depth;
    bool transparent;
};

class DecodeDepth : public ::testing::TestWithParam<DepthCase>
{
};

// Encodes a picture, decodes the record, compares every pixel with the palette's own reduction,
// and encodes the result again. The last step catches header fields or padding bits that a
// comparison of pixels alone would miss.
TEST_P(DecodeDepth, GivesTheReducedColoursAndEncodesToTheSameRecord)
{
    const auto [depth, transparent] = GetParam();
    // 37 pixels never fill whole bytes below 8 bits: at 1 bit they take 4 bytes and 5 bits, at 2
    // bits 9 bytes and 2 bits, at 4 bits 18 bytes and 4 bits.
    const QImage source = patterned(37, 13);
    const WinColor transColor = makeWinColor(0x12, 0xA4, 0x56);
    const QByteArray record = encode(source, depth, transparent, transColor);

    const DecodedBitmap decoded = decodePalmBitmap(record);
    EXPECT_EQ(decoded.depth, depth);
    EXPECT_EQ(decoded.picture.size(), source.size());
    EXPECT_EQ(decoded.picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded.extraBytes, 0);
    // ASSERT ends the test at the first wrong pixel, so a decoder that gets them all wrong reports
    // one failure and not 481.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            ASSERT_EQ(pixelAt(decoded.picture, x, y), reduced(pixelAt(source, x, y), depth))
                << "pixel " << x << "," << y;

    EXPECT_EQ(decoded.transparent, transparent);
    if (transparent) {
        // A 16-bit record stores the transparent colour as full red, green and blue bytes, so it
        // returns unchanged. The other depths store only an index, so what returns is the colour
        // of that index.
        EXPECT_EQ(decoded.transparentColor, depth == 3 ? transColor : reduced(transColor, depth));
        // The index is compared only where the record carries one. The palette here is a new one
        // and needs the record's depth before the lookup.
        if (depth < 3) {
            TPalmPalette palette;
            palette.mode = depth;
            EXPECT_EQ(decoded.transparentIndex, palette.ColorToIndex(transColor));
        }
    }

    // Reduction is idempotent on the decoded colours, so the record comes back.
    EXPECT_EQ(encode(decoded.picture, depth, decoded.transparent, decoded.transparentColor),
              record);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, DecodeDepth,
                         ::testing::Values(DepthCase{-1, false}, DepthCase{-1, true},
                                           DepthCase{0, false}, DepthCase{0, true},
                                           DepthCase{1, false}, DepthCase{1, true},
                                           DepthCase{2, false}, DepthCase{2, true},
                                           DepthCase{3, false}, DepthCase{3, true}),
                         test::namedBy([](const DepthCase& c) {
                             // GoogleTest needs a distinct name for each case; depth and
                             // transparency together tell the ten apart.
                             return "depth " + std::to_string(c.depth) +
                                    (c.transparent ? " transparent" : " opaque");
                         }));

TEST(decodePalmBitmap, OneBitIsWhiteAndBlack)
{
    // 8 pixels 0x55: white, black, white, black ...
    QByteArray record = encode(QImage(8, 1, QImage::Format_RGB32), -1, false, kWhite);
    // Without a direct colour block the pixels start at byte 16, and 8 pixels at 1 bit are that
    // one byte. It is overwritten here, so the unset contents of the picture do not matter. The
    // high bit is the leftmost pixel and a set bit is black: 0x55 is 01010101, which makes the odd
    // x black.
    record[16] = char(0x55);
    const DecodedBitmap d = decodePalmBitmap(record);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(pixelAt(d.picture, x, 0), x % 2 ? kBlack : kWhite) << x;
}

TEST(decodePalmBitmap, EveryTableEntryAndTheOnesNoColourMapsTo)
{
    // At 8 bits a pixel is one byte, so a row of 256 pixels has room for each possible index once,
    // with pixel v at byte 16 + v. The values are written straight into the record because
    // encoding colours could not produce them all.
    QImage blank(256, 1, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QByteArray record = encode(blank, 2, false, kWhite);
    for (int v = 0; v < 256; ++v)
        record[16 + v] = char(v);
    const DecodedBitmap d = decodePalmBitmap(record);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(pixelAt(d.picture, v, 0), TPalmPalette::Colors()[std::size_t(v)]) << v;
    EXPECT_EQ(d.foreignPixels, 26); // entries 230..255
}

// A valid 16-bit and a valid 2-bit record of 12 x 5 pixels, each changed in
// one way, and what the refusal says.
struct Corruption {
    // The label serves both as the test's name, once cleaned up, and as the text in failure
    // output.
    const char* what;
    int depth;
    // Works on the record in place and may shorten it. The offsets it uses are those of the
    // 16-byte header, or of the direct colour block that follows it at 16 bits.
    std::function<void(QByteArray&)> change;
    // Compared as a whole, so a changed word in the decoder's message fails the case.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Corruption.
void PrintTo(const Corruption& c, std::ostream* os)
{
    *os << c.what;
}

class DecodeRefuses : public ::testing::TestWithParam<Corruption>
{
};

TEST_P(DecodeRefuses, MalformedRecord)
{
    // Transparency is on, so the flags start as 0x2000 at 2 bits and 0x2400 at 16. That is why
    // setting 0x80 in byte 6 is reported as 0xa000.
    QByteArray record = encode(patterned(12, 5), GetParam().depth, true, makeWinColor(9, 8, 7));
    GetParam().change(record);
    // A try block rather than EXPECT_THROW, because the text is checked too. An exception of
    // another type is not caught here and fails the test.
    try {
        decodePalmBitmap(record);
        ADD_FAILURE() << GetParam().what << " decoded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text().toStdString(), GetParam().message);
    }
}

// The intact records are 16 + 3 * 5 = 31 bytes at 2 bits and 24 + 24 * 5 = 144 at 16 bits. Some
// cases break two rules at once and so fix the order of the checks: with width 0 the rows are
// still 3 bytes long, yet the missing pixels are what is reported. The huge height needs 16 + 3 *
// 65535 = 196621 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeRefuses,
    ::testing::Values(
        Corruption{"shorter than the header", 0, [](QByteArray& r) { r.truncate(15); },
                   "the bitmap is 15 bytes long, shorter than its 16-byte header"},
        Corruption{"one byte of pixels missing", 0, [](QByteArray& r) { r.chop(1); },
                   "the bitmap is 30 bytes long; 12 x 5 pixels at 2 bits need 31"},
        Corruption{"one byte missing at 16 bits", 3, [](QByteArray& r) { r.chop(1); },
                   "the bitmap is 143 bytes long; 12 x 5 pixels at 16 bits need 144"},
        Corruption{"version 1", 0, [](QByteArray& r) { r[9] = 1; },
                   "the bitmap has version 1; only version 2 is read"},
        Corruption{"version 3", 3, [](QByteArray& r) { r[9] = 3; },
                   "the bitmap has version 3; only version 2 is read"},
        Corruption{"3 bits per pixel", 0, [](QByteArray& r) { r[8] = 3; },
                   "the bitmap has 3 bits per pixel; 1, 2, 4, 8 or 16 are read"},
        Corruption{"0 bits per pixel", 0, [](QByteArray& r) { r[8] = 0; },
                   "the bitmap has 0 bits per pixel; 1, 2, 4, 8 or 16 are read"},
        Corruption{"compressed", 0, [](QByteArray& r) { r[6] = char(r[6] | 0x80); },
                   "the bitmap has the flags 0xa000: compressed bitmaps, color tables and the "
                   "other options are not read"},
        Corruption{"colour table", 0, [](QByteArray& r) { r[6] = char(r[6] | 0x40); },
                   "the bitmap has the flags 0x6000: compressed bitmaps, color tables and the "
                   "other options are not read"},
        Corruption{"direct colour at 2 bits", 0, [](QByteArray& r) { r[6] = char(0x24); },
                   "the bitmap of 2 bits per pixel has the direct color flag"},
        Corruption{"16 bits without direct colour", 3, [](QByteArray& r) { r[6] = 0x20; },
                   "the 16-bit bitmap lacks the direct color flag"},
        Corruption{"a further depth", 0, [](QByteArray& r) { r[11] = 4; },
                   "the bitmap holds further depths, which are not read"},
        Corruption{"width 0", 0, [](QByteArray& r) { r[0] = r[1] = 0; },
                   "the bitmap is 0 x 5 pixels, without a pixel"},
        Corruption{"height 0", 3, [](QByteArray& r) { r[2] = r[3] = 0; },
                   "the bitmap is 12 x 0 pixels, without a pixel"},
        Corruption{"rows one byte longer", 0, [](QByteArray& r) { r[5] = char(r[5] + 1); },
                   "the bitmap's rows are 4 bytes long, but 12 pixels at 2 bits take 3"},
        Corruption{"rows one byte shorter at 16 bits", 3, [](QByteArray& r) { r[5] = 23; },
                   "the bitmap's rows are 23 bytes long, but 12 pixels at 16 bits take 24"},
        Corruption{"width beyond the rows", 0, [](QByteArray& r) { r[1] = char(r[1] + 4); },
                   "the bitmap's rows are 3 bytes long, but 16 pixels at 2 bits take 4"},
        Corruption{"height beyond the data", 3, [](QByteArray& r) { r[3] = char(r[3] + 1); },
                   "the bitmap is 144 bytes long; 12 x 6 pixels at 16 bits need 168"},
        Corruption{"huge height", 0, [](QByteArray& r) { r[2] = r[3] = char(0xFF); },
                   "the bitmap is 31 bytes long; 12 x 65535 pixels at 2 bits need 196621"},
        Corruption{"4-6-5 bits", 3, [](QByteArray& r) { r[16] = 4; },
                   "the 16-bit bitmap has 4-6-5 bits of red, green and blue; only 5-6-5 is read"},
        Corruption{"transparent index 4 at 2 bits", 0, [](QByteArray& r) { r[12] = 4; },
                   "the bitmap's transparent index 4 does not fit 2 bits"}),
    [](const auto& info) {
        // Test names may not hold spaces or punctuation, so "4-6-5 bits" becomes "4_6_5_bits".
        // Labels must still differ after that. The cast is needed because isalnum is undefined for
        // negative values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(decodePalmBitmap, PicturesOfMoreThan16MegapixelsAreRefusedBeforeTheirLength)
{
    // Headers alone, at 1 bit: a picture up to 4096 x 4096 pixels is only
    // too short; one row more is too large, whatever the record holds.
    const struct {
        int width, height;
        bool tooLarge;
    } cases[] = {{4096, 4096, false}, {4097, 4096, true}, {4096, 4097, true}, {65535, 65535, true}};
    for (const auto& c : cases) {
        // Only the 16 header bytes are kept, so no case can decode and the message alone tells
        // which check refused it.
        QByteArray record = encode(QImage(8, 1, QImage::Format_RGB32), -1, false, kWhite).left(16);
        record[0] = char(c.width >> 8);
        record[1] = char(c.width);
        record[2] = char(c.height >> 8);
        record[3] = char(c.height);
        // Rounded up to whole bytes, as 4097 pixels take 513. The row length has to agree with the
        // width, or the header would have a second fault that could be reported instead.
        const int rowBytes = (c.width + 7) / 8;
        record[4] = char(rowBytes >> 8);
        record[5] = char(rowBytes);
        try {
            decodePalmBitmap(record);
            ADD_FAILURE() << c.width << " x " << c.height << " decoded";
        } catch (const UserError& e) {
            // The oversized records are too short as well. Expecting "too large" for them
            // therefore requires the size check to come before the length check.
            EXPECT_EQ(e.text().contains(QLatin1String("too large")), c.tooLarge)
                << c.width << " x " << c.height << ": " << e.text().toStdString();
        }
    }
}

TEST(decodePalmBitmap, SixteenBitTransparentColourIsReadAsRedGreenBlue)
{
    QByteArray record = encode(patterned(3, 2), 3, true, kWhite);
    // The direct colour block starts at byte 16 with three bit counts and a reserved byte; byte 20
    // is the index and 21 to 23 are the colour. Three different values make a swapped channel
    // visible.
    record[21] = char(0x12);
    record[22] = char(0x34);
    record[23] = char(0x56);
    DecodedBitmap d = decodePalmBitmap(record);
    EXPECT_EQ(d.transparentColor, makeWinColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(d.strayTransparentValue);

    // The index byte in front of the colour is unused here: a rebuild writes
    // 0 there, which the decoder tells.
    record[20] = char(0x07);
    d = decodePalmBitmap(record);
    EXPECT_EQ(d.transparentColor, makeWinColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(d.strayTransparentValue);
}

TEST(decodePalmBitmap, AcceptsBytesAfterThePixelsAndCountsThem)
{
    // 5 pixels at 4 bits take 3 bytes, so the intact record is 16 + 3 * 3 = 25 bytes and the
    // decoder has to work out that end from the header.
    QByteArray record = encode(patterned(5, 3), 1, false, kWhite);
    record.append("xyz");
    EXPECT_EQ(decodePalmBitmap(record).extraBytes, 3);
}

TEST(decodePalmBitmap, DamagedRecordsDecodeOrAreRefusedNeverMore)
{
    // Every prefix of a record, and records with random bytes changed, either
    // decode into a picture of the size they state or throw UserError.
    std::mt19937 random(7);
    for (int depth = -1; depth <= 3; ++depth) {
        const QByteArray record = encode(patterned(19, 6), depth, true, kWhite);
        // The bound leaves out the complete record, the one prefix that should decode.
        for (qsizetype n = 0; n < record.size(); ++n)
            EXPECT_THROW(decodePalmBitmap(record.left(n)), UserError) << depth << " " << n;
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = record;
            // Byte positions 0 to 23 cover the header and, at 16 bits, the direct colour block; at
            // other depths the last eight are pixels. The shortest record here has 34 bytes, so
            // the index stays in range. The fixed seed repeats the same damage on each run.
            for (int k = 0; k < 3; ++k)
                damaged[int(random() % 24)] = char(random());
            try {
                const DecodedBitmap d = decodePalmBitmap(damaged);
                // The size is read from the damaged bytes, since they may have changed it. Without
                // the casts a signed char of 0xFF would extend to -1 and spoil the sum.
                const int w = (quint8(damaged[0]) << 8) | quint8(damaged[1]);
                const int h = (quint8(damaged[2]) << 8) | quint8(damaged[3]);
                EXPECT_EQ(d.picture.size(), QSize(w, h));
            } catch (const UserError&) {
            }
        }
    }
}

} // namespace
