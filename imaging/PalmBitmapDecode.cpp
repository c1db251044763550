// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmapDecode.h"

#include "imaging/PalmBitmapFormat.h"
#include "imaging/PalmPalette.h"
#include "platform/UserError.h"

#include <QCoreApplication>

#include <array>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    // The macro gives this plain struct a static tr(), so the free functions below can translate
    // their messages without a QObject.
    Q_DECLARE_TR_FUNCTIONS(vk::PalmBitmapDecode)
};

// Never returns, so the code after each check may rely on the refused condition being ruled out.
[[noreturn]] void refuse(const QString& problem)
{
    throw UserError(problem);
}

// Refuses a header of another kind of bitmap than the encoder writes, or one
// whose fields disagree; returns the depth index.
int checkedDepth(const PalmBitmapHeader& h)
{
    if (h.version != kBitmapVersion)
        refuse(Texts::tr("the bitmap has version %1; only version 2 is read").arg(h.version));
    const int depth = depthOfPixelSize(h.pixelSize);
    // The test is not for below 0, because -1 is the valid index of 1 bit per pixel; an unknown
    // size comes back as -2.
    if (depth < -1)
        refuse(Texts::tr("the bitmap has %1 bits per pixel; 1, 2, 4, 8 or 16 are read")
                   .arg(h.pixelSize));
    if (h.flags & ~(kHasTransparency | kDirectColor))
        refuse(Texts::tr("the bitmap has the flags 0x%1: compressed bitmaps, color tables and the "
                         "other options are not read")
                   .arg(h.flags, 4, 16, QLatin1Char('0')));
    // The two must agree: the flag alone moves the start of the rows from byte 16 to 24, while the
    // depth picks the row decoder.
    if (h.directColor() != (depth == 3))
        refuse(depth == 3 ? Texts::tr("the 16-bit bitmap lacks the direct color flag")
                          : Texts::tr("the bitmap of %1 bits per pixel has the direct color flag")
                                .arg(h.pixelSize));
    if (h.nextDepthOffset != 0)
        refuse(Texts::tr("the bitmap holds further depths, which are not read"));
    // A width of at least 1 also makes rowBytes at least 1, which decodeIndexedRows needs to look
    // at the last byte of a row.
    if (h.width == 0 || h.height == 0)
        refuse(
            Texts::tr("the bitmap is %1 x %2 pixels, without a pixel").arg(h.width).arg(h.height));
    // The decoders step by rowBytes but index by width, so only equality keeps each row's reads
    // within that row. Ten pixels at 1 bit must give 2 bytes.
    if (h.rowBytes != palmRowBytes(h.width, depth))
        refuse(Texts::tr("the bitmap's rows are %1 bytes long, but %2 pixels at %3 bits take %4")
                   .arg(h.rowBytes)
                   .arg(h.width)
                   .arg(h.pixelSize)
                   .arg(palmRowBytes(h.width, depth)));
    // Widened before multiplying, since 65535 x 65535 does not fit a 32-bit int.
    if (qint64(h.width) * h.height > kMaxDecodedPixels)
        refuse(Texts::tr("the bitmap is %1 x %2 pixels, too large").arg(h.width).arg(h.height));
    return depth;
}

// The transparent colour, and at depths up to 8 bits its pixel value.
void readTransparency(const PalmBitmapHeader& h, const TPalmPalette& palette, DecodedBitmap& result)
{
    // What the flags leave unused is written as zero: at 16 bits the header's
    // index byte and the index byte of the colour, and either value without
    // the transparency flag.
    result.strayTransparentValue = result.depth == 3
                                       ? h.transparentIndex != 0 || h.transparentColorIndex != 0 ||
                                             (!result.transparent && h.transparentColor != 0)
                                       : !result.transparent && h.transparentIndex != 0;
    if (!result.transparent)
        return;
    if (result.depth == 3) {
        result.transparentColor = h.transparentColor;
        return;
    }
    // Checked before the lookup so that the user gets this message and not the RangeError of
    // IndexToColor. At 2 bits 0..3 pass; at 8 bits every byte value fits.
    if (h.transparentIndex >= (1 << h.pixelSize))
        refuse(Texts::tr("the bitmap's transparent index %1 does not fit %2 bits")
                   .arg(h.transparentIndex)
                   .arg(h.pixelSize));
    result.transparentIndex = h.transparentIndex;
    result.transparentColor = palette.IndexToColor(h.transparentIndex);
}

// Relies on the caller for a palette in mode 3, which makes IndexToColor expand 5-6-5 values, and
// for data that holds every row.
void decodeDirectRows(const std::uint8_t* data, const PalmBitmapHeader& h,
                      const TPalmPalette& palette, QImage& picture)
{
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* row = data + qint64(y) * h.rowBytes;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            // The high byte comes first: the bytes F8 00 make 0xF800, which is shown as full red.
            const auto value = std::uint16_t((row[2 * x] << 8) | row[2 * x + 1]);
            out[x] = toQRgb(palette.IndexToColor(value));
        }
    }
}

// Rows of pixel values up to 8 bits; counts the foreign entries at 8 bits.
void decodeIndexedRows(const std::uint8_t* data, const PalmBitmapHeader& h,
                       const TPalmPalette& palette, QImage& picture, DecodedBitmap& result)
{
    // The colour of every pixel value of this depth, looked up once.
    const int pixelSize = h.pixelSize;
    const int values = 1 << pixelSize;
    // Sized for 8 bits; at smaller depths only the first entries are filled, and the mask below
    // keeps every lookup within them.
    std::array<QRgb, 256> colorOf{};
    for (int v = 0; v < values; ++v)
        colorOf[std::size_t(v)] = toQRgb(palette.IndexToColor(std::uint16_t(v)));
    const int perByte = 8 / pixelSize;
    const unsigned mask = unsigned(values - 1);
    // The bits after the last pixel in the last byte of a row.
    const int usedBits = (h.width * pixelSize) % 8;
    // Ten pixels at 1 bit use 2 bits of the last byte, so the mask is 0xFF >> 2 = 0x3F.
    const unsigned padding = usedBits == 0 ? 0u : (0xFFu >> usedBits);
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* row = data + qint64(y) * h.rowBytes;
        if (row[h.rowBytes - 1] & padding)
            result.strayPaddingBits = true;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            const std::uint8_t byte = row[x / perByte];
            // The leftmost pixel sits in the highest bits. At 2 bits, pixel 5 is in byte 1 at
            // place 1, so the shift is (4 - 1 - 1) * 2 = 4.
            const int shift = (perByte - 1 - x % perByte) * pixelSize;
            const unsigned value = (unsigned(byte) >> shift) & mask;
            // Such pixels are counted, not refused: they still get their table colour.
            if (pixelSize == 8 && value >= 230)
                ++result.foreignPixels;
            out[x] = colorOf[value];
        }
    }
}

} // namespace

DecodedBitmap decodePalmBitmap(const QByteArray& record)
{
    const qint64 size = record.size();
    // Has to come before readBitmapHeader, which reads the first 16 bytes without checking the
    // length.
    if (size < kBitmapHeaderSize)
        refuse(Texts::tr("the bitmap is %1 bytes long, shorter than its %2-byte header")
                   .arg(size)
                   .arg(kBitmapHeaderSize));
    const PalmBitmapHeader h = readBitmapHeader(record);
    const int depth = checkedDepth(h);
    // For 160 x 160 pixels at 8 bits this is 16 + 160 * 160 = 25616 bytes.
    const qint64 needed = h.dataOffset() + qint64(h.rowBytes) * h.height;
    if (size < needed)
        refuse(Texts::tr("the bitmap is %1 bytes long; %2 x %3 pixels at %4 bits need %5")
                   .arg(size)
                   .arg(h.width)
                   .arg(h.height)
                   .arg(h.pixelSize)
                   .arg(needed));
    // Tested after the length, because readBitmapHeader leaves these fields 0 when the
    // direct-colour block is cut short, and the message would then blame the bit counts.
    if (depth == 3 && (h.redBits != 5 || h.greenBits != 6 || h.blueBits != 5))
        refuse(Texts::tr("the 16-bit bitmap has %1-%2-%3 bits of red, green and blue; only 5-6-5 "
                         "is read")
                   .arg(h.redBits)
                   .arg(h.greenBits)
                   .arg(h.blueBits));

    DecodedBitmap result;
    result.depth = depth;
    result.transparent = h.flags & kHasTransparency;
    // Surplus bytes are accepted and reported; the length check above keeps the difference from
    // being negative.
    result.extraBytes = int(size - needed);
    result.strayHeaderBytes = h.compressionType != 0 || h.reserved != 0 || h.directReserved != 0;
    TPalmPalette palette;
    // Must be set before readTransparency and the row decoders, whose colours come from
    // IndexToColor and so depend on the mode. readTransparency also reads the depth and
    // transparent fields set above.
    palette.mode = depth;
    readTransparency(h, palette, result);

    // The pixels start out uninitialized; the row decoders write every one of them.
    QImage picture(h.width, h.height, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, and the row decoders need real scan lines
    // to write to.
    if (picture.isNull())
        refuse(Texts::tr("there is not enough memory for a picture of %1 x %2 pixels")
                   .arg(h.width)
                   .arg(h.height));
    const auto* data = reinterpret_cast<const std::uint8_t*>(record.constData()) + h.dataOffset();
    if (depth == 3)
        decodeDirectRows(data, h, palette, picture);
    else
        decodeIndexedRows(data, h, palette, picture, result);
    result.picture = picture;
    result.size = picture.size();
    return result;
}

} // namespace vk
