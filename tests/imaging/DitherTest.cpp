// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmap.h"
#include "imaging/PalmBitmapDecode.h"
#include "imaging/PalmPalette.h"
#include "platform/UserError.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <set>

using namespace vk;

namespace
{

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray encode(const QImage& image, int depth, bool dither)
{
    TPalmPalette palette;
    return EncodePalmBitmap(palette, image, 0, image.width(), image.height(), depth, false, 0,
                            dither);
}

double meanGray(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (double(image.width()) * image.height());
}

const char* depthName(int depth)
{
    static const char* const names[] = {"4 grays", "16 grays", "256 colors"};
    return names[depth];
}

} // namespace

TEST(Dither, ColoursTheDepthHoldsStayAsTheyAre)
{
    // No error arises, so nothing is spread: every pixel keeps its value.
    const struct {
        int depth;
        QRgb colour;
    } cases[] = {{0, qRgb(255, 255, 255)}, {0, qRgb(170, 170, 170)},    {0, qRgb(85, 85, 85)},
                 {0, qRgb(0, 0, 0)},       {1, qRgb(238, 238, 238)},    {1, qRgb(0x77, 0x77, 0x77)},
                 {1, qRgb(17, 17, 17)},    {2, qRgb(0xCC, 0x33, 0x99)}, {2, qRgb(0, 0, 0)},
                 {2, qRgb(0x80, 0, 0x80)}, {2, qRgb(0xDD, 0xDD, 0xDD)}};
    // A single column too: its error has no neighbour on either side.
    for (const QSize size : {QSize(37, 11), QSize(1, 5)}) {
        for (const auto& c : cases) {
            const QImage picture = filled(size.width(), size.height(), c.colour);
            EXPECT_EQ(reducedPicture(picture, c.depth, true), picture)
                << "depth " << c.depth << " colour " << std::hex << c.colour << " width "
                << std::dec << size.width();
        }
    }
}

TEST(Dither, APictureOfShownColoursKeepsItsValues)
{
    // Every value a depth can hold, each shown as the handheld shows it, in
    // a picture of varied neighbours: dithering writes the values plain
    // reduction does, which are the values the picture came from. So a
    // picture read back from a database builds the same bytes either way.
    for (int depth = 0; depth <= 2; ++depth) {
        TPalmPalette palette;
        palette.mode = depth;
        const int values = depth == 2 ? 230 : depth == 1 ? 16 : 4;
        QImage picture(97, 31, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(
                    x, y, toQRgb(palette.IndexToColor(std::uint16_t((x * 7 + y * 13) % values))));
        const QByteArray plain = encode(picture, depth, false);
        EXPECT_EQ(encode(picture, depth, true), plain) << "depth " << depth;
        EXPECT_EQ(decodePalmBitmap(plain).picture, picture) << "depth " << depth;
    }
}

TEST(Dither, AFlatToneBetweenTwoLevelsMixesThemToItsBrightness)
{
    // 100 lies between the 4-gray levels 85 and 170, and between the 16-gray
    // levels 85 and 102; nearest colour makes all of it one level.
    const QImage picture = filled(64, 64, qRgb(100, 100, 100));
    const struct {
        int depth;
        std::set<QRgb> levels;
    } cases[] = {{0, {qRgb(85, 85, 85), qRgb(170, 170, 170)}},
                 {1, {qRgb(85, 85, 85), qRgb(102, 102, 102)}}};
    for (const auto& c : cases) {
        const QImage dithered = reducedPicture(picture, c.depth, true);
        std::set<QRgb> used;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                used.insert(dithered.pixel(x, y));
        EXPECT_EQ(used, c.levels) << "depth " << c.depth;
        EXPECT_NEAR(meanGray(dithered), 100.0, 0.5) << "depth " << c.depth;
        EXPECT_GT(std::abs(meanGray(reducedPicture(picture, c.depth, false)) - 100.0), 1.5);
    }
}

TEST(Dither, ATieBetweenTwoGraysGoesToTheLighter)
{
    // The first pixel passes 7/16 of its error, 8 sixteenths of a step, to
    // the second, which lands halfway between two levels.
    const struct {
        int depth;
        int first, second;                           // grays
        QRgb shown;                                  // the second pixel
    } cases[] = {{0, 178, 209, qRgb(255, 255, 255)}, // 170 + 8, then 212.5
                 {1, 178, 243, qRgb(255, 255, 255)}, // 170 + 8, then 246.5
                 {1, 93, 124, qRgb(136, 136, 136)}}; // 85 + 8, then 127.5
    for (const auto& c : cases) {
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(c.first, c.first, c.first));
        picture.setPixel(1, 0, qRgb(c.second, c.second, c.second));
        EXPECT_EQ(reducedPicture(picture, c.depth, true).pixel(1, 0), c.shown)
            << depthName(c.depth) << " " << c.first << ", " << c.second;
    }
}

TEST(Dither, AtTableColoursEachComponentIsRoundedBeforeTheEntryIsFound)
{
    // Red 6 is shown as black, 0: the first pixel passes 7/16 of its error,
    // 42 sixteenths, to the second, whose red of 23 becomes 25.625. Rounded
    // to 26 it is nearer to the cube's 51 than to 0.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(6, 0, 0));
    picture.setPixel(1, 0, qRgb(23, 0, 0));
    const QImage dithered = reducedPicture(picture, 2, true);
    EXPECT_EQ(dithered.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(dithered.pixel(1, 0), qRgb(51, 0, 0));
}

TEST(Dither, GraysFollowTheBrightestComponentAsTheMappingDoes)
{
    // (0, 0, 200) is as bright as (200, 200, 200) to the gray mapping.
    EXPECT_EQ(reducedPicture(filled(40, 40, qRgb(0, 0, 200)), 0, true),
              reducedPicture(filled(40, 40, qRgb(200, 200, 200)), 0, true));
}

TEST(Dither, RecordsDecodeToThePreviewAndChangeNothingAt1BitAnd65k)
{
    const QImage photo = test::photoLikePicture(160, 124);
    for (int depth = -1; depth <= 3; ++depth) {
        const QByteArray dithered = encode(photo, depth, true);
        const QByteArray plain = encode(photo, depth, false);
        ASSERT_EQ(dithered.size(), plain.size()) << "depth " << depth;
        EXPECT_EQ(dithered.left(16), plain.left(16)) << "the header does not change";
        if (depth == -1 || depth == 3) {
            EXPECT_EQ(dithered, plain) << "depth " << depth;
            continue;
        }
        EXPECT_NE(dithered, plain) << "depth " << depth;
        EXPECT_EQ(decodePalmBitmap(dithered).picture, reducedPicture(photo, depth, true))
            << "depth " << depth;
        EXPECT_EQ(decodePalmBitmap(plain).picture, reducedPicture(photo, depth, false))
            << "depth " << depth;
    }
}

TEST(Dither, ReadsOnlyItsRectangle)
{
    // What lies right of the rectangle, or below it, makes no difference.
    const QImage photo = test::photoLikePicture(160, 124);
    QImage changed = photo;
    for (int y = 0; y < changed.height(); ++y)
        for (int x = 0; x < changed.width(); ++x)
            if (x < 20 || x >= 120 || y >= 100)
                changed.setPixel(x, y, qRgb(255, 0, 0));
    for (int depth = 0; depth <= 2; ++depth)
        EXPECT_EQ(ditherPalmValues(photo, 20, 100, 100, depth),
                  ditherPalmValues(changed, 20, 100, 100, depth))
            << "depth " << depth;
}

TEST(Dither, RefusesARectangleOutsideThePictureAndOtherDepths)
{
    const QImage picture = filled(16, 8, qRgb(90, 90, 90));
    EXPECT_THROW(ditherPalmValues(picture, 1, 16, 8, 0), RangeError);
    EXPECT_THROW(ditherPalmValues(picture, 0, 16, 9, 1), RangeError);
    EXPECT_THROW(ditherPalmValues(picture, 0, 16, 8, 3), RangeError);
    EXPECT_THROW(ditherPalmValues(picture, 0, 16, 8, -1), RangeError);
    TPalmPalette palette;
    EXPECT_THROW(EncodePalmBitmap(palette, picture, 0, 17, 8, 2, false, 0, true), RangeError);
    EXPECT_THROW(ditherPalmValues(picture, 0, -1, 8, 0), RangeError);
    EXPECT_THROW(ditherPalmValues(picture, 0, 16, -1, 2), RangeError);
    // An empty rectangle has no values, wherever it stands.
    EXPECT_TRUE(ditherPalmValues(picture, 0, 0, 8, 1).empty());
    EXPECT_TRUE(ditherPalmValues(picture, 40, 16, 0, 2).empty());
}

// The gain that dithering brings, as the eye sees it from a little way off:
// the mean colour distance between 4 x 4 block averages of the picture as
// the handheld gets it and of the source. At the gray depths the source is
// taken as the gray of its brightest component, the one the gray mapping
// reads. Prints the figures; run with
//   build/tests/imaging_DitherTest --gtest_filter='*BlockError*'
TEST(Dither, BlockErrorIsLowerWithDithering)
{
    const struct {
        const char* name;
        QImage picture;
    } pictures[] = {{"gradient", test::gradientPicture(160, 124)},
                    {"photo-like", test::photoLikePicture(160, 124)}};
    for (const auto& p : pictures) {
        for (int depth = 0; depth <= 2; ++depth) {
            const double nearest =
                test::blockError(p.picture, reducedPicture(p.picture, depth, false), depth);
            const double dithered =
                test::blockError(p.picture, reducedPicture(p.picture, depth, true), depth);
            std::printf("block error %-10s %-10s nearest %6.2f  dithered %6.2f\n", p.name,
                        depthName(depth), nearest, dithered);
            EXPECT_LT(dithered, nearest) << p.name << " at " << depthName(depth);
            // Diffusion brings each block close to its source.
            EXPECT_LT(dithered, depth == 2 ? 12.0 : 8.0) << p.name << " at " << depthName(depth);
        }
    }
}
