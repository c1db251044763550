// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QByteArray>
#include <QImage>

namespace vk
{

// A Palm bitmap record read back.
struct DecodedBitmap {
    QImage picture;                     // Format_RGB32; may be let go once read (see size)
    QSize size;                         // the picture's size, kept when the picture is not
    int depth = 0;                      // colour depth index -1..3
    bool transparent = false;           // the record names a transparent colour
    WinColor transparentColor = kWhite; // that colour (white when there is none)
    int transparentIndex = 0;           // at depths -1..2: the stored pixel value
    int extraBytes = 0;                 // bytes after the last row of pixels
    // Depth 2 pixels of table entries 230..255, which no colour reduces to:
    // the colour shown for them maps back to another entry.
    int foreignPixels = 0;
    // Bytes of the record that the picture, its depth and its transparent
    // colour do not give, so that encoding it again writes zeros there:
    bool strayTransparentValue = false; // a transparent index or colour without the flag
    bool strayHeaderBytes = false;      // compression type or reserved bytes not zero
    bool strayPaddingBits = false;      // bits after the last pixel of a row not zero
};

// The largest picture decodePalmBitmap makes, in pixels; a Palm record holds
// 64 KB, at most 524,288 pixels at one bit.
inline constexpr qint64 kMaxDecodedPixels = 16 * 1024 * 1024;

// Reads a Palm bitmap record as EncodePalmBitmap writes it: version 2,
// uncompressed, one depth, no colour table, 1, 2, 4, 8 or 16 bits per pixel,
// with the direct-colour info block at 16 bits. Each pixel value becomes the
// colour TPalmPalette::IndexToColor gives it at the record's depth, so that
// encoding the picture again at that depth gives the same values; the
// transparent index likewise, and at 16 bits the stored full colour.
//
// Throws UserError describing the problem for a record of another kind or
// one that is malformed; never reads outside `record`.
DecodedBitmap decodePalmBitmap(const QByteArray& record);

} // namespace vk
