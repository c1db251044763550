// SPDX-License-Identifier: MIT
#include "document/ThemeDocument.h"

#include "document/StripPicture.h"

namespace vk
{

TThemeDocument::TThemeDocument()
{
    ResetToDefaults();
}

bool TThemeDocument::sameTheme(const TThemeDocument& other) const
{
    // Copies share their strings, lists and pictures, so this costs little.
    TThemeDocument same = other;
    // With the file names made equal, the defaulted comparison decides on all the other fields,
    // including ones added later.
    same.FileName = FileName;
    return same == *this;
}

void TThemeDocument::ResetToDefaults()
{
    FileName.clear();
    Name.clear();
    Description.clear();
    Backgrounds.clear();
    NumbersImagePresent = false;
    HasNumbers = false;
    NumbersImageFile.clear();
    HasSymbols = false;
    SymbolsFile.clear();
    BackDepth = kDepth256;
    BackDither = false;
    NumbersDepth = kDepth256;
    SymbolsDepth = kDepth256;
    NumbersFrontColor = kBlack;
    NumbersBackColor = kWhite;
    NumbersSize = 40;
    NumbersXMove = 0;
    NumbersYMove = 0;
    NumbersFont.clear();
    // The old pixels stay but count as not present. In a new document the null image becomes a
    // blank white strip of 240 by 40.
    NumbersImage = bringToSize(NumbersImage, numbersStripSize());
    ColorB = kWhite;
    ColorBI = kBlack;
    ColorF = kBlack;
    ColorFI = kWhite;
}

bool TThemeDocument::HasContent() const
{
    return !FileName.isEmpty() || !Backgrounds.isEmpty() || HasNumbers || HasSymbols;
}

QSize TThemeDocument::backgroundSize() const
{
    // High resolution is one and a half times the low one in each direction, here and in the
    // strips: 160 by 124 becomes 240 by 186.
    return HighResolution ? QSize(240, 186) : QSize(160, 124);
}

QSize TThemeDocument::numbersStripSize() const
{
    return HighResolution ? QSize(360, 60) : QSize(240, 40);
}

QSize TThemeDocument::numbersCellSize() const
{
    // Ten cells side by side must fill numbersStripSize() exactly: 10 times 36 is 360, and 10
    // times 24 is 240. Change both together.
    return HighResolution ? QSize(36, 60) : QSize(24, 40);
}

QSize TThemeDocument::symbolsStripSize() const
{
    return HighResolution ? QSize(192, 60) : QSize(128, 40);
}

} // namespace vk
