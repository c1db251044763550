// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <array>
#include <cstdint>

namespace vk
{

// Splits a Windows colour into its components. Throws RangeError, naming the
// value, for any colour above 0xFFFFFF (bits 24..31 set).
void SplitColor(WinColor color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
WinColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Which Palm pixel value stands for which colour at each colour depth index,
// and back. Free of widgets; the swatch display in ui/ draws the same table.
class TPalmPalette
{
public:
    TPalmPalette();

    // The 256-colour table of the handheld, built once.
    static const std::array<WinColor, 256>& Colors();

    // The colour depth index (-1..3) the mapping works in; 2 after construction.
    int mode = 2;

    // The pixel value at depth `mode` (-1, 0, 1 or 2) that stands for the colour:
    // at -1, 0 and 1 a gray band of the brightest component (0 = white), at 2
    // the nearest table entry, which is also the answer at any other mode.
    std::uint8_t ColorToIndex(WinColor color) const;
    // ColorToIndex of `count` pixels at once, for pixels given as QRgb (alpha
    // ignored), which are always in range; written to out[0..count-1].
    void mapRow(const QRgb* pixels, int count, std::uint8_t* out) const;
    // The 5-6-5 value of the colour, components cut, not rounded.
    std::uint16_t ColorTo16Bit(WinColor color) const;
    // The colour a pixel value of depth `mode` (0..3) stands for; at depth -1,
    // white for 0 and black for 1; a mode outside -1..3 reads the table as at
    // depth 2. A value outside the range of its depth throws RangeError.
    WinColor IndexToColor(std::uint16_t value) const;

    // The entry of the 256-colour table nearest to (red, green, blue) by plain
    // squared distance, the lowest-numbered entry winning a tie: exactly what a
    // scan of all 256 entries gives, without the scan. ColorToIndex at depth 2
    // and mapRow give the same.
    static std::uint8_t nearestTableEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};

} // namespace vk
