// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmap.h"

#include "platform/BigEndian.h"
#include "platform/UserError.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>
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

// A pixel outside the picture reads as kNoColor, which the colour mapping
// refuses; finding it before the first row gives the same outcome.
void checkInside(const QImage& source, int left, int width, int height)
{
    if (left < 0 || std::int64_t(left) + width > source.width() || height > source.height()) {
        std::uint8_t r, g, b;
        SplitColor(kNoColor, r, g, b); // throws RangeError
    }
}

// One row of pixel values (one byte each) as the record stores it at depth
// -1..2.
void packValues(const std::uint8_t* values, int width, int depth, std::uint8_t* out)
{
    switch (depth) {
    case -1:
        packRow<1>(values, width, out);
        break;
    case 0:
        packRow<2>(values, width, out);
        break;
    case 1:
        packRow<4>(values, width, out);
        break;
    default:
        std::copy(values, values + width, out);
        break;
    }
}

// Error diffusion works in sixteenths of a colour step, so that the shares
// 7/16, 3/16, 5/16 and 1/16 of an error are whole numbers up to rounding; the
// last share takes what rounding left over, and no error is lost inside the
// picture.
constexpr int kScale = 16;
constexpr int kTop = 255 * kScale;

// Error rows with one spare column at each end, so that the shares sent past
// the picture's left and right edges need no test; they are dropped.
struct ErrorRows {
    explicit ErrorRows(int width) : current(std::size_t(width) + 2), next(std::size_t(width) + 2) {}
    void advance()
    {
        std::swap(current, next);
        std::fill(next.begin(), next.end(), 0);
    }
    // Passes `error` on from column x (0-based in the picture).
    void spread(int x, int error)
    {
        const int right = error * 7 / 16;
        const int belowLeft = error * 3 / 16;
        const int below = error * 5 / 16;
        current[std::size_t(x) + 2] += right;
        next[std::size_t(x)] += belowLeft;
        next[std::size_t(x) + 1] += below;
        next[std::size_t(x) + 2] += error - right - belowLeft - below;
    }
    int carried(int x) const { return current[std::size_t(x) + 1]; }

    std::vector<int> current;
    std::vector<int> next;
};

int clampScaled(int value)
{
    return std::clamp(value, 0, kTop);
}

// The gray pixel value whose shown level is nearest to `scaled` (sixteenths).
// IndexToColor shows value i as the top of its band: at 4 grays the levels
// 255, 191, 127, 63 (step 64), at 16 grays 255, 239, ..., 15 (step 16).
struct GrayLevels {
    int lowest; // shown level of the darkest value
    int step;
    int darkest; // the darkest value: 3 or 15
    int value(int scaled) const
    {
        const int steps = (scaled - lowest * kScale + step * kScale / 2) / (step * kScale);
        return darkest - std::clamp(steps, 0, darkest);
    }
    int level(int value) const { return lowest + (darkest - value) * step; }
};

} // namespace

bool DitherAppliesAt(int depth)
{
    return depth >= 0 && depth <= 2;
}

std::vector<std::uint8_t> DitherPalmValues(const QImage& source, int left, int width, int height,
                                           int depth)
{
    if (!DitherAppliesAt(depth))
        throw RangeError(QStringLiteral("Color depth index %1 cannot be dithered").arg(depth));
    if (width < 0 || height < 0)
        throw RangeError(
            QStringLiteral("Bitmap size %1 x %2 is out of range").arg(width).arg(height));
    std::vector<std::uint8_t> values(std::size_t(width) * std::size_t(height));
    if (width == 0 || height == 0)
        return values;
    checkInside(source, left, width, height);
    const ReadableRows rows = readableRows(source, left, width, height);

    std::uint8_t* out = values.data();
    if (depth < 2) {
        const GrayLevels levels = depth == 0 ? GrayLevels{63, 64, 3} : GrayLevels{15, 16, 15};
        ErrorRows errors(width);
        for (int y = 0; y < height; ++y, errors.advance()) {
            const auto* pixels =
                reinterpret_cast<const QRgb*>(rows.image.constScanLine(y)) + rows.column;
            for (int x = 0; x < width; ++x) {
                const QRgb p = pixels[x];
                const int brightest = std::max({qRed(p), qGreen(p), qBlue(p)});
                const int wanted = clampScaled(brightest * kScale + errors.carried(x));
                const int value = levels.value(wanted);
                *out++ = std::uint8_t(value);
                errors.spread(x, wanted - levels.level(value) * kScale);
            }
        }
        return values;
    }

    const auto& table = TPalmPalette::Colors();
    ErrorRows red(width), green(width), blue(width);
    for (int y = 0; y < height; ++y, red.advance(), green.advance(), blue.advance()) {
        const auto* pixels =
            reinterpret_cast<const QRgb*>(rows.image.constScanLine(y)) + rows.column;
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            const int r = clampScaled(qRed(p) * kScale + red.carried(x));
            const int g = clampScaled(qGreen(p) * kScale + green.carried(x));
            const int b = clampScaled(qBlue(p) * kScale + blue.carried(x));
            const auto nearest = [](int scaled) {
                return std::uint8_t((scaled + kScale / 2) / kScale);
            };
            const std::uint8_t entry =
                TPalmPalette::NearestEntry(nearest(r), nearest(g), nearest(b));
            *out++ = entry;
            const QRgb shown = toQRgb(table[entry]);
            red.spread(x, r - qRed(shown) * kScale);
            green.spread(x, g - qGreen(shown) * kScale);
            blue.spread(x, b - qBlue(shown) * kScale);
        }
    }
    return values;
}

QImage ReducedPicture(const QImage& picture, int depth, bool dither)
{
    QImage result = picture.convertToFormat(QImage::Format_RGB32);
    TPalmPalette palette;
    palette.mode = depth;
    const int width = result.width();
    const int height = result.height();
    if (depth == 3) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = toQRgb(palette.IndexToColor(palette.ColorTo16Bit(fromQRgb(row[x]))));
        }
        return result;
    }
    // At the other depths a pixel value is one byte; each value's colour is
    // looked up once.
    std::array<std::optional<QRgb>, 256> shown;
    const auto colour = [&](std::uint8_t value) {
        std::optional<QRgb>& c = shown[value];
        if (!c)
            c = toQRgb(palette.IndexToColor(value));
        return *c;
    };
    std::vector<std::uint8_t> values;
    if (dither && DitherAppliesAt(depth))
        values = DitherPalmValues(result, 0, width, height, depth);
    std::vector<std::uint8_t> rowValues(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        const std::uint8_t* v = rowValues.data();
        if (values.empty())
            palette.mapRow(row, width, rowValues.data());
        else
            v = values.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = colour(v[x]);
    }
    return result;
}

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
                            int height, int depth, bool transparent, WinColor transparentColor,
                            bool dither)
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

    checkInside(source, left, width, height);

    const int rowBytes = PalmRowBytes(width, depth);
    std::uint8_t* out = block + pixelDataOffset(depth);

    if (dither && DitherAppliesAt(depth)) {
        const std::vector<std::uint8_t> values =
            DitherPalmValues(source, left, width, height, depth);
        for (int y = 0; y < height; ++y, out += rowBytes)
            packValues(values.data() + std::size_t(y) * std::size_t(width), width, depth, out);
        return record;
    }

    const ReadableRows rows = readableRows(source, left, width, height);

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
