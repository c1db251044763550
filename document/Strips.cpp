// SPDX-License-Identifier: MIT
// Operations on the two strip pictures of a theme: the digit strip drawn from
// a font or loaded from a file, and the symbols strip.

#include "document/BuiltinSymbols.h"
#include "document/DigitRenderer.h"
#include "document/StripPicture.h"
#include "document/ThemeDocument.h"
#include "platform/PictureFile.h"

#include <QPainter>

namespace vk
{

QImage bringToSize(const QImage& picture, QSize size)
{
    // The format is tested too, so a one-bit strip that already has the right size is still
    // redrawn as Format_RGB32.
    if (picture.size() == size && picture.format() == QImage::Format_RGB32)
        return picture;
    QImage result(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill supplies the padding, and the whole result
    // when the picture is null.
    result.fill(toQRgb(kWhite));
    if (!picture.isNull()) {
        QPainter painter(&result);
        // Source mode copies pixels rather than blending them, so alpha in the picture does not
        // let the white fill show through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), picture);
    }
    return result;
}

QImage toOneBit(const QImage& picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage result(source.size(), QImage::Format_Mono);
    result.setColorTable({toQRgb(kWhite), toQRgb(kBlack)});
    result.fill(0);
    const QRgb white = toQRgb(kWhite);
    for (int y = 0; y < source.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // The top byte is forced to opaque before the comparison, so only the colour counts:
        // 0xFEFEFE is not exactly white and becomes black.
        for (int x = 0; x < source.width(); ++x)
            if ((row[x] | 0xFF000000u) != white)
                result.setPixel(x, y, 1);
    }
    return result;
}

void TThemeDocument::RenderNumbersImage()
{
    // Done before the font test, so a strip without a font still follows the resolution: a loaded
    // 240 by 40 strip becomes 360 by 60 by padding, not by scaling.
    NumbersImage = bringToSize(NumbersImage, numbersStripSize());
    if (NumbersFont.isEmpty())
        return;
    HasNumbers = true;
    // Font and picture file exclude each other. If both were saved, readNumbers would take the
    // file and clear the font.
    NumbersImageFile.clear();
    drawDigits(NumbersImage, digitStyleOf(*this));
    NumbersImagePresent = true;
}

void TThemeDocument::LoadNumbersImage(const QString& path)
{
    // The load comes first because it may throw; no field has changed by then.
    NumbersImage = bringToSize(loadPictureFile(path), numbersStripSize());
    NumbersFont.clear();
    NumbersImagePresent = true;
    HasNumbers = true;
    NumbersImageFile = path;
}

void TThemeDocument::ClearNumbers()
{
    NumbersImagePresent = false;
    NumbersFont.clear();
    HasNumbers = false;
}

void TThemeDocument::SetDefaultSymbols()
{
    SymbolsImage = builtinSymbols(HighResolution);
    HasSymbols = true;
    SymbolsTransColor = kWhite;
    SymbolsFile.clear();
    // This uses the current SymbolsDepth, so a caller must set the depth first, as readSymbols
    // does.
    ApplySymbolsDepth();
}

void TThemeDocument::LoadSymbolsImage(const QString& path)
{
    SymbolsImage = bringToSize(loadPictureFile(path), symbolsStripSize());
    HasSymbols = true;
    SymbolsFile = path;
    ApplySymbolsDepth();
}

// The reduction to one bit is one-way: raising the depth later changes the format back to
// Format_RGB32, but the pixels stay black and white.
void TThemeDocument::ApplySymbolsDepth()
{
    if (SymbolsDepth == kDepth1Bit) {
        SymbolsTransparent = false;
        SymbolsImage = toOneBit(SymbolsImage);
    } else {
        SymbolsImage = SymbolsImage.convertToFormat(QImage::Format_RGB32);
    }
}

void TThemeDocument::ClearSymbols()
{
    HasSymbols = false;
}

void TThemeDocument::ExchangeSymbolsColor(WinColor newColor)
{
    if (SymbolsImage.isNull())
        return;
    // Noted before the strip is widened to Format_RGB32 for editing, so that the last step can
    // return it to one bit.
    const bool oneBit = SymbolsImage.depth() == 1;
    QImage strip = SymbolsImage.convertToFormat(QImage::Format_RGB32);
    const QRgb from = toQRgb(SymbolsTransColor);
    // A one-bit strip holds only white and black: the new colour is reduced
    // the way the one-bit conversion reduces every colour.
    const QRgb to = toQRgb(oneBit && newColor != kWhite ? kBlack : newColor);
    for (int x = 0; x < strip.width(); ++x)
        for (int y = 0; y < strip.height(); ++y)
            if (strip.pixel(x, y) == from)
                strip.setPixel(x, y, to);
    SymbolsImage = oneBit ? toOneBit(strip) : strip;
}

void TThemeDocument::SetHighResolution(bool value)
{
    // Set first, because the strip size and the choice of built-in symbols below both read it.
    HighResolution = value;
    RenderNumbersImage();
    // This replaces a loaded symbols picture and turns symbols on, even if the theme had none;
    // readSymbols turns them off again where needed.
    SetDefaultSymbols();
    if (value) {
        // Switching back off leaves these depths as they are. readTheme reads "backcolor" after
        // this call, so the project's own value wins.
        BackDepth = kDepth16Gray;
        NumbersDepth = kDepth16Gray;
        SymbolsDepth = kDepth4Gray;
    }
}

} // namespace vk
