// SPDX-License-Identifier: MIT
#include "platform/PictureFile.h"

#include "platform/SafeFile.h"
#include "platform/UserError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

// Qt's reader takes a bitmap whose file ends before its last pixel for a
// whole picture, the missing rows black. This tells whether the file holds
// all the pixel data its header declares. What it cannot tell it leaves to
// Qt's reader, which refuses what is not a bitmap at all.
bool holdsAllPixelData(const QByteArray& bytes)
{
    constexpr qint64 kFileHeader = 14;
    const qint64 size = bytes.size();
    if (size < kFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const qint64 infoSize = littleEndian32(bytes, kFileHeader);
    if (infoSize < 12 || kFileHeader + infoSize > size)
        return false;
    // The pixels start where the file header says, and never inside the
    // headers (Qt's reader takes them from behind the headers then).
    const qint64 pixelsAt = std::max<qint64>(littleEndian32(bytes, 10), kFileHeader + infoSize);

    qint64 width = 0, height = 0;
    std::uint32_t bitsPerPixel = 0, compression = Rgb;
    qint64 dataSize = 0;  // of run-length coded pixels; 0 when not given
    if (infoSize == 12) { // the old OS/2 header: 16-bit sizes
        width = littleEndian16(bytes, 18);
        height = littleEndian16(bytes, 20);
        bitsPerPixel = littleEndian16(bytes, 24);
    } else {
        if (infoSize < 16)
            return false;
        width = std::int32_t(littleEndian32(bytes, 18));
        height = std::abs(qint64(std::int32_t(littleEndian32(bytes, 22)))); // < 0: top-down
        bitsPerPixel = littleEndian16(bytes, 28);
        if (infoSize >= 20)
            compression = littleEndian32(bytes, 30);
        if (infoSize >= 24)
            dataSize = littleEndian32(bytes, 34);
    }
    if (width <= 0 || height <= 0)
        return true; // Qt's reader refuses such a picture

    switch (compression) {
    case Rgb:
    case BitFields:
    case AlphaBitFields: {
        // Every row is padded to whole 32-bit words, the last one too (Qt's
        // reader reads the last row wrongly without its padding).
        const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
        return pixelsAt + stride * height <= size;
    }
    case Rle8:
    case Rle4:
        if (pixelsAt + dataSize > size)
            return false;
        return holdsRunLengthCodes(bytes, pixelsAt, height, compression == Rle4);
    default:
        return true;
    }
}

} // namespace

QImage LoadPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QCoreApplication::translate("vk", "Cannot open file %1").arg(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw UserError(QCoreApplication::translate("vk", "Cannot open file %1").arg(path));
    const auto notABitmap = [&path] {
        return UserError(
            QCoreApplication::translate("vk", "%1 is not a valid bitmap file").arg(path));
    };
    if (!holdsAllPixelData(bytes))
        throw notABitmap();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw notABitmap();
    return image.convertToFormat(QImage::Format_RGB32);
}

void SavePictureFile(const QImage& image, const QString& path)
{
    WriteFileSafely(path, [&image](QIODevice& file) {
        QImageWriter writer(&file, "bmp");
        return writer.write(image);
    });
}

} // namespace vk
