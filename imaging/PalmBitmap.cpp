// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmap.h"

#include "platform/BigEndian.h"
#include "platform/UserError.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace vk
{

namespace
{

constexpr int kHeaderSize = 16;
constexpr int kDirectInfoSize = 8;

constexpr std::uint16_t kHasTransparency = 0x2000;
constexpr std::uint16_t kDirectColor = 0x0400;
constexpr std::uint8_t kBitmapVersion = 2;

void checkDepth(int depth)
{
    if (depth < -1 || depth > 3)
        throw RangeError(QStringLiteral("Color depth index %1 is out of range").arg(depth));
}

int bitsPerPixel(int depth)
{
    return depth == 3 ? 16 : 1 << (depth + 1);
}

int pixelDataOffset(int depth)
{
    return depth == 3 ? kHeaderSize + kDirectInfoSize : kHeaderSize;
}

// The source rows as 32-bit pixels whose low 24 bits are what QImage::pixel()
// reports for them, and the column of the rectangle's left edge in them. The
// formats pictures normally come in are read in place (a shallow copy); any
// other is converted once, cut to the rectangle.
struct ReadableRows {
    QImage image;
    int column;
};

ReadableRows readableRows(const QImage& source, int left, int width, int height)
{
    switch (source.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return {source, left};
    default: {
        // QImage::pixel() reports a premultiplied format's pixels premultiplied
        // and the others' as they are; convert so that the same is read.
        QImage::Format target = QImage::Format_RGB32;
        if (source.pixelFormat().premultiplied() == QPixelFormat::Premultiplied)
            target = QImage::Format_ARGB32_Premultiplied;
        else if (source.hasAlphaChannel())
            target = QImage::Format_ARGB32;
        return {source.copy(left, 0, width, height).convertToFormat(target), 0};
    }
    }
}

// Packs one row of pixel values, 8 / Bits to a byte, the leftmost pixel in the
// most significant bits; bits past the last pixel stay 0.
template <int Bits> void packRow(const std::uint8_t* values, int width, std::uint8_t* out)
{
    constexpr int perByte = 8 / Bits;
    int x = 0;
    for (; x + perByte <= width; x += perByte) {
        unsigned byte = 0;
        for (int k = 0; k < perByte; ++k)
            byte = (byte << Bits) | values[x + k];
        *out++ = std::uint8_t(byte);
    }
    if (x < width) {
        unsigned byte = 0;
        int k = 0;
        for (; x + k < width; ++k)
            byte = (byte << Bits) | values[x + k];
        *out = std::uint8_t(byte << ((perByte - k) * Bits));
    }
}

} // namespace

int PalmRowBytes(int width, int depth)
{
    checkDepth(depth);
    switch (depth) {
    case -1:
        return (width + 7) / 8;
    case 0:
        return (width + 3) / 4;
    case 1:
        return (width + 1) / 2;
    case 2:
        return width;
    default:
        return 2 * width;
    }
}

int PalmBitmapSize(int width, int height, int depth)
{
    return pixelDataOffset(depth) + PalmRowBytes(width, depth) * height;
}

void WriteBitmapHeader(std::uint8_t* block, int width, int height, int depth,
                       std::optional<std::uint32_t> transparent)
{
    checkDepth(depth);
    std::fill(block, block + pixelDataOffset(depth), std::uint8_t(0));

    std::uint16_t flags = 0;
    if (transparent)
        flags |= kHasTransparency;
    if (depth == 3)
        flags |= kDirectColor;

    putBigEndian16(block + 0, std::uint16_t(width));
    putBigEndian16(block + 2, std::uint16_t(height));
    putBigEndian16(block + 4, std::uint16_t(PalmRowBytes(width, depth)));
    putBigEndian16(block + 6, flags);
    block[8] = std::uint8_t(bitsPerPixel(depth));
    block[9] = kBitmapVersion;
    // 10..11 nextDepthOffset: one depth per record. 13 compressionType: none.
    if (depth != 3 && transparent)
        block[12] = std::uint8_t(*transparent);

    if (depth == 3) {
        block[16] = 5; // red bits
        block[17] = 6; // green bits
        block[18] = 5; // blue bits
        // The transparent colour at full precision, as the Windows colour value
        // written high byte first: 0, blue, green, red.
        if (transparent)
            putBigEndian32(block + 20, *transparent);
    }
}

QByteArray EncodePalmBitmap(TPalmPalette& palette, const QImage& source, int left, int width,
                            int height, int depth, bool transparent, WinColor transparentColor)
{
    checkDepth(depth);
    if (width < 0 || height < 0 || height > 0xFFFF || PalmRowBytes(width, depth) > 0xFFFF)
        throw RangeError(
            QStringLiteral("Bitmap size %1 x %2 is out of range").arg(width).arg(height));

    palette.mode = depth;

    std::optional<std::uint32_t> transparentValue;
    if (transparent) {
        if (depth == 3) {
            std::uint8_t r, g, b;
            SplitColor(transparentColor, r, g, b); // refuses a value that is no colour
            transparentValue = transparentColor;
        } else {
            transparentValue = palette.ColorToIndex(transparentColor);
        }
    }

    QByteArray record(PalmBitmapSize(width, height, depth), '\0');
    auto* block = reinterpret_cast<std::uint8_t*>(record.data());
    WriteBitmapHeader(block, width, height, depth, transparentValue);
    if (width == 0 || height == 0)
        return record;

    // A pixel outside the picture reads as kNoColor, which the colour mapping
    // refuses; finding it before the first row gives the same outcome.
    if (left < 0 || std::int64_t(left) + width > source.width() || height > source.height()) {
        std::uint8_t r, g, b;
        SplitColor(kNoColor, r, g, b); // throws RangeError
    }

    const ReadableRows rows = readableRows(source, left, width, height);

    const int rowBytes = PalmRowBytes(width, depth);
    std::uint8_t* out = block + pixelDataOffset(depth);

    std::vector<std::uint8_t> values(depth < 2 ? std::size_t(width) : 0);
    for (int y = 0; y < height; ++y, out += rowBytes) {
        const auto* pixels =
            reinterpret_cast<const QRgb*>(rows.image.constScanLine(y)) + rows.column;
        switch (depth) {
        case -1:
            palette.mapRow(pixels, width, values.data());
            packRow<1>(values.data(), width, out);
            break;
        case 0:
            palette.mapRow(pixels, width, values.data());
            packRow<2>(values.data(), width, out);
            break;
        case 1:
            palette.mapRow(pixels, width, values.data());
            packRow<4>(values.data(), width, out);
            break;
        case 2:
            palette.mapRow(pixels, width, out);
            break;
        default:
            // The 5-6-5 value of ColorTo16Bit, high byte first.
            for (int x = 0; x < width; ++x) {
                const QRgb p = pixels[x];
                const unsigned v = ((unsigned(qRed(p)) >> 3) << 11) |
                                   ((unsigned(qGreen(p)) >> 2) << 5) | (unsigned(qBlue(p)) >> 3);
                out[2 * x] = std::uint8_t(v >> 8);
                out[2 * x + 1] = std::uint8_t(v);
            }
            break;
        }
    }
    return record;
}

} // namespace vk
