// SPDX-License-Identifier: MIT
#pragma once

// The layout of a Palm bitmap record, described once for the encoder and the
// decoder: version 2, one depth, uncompressed, no colour table. A 16-byte
// header; at 16 bits per pixel an 8-byte direct-colour block after it; then
// the rows, high bits first, each palmRowBytes long (not padded to an even
// length).

#include <QByteArray>
#include <cstdint>

namespace vk
{

inline constexpr int kBitmapHeaderSize = 16;
inline constexpr int kDirectInfoSize = 8;
inline constexpr std::uint8_t kBitmapVersion = 2;
inline constexpr std::uint16_t kHasTransparency = 0x2000; // flags
inline constexpr std::uint16_t kDirectColor = 0x0400;     // flags: 16 bits, 5-6-5

// The header and, with kDirectColor, the direct-colour block, field by field.
struct PalmBitmapHeader {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t rowBytes = 0;
    std::uint16_t flags = 0;
    std::uint8_t pixelSize = 0; // bits per pixel
    std::uint8_t version = kBitmapVersion;
    std::uint16_t nextDepthOffset = 0; // 0: one depth per record
    std::uint8_t transparentIndex = 0; // depths up to 8 bits
    std::uint8_t compressionType = 0;  // 0: none
    std::uint16_t reserved = 0;        // written 0
    // Direct-colour block.
    std::uint8_t redBits = 0;
    std::uint8_t greenBits = 0;
    std::uint8_t blueBits = 0;
    std::uint8_t directReserved = 0; // written 0
    // The transparent colour at full precision: the Windows colour value,
    // stored high byte first (0, blue, green, red).
    std::uint32_t transparentColor = 0;

    bool directColor() const { return flags & kDirectColor; }
    // Where the pixel rows start.
    int dataOffset() const
    {
        return directColor() ? kBitmapHeaderSize + kDirectInfoSize : kBitmapHeaderSize;
    }
};

// Writes the header, and the direct-colour block when the flags call for it,
// at `out` (dataOffset() bytes).
void writeBitmapHeader(const PalmBitmapHeader& header, std::uint8_t* out);
// Reads the header at the start of `record`, which holds kBitmapHeaderSize
// bytes at least, and the direct-colour block when the flags call for it and
// the record is long enough; otherwise those fields stay 0.
PalmBitmapHeader readBitmapHeader(const QByteArray& record);

// Bits per pixel of a colour depth index (-1..3), and back (-2 for a pixel
// size no depth has).
int bitsPerPixel(int depth);
int depthOfPixelSize(int bits);

// Length in bytes of one row of pixel data at a colour depth index. Throws
// RangeError for a depth outside -1..3.
int palmRowBytes(int width, int depth);
// Length of the whole Palm bitmap record.
int palmBitmapSize(int width, int height, int depth);

// The 5-6-5 pixel value of a colour: components cut, not rounded.
constexpr std::uint16_t pack565(unsigned red, unsigned green, unsigned blue)
{
    return std::uint16_t(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// The colour shown for a 5-6-5 value: each component's stored bits with their
// top bits repeated into the low ones that were cut, so that 0x0000 is black,
// 0xFFFF white and every step is as wide as the next.
constexpr void unpack565(std::uint16_t value, std::uint8_t& red, std::uint8_t& green,
                         std::uint8_t& blue)
{
    const unsigned r = (value >> 11) & 0x1F, g = (value >> 5) & 0x3F, b = value & 0x1F;
    red = std::uint8_t((r << 3) | (r >> 2));
    green = std::uint8_t((g << 2) | (g >> 4));
    blue = std::uint8_t((b << 3) | (b >> 2));
}

} // namespace vk
