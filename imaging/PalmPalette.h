// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <array>
#include <cstdint>
#include <span>

namespace vk
{

// Splits a Windows colour into its components. Throws RangeError, naming the
// value, for any colour above 0xFFFFFF (bits 24..31 set).
void SplitColor(WinColor color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
WinColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The gray the handheld shows for each pixel value at 4 grays and at 16 grays
// (value 0 is white): evenly spaced from white to black. Every place where a
// gray pixel value becomes a colour reads this one table (IndexToColor, the
// dithering, and through them every preview), so a measurement on a device
// changes them here alone. The bands that ColorToIndex reduces a colour to
// are another matter: they cut 0..255 into equal parts, and each level above
// lies in its own value's band.
struct ShownGrays {
    std::array<std::uint8_t, 4> fourGrays;
    std::array<std::uint8_t, 16> sixteenGrays;
};
inline constexpr ShownGrays kShownGrays = {
    {255, 170, 85, 0},
    {255, 238, 221, 204, 187, 170, 153, 136, 119, 102, 85, 68, 51, 34, 17, 0},
};

// Which Palm pixel value stands for which colour at each colour depth index,
// and back. Free of widgets; the swatch display in ui/ draws the same table.
class TPalmPalette
{
public:
    TPalmPalette();

    // The 256-colour table: the handheld's system palette, but for entry 215,
    // which is black here (the handheld shows 11 11 11). Built once.
    static const std::array<WinColor, 256>& Colors();
    // The shown levels of kShownGrays at depth 0 or 1; throws RangeError at
    // any other depth.
    static std::span<const std::uint8_t> shownGrays(int depth);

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
    // The colour the handheld shows for a pixel value of depth `mode`: at 4
    // and 16 grays the level of kShownGrays, at 256 colours the table entry,
    // at 65k colours each component's stored bits repeated into the ones the
    // 5-6-5 value cut off (0x0000 black, 0xFFFF white); at depth -1 white for
    // 0 and black for 1; a mode outside -1..3 reads the table as at depth 2.
    // ColorToIndex (ColorTo16Bit at 65k) gives the value back for every
    // colour this returns, but for the table entries 230..255, which repeat
    // 215 and 210. A value outside the range of its depth throws RangeError.
    WinColor IndexToColor(std::uint16_t value) const;

    // The entry of the 256-colour table nearest to (red, green, blue) by plain
    // squared distance, the lowest-numbered entry winning a tie: exactly what a
    // scan of all 256 entries gives, without the scan. ColorToIndex at depth 2
    // and mapRow give the same.
    static std::uint8_t nearestTableEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};

} // namespace vk
