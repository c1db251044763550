// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmap.h"

#include "platform/BigEndian.h"
#include "platform/UserError.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace vk
{

namespace
{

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

// The gray pixel value whose shown level (TPalmPalette::shownGrays) is
// nearest to `scaled`, a brightness in sixteenths; of two equally near, the
// lighter. The levels run from white (value 0) down to black.
struct GrayTargets {
    explicit GrayTargets(int depth) : levels(TPalmPalette::shownGrays(depth)) {}
    int value(int scaled) const
    {
        int best = 0;
        for (int v = 1; v < int(levels.size()); ++v)
            if (std::abs(scaled - level(v)) < std::abs(scaled - level(best)))
                best = v;
        return best;
    }
    int level(int value) const { return levels[std::size_t(value)] * kScale; }

    std::span<const std::uint8_t> levels;
};

// The transparent value the header stores: a Windows colour at depth 3, the
// colour's pixel value at the others; none when the bitmap has no
// transparent colour.
std::optional<std::uint32_t> transparentValue(const TPalmPalette& palette, int depth,
                                              bool transparent, WinColor color)
{
    if (!transparent)
        return std::nullopt;
    if (depth != 3)
        return palette.ColorToIndex(color);
    std::uint8_t r, g, b;
    SplitColor(color, r, g, b); // refuses a value that is no colour
    return color;
}

// One row of pixels as the record stores it at `depth`, each pixel reduced to
// its nearest value; `values` is room for one value per pixel below 8 bits.
void encodeRow(const TPalmPalette& palette, const QRgb* pixels, int width, int depth,
               std::uint8_t* values, std::uint8_t* out)
{
    if (depth == 3) {
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            putBigEndian16(out + 2 * x,
                           pack565(unsigned(qRed(p)), unsigned(qGreen(p)), unsigned(qBlue(p))));
        }
    } else if (depth == 2) {
        palette.mapRow(pixels, width, out);
    } else {
        palette.mapRow(pixels, width, values);
        packValues(values, width, depth, out);
    }
}

} // namespace

bool ditherAppliesAt(int depth)
{
    return depth >= 0 && depth <= 2;
}

std::vector<std::uint8_t> ditherPalmValues(const QImage& source, int left, int width, int height,
                                           int depth)
{
    if (!ditherAppliesAt(depth))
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
        const GrayTargets levels(depth);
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
                errors.spread(x, wanted - levels.level(value));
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
                TPalmPalette::nearestTableEntry(nearest(r), nearest(g), nearest(b));
            *out++ = entry;
            const QRgb shown = toQRgb(table[entry]);
            red.spread(x, r - qRed(shown) * kScale);
            green.spread(x, g - qGreen(shown) * kScale);
            blue.spread(x, b - qBlue(shown) * kScale);
        }
    }
    return values;
}

QImage reducedPicture(const QImage& picture, int depth, bool dither)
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
    if (dither && ditherAppliesAt(depth))
        values = ditherPalmValues(result, 0, width, height, depth);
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

void WriteBitmapHeader(std::uint8_t* block, int width, int height, int depth,
                       std::optional<std::uint32_t> transparent)
{
    PalmBitmapHeader header;
    header.width = std::uint16_t(width);
    header.height = std::uint16_t(height);
    header.rowBytes = std::uint16_t(palmRowBytes(width, depth)); // refuses a depth out of range
    header.pixelSize = std::uint8_t(bitsPerPixel(depth));
    if (transparent)
        header.flags |= kHasTransparency;
    if (depth == 3) {
        header.flags |= kDirectColor;
        header.redBits = 5;
        header.greenBits = 6;
        header.blueBits = 5;
        if (transparent)
            header.transparentColor = *transparent;
    } else if (transparent) {
        header.transparentIndex = std::uint8_t(*transparent);
    }
    writeBitmapHeader(header, block);
}

QByteArray EncodePalmBitmap(TPalmPalette& palette, const QImage& source, int left, int width,
                            int height, int depth, bool transparent, WinColor transparentColor,
                            bool dither)
{
    const int rowBytes = palmRowBytes(width, depth); // refuses a depth out of range
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF || rowBytes > 0xFFFF)
        throw RangeError(
            QStringLiteral("Bitmap size %1 x %2 is out of range").arg(width).arg(height));

    palette.mode = depth;
    QByteArray record(palmBitmapSize(width, height, depth), '\0');
    auto* block = reinterpret_cast<std::uint8_t*>(record.data());
    WriteBitmapHeader(block, width, height, depth,
                      transparentValue(palette, depth, transparent, transparentColor));
    if (width == 0 || height == 0)
        return record;
    checkInside(source, left, width, height);

    std::uint8_t* out =
        block + (depth == 3 ? kBitmapHeaderSize + kDirectInfoSize : kBitmapHeaderSize);
    if (dither && ditherAppliesAt(depth)) {
        const std::vector<std::uint8_t> values =
            ditherPalmValues(source, left, width, height, depth);
        for (int y = 0; y < height; ++y, out += rowBytes)
            packValues(values.data() + std::size_t(y) * std::size_t(width), width, depth, out);
        return record;
    }

    const ReadableRows rows = readableRows(source, left, width, height);
    std::vector<std::uint8_t> values(depth < 2 ? std::size_t(width) : 0);
    for (int y = 0; y < height; ++y, out += rowBytes) {
        const auto* pixels =
            reinterpret_cast<const QRgb*>(rows.image.constScanLine(y)) + rows.column;
        encodeRow(palette, pixels, width, depth, values.data(), out);
    }
    return record;
}

} // namespace vk
