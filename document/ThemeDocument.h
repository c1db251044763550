// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/ColorDepth.h"
#include "platform/WinColor.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <cstdint>

namespace vk
{

// One background entry: which picture the clock shows on which set and page,
// and in which hours. The four numbers are stored in this order in the project
// file and in the theme database.
struct BackgroundData {
    std::uint8_t SetIndex = 2;  // 0 = set 1, 1 = set 2, 2 = both sets
    std::uint8_t PageIndex = 4; // 0..3 = page 1..4, 4 = all pages
    std::uint8_t StartHour = 0; // 0..24
    std::uint8_t EndHour = 24;  // 0..24; no order against StartHour is enforced
    QString ImageFile;          // full path of the picture

    friend bool operator==(const BackgroundData&, const BackgroundData&) = default;
};

// Limits of the numeric fields.
inline constexpr int kNumbersSizeMin = 2;
inline constexpr int kNumbersSizeMax = 400;
inline constexpr int kNumbersMoveMin = -40;
inline constexpr int kNumbersMoveMax = 40;
inline constexpr int kNameTypingLimit = 30;
inline constexpr int kDescriptionTypingLimit = 128;

// Every setting of the one theme being edited. Fields are public and read
// and written directly by the pages, the project file and the build.
class TThemeDocument
{
public:
    TThemeDocument();

    QString Name;
    QString Description;
    bool HighResolution = false; // changed only through SetHighResolution

    WinColor ColorB = kWhite;  // default text background, normal
    WinColor ColorF = kBlack;  // default text colour, normal
    WinColor ColorBI = kBlack; // default text background, selected
    WinColor ColorFI = kWhite; // default text colour, selected

    int BackDepth = kDepth256; // 0..3
    bool BackDither = false;   // backgrounds reduced by error diffusion
    QList<BackgroundData> Backgrounds;

    bool HasNumbers = false;
    int NumbersDepth = kDepth256; // -1..3
    QString NumbersFont;
    int NumbersSize = 40;
    int NumbersXMove = 0;
    int NumbersYMove = 0;
    bool NumbersTransparent = false;
    WinColor NumbersTransColor = kWhite;
    WinColor NumbersFrontColor = kBlack;
    WinColor NumbersBackColor = kWhite;
    QString NumbersImageFile;
    QImage NumbersImage;              // the digit strip's pixels, kept when not present
    bool NumbersImagePresent = false; // shown and built

    bool HasSymbols = false;      // the presence of SymbolsImage
    int SymbolsDepth = kDepth256; // -1..3
    bool SymbolsTransparent = false;
    WinColor SymbolsTransColor = kWhite;
    QString SymbolsFile;
    QImage SymbolsImage; // kept when not present

    QString FileName; // project file last loaded or saved

    // Every field alike, pictures pixel for pixel.
    bool operator==(const TThemeDocument&) const = default;
    // The same theme, wherever it was last loaded or saved: every field but
    // FileName alike.
    bool sameTheme(const TThemeDocument& other) const;

    // Brings the document to a new, empty theme. HighResolution and the two
    // transparency settings of the strips keep their values.
    void ResetToDefaults();

    // True when the theme was saved or loaded, or holds a background, digits
    // or symbols. Name, description, colours and depths do not count.
    bool HasContent() const;

    // Picture sizes, which follow HighResolution alone.
    QSize backgroundSize() const;
    QSize numbersStripSize() const;
    QSize numbersCellSize() const;
    QSize symbolsStripSize() const;

    // --- Digit strip and symbols strip ---

    // Sizes the digit strip for the current resolution and, when NumbersFont
    // is set, draws the ten digits from it.
    void RenderNumbersImage();
    // Makes the digit strip from a picture file. Throws UserError when the
    // file cannot be read; the document is then unchanged.
    void LoadNumbersImage(const QString& path);
    void ClearNumbers();

    // Puts the built-in symbols picture of the current resolution in place.
    void SetDefaultSymbols();
    // Makes the symbols strip from a picture file. Throws UserError when the
    // file cannot be read; the document is then unchanged.
    void LoadSymbolsImage(const QString& path);
    void ApplySymbolsDepth();
    void ClearSymbols();
    // Replaces every pixel of SymbolsTransColor in the symbols strip.
    void ExchangeSymbolsColor(WinColor newColor);

    // Applies a change of resolution: remakes both strips and, when switched
    // on, lowers the depths.
    void SetHighResolution(bool value);
};

} // namespace vk
