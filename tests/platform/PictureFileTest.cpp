// SPDX-License-Identifier: MIT
#include "platform/PictureFile.h"
#include "platform/PictureFormats.h"
#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cerrno>

#include <cstdlib>
#include <functional>
#include <ostream>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vk;

namespace
{

void putLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A bitmap file put together byte by byte, for the kinds Qt does not write:
// four bits per pixel, run-length coding, top-down rows, the OS/2 header of
// 12 bytes, and headers of other sizes than 40, 64, 108 and 124 bytes, which
// Qt's reader reads as the OS/2 one (16-bit sizes), the rest of the header
// left out.
QByteArray handMadeBitmap(int width, int height, int bitsPerPixel, quint32 compression,
                          const QList<QRgb>& palette, const QByteArray& pixels, int infoSize = 40)
{
    const bool os2Header = infoSize == 12;
    QByteArray info;
    if (infoSize != 40) {
        putLittleEndian(info, quint32(infoSize), 4);
        putLittleEndian(info, quint32(width), 2);
        putLittleEndian(info, quint32(height), 2);
        putLittleEndian(info, 1, 2);
        putLittleEndian(info, quint32(bitsPerPixel), 2);
        info.append(QByteArray(infoSize - info.size(), '\0'));
    } else {
        putLittleEndian(info, 40, 4);
        putLittleEndian(info, quint32(width), 4);
        putLittleEndian(info, quint32(height), 4);
        putLittleEndian(info, 1, 2);
        putLittleEndian(info, quint32(bitsPerPixel), 2);
        putLittleEndian(info, compression, 4);
        putLittleEndian(info, compression == 0 ? 0 : quint32(pixels.size()), 4);
        putLittleEndian(info, 2835, 4);
        putLittleEndian(info, 2835, 4);
        putLittleEndian(info, quint32(palette.size()), 4);
        putLittleEndian(info, 0, 4);
    }
    for (QRgb c : palette) {
        info.append(char(qBlue(c)));
        info.append(char(qGreen(c)));
        info.append(char(qRed(c)));
        if (!os2Header)
            info.append('\0');
    }
    QByteArray file("BM");
    const quint32 offset = 14 + quint32(info.size());
    putLittleEndian(file, offset + quint32(pixels.size()), 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, offset, 4);
    return file + info + pixels;
}

QByteArray qtBitmap(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QImage gradient(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 2 ? 255 : 0));
    return image.convertToFormat(format);
}

const QRgb kDark = qRgb(10, 20, 30);
const QRgb kLight = qRgb(250, 240, 230);

struct BitmapCase {
    const char* name;
    std::function<QByteArray()> file;
    std::function<QImage()> expected; // the picture the whole file holds
    int pixelBytes;                   // how many bytes of the file are pixel data
};

QImage twoTone(int width, int height, const std::function<bool(int, int)>& light)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, light(x, y) ? kLight : kDark);
    return image;
}

// A picture as a 24-bit bitmap with an information header of `infoSize`
// bytes.
QByteArray bitmapWithHeader(const QImage& image, int infoSize)
{
    QByteArray rows;
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            rows.append(char(qBlue(c)));
            rows.append(char(qGreen(c)));
            rows.append(char(qRed(c)));
        }
        rows.append(QByteArray((4 - image.width() * 3 % 4) % 4, '\0'));
    }
    return handMadeBitmap(image.width(), image.height(), 24, 0, {}, rows, infoSize);
}

// Black, green and red, and under them red, white and blue.
QByteArray rgb16Bitmap()
{
    return handMadeBitmap(3, 2, 16, 0, {},
                          test::bytes({0x00, 0x7C, 0xFF, 0x7F, 0x1F, 0x00, 0, 0, //
                                       0x00, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0, 0}));
}

const BitmapCase kCases[] = {
    {"Rgb24",
     [] {
         return qtBitmap(gradient({240, 186}, QImage::Format_RGB32));
     },
     [] {
         return gradient({240, 186}, QImage::Format_RGB32);
     },
     133920},
    // Qt writes 24 bits; an odd width pads every row.
    {"Rgb24OddWidth",
     [] {
         return qtBitmap(gradient({37, 11}, QImage::Format_ARGB32));
     },
     [] {
         return gradient({37, 11}, QImage::Format_RGB32);
     },
     1232},
    {"Indexed8",
     [] {
         return qtBitmap(gradient({161, 40}, QImage::Format_RGB32)
                             .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
     },
     [] {
         return gradient({161, 40}, QImage::Format_RGB32)
             .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
             .convertToFormat(QImage::Format_RGB32);
     },
     6560},
    {"Mono",
     [] {
         return qtBitmap(gradient({128, 40}, QImage::Format_Mono));
     },
     [] {
         return gradient({128, 40}, QImage::Format_Mono).convertToFormat(QImage::Format_RGB32);
     },
     640},
    // Four bits per pixel, 3 x 2: rows of two bytes padded to four, bottom row first.
    {"Uncompressed4Bit",
     [] {
         return handMadeBitmap(3, 2, 4, 0, {kDark, kLight},
                               test::bytes({0x10, 0x10, 0, 0, 0x01, 0x00, 0, 0}));
     },
     [] { return twoTone(3, 2, [](int x, int y) { return y == 1 ? x % 2 == 0 : x == 1; }); }, 8},
    // Top-down rows: a negative height.
    {"TopDown24",
     [] {
         return handMadeBitmap(1, -2, 24, 0, {},
                               test::bytes({qBlue(kLight), qGreen(kLight), qRed(kLight), 0,
                                            qBlue(kDark), qGreen(kDark), qRed(kDark), 0}));
     },
     [] { return twoTone(1, 2, [](int, int y) { return y == 0; }); }, 8},
    {"Os2Header24",
     [] {
         return handMadeBitmap(2, 1, 24, 0, {},
                               test::bytes({qBlue(kDark), qGreen(kDark), qRed(kDark), qBlue(kLight),
                                            qGreen(kLight), qRed(kLight), 0, 0}),
                               12);
     },
     [] { return twoTone(2, 1, [](int x, int) { return x == 1; }); }, 8},
    // The OS/2 header's colour table has three bytes a colour.
    {"Os2Header1Bit",
     [] {
         return handMadeBitmap(3, 2, 1, 0, {kDark, kLight},
                               test::bytes({0xA0, 0, 0, 0, 0x40, 0, 0, 0}), 12);
     },
     [] { return twoTone(3, 2, [](int x, int y) { return (x + y) % 2 == 1; }); }, 8},
    // Sixteen bits a pixel, five for each component, and no colour table:
    // 3 x 2, rows of six bytes padded to eight. The components are scaled
    // to eight bits as Qt's reader scales them.
    {"Rgb16", rgb16Bitmap,
     [] { return QImage::fromData(rgb16Bitmap(), "BMP").convertToFormat(QImage::Format_RGB32); },
     16},
    // Headers of unusual sizes with a whole background: the sizes are the
    // 16-bit ones Qt's reader takes, not 32-bit ones read across them.
    {"Header16Bytes",
     [] {
         return bitmapWithHeader(gradient({160, 124}, QImage::Format_RGB32), 16);
     },
     [] {
         return gradient({160, 124}, QImage::Format_RGB32);
     },
     160 * 124 * 3},
    {"Header52Bytes",
     [] {
         return bitmapWithHeader(gradient({160, 124}, QImage::Format_RGB32), 52);
     },
     [] {
         return gradient({160, 124}, QImage::Format_RGB32);
     },
     160 * 124 * 3},
    {"Header200Bytes",
     [] {
         return bitmapWithHeader(gradient({37, 11}, QImage::Format_RGB32), 200);
     },
     [] {
         return gradient({37, 11}, QImage::Format_RGB32);
     },
     1232},
    // Four bits per pixel, its colours used and its pixels' offset left 0
    // (as some writers leave them): the 16 colours of the depth, then the
    // pixels.
    {"Uncompressed4BitWithoutOffset",
     [] {
         QList<QRgb> sixteen(16, qRgb(0, 0, 0));
         sixteen[0] = kDark;
         sixteen[1] = kLight;
         QByteArray bytes =
             handMadeBitmap(3, 2, 4, 0, sixteen, test::bytes({0x10, 0x10, 0, 0, 0x01, 0x00, 0, 0}));
         for (const int at : {10, 11, 12, 13, 46, 47, 48, 49})
             bytes[at] = 0;
         return bytes;
     },
     [] { return twoTone(3, 2, [](int x, int y) { return y == 1 ? x % 2 == 0 : x == 1; }); }, 8},
    // Run-length coded, 5 x 2: the bottom row a run of five light pixels,
    // the top row dark, dark, light given one by one (padded to a whole
    // word) and a run of two light, then the end code.
    {"Rle8",
     [] {
         return handMadeBitmap(5, 2, 8, 1, {kDark, kLight},
                               test::bytes({5, 1, 0, 0, 0, 3, 0, 0, 1, 0, 2, 1, 0, 1}));
     },
     [] { return twoTone(5, 2, [](int x, int y) { return y == 1 || x >= 2; }); }, 14},
    {"Rle4",
     [] {
         return handMadeBitmap(4, 2, 4, 2, {kDark, kLight},
                               test::bytes({4, 0x11, 0, 0, 0, 4, 0x00, 0x11, 0, 1}));
     },
     [] { return twoTone(4, 2, [](int x, int y) { return y == 1 || x >= 2; }); }, 10},
};

void PrintTo(const BitmapCase& c, std::ostream* out)
{
    *out << c.name;
}

class PictureFileTest : public ::testing::TestWithParam<BitmapCase>
{
protected:
    QTemporaryDir dir;

    QString file(const QByteArray& bytes)
    {
        const QString path = dir.filePath("picture.bmp");
        EXPECT_TRUE(test::writeAll(path, bytes));
        return path;
    }

    void expectRefused(const QByteArray& bytes, const char* what)
    {
        const QString path = file(bytes);
        try {
            loadPictureFile(path);
            ADD_FAILURE() << what << ": loaded";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), path + " is not a valid bitmap file") << what;
        }
    }
};

TEST_P(PictureFileTest, LoadsAWholeFileAndRefusesOneCutShort)
{
    const QByteArray whole = GetParam().file();
    const QImage loaded = loadPictureFile(file(whole));
    EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
    EXPECT_EQ(loaded, GetParam().expected());

    // The last byte missing, the last 0.1 % missing, the last row missing
    // and nothing but the headers: each loses pixels the header declares.
    expectRefused(whole.chopped(1), "one byte short");
    expectRefused(whole.chopped(std::max<qsizetype>(1, whole.size() / 1000)), "0.1 % short");
    expectRefused(whole.chopped(std::max<qsizetype>(1, whole.size() / 4)), "a quarter short");
    expectRefused(whole.left(whole.size() - GetParam().pixelBytes), "headers only");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFile, NamesAMissingFileAndOneThatIsNoPicture)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.bmp");
    try {
        loadPictureFile(missing);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "Cannot open file " + missing + ": " + systemReason(ENOENT));
    }
    const QString text = dir.filePath("text.bmp");
    ASSERT_TRUE(test::writeAll(text, "BM, but only in name\n"));
    const QString other = dir.filePath("other.png");
    ASSERT_TRUE(test::writeAll(other, "P6\n1 1\n255\n\x01\x02\x03"));
    for (const QString& path : {text, other}) {
        try {
            loadPictureFile(path);
            ADD_FAILURE() << path.toStdString() << " loaded";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), path + " is not a valid bitmap file");
        }
    }
}

// --- PNG, JPEG and GIF -------------------------------------------------------

QByteArray qtFile(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
    return bytes;
}

void putBigEndian(QByteArray& out, quint32 value)
{
    for (int i = 3; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A PNG chunk with its checksum.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray out;
    putBigEndian(out, quint32(data.size()));
    const QByteArray checked = type + data;
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : checked) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    out += checked;
    putBigEndian(out, crc ^ 0xFFFFFFFFu);
    return out;
}

// A GIF put together by hand (Qt writes none): four colours, and codes of
// three bits throughout, the code table cleared after every two pixels so
// that it never grows past them.
QByteArray handMadeGif(const QImage& picture, const QList<QRgb>& colours)
{
    QByteArray out("GIF89a");
    putLittleEndian(out, quint32(picture.width()), 2);
    putLittleEndian(out, quint32(picture.height()), 2);
    out.append(char(0x81)); // a global table of 4 colours
    out.append('\0');
    out.append('\0');
    for (const QRgb c : colours)
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    out.append(char(0x2C));
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, quint32(picture.width()), 2);
    putLittleEndian(out, quint32(picture.height()), 2);
    out.append('\0');
    out.append(char(2)); // the smallest code size

    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (n++ % 2 == 0)
                put(4); // clear
            put(int(colours.indexOf(picture.pixel(x, y))));
        }
    put(5); // end
    if (count > 0)
        codes.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    out.append('\0');
    out.append(char(0x3B));
    return out;
}

const QList<QRgb> kFour = {qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 90, 200)};

QImage fourColours(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, kFour[(x / 3 + y) % 4]);
    return image;
}

// Half transparent on the left, opaque on the right.
QImage withAlpha(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(200, 100, 0, x < size.width() / 2 ? 0 : 255));
    return image;
}

// A baseline 24 x 24 gray JPEG whose coefficients are all zero (a middle
// gray), a restart marker after each of its nine blocks but the last: the
// markers D0 up to D7 stand within its coded data.
QByteArray jpegWithRestarts()
{
    QByteArray out = QByteArray::fromHex("ffd8ffdb004300") + QByteArray(64, '\1');
    out += QByteArray::fromHex("ffc0000b080018001801011100");
    // One code "0" in each table: DC category 0, AC end of block.
    const QByteArray counts = QByteArray::fromHex("01") + QByteArray(15, '\0');
    out += QByteArray::fromHex("ffc4001400") + counts + QByteArray::fromHex("00");
    out += QByteArray::fromHex("ffc4001410") + counts + QByteArray::fromHex("00");
    out += QByteArray::fromHex("ffdd00040001"); // a restart after every block
    out += QByteArray::fromHex("ffda000801010000 3f00").replace(' ', "");
    for (int block = 0; block < 9; ++block) {
        out += '\x3F'; // the two codes, then the padding to a whole byte
        if (block < 8)
            out += QByteArray(1, '\xFF') + char(0xD0 + block);
    }
    return out + QByteArray::fromHex("ffd9");
}

struct FormatCase {
    const char* name;
    std::function<QByteArray()> file;
    std::function<QImage(const QByteArray&)> expected;
    const char* format; // in the message for a damaged file
    int headerBytes;    // the part before any pixel
};

const FormatCase kFormats[] = {
    {"Png",
     [] {
         return qtFile(gradient({240, 186}, QImage::Format_RGB32), "PNG");
     },
     [](const QByteArray&) {
         return gradient({240, 186}, QImage::Format_RGB32);
     },
     "PNG", 33},
    // Transparent parts are laid on white.
    {"PngWithAlpha",
     [] {
         return qtFile(withAlpha({20, 4}), "PNG");
     },
     [](const QByteArray&) {
         QImage image(20, 4, QImage::Format_RGB32);
         for (int x = 0; x < 20; ++x)
             for (int y = 0; y < 4; ++y)
                 image.setPixel(x, y, x < 10 ? qRgb(255, 255, 255) : qRgb(200, 100, 0));
         return image;
     },
     "PNG", 33},
    // JPEG loses detail: the picture is what Qt decodes from the whole file.
    {"Jpeg",
     [] {
         return qtFile(gradient({160, 124}, QImage::Format_RGB32), "JPEG", 90);
     },
     [](const QByteArray& bytes) {
         return QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
     },
     "JPEG", 20},
    {"JpegWithRestartMarkers", jpegWithRestarts,
     [](const QByteArray&) {
         QImage gray(24, 24, QImage::Format_RGB32);
         gray.fill(qRgb(128, 128, 128));
         return gray;
     },
     "JPEG", 2 + 69 + 13 + 2 * 22 + 6 + 10},
    {"Gif",
     [] {
         return handMadeGif(fourColours({24, 10}), kFour);
     },
     [](const QByteArray&) {
         return fourColours({24, 10});
     },
     "GIF", 13 + 12},
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class PictureFormatTest : public ::testing::TestWithParam<FormatCase>
{
protected:
    QTemporaryDir dir;

    void expectRefused(const QByteArray& bytes, const char* what)
    {
        // The name says bitmap: the contents decide.
        const QString path = dir.filePath("picture.bmp");
        ASSERT_TRUE(test::writeAll(path, bytes));
        try {
            const QImage image = loadPictureFile(path);
            ADD_FAILURE() << what << ": loaded " << image.width() << " x " << image.height();
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), path + " is not a valid " + GetParam().format + " file") << what;
        }
    }
};

TEST_P(PictureFormatTest, LoadsAWholeFileAndRefusesOneCutShortOrDamaged)
{
    const QByteArray whole = GetParam().file();
    const QString path = dir.filePath("whole.pic");
    ASSERT_TRUE(test::writeAll(path, whole));
    const QImage loaded = loadPictureFile(path);
    EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
    EXPECT_EQ(loaded, GetParam().expected(whole));

    expectRefused(whole.chopped(1), "one byte short");
    expectRefused(whole.chopped(std::max<qsizetype>(2, whole.size() / 1000)), "0.1 % short");
    expectRefused(whole.chopped(whole.size() / 4), "a quarter short");
    expectRefused(whole.left(GetParam().headerBytes), "headers only");
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Some writers leave a run-length bitmap's data size 0: its codes are then
// walked to the end code, and a file that stops before it is refused.
TEST(PictureFile, ARunLengthBitmapWithoutItsDataSizeIsReadToItsEndCode)
{
    const QByteArray jumps =
        handMadeBitmap(4, 4, 8, 1, {kDark, kLight},
                       test::bytes({4, 1, 0, 0, 0, 2, 0, 1, 0, 2, 2, 0, 2, 1, 0, 0, 4, 0, 0, 1}));
    const QByteArray jumpToTheEnd =
        handMadeBitmap(4, 4, 8, 1, {kDark, kLight}, test::bytes({4, 1, 0, 0, 0, 2, 0, 3}));
    const struct {
        const char* name;
        QByteArray whole;
        QImage expected;
    } cases[] = {
        {"8 bits",
         handMadeBitmap(5, 2, 8, 1, {kDark, kLight},
                        test::bytes({5, 1, 0, 0, 0, 3, 0, 0, 1, 0, 2, 1, 0, 1})),
         twoTone(5, 2, [](int x, int y) { return y == 1 || x >= 2; })},
        // Four bits: the bottom row five pixels given one by one, in three
        // bytes padded to four, the top row a run of five light ones.
        {"4 bits, an odd number given one by one",
         handMadeBitmap(5, 2, 4, 2, {kDark, kLight},
                        test::bytes({0, 5, 0x01, 0x01, 0x00, 0, 0, 0, 5, 0x11, 0, 1})),
         twoTone(5, 2, [](int x, int y) { return y == 0 || x % 2 == 1; })},
        // Jumps: from the second row up a row, then two pixels to the right,
        // and the end code before the top row. The pixels jumped over have
        // the first colour of the table, each time the same.
        {"8 bits, with jumps", jumps,
         twoTone(4, 4, [](int x, int y) { return y == 3 || (y == 1 && x >= 2); })},
        // A jump past the last row ends the picture as the end code does.
        {"8 bits, ending in a jump", jumpToTheEnd,
         twoTone(4, 4, [](int, int y) { return y == 3; })},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("rle.bmp");
    for (const auto& c : cases) {
        QByteArray whole = c.whole;
        for (int i = 34; i < 38; ++i)
            whole[i] = 0; // the data size
        ASSERT_TRUE(test::writeAll(path, whole));
        EXPECT_EQ(loadPictureFile(path), c.expected) << c.name;
        for (int missing : {1, 2, 4, 8}) {
            ASSERT_TRUE(test::writeAll(path, whole.chopped(missing)));
            EXPECT_THROW(loadPictureFile(path), UserError)
                << c.name << ": " << missing << " bytes missing";
        }
    }
}

// Markers without a length (a restart marker, TEM) may stand between the
// segments of a JPEG file, a segment may be empty, and fill bytes may stand
// before a marker: the picture is that of the file without them.
TEST(PictureFile, AJpegWithMarkersWithoutALengthBetweenItsSegmentsLoads)
{
    const QByteArray plain = qtFile(gradient({16, 16}, QImage::Format_RGB32), "JPEG");
    ASSERT_TRUE(plain.endsWith("\xFF\xD9"));
    QTemporaryDir dir;
    const QString path = dir.filePath("markers.jpg");
    ASSERT_TRUE(test::writeAll(path, plain));
    const QImage expected = loadPictureFile(path);
    const struct {
        const char* what;
        qsizetype at;
        QByteArray inserted;
    } allowed[] = {
        // Right after the start of the picture.
        {"a restart marker", 2, "\xFF\xD0"},
        {"the last restart marker", 2, "\xFF\xD7"},
        {"TEM", 2, "\xFF\x01"},
        {"a fill byte before a marker", 2, "\xFF"},
        {"an empty comment", 2, QByteArray::fromHex("fffe0002")},
        // Behind the coded data.
        {"fill bytes before the end marker", plain.size() - 2, "\xFF\xFF"},
    };
    for (const auto& c : allowed) {
        QByteArray bytes = plain;
        bytes.insert(c.at, c.inserted);
        ASSERT_TRUE(test::writeAll(path, bytes));
        EXPECT_EQ(loadPictureFile(path), expected) << c.what;
    }
    // Cut in the length of its first segment.
    ASSERT_TRUE(test::writeAll(path, plain.left(5)));
    EXPECT_THROW(loadPictureFile(path), UserError);
    // Bytes where a marker should stand (here a comment whose marker lost
    // its first byte, behind the JFIF segment) are damage.
    ASSERT_TRUE(plain.mid(2, 2) == "\xFF\xE0");
    QByteArray damaged = plain;
    damaged.insert(4 + (uchar(plain[4]) << 8 | uchar(plain[5])),
                   QByteArray::fromHex("00fe00046162"));
    ASSERT_TRUE(test::writeAll(path, damaged));
    EXPECT_THROW(loadPictureFile(path), UserError);
    // Fill bytes at the very end, where a marker should follow, are a cut.
    const qsizetype frame = plain.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 2);
    ASSERT_TRUE(test::writeAll(path, plain.left(frame) + "\xFF\xFF"));
    EXPECT_THROW(loadPictureFile(path), UserError);
}

// A GIF may end with an extension (a comment) behind its picture: whole, it
// changes nothing; cut short in it, or followed by what is no block of a
// GIF, the file is refused.
TEST(PictureFile, AGifDamagedBehindItsPictureIsRefused)
{
    const QByteArray gif = handMadeGif(fourColours({24, 10}), kFour);
    ASSERT_EQ(gif.back(), '\x3B');
    const QByteArray comment = QByteArray::fromHex("21fe0c") + "made by hand" + '\0';
    QTemporaryDir dir;
    const QString path = dir.filePath("comment.gif");
    ASSERT_TRUE(test::writeAll(path, gif.chopped(1) + comment + '\x3B'));
    EXPECT_EQ(loadPictureFile(path), fourColours({24, 10}));
    // A picture without a colour table of its own may give the size of
    // one all the same; it stands for nothing.
    ASSERT_EQ(gif.at(25), '\x2C');
    QByteArray sizeWithoutTable = gif;
    sizeWithoutTable[25 + 9] = '\x07';
    ASSERT_TRUE(test::writeAll(path, sizeWithoutTable));
    EXPECT_EQ(loadPictureFile(path), fourColours({24, 10}));
    // The same colours as the picture's own table, behind its descriptor.
    QByteArray localTable = gif.left(13) + gif.mid(25, 10) + gif.mid(13, 12) + gif.mid(35);
    localTable[10] = '\0';
    localTable[13 + 9] = '\x81';
    ASSERT_TRUE(test::writeAll(path, localTable));
    EXPECT_EQ(loadPictureFile(path), fourColours({24, 10}));
    // Cut short in the comment or in the descriptor of a second picture,
    // or followed by a block of no kind there is.
    for (const QByteArray& damaged :
         {gif.chopped(1) + comment.left(8), gif.chopped(1) + QByteArray::fromHex("2c00000000"),
          gif.chopped(1) + QByteArray::fromHex("99000000") + '\x3B'}) {
        ASSERT_TRUE(test::writeAll(path, damaged));
        try {
            loadPictureFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), path + " is not a valid GIF file");
        }
    }
}

TEST(PictureFile, ADamagedPngIsRefused)
{
    // One byte changed inside the picture data: its chunk's checksum no
    // longer holds, although the file is complete.
    QByteArray bytes = qtFile(gradient({64, 64}, QImage::Format_RGB32), "PNG");
    const qsizetype data = bytes.indexOf("IDAT") + 20;
    bytes[data] = char(bytes[data] ^ 0x55);
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.png");
    ASSERT_TRUE(test::writeAll(path, bytes));
    EXPECT_THROW(loadPictureFile(path), UserError);
    // So is a wrong checksum of a chunk Qt's reader would pass over with a
    // warning: the resolution behind the header.
    bytes = qtFile(gradient({64, 64}, QImage::Format_RGB32), "PNG");
    const qsizetype resolution = bytes.indexOf("pHYs");
    ASSERT_GT(resolution, 0);
    bytes[resolution + 4 + 9] = char(bytes[resolution + 4 + 9] ^ 0x55); // its checksum
    ASSERT_TRUE(test::writeAll(path, bytes));
    EXPECT_THROW(loadPictureFile(path), UserError);
    // Every chunk whole, but a text before the header chunk, where the
    // header must come first.
    const QByteArray plainPng = qtFile(gradient({16, 16}, QImage::Format_RGB32), "PNG");
    ASSERT_TRUE(test::writeAll(
        path, plainPng.left(8) + pngChunk("tEXt", QByteArray("Title\0x", 7)) + plainPng.mid(8)));
    try {
        loadPictureFile(path);
        ADD_FAILURE() << "a PNG without its header first loaded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), path + " is not a valid PNG file");
    }
    // A PNG with bytes after its end chunk is whole, whatever they look like
    // (here the start of a chunk as long as a chunk can be).
    const QByteArray png = qtFile(gradient({16, 16}, QImage::Format_RGB32), "PNG");
    ASSERT_TRUE(test::writeAll(path, png));
    const QImage expected = loadPictureFile(path);
    ASSERT_TRUE(
        test::writeAll(path, png + QByteArray::fromHex("7fffffff") + "Junk" + QByteArray(16, 'j')));
    EXPECT_EQ(loadPictureFile(path), expected);
    // A JPEG with bytes after its end is whole.
    QByteArray jpeg = qtFile(gradient({16, 16}, QImage::Format_RGB32), "JPEG");
    ASSERT_TRUE(test::writeAll(path, jpeg + "trailing"));
    EXPECT_EQ(loadPictureFile(path).size(), QSize(16, 16));
}

// A picture file is read whole into memory: one larger than the largest
// picture there is room for (4096 x 4096 pixels of 4 bytes, and 1 MB more
// for any header) is refused for its size before it is read.
TEST(PictureFile, RefusesAFileLargerThanAnyPictureItReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.bmp");
    const qint64 largest = 65 * 1024 * 1024;
    for (const qint64 size : {largest, largest + 1}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write("BM"), 2);
        ASSERT_TRUE(file.resize(size)); // the rest a hole
        file.close();
        try {
            loadPictureFile(path);
            ADD_FAILURE() << size << " bytes loaded";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), size > largest
                                    ? path + " is larger than 65 MB, too large for a picture"
                                    : path + " is not a valid bitmap file")
                << size << " bytes";
        }
    }
}

TEST(PictureFile, FilterOffersPicturesAndWindowsBitmaps)
{
    const QStringList filters = pictureFileFilter().split(";;");
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith("Pictures (*.bmp *.png *.jpg *.jpeg *.gif"))
        << filters[0].toStdString();
    EXPECT_EQ(filters[1], "Windows Bitmaps (*.bmp)");
}

// A file that is not a regular file is refused before it is read: a FIFO
// would block the program until something writes to it, a device such as
// /dev/zero would never end.
TEST(PictureFile, RefusesWhatIsNoRegularFileWithoutBlocking)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder.bmp");
    ASSERT_TRUE(QDir().mkdir(folder));
    QStringList paths = {folder};
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath("fifo.bmp");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    paths << fifo << QStringLiteral("/dev/zero");
#endif
    for (const QString& path : paths) {
        QString message;
        const auto load = [&] {
            try {
                loadPictureFile(path);
            } catch (const UserError& e) {
                message = e.text();
            }
        };
#ifdef Q_OS_UNIX
        EXPECT_TRUE(test::returnsWithoutAWriter(path, load)) << path.toStdString();
#else
        load();
#endif
        EXPECT_EQ(message, path + " is not a regular file");
    }
}

// The size the header declares is read by hand for the memory a build may
// take while decoding; it must be what Qt's reader declares for every kind of
// file that is read, and nothing for what is no picture.
TEST(PictureFile, DeclaredSizeIsTheOneTheReaderFindsInTheHeader)
{
    QTemporaryDir dir;
    const QList<QRgb> gray = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    QByteArray jpeg = qtFile(gradient({70, 30}, QImage::Format_RGB32), "JPEG");
    // A comment segment of 65,000 bytes before the frame, as a large set of
    // camera data would be.
    QByteArray longJpeg = jpeg;
    longJpeg.insert(2, QByteArray::fromHex("fffe") + QByteArray::fromHex("fde8") +
                           QByteArray(65000 - 2, 'c'));
    // Qt's bitmap with its header made the longest there is (124 bytes),
    // which fills the head of the file that is read for the sizes.
    const QByteArray qtBmp = qtFile(gradient({37, 23}, QImage::Format_RGB32), "BMP");
    ASSERT_EQ(qtBmp.at(14), 40);
    QByteArray longHeader = qtBmp.left(2);
    putLittleEndian(longHeader, quint32(qtBmp.size() + 84), 4);
    putLittleEndian(longHeader, 0, 4);
    putLittleEndian(longHeader, quint32(qtBmp.at(10)) + 84, 4);
    putLittleEndian(longHeader, 124, 4);
    longHeader += qtBmp.mid(18, 40 - 4) + QByteArray(84, '\0') + qtBmp.mid(14 + 40);
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size; // invalid: none declared
    } cases[] = {
        {"bitmap", qtFile(gradient({37, 23}, QImage::Format_RGB32), "BMP"), {37, 23}},
        {"top-down bitmap", handMadeBitmap(5, -3, 8, 0, gray, QByteArray(8 * 3, '\1')), {5, 3}},
        {"OS/2 bitmap", handMadeBitmap(6, 2, 8, 0, gray, QByteArray(8 * 2, '\1'), 12), {6, 2}},
        {"bitmap with a header of 52 bytes",
         bitmapWithHeader(gradient({160, 124}, QImage::Format_RGB32), 52),
         {160, 124}},
        {"bitmap with a header of 124 bytes", longHeader, {37, 23}},
        {"bitmap with a header of 200 bytes",
         bitmapWithHeader(gradient({37, 11}, QImage::Format_RGB32), 200),
         {37, 11}},
        {"bitmap with a header of 200 bytes and no pixels",
         bitmapWithHeader(gradient({37, 11}, QImage::Format_RGB32), 200).left(14 + 200),
         {37, 11}},
        {"bitmap with a header of 200 bytes cut in it",
         bitmapWithHeader(gradient({37, 11}, QImage::Format_RGB32), 200).left(14 + 199),
         {}},
        {"PNG", qtFile(gradient({240, 186}, QImage::Format_RGB32), "PNG"), {240, 186}},
        {"JPEG", jpeg, {70, 30}},
        {"JPEG with a long segment first", longJpeg, {70, 30}},
        {"GIF", handMadeGif(fourColours({24, 10}), kFour), {24, 10}},
        {"empty", QByteArray(), {}},
        {"text", QByteArray("[theme]\nName=x\n"), {}},
        // As long as the longest bitmap header, where one would say 200 bytes.
        {"bitmap with a header of 8 bytes",
         [] {
             QByteArray bytes = bitmapWithHeader(gradient({37, 11}, QImage::Format_RGB32), 16);
             bytes[14] = 8;
             return bytes;
         }(),
         {}},
        {"archive",
         "PK\3\4" + QByteArray(10, 'z') + QByteArray::fromHex("c8000000") + QByteArray(300, 'z'),
         {}},
        {"bitmap headers cut", qtFile(gradient({4, 4}, QImage::Format_RGB32), "BMP").left(20), {}},
        {"JPEG without a frame", QByteArray::fromHex("ffd8fffe0004aaaaffd9"), {}},
        {"GIF cut in its sizes", handMadeGif(fourColours({24, 10}), kFour).left(9), {}},
        // What follows a scan is coded data, not segments, even where it
        // looks like a frame.
        {"JPEG with a scan before its frame",
         QByteArray::fromHex("ffd8ffda0008010100003f00ffc0001108001e004603012200021101031101ffd9"),
         {}},
        // Nor is what follows its end, where a frame would be.
        {"JPEG that ends before its frame",
         QByteArray::fromHex("ffd8fffe0004aaaaffd90002ffc0001108001e004603012200021101031101ffd9"),
         {}},
        // Segments of the markers among the frames' that are none: tables
        // before the frame.
        {"JPEG with its Huffman tables before its frame",
         [&jpeg] {
             const qsizetype frame = jpeg.indexOf("\xFF\xC0");
             const qsizetype tables = frame + 19;
             const qsizetype scan = jpeg.indexOf("\xFF\xDA");
             return jpeg.left(frame) + jpeg.mid(tables, scan - tables) + jpeg.mid(frame, 19) +
                    jpeg.mid(scan);
         }(),
         {70, 30}},
        {"JPEG with arithmetic conditioning before its frame",
         [&jpeg] {
             QByteArray bytes = jpeg;
             bytes.insert(bytes.indexOf("\xFF\xC0"), QByteArray::fromHex("ffcc00040010"));
             return bytes;
         }(),
         {70, 30}},
        {"JPEG with fill bytes before its frame",
         [&jpeg] {
             QByteArray bytes = jpeg;
             bytes.insert(bytes.indexOf("\xFF\xC0"), "\xFF\xFF");
             return bytes;
         }(),
         {70, 30}},
        // Its sides' bytes there but for the last.
        {"JPEG cut in its frame",
         [] {
             const QByteArray wide = qtFile(gradient({300, 30}, QImage::Format_RGB32), "JPEG");
             return wide.left(wide.indexOf("\xFF\xC0") + 8);
         }(),
         {}},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("picture.bin"));
        ASSERT_TRUE(test::writeAll(path, c.bytes));
        EXPECT_EQ(declaredPictureSize(path), c.size) << c.name;
        // Qt's reader gives a top-down bitmap a negative height.
        const QSize reader = QImageReader(path).size();
        if (c.size.isValid()) {
            EXPECT_EQ(QSize(std::abs(reader.width()), std::abs(reader.height())), c.size) << c.name;
        }
    }
    // A file cut short declares the sizes it holds (Qt's reader declares
    // none then; the load refuses the file).
    const QByteArray png = qtFile(gradient({240, 300}, QImage::Format_RGB32), "PNG");
    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    ASSERT_TRUE(test::writeAll(cut, png.left(24)));
    EXPECT_EQ(declaredPictureSize(cut), QSize(240, 300));
    ASSERT_TRUE(test::writeAll(cut, png.left(23)));
    EXPECT_FALSE(declaredPictureSize(cut).isValid());
    EXPECT_FALSE(declaredPictureSize(dir.filePath("missing.bmp")).isValid());
    EXPECT_FALSE(declaredPictureSize(dir.path()).isValid());
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath("fifo.bmp");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(test::returnsWithoutAWriter(
        fifo, [&] { EXPECT_FALSE(declaredPictureSize(fifo).isValid()); }));
#endif
}

// A few bytes of run-length codes can declare a picture of gigabytes; it is
// refused for its size before anything is decoded, up to the largest side
// that is read.
TEST(PictureFile, RefusesAnEnormousDeclaredPictureBeforeDecoding)
{
    QTemporaryDir dir;
    const QList<QRgb> gray = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const struct {
        int width, height;
        bool loads;
    } cases[] = {{5700, 5700, false}, {8193, 2, false}, {3, 8193, false},
                 {4097, 4096, false}, {8192, 2, true},  {4096, 4096, true}};
    for (const auto& c : cases) {
        // One run per row of colour 1, then end of picture.
        QByteArray codes;
        for (int y = 0; y < c.height; ++y)
            codes += QByteArray::fromHex("ff01") + QByteArray::fromHex("0000");
        codes += QByteArray::fromHex("0001");
        const QString path = dir.filePath(QStringLiteral("%1x%2.bmp").arg(c.width).arg(c.height));
        ASSERT_TRUE(test::writeAll(path, handMadeBitmap(c.width, c.height, 8, 1, gray, codes)));
        try {
            const QImage image = loadPictureFile(path);
            EXPECT_TRUE(c.loads) << c.width << " x " << c.height << " loaded";
            EXPECT_EQ(image.size(), QSize(c.width, c.height));
        } catch (const UserError& e) {
            EXPECT_FALSE(c.loads) << e.text().toStdString();
            EXPECT_EQ(e.text().toStdString(),
                      QStringLiteral("%1 declares a picture of %2 x %3 pixels; pictures of more "
                                     "than 8192 pixels on a side or more pixels than 4096 x "
                                     "4096 are not read")
                          .arg(path)
                          .arg(c.width)
                          .arg(c.height)
                          .toStdString());
        }
    }
    // Rows stored top-down give the height as a negative number; it is
    // refused all the same.
    const QString topDown = dir.filePath("top-down.bmp");
    ASSERT_TRUE(
        test::writeAll(topDown, handMadeBitmap(3, -8193, 8, 0, gray, QByteArray(4 * 8193, '\1'))));
    try {
        loadPictureFile(topDown);
        ADD_FAILURE() << "a top-down bitmap 8193 pixels high was read";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.text().contains("declares a picture of 3 x 8193 pixels"))
            << e.text().toStdString();
    }
    // The same of plain 24-bit bitmaps with every row present.
    const struct {
        int width, height;
        const char* size;
    } plain[] = {{8193, 2, "8193 x 2"}, {3, 8193, "3 x 8193"}, {3, -8193, "3 x 8193"}};
    // Cut short, they are refused for their size all the same.
    for (const auto& c : plain) {
        const QString path = dir.filePath("plain.bmp");
        const qsizetype stride = (qsizetype(c.width) * 3 + 3) / 4 * 4;
        const QByteArray whole = handMadeBitmap(c.width, c.height, 24, 0, {},
                                                QByteArray(stride * std::abs(c.height), '\x40'));
        for (const QByteArray& bytes : {whole, whole.left(54 + stride)}) {
            ASSERT_TRUE(test::writeAll(path, bytes));
            try {
                loadPictureFile(path);
                ADD_FAILURE() << c.size << " was read";
            } catch (const UserError& e) {
                EXPECT_TRUE(e.text().contains(
                    QStringLiteral("declares a picture of %1 pixels").arg(QLatin1String(c.size))))
                    << e.text().toStdString();
            }
        }
    }
}

} // namespace

namespace
{

// A progressive 16 x 16 gray JPEG whose coefficients are all zero (a
// middle gray): a DC scan, then the same AC scan again until `scans`.
QByteArray jpegOfScans(int scans)
{
    QByteArray out = QByteArray::fromHex("ffd8ffdb004300") + QByteArray(64, '\1');
    out += QByteArray::fromHex("ffc2000b080010001001011100");
    // One code "0" in each table: DC category 0, AC EOB2 (a run of 4 + 2 bits).
    const QByteArray counts = QByteArray::fromHex("01") + QByteArray(15, '\0');
    out += QByteArray::fromHex("ffc4001400") + counts + QByteArray::fromHex("00");
    out += QByteArray::fromHex("ffc4001410") + counts + QByteArray::fromHex("20");
    out += QByteArray::fromHex("ffda0008010100000000") + QByteArray::fromHex("0f");
    for (int i = 1; i < scans; ++i)
        out += QByteArray::fromHex("ffda000801010001 3f00").replace(' ', "") +
               QByteArray::fromHex("1f");
    return out + QByteArray::fromHex("ffd9");
}

} // namespace

// The decoder goes over the whole picture once for each scan: a picture of
// more scans than any progressive one has is refused before it is decoded,
// with a message that says so.
TEST(PictureFile, AJpegOfTooManyScansIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scans.jpg");
    ASSERT_TRUE(test::writeAll(path, jpegOfScans(kMaxJpegScans)));
    const QImage gray = loadPictureFile(path);
    ASSERT_EQ(gray.size(), QSize(16, 16));
    EXPECT_EQ(gray.pixel(7, 9), qRgb(128, 128, 128));

    ASSERT_TRUE(test::writeAll(path, jpegOfScans(kMaxJpegScans + 1)));
    try {
        loadPictureFile(path);
        ADD_FAILURE() << "loaded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), path + " is a JPEG picture of 101 scans; pictures of more than 100 "
                                   "scans are not read");
    }
    // A scan whose header gives a length shorter than the length itself is
    // damage, not one scan more.
    QByteArray damaged = jpegOfScans(kMaxJpegScans);
    damaged.insert(damaged.size() - 2, QByteArray::fromHex("ffda0000") + '\x1F');
    ASSERT_TRUE(test::writeAll(path, damaged));
    try {
        loadPictureFile(path);
        ADD_FAILURE() << "loaded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), path + " is not a valid JPEG file");
    }
}

// Texts, compressed or not, and comments are left out before decoding; the
// pixels are those of the same file without them, transparency included.
TEST(PictureFile, WhatOnlyDescribesAPictureChangesNoPixel)
{
    QTemporaryDir dir;
    QImage indexed(24, 10, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(200, 30, 40)});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 24; ++x)
            indexed.setPixel(x, y, (x + y) % 2);
    const QByteArray plain = qtFile(indexed, "PNG");
    ASSERT_TRUE(plain.contains("tRNS"));
    QByteArray texts;
    const QByteArray packed = qCompress(QByteArray(100000, 'a')).mid(4); // zlib stream
    for (int i = 0; i < 50; ++i) {
        texts += pngChunk("zTXt", "Comment" + QByteArray::number(i) + QByteArray(2, '\0') + packed);
        texts += pngChunk("tEXt", "Title" + QByteArray(1, '\0') + QByteArray(5000, 't'));
    }
    QByteArray described = plain;
    described.insert(8 + 25, texts); // behind the header chunk
    const QString plainPath = dir.filePath("plain.png");
    const QString describedPath = dir.filePath("described.png");
    ASSERT_TRUE(test::writeAll(plainPath, plain));
    ASSERT_TRUE(test::writeAll(describedPath, described));
    const QImage expected = loadPictureFile(plainPath);
    EXPECT_EQ(expected.pixel(0, 0), qRgb(255, 255, 255)); // transparent, laid on white
    EXPECT_EQ(expected.pixel(1, 0), qRgb(200, 30, 40));
    EXPECT_EQ(loadPictureFile(describedPath), expected);

    QByteArray jpeg = qtFile(gradient({40, 30}, QImage::Format_RGB32), "JPEG");
    const QImage expectedJpeg = loadPictureFile([&] {
        const QString path = dir.filePath("plain.jpg");
        EXPECT_TRUE(test::writeAll(path, jpeg));
        return path;
    }());
    for (int i = 0; i < 20; ++i)
        jpeg.insert(2, QByteArray::fromHex("fffe1000") + QByteArray(0x1000 - 2, 'c'));
    const QString describedJpeg = dir.filePath("described.jpg");
    ASSERT_TRUE(test::writeAll(describedJpeg, jpeg));
    EXPECT_EQ(loadPictureFile(describedJpeg), expectedJpeg);
}

// What is left out is every chunk or segment that only describes the
// picture, each whole, and nothing else: the rest stays byte for byte and in
// its order, and what follows the end of the picture goes too.
TEST(PictureFile, WhatOnlyDescribesAPictureIsLeftOutWholeAndNothingElse)
{
    // The first entry partly transparent: the transparency chunk's data does
    // not start with a zero byte.
    QImage indexed(24, 10, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 64), qRgb(200, 30, 40)});
    indexed.fill(1);
    const QByteArray png = qtFile(indexed, "PNG");
    QMap<QByteArray, QByteArray> chunk; // Qt's, by type
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        chunk[png.mid(at + 4, 4)] = png.mid(at, 12 + length);
        at += 12 + length;
    }
    ASSERT_EQ(chunk.keys(), QList<QByteArray>({"IDAT", "IEND", "IHDR", "PLTE", "pHYs", "tRNS"}));
    const QByteArray signature = png.left(8);
    const QByteArray pixels =
        signature + chunk["IHDR"] + chunk["PLTE"] + chunk["tRNS"] + chunk["IDAT"] + chunk["IEND"];
    const QByteArray describedPng =
        signature + chunk["IHDR"] + pngChunk("tEXt", QByteArray("Title\0a", 7)) + chunk["PLTE"] +
        pngChunk("zTXt", "Comment" + QByteArray(2, '\0') + qCompress("text").mid(4)) +
        chunk["tRNS"] + chunk["pHYs"] + pngChunk("tIME", test::bytes({7, 234, 12, 24, 20, 0, 0})) +
        chunk["IDAT"] + pngChunk("iTXt", QByteArray("Author\0\0\0\0\0b", 12)) + chunk["IEND"];

    // The JPEG's own segments: its JFIF header, then its tables, frame and
    // scan. Adobe's segment says how the colours are coded: it stays.
    const QByteArray jpeg = qtFile(gradient({16, 16}, QImage::Format_RGB32), "JPEG");
    ASSERT_TRUE(jpeg.mid(2, 2) == "\xFF\xE0");
    const qsizetype tables = 4 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frame, tables);
    const QByteArray adobe = QByteArray::fromHex("ffee000e") + "Adobe" + QByteArray(7, '\1');
    const QByteArray comment = QByteArray::fromHex("fffe0005") + "abc";
    const QByteArray exif =
        QByteArray::fromHex("ffe1000c") + "Exif" + QByteArray(2, '\0') + QByteArray("II*\0", 4);
    const QByteArray profile = QByteArray::fromHex("ffe20006") + QByteArray("ICC\0", 4);
    const QByteArray pictureJpeg =
        jpeg.left(tables) + adobe + jpeg.mid(tables, frame - tables) + jpeg.mid(frame);
    const QByteArray describedJpeg = jpeg.left(2) + comment + jpeg.mid(2, tables - 2) + exif +
                                     adobe + profile + jpeg.mid(tables, frame - tables) + comment +
                                     jpeg.mid(frame);

    const struct {
        const char* name;
        QByteArray described;
        QByteArray expected;
    } cases[] = {
        {"PNG", describedPng, pixels},
        {"PNG with chunks after its end", describedPng + chunk["IDAT"] + "after the end", pixels},
        {"PNG with nothing to leave out", pixels, pixels},
        {"JPEG", describedJpeg, pictureJpeg},
        {"JPEG with bytes after its end", describedJpeg + comment, pictureJpeg},
        {"JPEG with nothing to leave out", pictureJpeg, pictureJpeg},
    };
    for (const auto& c : cases) {
        const PictureFormat& format = pictureFormatOf(c.described);
        ASSERT_TRUE(format.isWhole(c.described)) << c.name;
        ASSERT_NE(format.leaveOutDescriptions, nullptr) << c.name;
        QByteArray bytes = c.described;
        format.leaveOutDescriptions(bytes, QStringLiteral("picture"));
        EXPECT_EQ(bytes.toHex().toStdString(), c.expected.toHex().toStdString()) << c.name;
    }
}

// An opaque picture keeps the resolution its file gives, as a Windows
// bitmap does: a strip saved from it says the same.
TEST(PictureFile, AnOpaquePictureKeepsItsResolution)
{
    QImage image = gradient({20, 10}, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811); // 300 dots an inch
    image.setDotsPerMeterY(5906);  // 150
    const QByteArray jpeg = qtFile(image, "JPEG");
    QTemporaryDir dir;
    const QString path = dir.filePath("resolution.jpg");
    ASSERT_TRUE(test::writeAll(path, jpeg));
    const QImage loaded = loadPictureFile(path);
    const QImage read = QImage::fromData(jpeg, "JPEG");
    ASSERT_NE(read.dotsPerMeterX(), QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX());
    EXPECT_EQ(loaded.dotsPerMeterX(), read.dotsPerMeterX());
    EXPECT_EQ(loaded.dotsPerMeterY(), read.dotsPerMeterY());
}

// Only what merely describes a picture is left out: a chunk the decoder must
// understand (its name's first letter upper case), though not a standard
// one, is kept, and the decoder refuses the picture as it refuses it in the
// file as it stands.
TEST(PictureFile, APngWithAChunkTheDecoderMustKnowIsRefused)
{
    QTemporaryDir dir;
    QByteArray png = qtFile(gradient({20, 10}, QImage::Format_RGB32), "PNG");
    png.insert(8 + 25, pngChunk("Xpng", "must be understood"));
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(QImageReader(&buffer, "png").read().isNull());
    const QString path = dir.filePath("picture.png");
    ASSERT_TRUE(test::writeAll(path, png));
    try {
        loadPictureFile(path);
        ADD_FAILURE() << "loaded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), path + " is not a valid PNG file");
    }
}

namespace
{

// A 24-bit bitmap with a 40-byte header, its fields as given, every row
// present; the pixels vary in every component.
struct TrueColourBitmap {
    const char* name;
    int width = 5;
    int height = 3; // negative: the rows are stored top-down
    int planes = 1;
    int dotsPerMeterX = 2835;
    int dotsPerMeterY = 2835;
    quint32 coloursUsed = 0;
    int gap = 0;       // bytes between the headers and the pixels
    int trailing = 0;  // bytes after the last row
    int infoSize = 40; // the fields are those of 40 bytes, the rest zeros

    QByteArray bytes() const
    {
        const int rows = std::abs(height);
        const int stride = (width * 3 + 3) / 4 * 4;
        QByteArray pixels(qsizetype(stride) * rows, '\0');
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width * 3; ++x)
                pixels[qsizetype(y) * stride + x] = char((x * 37 + y * 101 + x * y) & 0xFF);
        QByteArray info;
        putLittleEndian(info, quint32(infoSize), 4);
        putLittleEndian(info, quint32(width), 4);
        putLittleEndian(info, quint32(height), 4);
        putLittleEndian(info, quint32(planes), 2);
        putLittleEndian(info, 24, 2);
        putLittleEndian(info, 0, 4);
        putLittleEndian(info, quint32(pixels.size()), 4);
        putLittleEndian(info, quint32(dotsPerMeterX), 4);
        putLittleEndian(info, quint32(dotsPerMeterY), 4);
        putLittleEndian(info, coloursUsed, 4);
        putLittleEndian(info, 0, 4);
        info.append(QByteArray(infoSize - 40, '\0'));
        QByteArray file("BM");
        const quint32 offset = 14 + quint32(infoSize) + quint32(gap);
        putLittleEndian(file, offset + quint32(pixels.size()), 4);
        putLittleEndian(file, 0, 4);
        putLittleEndian(file, offset, 4);
        return file + info + QByteArray(gap, '\x5A') + pixels + QByteArray(trailing, '\x33');
    }
};

const TrueColourBitmap kTrueColourBitmaps[] = {
    {"FiveByThree"},
    {"OneByOne", 1, 1},
    {"FourWideNeedsNoPadding", 4, 2},
    {"SevenWide", 7, 4},
    {"TopDown", 6, -5},
    {"NoResolution", 3, 2, 1, 0, 0},
    {"NegativeResolution", 3, 2, 1, -7, 11},
    {"GapBeforeThePixels", 5, 3, 1, 2835, 2835, 0, 9},
    {"BytesAfterTheLastRow", 5, 3, 1, 2835, 2835, 0, 0, 5},
    {"ColoursUsedGiven", 5, 3, 1, 2835, 2835, 16},
    {"NoPlanes", 5, 3, 0},
    {"TwoPlanes", 5, 3, 2},
    {"NoRows", 5, 0},
    {"NoColumns", 0, 3},
    // A header one byte longer than the usual one is read with 16-bit
    // sizes, whatever its fields look like.
    {"HeaderOf41Bytes", 5, 3, 1, 2835, 2835, 0, 0, 0, 41},
    // The longer headers begin as the usual one does.
    {"HeaderOf64Bytes", 5, 3, 1, 2835, 2835, 0, 0, 0, 64},
    {"HeaderOf108Bytes", 5, 3, 1, 2835, 2835, 0, 0, 0, 108},
    {"HeaderOf124Bytes", 5, 3, 1, 2835, 2835, 0, 0, 0, 124},
    // The widest and the tallest read.
    {"Widest", 8192, 1},
    {"Tallest", 1, -8192},
};

class TrueColourBitmapTest : public ::testing::TestWithParam<TrueColourBitmap>
{
};

// Nearly every bitmap is of this kind, and loadPictureFile gives for each the
// picture Qt's reader gives (pixels and resolution), or refuses it as Qt's
// reader does.
TEST_P(TrueColourBitmapTest, GivesWhatTheReaderGives)
{
    QByteArray bytes = GetParam().bytes();
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    ASSERT_TRUE(test::writeAll(path, bytes));
    // The commonest kind (one plane, no colour table, the 40-byte header, a
    // picture there) is decoded without a reader, and not when cut short.
    const TrueColourBitmap& c = GetParam();
    const bool commonest =
        c.planes == 1 && c.coloursUsed == 0 && c.infoSize == 40 && c.width > 0 && c.height != 0;
    const PictureFormat& format = pictureFormatOf(bytes);
    const std::optional<QImage> direct = format.decodeDirectly(bytes);
    EXPECT_EQ(direct.has_value(), commonest);
    if (commonest) {
        EXPECT_FALSE(format.decodeDirectly(bytes.chopped(c.trailing + 1)).has_value());
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    const QImage expected = reader.read();
    if (expected.isNull()) {
        EXPECT_THROW(loadPictureFile(path), UserError);
        return;
    }
    const QImage loaded = loadPictureFile(path);
    EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
    EXPECT_EQ(loaded, expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(loaded.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(loaded.dotsPerMeterY(), expected.dotsPerMeterY());
    if (direct) {
        EXPECT_EQ(*direct, loaded);
        EXPECT_EQ(direct->dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(direct->dotsPerMeterY(), expected.dotsPerMeterY());
    }
    // Cut short by one byte it is refused.
    EXPECT_THROW(loadPictureFile(test::writeAll(path, bytes.chopped(GetParam().trailing + 1))
                                     ? path
                                     : QString()),
                 UserError);
}

INSTANTIATE_TEST_SUITE_P(Headers, TrueColourBitmapTest, ::testing::ValuesIn(kTrueColourBitmaps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
