// SPDX-License-Identifier: MIT
#include "platform/PictureFile.h"

#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace vk
{

namespace
{

std::uint32_t littleEndian16(const QByteArray& bytes, qsizetype at)
{
    return std::uint8_t(bytes[at]) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 8);
}

std::uint32_t littleEndian32(const QByteArray& bytes, qsizetype at)
{
    return littleEndian16(bytes, at) | (littleEndian16(bytes, at + 2) << 16);
}

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

// Walks a run-length coded picture from `at` and tells whether the file holds
// every code up to the end of the picture (or of its last row).
bool holdsRunLengthCodes(const QByteArray& bytes, qint64 at, qint64 rows, bool fourBit)
{
    const qint64 size = bytes.size();
    qint64 row = 0;
    while (row < rows) {
        if (at + 2 > size)
            return false;
        const int count = std::uint8_t(bytes[at]);
        const int code = std::uint8_t(bytes[at + 1]);
        at += 2;
        if (count > 0)
            continue; // a run of one value
        if (code == 0) {
            ++row; // end of row
        } else if (code == 1) {
            return true; // end of picture
        } else if (code == 2) {
            if (at + 2 > size)
                return false;
            row += std::uint8_t(bytes[at + 1]); // a jump
            at += 2;
        } else {
            // `code` pixels given one by one, padded to a whole 16-bit word.
            qint64 length = fourBit ? (code + 1) / 2 : code;
            length += length % 2;
            if (at + length > size)
                return false;
            at += length;
        }
    }
    return true;
}

constexpr qint64 kBitmapFileHeader = 14;

// What a Windows bitmap's headers say of its pixels; read only when the
// headers are all there.
struct BitmapHeader {
    qint64 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0; // without its sign, which says whether rows go top-down
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = Rgb;
    qint64 dataSize = 0; // of run-length coded pixels; 0 when not given
};

std::optional<BitmapHeader> bitmapHeader(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    if (size < kBitmapFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    BitmapHeader h;
    h.infoSize = littleEndian32(bytes, kBitmapFileHeader);
    if (h.infoSize < 12 || kBitmapFileHeader + h.infoSize > size)
        return std::nullopt;
    if (h.infoSize == 12) { // the old OS/2 header: 16-bit sizes
        h.width = littleEndian16(bytes, 18);
        h.height = littleEndian16(bytes, 20);
        h.bitsPerPixel = littleEndian16(bytes, 24);
        return h;
    }
    if (h.infoSize < 16)
        return std::nullopt;
    h.width = std::int32_t(littleEndian32(bytes, 18));
    h.height = std::abs(qint64(std::int32_t(littleEndian32(bytes, 22))));
    h.bitsPerPixel = littleEndian16(bytes, 28);
    if (h.infoSize >= 20)
        h.compression = littleEndian32(bytes, 30);
    if (h.infoSize >= 24)
        h.dataSize = littleEndian32(bytes, 34);
    return h;
}

// Qt's reader takes a bitmap whose file ends before its last pixel for a
// whole picture, the missing rows black. This tells whether the file holds
// all the pixel data its header declares. What it cannot tell it leaves to
// Qt's reader, which refuses what is not a bitmap at all.
bool holdsAllPixelData(const QByteArray& bytes)
{
    const std::optional<BitmapHeader> header = bitmapHeader(bytes);
    if (!header)
        return false;
    const BitmapHeader& h = *header;
    const qint64 size = bytes.size();
    if (h.width <= 0 || h.height <= 0)
        return true; // Qt's reader refuses such a picture
    if (h.width > kMaxPictureSide || h.height > kMaxPictureSide)
        return true; // refused for its size before anything is decoded
    // The pixels start where the file header says, and never inside the
    // headers (Qt's reader takes them from behind the headers then).
    const qint64 pixelsAt =
        std::max<qint64>(littleEndian32(bytes, 10), kBitmapFileHeader + h.infoSize);

    switch (h.compression) {
    case Rgb:
    case BitFields:
    case AlphaBitFields: {
        // Every row is padded to whole 32-bit words, the last one too (Qt's
        // reader reads the last row wrongly without its padding).
        const qint64 stride = (h.width * h.bitsPerPixel + 31) / 32 * 4;
        return pixelsAt + stride * h.height <= size;
    }
    case Rle8:
    case Rle4:
        if (pixelsAt + h.dataSize > size)
            return false;
        return holdsRunLengthCodes(bytes, pixelsAt, h.height, h.compression == Rle4);
    default:
        return true;
    }
}

// The bitmap nearly every program writes: the 40-byte header, one plane,
// 24 bits a pixel stored blue, green, red, no compression, no palette, every
// row there with its padding. Such a bitmap is decoded here, to the same
// pixels as Qt's reader gives but without its per-pixel cost; anything else,
// and any bitmap whose header says anything unusual, is left to Qt's reader.
std::optional<QImage> plainBitmap(const QByteArray& bytes)
{
    constexpr qint64 kInfo = 40;
    const qint64 size = bytes.size();
    if (size < kBitmapFileHeader + kInfo || bytes[0] != 'B' || bytes[1] != 'M' ||
        littleEndian32(bytes, kBitmapFileHeader) != kInfo)
        return std::nullopt;
    const qint64 width = std::int32_t(littleEndian32(bytes, 18));
    const qint64 height = std::int32_t(littleEndian32(bytes, 22));
    const qint64 rows = std::abs(height);
    const qint64 pixelsAt = littleEndian32(bytes, 10);
    if (littleEndian16(bytes, 26) != 1 || littleEndian16(bytes, 28) != 24 ||
        littleEndian32(bytes, 30) != Rgb || littleEndian32(bytes, 46) != 0 || width <= 0 ||
        rows == 0 || width > kMaxPictureSide || rows > kMaxPictureSide ||
        width * rows > kMaxPicturePixels || pixelsAt < kBitmapFileHeader + kInfo)
        return std::nullopt;
    const qint64 stride = (width * 3 + 3) / 4 * 4;
    if (pixelsAt + stride * rows > size)
        return std::nullopt;
    QImage image(int(width), int(rows), QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + pixelsAt;
    for (qint64 row = 0; row < rows; ++row) {
        // A positive height stores the bottom row first.
        const std::uint8_t* in = data + stride * row;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(height > 0 ? rows - 1 - row : row)));
        for (qint64 x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    image.setDotsPerMeterX(std::int32_t(littleEndian32(bytes, 38)));
    image.setDotsPerMeterY(std::int32_t(littleEndian32(bytes, 42)));
    return image;
}

std::uint32_t bigEndian32(const QByteArray& bytes, qint64 at)
{
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
}

// The picture formats read besides Windows bitmaps. Each is read only after
// its structure has been walked to its end: Qt's readers take a file cut
// short for a whole picture (the missing part gray or black) or return
// half of it, and that must never become a theme's picture.
enum class PictureKind { Bitmap, Png, Jpeg, Gif, Unknown };

PictureKind kindOf(const QByteArray& bytes)
{
    if (bytes.startsWith("BM"))
        return PictureKind::Bitmap;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return PictureKind::Jpeg;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return PictureKind::Gif;
    return PictureKind::Unknown;
}

std::uint32_t crc32(const char* data, qint64 length)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (qint64 i = 0; i < length; ++i)
        c = table[(c ^ std::uint8_t(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Every chunk complete and with its checksum right, from the header chunk
// to the end chunk.
bool pngIsWhole(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    qint64 at = 8;
    bool first = true;
    while (at + 12 <= size) {
        const qint64 length = bigEndian32(bytes, at);
        if (length > 0x7FFFFFFF || at + 12 + length > size)
            return false;
        const QByteArray type = bytes.mid(at + 4, 4);
        if (first && type != "IHDR")
            return false;
        first = false;
        if (crc32(bytes.constData() + at + 4, 4 + length) != bigEndian32(bytes, at + 8 + length))
            return false;
        if (type == "IEND")
            return true;
        at += 12 + length;
    }
    return false;
}

// The segments and the coded data between them, from the start marker to
// the end marker.
bool jpegIsWhole(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    const auto byteAt = [&bytes](qint64 i) { return std::uint8_t(bytes[i]); };
    qint64 at = 2;
    while (true) {
        if (at + 2 > size || byteAt(at) != 0xFF)
            return false;
        while (at + 1 < size && byteAt(at + 1) == 0xFF)
            ++at; // fill bytes before a marker
        if (at + 2 > size)
            return false;
        const int marker = byteAt(at + 1);
        if (marker == 0xD9)
            return true; // end of picture
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // markers without a length
            continue;
        }
        if (at + 4 > size)
            return false;
        const qint64 length = (qint64(byteAt(at + 2)) << 8) | byteAt(at + 3);
        if (length < 2 || at + 2 + length > size)
            return false;
        at += 2 + length;
        if (marker != 0xDA)
            continue;
        // Coded data up to the next marker; 0xFF 0x00 is a coded 0xFF, and
        // restart markers lie within.
        while (true) {
            if (at + 1 >= size)
                return false;
            if (byteAt(at) != 0xFF) {
                ++at;
                continue;
            }
            const int next = byteAt(at + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else if (next == 0xFF)
                ++at;
            else
                break;
        }
    }
}

// Skips a run of data sub-blocks, up to and past the empty one that ends it.
bool skipGifSubBlocks(const QByteArray& bytes, qint64& at)
{
    while (true) {
        if (at >= bytes.size())
            return false;
        const int length = std::uint8_t(bytes[at]);
        ++at;
        if (length == 0)
            return true;
        at += length;
    }
}

// The header, the colour tables, every extension and picture with all their
// data, and the trailer.
bool gifIsWhole(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    if (size < 13)
        return false;
    const auto tableSize = [](int flags) {
        return (flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : qint64(0);
    };
    qint64 at = 13 + tableSize(std::uint8_t(bytes[10]));
    bool picture = false;
    while (at < size) {
        const int block = std::uint8_t(bytes[at]);
        if (block == 0x3B)
            return picture;  // the trailer
        if (block == 0x21) { // an extension: its label, then data
            at += 2;
            if (!skipGifSubBlocks(bytes, at))
                return false;
        } else if (block == 0x2C) { // a picture: descriptor, colours, code size, data
            if (at + 11 > size)
                return false;
            at += 10 + tableSize(std::uint8_t(bytes[at + 9])) + 1;
            if (!skipGifSubBlocks(bytes, at))
                return false;
            picture = true;
        } else {
            return false;
        }
    }
    return false;
}

// Pixels that let the background through are laid on white, the colour a
// strip's transparency starts with; the alpha channel itself is not kept.
QImage onWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(in[x]);
            const auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            out[x] = qRgb(mix(qRed(in[x])), mix(qGreen(in[x])), mix(qBlue(in[x])));
        }
    }
    return result;
}

// What the first bytes say a picture file is, the reader's name for its
// format, the name its errors give it (empty for a bitmap) and whether the
// file holds all of it.
struct PictureCheck {
    PictureKind kind;
    const char* format;
    QString formatName;
    bool whole;
};

PictureCheck checkPicture(const QByteArray& bytes)
{
    const PictureKind kind = kindOf(bytes);
    switch (kind) {
    case PictureKind::Png:
        return {kind, "png", QStringLiteral("PNG"), pngIsWhole(bytes)};
    case PictureKind::Jpeg:
        return {kind, "jpeg", QStringLiteral("JPEG"), jpegIsWhole(bytes)};
    case PictureKind::Gif:
        return {kind, "gif", QStringLiteral("GIF"), gifIsWhole(bytes)};
    case PictureKind::Bitmap:
    case PictureKind::Unknown:
        break;
    }
    return {kind, "bmp", QString(), holdsAllPixelData(bytes)};
}

UserError notValid(const QString& path, const PictureCheck& check)
{
    if (check.formatName.isEmpty())
        return UserError(
            QCoreApplication::translate("vk::PictureFile", "%1 is not a valid bitmap file")
                .arg(path));
    return UserError(QCoreApplication::translate("vk::PictureFile", "%1 is not a valid %2 file")
                         .arg(path, check.formatName));
}

// A side of a picture as a header gives it, without its sign and within int.
int pictureSide(qint64 value)
{
    return int(std::min<qint64>(std::abs(value), INT_MAX));
}

// A small file can declare a picture of gigabytes; no source of a theme
// picture comes near this size. The header alone tells.
void checkDeclaredSize(QImageReader& reader, const QString& path)
{
    // Qt's reader gives a bitmap whose rows are stored top-down a negative
    // height.
    const QSize read = reader.size();
    const QSize declared(pictureSide(read.width()), pictureSide(read.height()));
    if (declared.width() > kMaxPictureSide || declared.height() > kMaxPictureSide ||
        qint64(declared.width()) * declared.height() > kMaxPicturePixels)
        throw UserError(QCoreApplication::translate(
                            "vk::PictureFile",
                            "%1 declares a picture of %2 x %3 pixels; pictures of more "
                            "than %4 pixels on a side or more pixels than %5 x %5 are not read")
                            .arg(path)
                            .arg(declared.width())
                            .arg(declared.height())
                            .arg(kMaxPictureSide)
                            .arg(kMaxPictureSquare));
}

std::uint32_t bigEndian16(const QByteArray& bytes, qint64 at)
{
    return (std::uint32_t(std::uint8_t(bytes[at])) << 8) | std::uint8_t(bytes[at + 1]);
}

// The frame size of a JPEG picture: its start-of-frame segment, found by
// walking the segments before it; invalid when it cannot be found.
QSize jpegFrameSize(QFile& file)
{
    qint64 at = 2;
    for (int segments = 0; segments < 1000 && file.seek(at); ++segments) {
        const QByteArray segment = file.read(9);
        if (segment.size() < 4 || std::uint8_t(segment[0]) != 0xFF)
            break;
        const int marker = std::uint8_t(segment[1]);
        if (marker == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (segment.size() < 9)
                break;
            return QSize(int(bigEndian16(segment, 7)), int(bigEndian16(segment, 5)));
        }
        if (marker == 0xD9 || marker == 0xDA)
            break; // the end, or coded data before any frame
        at += 2 + bigEndian16(segment, 2);
    }
    return {};
}

QSize declaredSize(QFile& file)
{
    // Enough for the longest bitmap header (124 bytes behind the file's 14).
    const QByteArray head = file.read(kBitmapFileHeader + 124);
    const qint64 size = head.size();
    switch (kindOf(head)) {
    case PictureKind::Bitmap:
        if (const std::optional<BitmapHeader> h = bitmapHeader(head))
            return QSize(pictureSide(h->width), pictureSide(h->height));
        return {};
    case PictureKind::Png:
        if (size < 24 || head.mid(12, 4) != "IHDR")
            return {};
        return QSize(pictureSide(bigEndian32(head, 16)), pictureSide(bigEndian32(head, 20)));
    case PictureKind::Gif:
        if (size < 10)
            return {};
        return QSize(pictureSide(littleEndian16(head, 6)), pictureSide(littleEndian16(head, 8)));
    case PictureKind::Jpeg:
        return jpegFrameSize(file);
    case PictureKind::Unknown:
        break;
    }
    return {};
}

} // namespace

QImage loadPictureFile(const QString& path)
{
    QByteArray bytes =
        readWholeFile(path, kMaxPictureFileSize,
                      QCoreApplication::translate(
                          "vk::PictureFile", "%1 is larger than %2 MB, too large for a picture"));
    const PictureCheck check = checkPicture(bytes);
    if (!check.whole)
        throw notValid(path, check);
    // A plain bitmap is within the size limits, or it is not taken for one;
    // it needs no reader (whose making looks through Qt's image plug-ins and
    // loads them).
    if (check.kind == PictureKind::Bitmap)
        if (std::optional<QImage> plain = plainBitmap(bytes))
            return *std::move(plain);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, check.format);
    reader.setDecideFormatFromContent(false);
    checkDeclaredSize(reader, path);
    QImage image = reader.read();
    if (image.isNull())
        throw notValid(path, check);
    // A Windows bitmap is taken as it always was.
    if (check.kind == PictureKind::Bitmap || check.kind == PictureKind::Unknown)
        return image.convertToFormat(QImage::Format_RGB32);
    return onWhite(image);
}

QSize declaredPictureSize(const QString& path)
{
    // Only a regular file is opened: opening a FIFO would wait for a writer.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QSize size = declaredSize(file);
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

QString pictureFileFilter()
{
    return QCoreApplication::translate("vk::PictureFile", "Pictures (%1)")
               .arg(QStringLiteral(
                   "*.bmp *.png *.jpg *.jpeg *.gif *.BMP *.PNG *.JPG *.JPEG *.GIF")) +
           QStringLiteral(";;") +
           QCoreApplication::translate("vk::PictureFile", "Windows Bitmaps (*.bmp)");
}

bool writePicture(const QImage& image, QIODevice& device)
{
    QImageWriter writer(&device, "bmp");
    return writer.write(image);
}

void savePictureFile(const QImage& image, const QString& path)
{
    writeFileSafely(path, [&image](QIODevice& file) { return writePicture(image, file); });
}

} // namespace vk
