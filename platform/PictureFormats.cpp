// SPDX-License-Identifier: MIT
#include "platform/PictureFormats.h"

#include "platform/BigEndian.h"
#include "platform/PictureFile.h"
#include "platform/UserError.h"

#include <QCoreApplication>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// What a Windows bitmap's headers say of its pixels, read as Qt's reader
// reads them; read only when the headers are all there.
struct BitmapHeader {
    qint64 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0; // without its sign, which says whether rows go top-down
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = Rgb;
    qint64 dataSize = 0;   // of run-length coded pixels; 0 when not given
    qint64 colorsUsed = 0; // 0: as many as the depth has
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
    // Qt's reader takes 32-bit sizes from the headers of 40, 64, 108 and
    // 124 bytes only; from a header of any other size, 16-bit ones, as in
    // the old OS/2 header of 12 bytes, and no compression.
    const bool wide =
        h.infoSize == 40 || h.infoSize == 64 || h.infoSize == 108 || h.infoSize == 124;
    if (!wide) {
        h.width = std::int16_t(littleEndian16(bytes, 18));
        h.height = std::abs(qint64(std::int16_t(littleEndian16(bytes, 20))));
        h.bitsPerPixel = littleEndian16(bytes, 24);
        return h;
    }
    h.width = std::int32_t(littleEndian32(bytes, 18));
    h.height = std::abs(qint64(std::int32_t(littleEndian32(bytes, 22))));
    h.bitsPerPixel = littleEndian16(bytes, 28);
    h.compression = littleEndian32(bytes, 30);
    h.dataSize = littleEndian32(bytes, 34);
    h.colorsUsed = littleEndian32(bytes, 46);
    return h;
}

// Where Qt's reader takes the pixels from: where the file header says, but
// never before the end of the colour table (it reads them from there then),
// which it looks for behind the header, or behind its first 40 bytes for the
// longer headers.
qint64 pixelsStart(const QByteArray& bytes, const BitmapHeader& h)
{
    qint64 at = kBitmapFileHeader + (h.infoSize >= 108 ? 40 : h.infoSize);
    if (h.bitsPerPixel <= 8) {
        const qint64 colors = h.colorsUsed != 0 ? h.colorsUsed : qint64(1) << h.bitsPerPixel;
        at += std::min<qint64>(colors, 256) * (h.infoSize == 12 ? 3 : 4);
    }
    return std::max<qint64>(littleEndian32(bytes, 10), at);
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
    const qint64 pixelsAt = pixelsStart(bytes, h);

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

// Every chunk complete and with its checksum right, from the header chunk
// to the end chunk.
bool pngIsWhole(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    qint64 at = 8;
    bool first = true;
    while (at + 12 <= size) {
        // A length the format forbids (2^31 or more) runs past the end of
        // any file read as well.
        const qint64 length = getBigEndian32(bytes, at);
        if (at + 12 + length > size)
            return false;
        const QByteArray type = bytes.mid(at + 4, 4);
        if (first && type != "IHDR")
            return false;
        first = false;
        const auto* chunk = reinterpret_cast<const Bytef*>(bytes.constData() + at + 4);
        if (crc32_z(crc32_z(0, Z_NULL, 0), chunk, size_t(4 + length)) !=
            getBigEndian32(bytes, at + 8 + length))
            return false;
        if (type == "IEND")
            return true;
        at += 12 + length;
    }
    return false;
}

// Leaves out of a whole PNG file (pngIsWhole) every ancillary chunk but
// the transparency one: texts, compressed or not, colour profiles, times.
// Qt's reader unpacks and copies them, which for a file of many or large ones
// takes far longer and far more memory than its pixels; the pixels it gives
// do not depend on them. The rest moves forward in place.
void keepPixelChunks(QByteArray& bytes)
{
    qint64 at = 8;
    qint64 out = 8;
    while (at + 12 <= bytes.size()) {
        const qint64 length = getBigEndian32(bytes, at);
        const char* type = bytes.constData() + at + 4;
        const bool critical = (type[0] & 0x20) == 0;
        const bool end = std::memcmp(type, "IEND", 4) == 0;
        if (critical || std::memcmp(type, "tRNS", 4) == 0) {
            if (out != at)
                std::memmove(bytes.data() + out, bytes.constData() + at, size_t(12 + length));
            out += 12 + length;
        }
        at += 12 + length;
        if (end)
            break;
    }
    bytes.truncate(qsizetype(out));
}

// What a walk over a JPEG file found.
struct JpegWalk {
    bool whole = false;
    int scans = 0;
};

// Whether a marker segment only describes the picture: a comment, or an
// application segment other than JFIF's (APP0) and Adobe's (APP14, which
// says how the colours are coded). Qt's reader keeps every one of them in
// memory; the pixels do not depend on them.
bool isJpegMetadata(int marker)
{
    return marker == 0xFE || (marker >= 0xE1 && marker <= 0xEF && marker != 0xEE);
}

// The segments and the coded data between them, from the start marker to
// the end marker, and the number of scans. With `compact` (which must be
// `bytes` itself), the metadata segments are left out of it on the way (the
// rest moves forward in place).
JpegWalk walkJpeg(const QByteArray& bytes, QByteArray* compact)
{
    JpegWalk walk;
    const qint64 size = bytes.size();
    const auto byteAt = [&bytes](qint64 i) { return std::uint8_t(bytes.constData()[i]); };
    qint64 out = 0;      // where the kept bytes go
    qint64 keptFrom = 0; // the start of the bytes kept but not yet moved
    const auto drop = [&](qint64 from, qint64 to) {
        if (!compact)
            return;
        if (out != keptFrom)
            std::memmove(compact->data() + out, bytes.constData() + keptFrom,
                         size_t(from - keptFrom));
        out += from - keptFrom;
        keptFrom = to;
    };
    qint64 at = 2;
    while (true) {
        if (at + 2 > size || byteAt(at) != 0xFF)
            return walk;
        while (at + 1 < size && byteAt(at + 1) == 0xFF)
            ++at; // fill bytes before a marker
        if (at + 2 > size)
            return walk;
        const int marker = byteAt(at + 1);
        if (marker == 0xD9) { // end of picture
            walk.whole = true;
            drop(at + 2, at + 2);
            if (compact)
                compact->truncate(qsizetype(out));
            return walk;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // markers without a length
            continue;
        }
        if (at + 4 > size)
            return walk;
        const qint64 length = getBigEndian16(bytes, at + 2);
        if (length < 2 || at + 2 + length > size)
            return walk;
        if (isJpegMetadata(marker))
            drop(at, at + 2 + length);
        at += 2 + length;
        if (marker != 0xDA)
            continue;
        ++walk.scans;
        // Coded data up to the next marker; 0xFF 0x00 is a coded 0xFF, and
        // restart markers lie within.
        while (true) {
            if (at + 1 >= size)
                return walk;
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
            return QSize(int(getBigEndian16(segment, 7)), int(getBigEndian16(segment, 5)));
        }
        if (marker == 0xD9 || marker == 0xDA)
            break; // the end, or coded data before any frame
        at += 2 + getBigEndian16(segment, 2);
    }
    return {};
}

// The sizes the headers declare, read from a file's first kPictureHeadBytes
// (`head`); the JPEG frame is found by walking the file's segments.

QSize bitmapDeclaredSize(const QByteArray& head, QFile& file)
{
    if (const std::optional<BitmapHeader> h = bitmapHeader(head))
        return QSize(pictureSide(h->width), pictureSide(h->height));
    // A header longer than the head is of no usual size, so its sizes are
    // the 16-bit ones at its start; the rest of it needs only to be in the
    // file.
    if (head.size() == kPictureHeadBytes && head.startsWith("BM")) {
        const qint64 info = littleEndian32(head, kBitmapFileHeader);
        if (kBitmapFileHeader + info > head.size() && kBitmapFileHeader + info <= file.size())
            return QSize(pictureSide(std::int16_t(littleEndian16(head, 18))),
                         pictureSide(std::int16_t(littleEndian16(head, 20))));
    }
    return {};
}

QSize pngDeclaredSize(const QByteArray& head, QFile&)
{
    if (head.size() < 24 || head.mid(12, 4) != "IHDR")
        return {};
    return QSize(pictureSide(getBigEndian32(head, 16)), pictureSide(getBigEndian32(head, 20)));
}

QSize jpegDeclaredSize(const QByteArray&, QFile& file)
{
    return jpegFrameSize(file);
}

QSize gifDeclaredSize(const QByteArray& head, QFile&)
{
    if (head.size() < 10)
        return {};
    return QSize(pictureSide(littleEndian16(head, 6)), pictureSide(littleEndian16(head, 8)));
}

// What would take the decoder long or much memory without a pixel more to
// show for it.

void leaveOutPngDescriptions(QByteArray& bytes, const QString&)
{
    keepPixelChunks(bytes);
}

void leaveOutJpegDescriptions(QByteArray& bytes, const QString& path)
{
    const JpegWalk walk = walkJpeg(bytes, &bytes);
    if (walk.scans > kMaxJpegScans)
        throw UserError(QCoreApplication::translate(
                            "vk::PictureFile",
                            "%1 is a JPEG picture of %2 scans; pictures of more than %3 "
                            "scans are not read")
                            .arg(path)
                            .arg(walk.scans)
                            .arg(kMaxJpegScans));
}

bool jpegIsWhole(const QByteArray& bytes)
{
    return walkJpeg(bytes, nullptr).whole;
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

// Every format read, the Windows bitmap first: a file whose first bytes fit
// none of them is taken for a bitmap, which it then fails to be.
constexpr PictureFormat kPictureFormats[] = {
    {"bmp", "", "*.bmp", [](const QByteArray& head) { return head.startsWith("BM"); },
     holdsAllPixelData, bitmapDeclaredSize, nullptr, plainBitmap, false},
    {"png", "PNG", "*.png",
     [](const QByteArray& head) { return head.startsWith("\x89PNG\r\n\x1a\n"); }, pngIsWhole,
     pngDeclaredSize, leaveOutPngDescriptions, nullptr, true},
    {"jpeg", "JPEG", "*.jpg *.jpeg",
     [](const QByteArray& head) { return head.startsWith("\xFF\xD8\xFF"); }, jpegIsWhole,
     jpegDeclaredSize, leaveOutJpegDescriptions, nullptr, true},
    {"gif", "GIF", "*.gif",
     [](const QByteArray& head) { return head.startsWith("GIF87a") || head.startsWith("GIF89a"); },
     gifIsWhole, gifDeclaredSize, nullptr, nullptr, true},
};

} // namespace

int pictureSide(qint64 value)
{
    return int(std::min<qint64>(std::abs(value), INT_MAX));
}

std::span<const PictureFormat> pictureFormats()
{
    return kPictureFormats;
}

const PictureFormat& pictureFormatOf(const QByteArray& head)
{
    for (const PictureFormat& format : kPictureFormats)
        if (format.signature(head))
            return format;
    return kPictureFormats[0];
}

} // namespace vk
