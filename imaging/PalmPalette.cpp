// SPDX-License-Identifier: MIT
#include "imaging/PalmPalette.h"

#include "imaging/PalmBitmapFormat.h"

#include "platform/UserError.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <span>

namespace vk
{

namespace
{

// The six levels of the colour cube: 255, 204, 153, 102, 51, 0.
constexpr int cubeLevel(int t)
{
    return 255 - 51 * t;
}

constexpr std::array<WinColor, 256> buildPalette()
{
    std::array<WinColor, 256> colors{};
    // Entries 0..215: the 6 x 6 x 6 cube, red slowest, then blue, green fastest,
    // cut into two halves by blue level (255..153, then 102..0).
    for (int n = 0; n < 216; ++n) {
        const int half = n / 108;
        const int m = n % 108;
        const int i = m / 18;
        const int j = 3 * half + (m / 6) % 3;
        const int k = m % 6;
        colors[n] = makeWinColor(cubeLevel(i), cubeLevel(k), cubeLevel(j));
    }
    // Entries 216..229 as the handheld's system palette has them: nine grays
    // between the cube's levels, silver, then maroon, purple, green and teal.
    constexpr int grays[9] = {0x22, 0x44, 0x55, 0x77, 0x88, 0xAA, 0xBB, 0xDD, 0xEE};
    for (int n = 0; n < 9; ++n)
        colors[216 + n] = makeWinColor(grays[n], grays[n], grays[n]);
    colors[225] = makeWinColor(0xC0, 0xC0, 0xC0);
    colors[226] = makeWinColor(0x80, 0x00, 0x00);
    colors[227] = makeWinColor(0x80, 0x00, 0x80);
    colors[228] = makeWinColor(0x00, 0x80, 0x00);
    colors[229] = makeWinColor(0x00, 0x80, 0x80);
    // The handheld shows entry 215 as 11 11 11; it is kept black here, so
    // that black maps to it and a black pixel is stored as it always was.
    // 230..254 are black there as here; 255 is black there and lime here,
    // and no colour maps to either.
    for (int n = 230; n < 255; ++n)
        colors[n] = kBlack;
    colors[255] = makeWinColor(0x00, 0xFF, 0x00);
    return colors;
}

constexpr std::array<WinColor, 256> kColors = buildPalette();

// The nearest-entry search in two steps.
//
// Entries 0..215 are a cube whose levels are 51 apart. 51 is odd, so every
// component value has exactly one nearest level, and since the squared
// distance is a sum over the components, the nearest cube entry is the one
// built from the three per-component nearest levels; it is unique, so no other
// cube entry can tie with it.
//
// Entries 216..229 are the only others that can win: 230..254 repeat entry 215
// and 255 repeats entry 210, so they can only tie with a lower-numbered entry,
// and a tie goes to the lower number. Whether one of the fourteen extras can
// get strictly nearer than the cube entry is decided ahead of time for small
// boxes of the colour space: each cube cell (the colours whose nearest cube
// entry is the same) is cut into kSplit x kSplit x kSplit boxes, and for each
// box we list the extras that are strictly nearer than the cube entry for at
// least one colour in it. Most boxes list none. Searching the listed extras in
// index order with a strictly-smaller rule gives the same answer as scanning
// all 256 entries: an extra left out can never replace the cube entry, so it
// could never have been picked by the scan either.
//
// Building the tables takes some 40 microseconds; they are built on first use
// rather than at compile time, which would exceed the constant-evaluation
// limits of some compilers.
constexpr int kFirstExtra = 216;
constexpr int kExtraCount = 14;
constexpr int kSplit = 4;
constexpr int kSlots = 6 * kSplit; // box positions along one component

struct NearestTables {
    // Per component value, two shares packed so that one sum of three loads
    // gives both numbers: bits 0..7 the share of the nearest cube entry's
    // number, bits 8..23 the share of the box number.
    std::array<std::uint32_t, 256> red{};
    std::array<std::uint32_t, 256> green{};
    std::array<std::uint32_t, 256> blue{};
    // Per box: bit e set when entry 216 + e can be strictly nearer than the
    // cube entry for some colour in the box.
    std::array<std::uint16_t, kSlots * kSlots * kSlots> extras{};
};

constexpr int componentOf(WinColor c, int shift)
{
    return int((c >> shift) & 0xFF);
}

NearestTables buildNearestTables()
{
    NearestTables t{};
    // The component values of each level, then of each box position.
    int levelOf[256] = {};
    int levelLo[6] = {256, 256, 256, 256, 256, 256};
    int levelHi[6] = {-1, -1, -1, -1, -1, -1};
    for (int c = 0; c < 256; ++c) {
        const int level = (255 - c + 25) / 51;
        levelOf[c] = level;
        levelLo[level] = std::min(levelLo[level], c);
        levelHi[level] = std::max(levelHi[level], c);
    }
    int slotLo[kSlots] = {};
    int slotHi[kSlots] = {};
    for (int u = 0; u < kSlots; ++u) {
        slotLo[u] = 256;
        slotHi[u] = -1;
    }
    for (int c = 0; c < 256; ++c) {
        const int level = levelOf[c];
        const int span = levelHi[level] - levelLo[level] + 1;
        const int slot = level * kSplit + (c - levelLo[level]) * kSplit / span;
        t.red[c] = std::uint32_t(level * 18) | std::uint32_t(slot * kSlots * kSlots) << 8;
        t.green[c] = std::uint32_t(level) | std::uint32_t(slot * kSlots) << 8;
        t.blue[c] = std::uint32_t((level / 3) * 108 + (level % 3) * 6) | std::uint32_t(slot) << 8;
        slotLo[slot] = std::min(slotLo[slot], c);
        slotHi[slot] = std::max(slotHi[slot], c);
    }
    // d(x, extra) - d(x, cube) is the sum over the components of
    // 2x(C - E) + E^2 - C^2. Each term depends on one component only and is
    // linear in it, so its least value over a box position lies at one end of
    // the position's range, and the least difference over a box is the sum of
    // the three least terms.
    int leastTerm[kExtraCount][3][kSlots] = {};
    for (int e = 0; e < kExtraCount; ++e) {
        for (int c = 0; c < 3; ++c) {
            const int ext = componentOf(kColors[kFirstExtra + e], 8 * c);
            for (int u = 0; u < kSlots; ++u) {
                const int cube = cubeLevel(u / kSplit);
                const int slope = 2 * (cube - ext);
                const int x = slope >= 0 ? slotLo[u] : slotHi[u];
                leastTerm[e][c][u] = slope * x + ext * ext - cube * cube;
            }
        }
    }
    for (int e = 0; e < kExtraCount; ++e) {
        const int* blueTerm = leastTerm[e][2];
        for (int ur = 0; ur < kSlots; ++ur) {
            for (int ug = 0; ug < kSlots; ++ug) {
                const int redGreen = leastTerm[e][0][ur] + leastTerm[e][1][ug];
                std::uint16_t* masks = &t.extras[std::size_t((ur * kSlots + ug) * kSlots)];
                for (int ub = 0; ub < kSlots; ++ub)
                    masks[ub] =
                        std::uint16_t(masks[ub] | unsigned(redGreen + blueTerm[ub] < 0) << e);
            }
        }
    }
    return t;
}

const NearestTables& nearestTables()
{
    static const NearestTables tables = buildNearestTables();
    return tables;
}

constexpr int square(int v)
{
    return v * v;
}

QString hexValue(std::uint32_t value)
{
    return QStringLiteral("$%1").arg(QString::number(value, 16).toUpper(), 8, QLatin1Char('0'));
}

} // namespace

void SplitColor(WinColor color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    if (color > 0xFFFFFFu)
        throw RangeError(QStringLiteral("Color value %1 is out of range").arg(hexValue(color)));
    red = std::uint8_t(color & 0xFF);
    green = std::uint8_t((color >> 8) & 0xFF);
    blue = std::uint8_t((color >> 16) & 0xFF);
}

WinColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return WinColor(red) + WinColor(green) * 256u + WinColor(blue) * 65536u;
}

TPalmPalette::TPalmPalette() = default;

const std::array<WinColor, 256>& TPalmPalette::Colors()
{
    return kColors;
}

std::span<const std::uint8_t> TPalmPalette::shownGrays(int depth)
{
    if (depth == 0)
        return kShownGrays.fourGrays;
    if (depth == 1)
        return kShownGrays.sixteenGrays;
    throw RangeError(QStringLiteral("Color depth index %1 has no grays").arg(depth));
}

namespace
{

constexpr int distance(int r, int g, int b, WinColor c)
{
    return square(r - int(c & 0xFF)) + square(g - int((c >> 8) & 0xFF)) +
           square(b - int((c >> 16) & 0xFF));
}

inline std::uint8_t nearestEntry(const NearestTables& t, int red, int green, int blue)
{
    const std::uint32_t sum =
        t.red[std::size_t(red)] + t.green[std::size_t(green)] + t.blue[std::size_t(blue)];
    const int cube = int(sum & 0xFF);
    unsigned extras = t.extras[sum >> 8];
    if (extras == 0) [[likely]]
        return std::uint8_t(cube);

    int best = distance(red, green, blue, kColors[std::size_t(cube)]);
    int result = cube;
    do {
        const int e = std::countr_zero(extras);
        extras &= extras - 1;
        const int d = distance(red, green, blue, kColors[std::size_t(kFirstExtra + e)]);
        const bool nearer = d < best;
        best = nearer ? d : best;
        result = nearer ? kFirstExtra + e : result;
    } while (extras != 0);
    return std::uint8_t(result);
}

// The gray depths look only at the brightest component: 1, 2 or 4 bits of it,
// turned so that 0 is white.
template <int Bits> inline std::uint8_t grayValue(int brightest)
{
    constexpr int darkest = (1 << Bits) - 1;
    return std::uint8_t(darkest - (brightest >> (8 - Bits)));
}

template <int Bits> inline std::uint8_t grayValueOf(QRgb p)
{
    return grayValue<Bits>(std::max({qRed(p), qGreen(p), qBlue(p)}));
}

template <int Bits> void grayRow(const QRgb* pixels, int count, std::uint8_t* out)
{
    for (int x = 0; x < count; ++x)
        out[x] = grayValueOf<Bits>(pixels[x]);
}

} // namespace

std::uint8_t TPalmPalette::nearestTableEntry(std::uint8_t red, std::uint8_t green,
                                             std::uint8_t blue)
{
    return nearestEntry(nearestTables(), red, green, blue);
}

std::uint8_t TPalmPalette::ColorToIndex(WinColor color) const
{
    std::uint8_t r, g, b;
    SplitColor(color, r, g, b);
    const int v = std::max({r, g, b});
    switch (mode) {
    case -1:
        return grayValue<1>(v);
    case 0:
        return grayValue<2>(v);
    case 1:
        return grayValue<4>(v);
    default:
        // Depth 2; depth 3 has no index of its own, and the nearest table entry
        // is the most useful answer there too.
        return nearestEntry(nearestTables(), r, g, b);
    }
}

void TPalmPalette::mapRow(const QRgb* pixels, int count, std::uint8_t* out) const
{
    switch (mode) {
    case -1:
        grayRow<1>(pixels, count, out);
        break;
    case 0:
        grayRow<2>(pixels, count, out);
        break;
    case 1:
        grayRow<4>(pixels, count, out);
        break;
    default: {
        // In two passes a piece of the row: the first writes every pixel's
        // cube entry and notes, without a branch, the pixels whose box lists
        // extras; the second searches those. Which pixels need the search
        // follows no pattern in a photograph, and a branch on it in one pass
        // is mispredicted nearly as often as it is taken.
        const NearestTables& t = nearestTables();
        constexpr int kPiece = 256;
        std::uint16_t searched[kPiece];
        for (int start = 0; start < count; start += kPiece) {
            const int n = std::min(kPiece, count - start);
            const QRgb* in = pixels + start;
            std::uint8_t* to = out + start;
            int pending = 0;
            for (int x = 0; x < n; ++x) {
                const QRgb p = in[x];
                const std::uint32_t sum = t.red[std::size_t(qRed(p))] +
                                          t.green[std::size_t(qGreen(p))] +
                                          t.blue[std::size_t(qBlue(p))];
                to[x] = std::uint8_t(sum & 0xFF);
                searched[pending] = std::uint16_t(x);
                pending += t.extras[sum >> 8] != 0;
            }
            for (int i = 0; i < pending; ++i) {
                const int x = searched[i];
                const QRgb p = in[x];
                to[x] = nearestEntry(t, qRed(p), qGreen(p), qBlue(p));
            }
        }
        break;
    }
    }
}

std::uint16_t TPalmPalette::ColorTo16Bit(WinColor color) const
{
    std::uint8_t r, g, b;
    SplitColor(color, r, g, b);
    return pack565(r, g, b);
}

WinColor TPalmPalette::IndexToColor(std::uint16_t value) const
{
    const auto outOfRange = [&] {
        return RangeError(QStringLiteral("Pixel value %1 is out of range at color depth %2")
                              .arg(value)
                              .arg(mode));
    };
    switch (mode) {
    case -1:
        if (value > 1)
            throw outOfRange();
        return value == 0 ? kWhite : kBlack;
    case 0:
    case 1: {
        const std::span<const std::uint8_t> levels = shownGrays(mode);
        if (value >= levels.size())
            throw outOfRange();
        const std::uint8_t g = levels[value];
        return MakeColor(g, g, g);
    }
    case 3: {
        std::uint8_t r, g, b;
        unpack565(value, r, g, b);
        return MakeColor(r, g, b);
    }
    default:
        if (value > 255)
            throw outOfRange();
        return kColors[value];
    }
}

} // namespace vk
