// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRgb>
#include <cstdint>

namespace vk
{

// A colour as the theme stores it: 0x00BBGGRR, red in the low byte. Every
// colour of the document and every pixel read from a picture has this form.
using WinColor = std::uint32_t;

inline constexpr WinColor kBlack = 0x000000;
inline constexpr WinColor kWhite = 0xFFFFFF;
// What a pixel read outside its picture reads as; the colour mapping refuses it.
inline constexpr WinColor kNoColor = 0xFFFFFFFF;

constexpr WinColor makeWinColor(int r, int g, int b)
{
    return WinColor(r & 0xFF) | (WinColor(g & 0xFF) << 8) | (WinColor(b & 0xFF) << 16);
}

constexpr QRgb toQRgb(WinColor c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr WinColor fromQRgb(QRgb c)
{
    return ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16);
}

// The pixel at (x, y) as a Windows colour, or kNoColor outside the picture.
inline WinColor pixelAt(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return kNoColor;
    return fromQRgb(image.pixel(x, y));
}

} // namespace vk
