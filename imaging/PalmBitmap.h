// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/PalmBitmapFormat.h"
#include "imaging/PalmPalette.h"
#include "platform/WinColor.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace vk
{

// Fills the 16-byte header of a Palm bitmap (version 2) at `block` and, at
// depth 3, the 8-byte direct-colour info after it. `transparent` is an index
// at depths -1..2 or a Windows colour at depth 3; empty for none.
void WriteBitmapHeader(std::uint8_t* block, int width, int height, int depth,
                       std::optional<std::uint32_t> transparent);

// Encodes columns left..left+width-1, rows 0..height-1 of `source` as one Palm
// bitmap record at colour depth index `depth` (-1..3). Sets palette.mode to
// depth. A pixel outside the source throws RangeError; no pixel right of the
// rectangle is read.
//
// With `dither`, the pixel values at 4 grays, 16 grays and 256 colours come
// from ditherPalmValues instead of each pixel's nearest value; at 1 bit and
// at 65k colours it changes nothing.
QByteArray EncodePalmBitmap(TPalmPalette& palette, const QImage& source, int left, int width,
                            int height, int depth, bool transparent, WinColor transparentColor,
                            bool dither = false);

// True when ditherPalmValues differs from plain reduction at that depth.
bool ditherAppliesAt(int depth);

// The pixel values (row by row, `width` per row) of the rectangle at colour
// depth index 0, 1 or 2, reduced by Floyd-Steinberg error diffusion: each
// pixel takes the value whose colour (TPalmPalette::IndexToColor) is nearest
// to the pixel plus the error carried to it, and passes its own error on, 7/16
// to the right, 3/16, 5/16 and 1/16 to the row below. At the gray depths the
// error is carried in the brightest component, the one the gray mapping reads;
// at 256 colours in each of red, green and blue. Integer arithmetic only, so
// that every machine gives the same values. A picture made only of colours
// that IndexToColor gives at the depth raises no error, so it keeps the
// values plain reduction gives it. Throws RangeError for a rectangle outside
// the source or another depth.
std::vector<std::uint8_t> ditherPalmValues(const QImage& source, int left, int width, int height,
                                           int depth);

// The picture as the handheld gets it at `depth` (0..3): each pixel replaced
// by the colour of the pixel value it is encoded as, with or without
// dithering; the same values EncodePalmBitmap writes. Format_RGB32.
QImage reducedPicture(const QImage& picture, int depth, bool dither);

} // namespace vk
