// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/PalmPalette.h"
#include "platform/WinColor.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>

namespace vk
{

// Length in bytes of one row of pixel data at a colour depth index; rows are
// not padded to an even length.
int PalmRowBytes(int width, int depth);
// Length of the whole Palm bitmap record.
int PalmBitmapSize(int width, int height, int depth);

// Fills the 16-byte header of a Palm bitmap (version 2) at `block` and, at
// depth 3, the 8-byte direct-colour info after it. `transparent` is an index
// at depths -1..2 or a Windows colour at depth 3; empty for none.
void WriteBitmapHeader(std::uint8_t* block, int width, int height, int depth,
                       std::optional<std::uint32_t> transparent);

// Encodes columns left..left+width-1, rows 0..height-1 of `source` as one Palm
// bitmap record at colour depth index `depth` (-1..3). Sets palette.mode to
// depth. A pixel outside the source throws RangeError; no pixel right of the
// rectangle is read.
QByteArray EncodePalmBitmap(TPalmPalette& palette, const QImage& source, int left, int width,
                            int height, int depth, bool transparent, WinColor transparentColor);

} // namespace vk
