// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace vk
{

// Colour depth indexes, as the project file, the pages and the theme info
// record give them: -1 = 1 bit (the clock's own two colours), 0 = 4 grays,
// 1 = 16 grays, 2 = 256 colours, 3 = 65k colours.
inline constexpr int kDepth1Bit = -1;
inline constexpr int kDepth4Gray = 0;
inline constexpr int kDepth16Gray = 1;
inline constexpr int kDepth256 = 2;
inline constexpr int kDepth65k = 3;

// A depth index as the editor names it: "4 Grayscale", "16 Grayscale",
// "256 Colors", "65k Colors"; for -1 "Use colors set in Orvella (1 bit)",
// which the depth lists of the strips shorten to "Use colors set in Orvella".
// Any other value reads "depth <n>".
QString depthName(int depth);

// The items of a depth list, from `lowest` (-1 or 0) to 65k colours; item i
// is depth lowest + i.
QStringList depthListItems(int lowest);

} // namespace vk
