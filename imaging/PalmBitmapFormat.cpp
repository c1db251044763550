// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmapFormat.h"

#include "imaging/PalmPalette.h"
#include "platform/BigEndian.h"
#include "platform/UserError.h"

#include <QString>

#include <algorithm>

namespace vk
{

namespace
{

// Converts bitmap headers between a struct and the bytes of a record, and computes row and record
// lengths. Writing and reading use the same fixed byte offsets, so a change to one needs the same
// change in the other. In both, the direct-colour flag decides whether bytes 16 to 23 take part.
// The lengths rest on bitsPerPixel, which throws for a bad depth before any arithmetic, whereas
// depthOfPixelSize reports an unknown size through its return value.
void checkDepth(int depth)
{
    if (depth < -1 || depth > 3)
        throw RangeError(QStringLiteral("Color depth index %1 is out of range").arg(depth));
}

} // namespace

void writeBitmapHeader(const PalmBitmapHeader& header, std::uint8_t* out)
{
    std::fill(out, out + header.dataOffset(), std::uint8_t(0));
    putBigEndian16(out + 0, header.width);
    putBigEndian16(out + 2, header.height);
    putBigEndian16(out + 4, header.rowBytes);
    putBigEndian16(out + 6, header.flags);
    out[8] = header.pixelSize;
    out[9] = header.version;
    putBigEndian16(out + 10, header.nextDepthOffset);
    out[12] = header.transparentIndex;
    out[13] = header.compressionType;
    putBigEndian16(out + 14, header.reserved);
    if (header.directColor()) {
        out[16] = header.redBits;
        out[17] = header.greenBits;
        out[18] = header.blueBits;
        out[19] = header.directReserved;
        out[20] = header.transparentColorIndex;
        // Red is the lowest byte of the colour, so 0x112233 is stored as 33 22 11. A colour above
        // 0xFFFFFF throws here, after the bytes before it have been written.
        SplitColor(header.transparentColor, out[21], out[22], out[23]);
    }
}

PalmBitmapHeader readBitmapHeader(const QByteArray& record)
{
    PalmBitmapHeader header;
    header.width = std::uint16_t(getBigEndian16(record, 0));
    header.height = std::uint16_t(getBigEndian16(record, 2));
    header.rowBytes = std::uint16_t(getBigEndian16(record, 4));
    header.flags = std::uint16_t(getBigEndian16(record, 6));
    // QByteArray holds char, which may be signed; the cast keeps a byte such as 0x80 at 128.
    header.pixelSize = std::uint8_t(record[8]);
    header.version = std::uint8_t(record[9]);
    header.nextDepthOffset = std::uint16_t(getBigEndian16(record, 10));
    header.transparentIndex = std::uint8_t(record[12]);
    header.compressionType = std::uint8_t(record[13]);
    header.reserved = std::uint16_t(getBigEndian16(record, 14));
    // Without this length check, a 16-byte record with the flag set would be read past its end.
    if (header.directColor() && record.size() >= kBitmapHeaderSize + kDirectInfoSize) {
        header.redBits = std::uint8_t(record[16]);
        header.greenBits = std::uint8_t(record[17]);
        header.blueBits = std::uint8_t(record[18]);
        header.directReserved = std::uint8_t(record[19]);
        header.transparentColorIndex = std::uint8_t(record[20]);
        header.transparentColor =
            MakeColor(std::uint8_t(record[21]), std::uint8_t(record[22]), std::uint8_t(record[23]));
    }
    return header;
}

int bitsPerPixel(int depth)
{
    checkDepth(depth);
    return depth == 3 ? 16 : 1 << (depth + 1);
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
        // Not -1, which is the depth index of 1 bit per pixel.
        return -2;
    }
}

int palmRowBytes(int width, int depth)
{
    const int bits = bitsPerPixel(depth);
    // Below 8 bits the pixel count is rounded up to whole bytes: 10 pixels at 2 bits take (10 + 3)
    // / 4 = 3.
    return bits >= 8 ? width * (bits / 8) : (width + 8 / bits - 1) / (8 / bits);
}

int palmBitmapSize(int width, int height, int depth)
{
    // Chosen by depth where dataOffset() goes by the flag; the two agree as long as the flag is
    // set exactly at depth 3.
    const int offset = depth == 3 ? kBitmapHeaderSize + kDirectInfoSize : kBitmapHeaderSize;
    return offset + palmRowBytes(width, depth) * height;
}

} // namespace vk
