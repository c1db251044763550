// SPDX-License-Identifier: MIT
// What becomes of the transparent pixels of a picture file: a PNG's and a
// GIF's are laid on white, the alpha of a 32-bit Windows bitmap is ignored.
#include "platform/PictureFile.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

using namespace vk;

namespace
{

void put(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A row of four pixels: red, transparent, blue, transparent, made by hand
// (Qt writes no GIF): a table of four colours, entry 1 the transparent one
// (green in the table), codes of three bits with the code table cleared
// after every pixel, so that it never grows.
QByteArray gifWithTransparency()
{
    QByteArray out("GIF89a");
    put(out, 4, 2);
    put(out, 1, 2);
    out.append(char(0x81)).append('\0').append('\0'); // a global table of 4 colours
    for (const QRgb c : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)})
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    // Graphic control: a transparent index, 1.
    out.append(char(0x21)).append(char(0xF9)).append(char(4)).append(char(1));
    put(out, 0, 2);
    out.append(char(1)).append('\0');
    out.append(char(0x2C));
    put(out, 0, 4);
    put(out, 4, 2);
    put(out, 1, 2);
    out.append('\0').append(char(2)); // the smallest code size
    quint32 bits = 0;
    int count = 0;
    QByteArray codes;
    const auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 3;
        while (count >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (const int index : {0, 1, 2, 1}) {
        code(4); // clear
        code(index);
    }
    code(5); // end
    if (count > 0)
        codes.append(char(bits & 0xFF));
    out.append(char(codes.size())).append(codes).append('\0').append(char(0x3B));
    return out;
}

// A 32-bit bitmap of the four pixels red, green, blue, white, whose alpha
// is 0 for the second and fourth: with a V4 header that names an alpha
// mask, or with the plain header and its fourth byte used as alpha.
QByteArray bitmapWithAlpha(bool alphaMask)
{
    const struct {
        quint32 colour; // 0xRRGGBB
        quint32 alpha;
    } pixels[] = {{0xFF0000, 0xFF}, {0x00FF00, 0}, {0x0000FF, 0xFF}, {0xFFFFFF, 0}};
    const int infoSize = alphaMask ? 108 : 40;
    QByteArray out("BM");
    put(out, quint32(14 + infoSize + 16), 4);
    put(out, 0, 4);
    put(out, quint32(14 + infoSize), 4);
    put(out, quint32(infoSize), 4);
    put(out, 4, 4);
    put(out, 1, 4);
    put(out, 1, 2);
    put(out, 32, 2);
    put(out, alphaMask ? 3 : 0, 4); // bit fields, or plain colours
    put(out, 16, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    if (alphaMask) {
        for (const quint32 mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
            put(out, mask, 4);
        put(out, 0x73524742, 4); // sRGB
        out.append(QByteArray(48, '\0'));
    }
    for (const auto& p : pixels)
        put(out, p.colour | p.alpha << 24, 4); // blue, green, red, alpha
    return out;
}

QByteArray pngWithAlpha()
{
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 0));
    image.setPixel(2, 0, qRgba(0, 0, 255, 255));
    // Half transparent: half way to white, each component rounded to the
    // nearest (for 254 and 1 that lies just below and just above a half).
    image.setPixel(3, 0, qRgba(254, 1, 0, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

struct TransparencyCase {
    const char* name;
    QByteArray (*file)();
    QRgb expected[4];
};

void PrintTo(const TransparencyCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureTransparency : public ::testing::TestWithParam<TransparencyCase>
{
};

TEST_P(PictureTransparency, BecomesWhatTheReadmeSays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture");
    ASSERT_TRUE(test::writeAll(path, GetParam().file()));
    const QImage picture = loadPictureFile(path);
    ASSERT_EQ(picture.size(), QSize(4, 1));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(picture.pixel(x, 0), GetParam().expected[x]) << "pixel " << x;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureTransparency,
    ::testing::Values(
        TransparencyCase{
            "Png",
            pngWithAlpha,
            {qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(254, 128, 127)}},
        TransparencyCase{
            "Gif",
            gifWithTransparency,
            {qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(255, 255, 255)}},
        TransparencyCase{"BitmapWithAlphaMask",
                         [] { return bitmapWithAlpha(true); },
                         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}},
        TransparencyCase{"BitmapWithAlphaByte",
                         [] { return bitmapWithAlpha(false); },
                         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
