// SPDX-License-Identifier: MIT
// What the handheld shows, as netpbm's Palm decoder (an independent
// reference, see support/Netpbm.h) shows it, against our table, our decoder
// and the "as the handheld gets it" preview, at every depth.
#include "imaging/PalmBitmap.h"
#include "imaging/PalmBitmapDecode.h"
#include "imaging/PalmPalette.h"
#include "support/Netpbm.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vk;

namespace
{

QByteArray encode(const QImage& image, int depth, bool dither = false)
{
    TPalmPalette palette;
    return EncodePalmBitmap(palette, image, 0, image.width(), image.height(), depth, false, 0,
                            dither);
}

// The stored pixel value of column x, row y of an encoded record.
unsigned storedValue(const QByteArray& record, int x, int y)
{
    const PalmBitmapHeader h = readBitmapHeader(record);
    const auto* row = reinterpret_cast<const uchar*>(record.constData()) + h.dataOffset() +
                      qsizetype(y) * h.rowBytes;
    if (h.pixelSize == 16)
        return unsigned(row[2 * x] << 8 | row[2 * x + 1]);
    const int perByte = 8 / h.pixelSize;
    return (unsigned(row[x / perByte]) >> ((perByte - 1 - x % perByte) * h.pixelSize)) &
           ((1u << h.pixelSize) - 1);
}

std::string rgbText(QRgb c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X", qRed(c), qGreen(c), qBlue(c));
    return text;
}

// palmtopnm refuses a bitmap with a pixel of entry 231 or more, the entries
// past the ones the system palette defines; the map lists them as black.
constexpr int kNetpbmEntries = 231;

// A row of pixels holding the table entries 0..kNetpbmEntries-1 in turn.
QByteArray everyEntryRecord()
{
    QByteArray record(16 + kNetpbmEntries, '\0');
    WriteBitmapHeader(reinterpret_cast<std::uint8_t*>(record.data()), kNetpbmEntries, 1, 2,
                      std::nullopt);
    for (int n = 0; n < kNetpbmEntries; ++n)
        record[16 + n] = char(n);
    return record;
}

// Grays from black to white across the picture, and every gray in a row.
QImage grayRamp(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int g = y < 8 ? (x + y * width) % 256 : x * 255 / (width - 1);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return image;
}

double meanGray(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qRed(image.pixel(x, y));
    return sum / (double(image.width()) * image.height());
}

} // namespace

TEST(HandheldColours, PalmtopnmDecodesWithTheSystemPaletteOfItsMap)
{
    // palmtopnm does not read the map: it has the palette built in, and
    // decodes a bitmap without a colour table with it. The map holds it too.
    const auto map = test::netpbmPalette();
    ASSERT_TRUE(map) << test::kPalmColorMap << " is missing or not a 256-colour PPM";
    const QImage decoded = test::decodeWithNetpbm(everyEntryRecord());
    ASSERT_EQ(decoded.size(), QSize(kNetpbmEntries, 1));
    for (int n = 0; n < kNetpbmEntries; ++n)
        EXPECT_EQ(rgbText(decoded.pixel(n, 0)), rgbText((*map)[std::size_t(n)])) << "entry " << n;
    for (int n = kNetpbmEntries; n < 256; ++n)
        EXPECT_EQ(rgbText((*map)[std::size_t(n)]), "00 00 00") << "entry " << n;
}

TEST(HandheldColours, TableIsTheHandheldsSystemPaletteButForBlackAt215)
{
    const auto map = test::netpbmPalette();
    ASSERT_TRUE(map);
    const auto& table = TPalmPalette::Colors();
    for (int n = 0; n < 230; ++n) {
        // Entry 215 stays black, so that black maps to it as it always did.
        const QRgb handheld = n == 215 ? qRgb(0, 0, 0) : (*map)[std::size_t(n)];
        EXPECT_EQ(rgbText(toQRgb(table[std::size_t(n)])), rgbText(handheld)) << "entry " << n;
    }
    EXPECT_EQ(rgbText((*map)[215]), "11 11 11");
}

TEST(HandheldColours, FindingColoursComeOutNearTheirSourceOnTheHandheld)
{
    // Mid-gray, navy, purple and olive, and every gray either table version
    // holds, each in a column of its own at 256 colours.
    const QRgb colours[] = {qRgb(0x80, 0x80, 0x80), qRgb(0, 0, 0x80),       qRgb(0x80, 0, 0x80),
                            qRgb(0x80, 0x80, 0),    qRgb(0xC0, 0xC0, 0xC0), qRgb(0, 0, 0),
                            qRgb(255, 255, 255),    qRgb(0x11, 0x11, 0x11), qRgb(0x22, 0x22, 0x22),
                            qRgb(0x33, 0x33, 0x33), qRgb(0x44, 0x44, 0x44), qRgb(0x55, 0x55, 0x55),
                            qRgb(0x66, 0x66, 0x66), qRgb(0x77, 0x77, 0x77), qRgb(0x88, 0x88, 0x88),
                            qRgb(0x99, 0x99, 0x99), qRgb(0xAA, 0xAA, 0xAA), qRgb(0xBB, 0xBB, 0xBB),
                            qRgb(0xCC, 0xCC, 0xCC), qRgb(0xDD, 0xDD, 0xDD), qRgb(0xEE, 0xEE, 0xEE),
                            qRgb(0x80, 0, 0),       qRgb(0, 0x80, 0),       qRgb(0, 0x80, 0x80)};
    const int count = int(std::size(colours));
    QImage picture(count, 4, QImage::Format_RGB32);
    for (int x = 0; x < count; ++x)
        for (int y = 0; y < 4; ++y)
            picture.setPixel(x, y, colours[x]);
    const QImage shown = test::decodeWithNetpbm(encode(picture, 2));
    ASSERT_EQ(shown.size(), picture.size());
    for (int x = 0; x < count; ++x) {
        const QRgb want = colours[x], got = shown.pixel(x, 0);
        EXPECT_LE(std::abs(qRed(got) - qRed(want)), 26) << rgbText(want) << " -> " << rgbText(got);
        EXPECT_LE(std::abs(qGreen(got) - qGreen(want)), 26)
            << rgbText(want) << " -> " << rgbText(got);
        EXPECT_LE(std::abs(qBlue(got) - qBlue(want)), 26)
            << rgbText(want) << " -> " << rgbText(got);
    }
}

// The rule for 65k colours: netpbm widens a component of n stored bits to
// stored * 255 / (2^n - 1), cut; we repeat the stored bits into the cut ones.
// Both keep the stored bits (ColorTo16Bit of either gives the stored value),
// and they differ by one level at most.
TEST(HandheldColours, EverySixteenBitValueIsShownWithinOneLevelOfNetpbm)
{
    QByteArray record(24 + 2 * 65536, '\0');
    WriteBitmapHeader(reinterpret_cast<std::uint8_t*>(record.data()), 256, 256, 3, std::nullopt);
    for (int v = 0; v < 65536; ++v) {
        record[24 + 2 * v] = char(v >> 8);
        record[25 + 2 * v] = char(v & 0xFF);
    }
    const QImage netpbm = test::decodeWithNetpbm(record);
    ASSERT_EQ(netpbm.size(), QSize(256, 256));
    TPalmPalette palette;
    palette.mode = 3;
    int mismatches = 0;
    for (int v = 0; v < 65536; ++v) {
        const QRgb theirs = netpbm.pixel(v % 256, v / 256);
        const QRgb ours = toQRgb(palette.IndexToColor(std::uint16_t(v)));
        const int r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        const bool rule = qRed(theirs) == r * 255 / 31 && qGreen(theirs) == g * 255 / 63 &&
                          qBlue(theirs) == b * 255 / 31;
        const bool near = std::abs(qRed(theirs) - qRed(ours)) <= 1 &&
                          std::abs(qGreen(theirs) - qGreen(ours)) <= 1 &&
                          std::abs(qBlue(theirs) - qBlue(ours)) <= 1;
        if (!rule || !near || palette.ColorTo16Bit(fromQRgb(theirs)) != v) {
            if (++mismatches <= 5)
                ADD_FAILURE() << std::hex << "0x" << v << ": netpbm " << rgbText(theirs)
                              << ", ours " << rgbText(ours);
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(palette.IndexToColor(0x0000), kBlack);
    EXPECT_EQ(palette.IndexToColor(0xFFFF), kWhite);
}

struct DepthCase {
    int depth;
    bool dither;
    const char* name;
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.name;
}

class HandheldDecoding : public ::testing::TestWithParam<DepthCase>
{
};

// Pixel for pixel: netpbm's picture of a record, our decoder's (which the
// theme preview and the decompiler show) and the preview "as the handheld
// gets it". At 256 colours the one kept difference is entry 215, black for
// us and 11 11 11 for netpbm; at 65k colours the rule of the test above.
TEST_P(HandheldDecoding, NetpbmShowsWhatThePreviewShows)
{
    const DepthCase c = GetParam();
    const struct {
        const char* name;
        QImage picture;
    } pictures[] = {{"gradient", test::gradientPicture(160, 124)},
                    {"photo-like", test::photoLikePicture(160, 124)},
                    {"gray ramp", grayRamp(160, 124)}};
    for (const auto& p : pictures) {
        const QByteArray record = encode(p.picture, c.depth, c.dither);
        const QImage netpbm = test::decodeWithNetpbm(record);
        const QImage ours = decodePalmBitmap(record).picture;
        ASSERT_EQ(netpbm.size(), p.picture.size()) << p.name;
        if (c.depth >= 0) {
            EXPECT_EQ(ours, reducedPicture(p.picture, c.depth, c.dither)) << p.name;
        }
        int differences = 0, at215 = 0;
        for (int y = 0; y < netpbm.height(); ++y) {
            for (int x = 0; x < netpbm.width(); ++x) {
                const QRgb theirs = netpbm.pixel(x, y), mine = ours.pixel(x, y);
                const unsigned value = storedValue(record, x, y);
                bool same = theirs == mine;
                if (c.depth == 2 && value == 215) {
                    ++at215;
                    same = theirs == qRgb(0x11, 0x11, 0x11) && mine == qRgb(0, 0, 0);
                } else if (c.depth == 3) {
                    same = std::abs(qRed(theirs) - qRed(mine)) <= 1 &&
                           std::abs(qGreen(theirs) - qGreen(mine)) <= 1 &&
                           std::abs(qBlue(theirs) - qBlue(mine)) <= 1 &&
                           pack565(unsigned(qRed(theirs)), unsigned(qGreen(theirs)),
                                   unsigned(qBlue(theirs))) == value;
                }
                if (!same && ++differences <= 5)
                    ADD_FAILURE() << p.name << " (" << x << ", " << y << ") value " << value
                                  << ": netpbm " << rgbText(theirs) << ", ours " << rgbText(mine);
            }
        }
        EXPECT_EQ(differences, 0) << p.name;
        if (c.depth == 2 && p.picture.pixel(0, 10) == qRgb(0, 0, 0)) {
            EXPECT_GT(at215, 0) << p.name << ": black is stored as entry 215";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryDepth, HandheldDecoding,
    ::testing::Values(DepthCase{-1, false, "OneBit"}, DepthCase{0, false, "FourGrays"},
                      DepthCase{0, true, "FourGraysDithered"}, DepthCase{1, false, "SixteenGrays"},
                      DepthCase{1, true, "SixteenGraysDithered"}, DepthCase{2, false, "Colors256"},
                      DepthCase{2, true, "Colors256Dithered"}, DepthCase{3, false, "Colors65k"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandheldColours, DitheredUniformGraysKeepTheirMeanOnTheHandheld)
{
    // 85 at 4 grays and 0x77 at 16 grays are levels the handheld shows; the
    // others lie between two.
    const struct {
        int depth;
        int gray;
    } cases[] = {{0, 85}, {1, 0x77}, {0, 100}, {0, 30}, {0, 200}, {1, 0x70}, {1, 5}};
    for (const auto& c : cases) {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(qRgb(c.gray, c.gray, c.gray));
        const QImage shown = test::decodeWithNetpbm(encode(picture, c.depth, true));
        ASSERT_EQ(shown.size(), picture.size());
        EXPECT_NEAR(meanGray(shown), c.gray, 4.0) << "gray " << c.gray << " at depth " << c.depth;
    }
}

// The gain that dithering brings on the handheld, measured on netpbm's
// pictures of the records (see DitherTest for the measure). Prints the
// figures; run with
//   build/tests/imaging_HandheldColoursTest --gtest_filter='*BlockError*'
TEST(HandheldColours, BlockErrorOnTheHandheldIsLowerWithDithering)
{
    const struct {
        const char* name;
        QImage picture;
    } pictures[] = {{"gradient", test::gradientPicture(160, 124)},
                    {"photo-like", test::photoLikePicture(160, 124)},
                    {"gray ramp", grayRamp(160, 124)}};
    const char* const depthNames[] = {"4 grays", "16 grays", "256 colors"};
    for (const auto& p : pictures) {
        for (int depth = 0; depth <= 2; ++depth) {
            const double nearest = test::blockError(
                p.picture, test::decodeWithNetpbm(encode(p.picture, depth, false)), depth);
            const double dithered = test::blockError(
                p.picture, test::decodeWithNetpbm(encode(p.picture, depth, true)), depth);
            std::printf("handheld block error %-10s %-10s nearest %6.2f  dithered %6.2f\n", p.name,
                        depthNames[depth], nearest, dithered);
            EXPECT_LT(dithered, nearest) << p.name << " at " << depthNames[depth];
        }
    }
}
