// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace vk
{

class TThemeDocument;

// The settings the digits are drawn with.
struct DigitStyle {
    QString family;
    int cellHeight = 40; // ascent plus descent of the font, in pixels
    int xMove = 0;
    int yMove = 0;
    WinColor front = kBlack;
    WinColor back = kWhite;
    bool highResolution = false;
};

DigitStyle digitStyleOf(const TThemeDocument& document);

// The font of `family` whose ascent plus descent is `cellHeight` pixels, or
// as near as the font's metrics allow (the smaller size on a tie).
QFont digitFont(const QString& family, int cellHeight);

// The text box of digit d: its top-left corner and the advance width and line
// height of the digit in `font`.
QRect digitTextBox(const DigitStyle& style, const QFont& font, int digit);

// Fills the strip with the background colour, draws the ten digits (none for
// cell heights of 3 and less), and reduces the strip to the two colours.
void drawDigits(QImage& strip, const DigitStyle& style);

} // namespace vk
