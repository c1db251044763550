// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmapDecode.h"

#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/BigEndian.h"
#include "platform/UserError.h"

#include <QCoreApplication>

#include <array>

namespace vk
{

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("vk", text);
}

constexpr int kHeaderSize = 16;
constexpr int kDirectInfoSize = 8;
constexpr std::uint16_t kHasTransparency = 0x2000;
constexpr std::uint16_t kDirectColor = 0x0400;

[[noreturn]] void refuse(const QString& problem)
{
    throw UserError(problem);
}

int depthOfPixelSize(int bits)
{
    switch (bits) {
    case 1:
        return -1;
    case 2:
        return 0;
    case 4:
        return 1;
    case 8:
        return 2;
    case 16:
        return 3;
    default:
        return -2;
    }
}

} // namespace

TDecodedBitmap DecodePalmBitmap(const QByteArray& record)
{
    const qint64 size = record.size();
    if (size < kHeaderSize)
        refuse(tr("the bitmap is %1 bytes long, shorter than its %2-byte header")
                   .arg(size)
                   .arg(kHeaderSize));

    const int width = int(getBigEndian16(record, 0));
    const int height = int(getBigEndian16(record, 2));
    const int rowBytes = int(getBigEndian16(record, 4));
    const std::uint16_t flags = std::uint16_t(getBigEndian16(record, 6));
    const int pixelSize = std::uint8_t(record[8]);
    const int version = std::uint8_t(record[9]);
    const int nextDepthOffset = int(getBigEndian16(record, 10));
    const int transparentIndex = std::uint8_t(record[12]);

    if (version != 2)
        refuse(tr("the bitmap has version %1; only version 2 is read").arg(version));
    const int depth = depthOfPixelSize(pixelSize);
    if (depth < -1)
        refuse(tr("the bitmap has %1 bits per pixel; 1, 2, 4, 8 or 16 are read").arg(pixelSize));
    if (flags & ~(kHasTransparency | kDirectColor))
        refuse(tr("the bitmap has the flags 0x%1: compressed bitmaps, color tables and the "
                  "other options are not read")
                   .arg(flags, 4, 16, QLatin1Char('0')));
    if (bool(flags & kDirectColor) != (depth == 3))
        refuse(
            depth == 3
                ? tr("the 16-bit bitmap lacks the direct color flag")
                : tr("the bitmap of %1 bits per pixel has the direct color flag").arg(pixelSize));
    if (nextDepthOffset != 0)
        refuse(tr("the bitmap holds further depths, which are not read"));
    if (width == 0 || height == 0)
        refuse(tr("the bitmap is %1 x %2 pixels, without a pixel").arg(width).arg(height));
    if (rowBytes != PalmRowBytes(width, depth))
        refuse(tr("the bitmap's rows are %1 bytes long, but %2 pixels at %3 bits take %4")
                   .arg(rowBytes)
                   .arg(width)
                   .arg(pixelSize)
                   .arg(PalmRowBytes(width, depth)));
    if (qint64(width) * height > kMaxDecodedPixels)
        refuse(tr("the bitmap is %1 x %2 pixels, too large").arg(width).arg(height));

    const qint64 dataOffset = depth == 3 ? kHeaderSize + kDirectInfoSize : kHeaderSize;
    const qint64 needed = dataOffset + qint64(rowBytes) * height;
    if (size < needed)
        refuse(tr("the bitmap is %1 bytes long; %2 x %3 pixels at %4 bits need %5")
                   .arg(size)
                   .arg(width)
                   .arg(height)
                   .arg(pixelSize)
                   .arg(needed));

    TDecodedBitmap result;
    result.depth = depth;
    result.transparent = flags & kHasTransparency;
    result.extraBytes = int(size - needed);

    TPalmPalette palette;
    palette.mode = depth;

    if (depth == 3) {
        const int red = std::uint8_t(record[16]);
        const int green = std::uint8_t(record[17]);
        const int blue = std::uint8_t(record[18]);
        if (red != 5 || green != 6 || blue != 5)
            refuse(tr("the 16-bit bitmap has %1-%2-%3 bits of red, green and blue; only 5-6-5 "
                      "is read")
                       .arg(red)
                       .arg(green)
                       .arg(blue));
        if (result.transparent) {
            // Stored as the Windows colour, high byte first: 0, blue, green, red.
            const WinColor color = (std::uint32_t(std::uint8_t(record[20])) << 24) |
                                   (std::uint32_t(std::uint8_t(record[21])) << 16) |
                                   (std::uint32_t(std::uint8_t(record[22])) << 8) |
                                   std::uint8_t(record[23]);
            if (color > kWhite)
                refuse(tr("the bitmap's transparent color 0x%1 is not a color")
                           .arg(color, 8, 16, QLatin1Char('0')));
            result.transparentColor = color;
        }
    } else if (result.transparent) {
        if (transparentIndex >= (1 << pixelSize))
            refuse(tr("the bitmap's transparent index %1 does not fit %2 bits")
                       .arg(transparentIndex)
                       .arg(pixelSize));
        result.transparentIndex = transparentIndex;
        result.transparentColor = palette.IndexToColor(std::uint16_t(transparentIndex));
    }

    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        refuse(tr("there is not enough memory for a picture of %1 x %2 pixels")
                   .arg(width)
                   .arg(height));

    const auto* data = reinterpret_cast<const std::uint8_t*>(record.constData()) + dataOffset;
    if (depth == 3) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = data + qint64(y) * rowBytes;
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const auto value = std::uint16_t((row[2 * x] << 8) | row[2 * x + 1]);
                out[x] = toQRgb(palette.IndexToColor(value));
            }
        }
    } else {
        // The colour of every pixel value of this depth, looked up once.
        const int values = 1 << pixelSize;
        std::array<QRgb, 256> colorOf{};
        for (int v = 0; v < values; ++v)
            colorOf[std::size_t(v)] = toQRgb(palette.IndexToColor(std::uint16_t(v)));
        const int perByte = 8 / pixelSize;
        const unsigned mask = unsigned(values - 1);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = data + qint64(y) * rowBytes;
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const std::uint8_t byte = row[x / perByte];
                const int shift = (perByte - 1 - x % perByte) * pixelSize;
                const unsigned value = (unsigned(byte) >> shift) & mask;
                if (depth == 2 && value >= 230)
                    ++result.foreignPixels;
                out[x] = colorOf[value];
            }
        }
    }
    result.picture = picture;
    return result;
}

} // namespace vk
