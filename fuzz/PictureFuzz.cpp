// SPDX-License-Identifier: MIT
// Arbitrary bytes as a picture file, loaded and encoded the way the build
// uses a background and the way the Numbers and Symbols pages use a strip:
// a clear refusal or a picture, never a crash, a hang or a memory blow-up.

#include "FuzzSupport.h"

#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/PictureFile.h"
#include "platform/UserError.h"

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    const QString path = fuzz::scratchPath(QStringLiteral("picture.bmp"));
    if (!fuzz::writePlainFile(path, fuzz::inputBytes(data, size)))
        fuzz::Broken("the input could be written");
    // The last byte chooses the depth, so that every depth meets every kind
    // of picture without four encodings per input.
    const int choice = size > 0 ? data[size - 1] : 0;
    const bool highResolution = choice & 0x80;

    // The size a build reads from the header alone, for its decoding budget.
    const QSize declared = declaredPictureSize(path);

    QImage picture;
    try {
        picture = loadPictureFile(path);
    } catch (const UserError&) {
        return 0;
    }
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        fuzz::Broken("a loaded picture is a whole RGB32 picture");
    if (declared.isValid() && declared != picture.size())
        fuzz::Broken("the size read from a loaded picture's header is the size it has");

    // As a background: the build encodes the top-left area of a picture that
    // is large enough and refuses a smaller one before encoding.
    TPalmPalette palette;
    const QSize back = highResolution ? QSize(240, 186) : QSize(160, 124);
    const int backDepth = highResolution ? choice % 3 : choice % 4;
    if (picture.width() >= back.width() && picture.height() >= back.height()) {
        const QByteArray record = EncodePalmBitmap(palette, picture, 0, back.width(), back.height(),
                                                   backDepth, false, kWhite);
        if (record.size() != palmBitmapSize(back.width(), back.height(), backDepth))
            fuzz::Broken("a background record has the size of its depth");
    }

    // As the digit strip and the symbols strip: loaded, brought to the
    // strip's size and encoded cell by cell.
    TThemeDocument doc;
    if (highResolution)
        doc.SetHighResolution(true);
    doc.NumbersDepth = choice % 5 - 1;
    doc.SymbolsDepth = (choice / 5) % 5 - 1;
    try {
        doc.LoadNumbersImage(path);
        doc.LoadSymbolsImage(path);
    } catch (const UserError&) {
        fuzz::Broken("a picture that loaded once loads as a strip");
    }
    const QSize cell = doc.numbersCellSize();
    for (int i = 0; i < 10; ++i)
        EncodePalmBitmap(palette, doc.NumbersImage, i * cell.width(), cell.width(), cell.height(),
                         doc.NumbersDepth, true, doc.NumbersTransColor);
    const int wide = highResolution ? 72 : 48;
    const int narrow = highResolution ? 12 : 8;
    for (int i = 0; i < 4; ++i)
        EncodePalmBitmap(palette, doc.SymbolsImage, 2 * wide + i * narrow, narrow, cell.height(),
                         doc.SymbolsDepth, doc.SymbolsTransparent, doc.SymbolsTransColor);
    return 0;
}
