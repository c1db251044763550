// SPDX-License-Identifier: MIT
// Arbitrary bytes as a Palm bitmap record: decodePalmBitmap refuses or reads
// it without reading outside the record; a record it reads is encoded again,
// byte for byte the same unless the decoder said what would differ.

#include "FuzzSupport.h"

#include "imaging/PalmBitmap.h"
#include "imaging/PalmBitmapDecode.h"
#include "imaging/PalmPalette.h"
#include "platform/UserError.h"

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    // A copy of exactly `size` bytes, so that a read past the end is caught.
    const QByteArray record = fuzz::inputBytes(data, size);
    DecodedBitmap bitmap;
    try {
        bitmap = decodePalmBitmap(record);
    } catch (const UserError&) {
        return 0;
    }
    const QImage& picture = bitmap.picture;
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        fuzz::Broken("a decoded bitmap is a whole RGB32 picture");

    TPalmPalette palette;
    const QByteArray again =
        EncodePalmBitmap(palette, picture, 0, picture.width(), picture.height(), bitmap.depth,
                         bitmap.transparent, bitmap.transparentColor);
    if (again.size() + bitmap.extraBytes != record.size())
        fuzz::Broken("a decoded bitmap encodes again to a record of its size");
    const bool foreignTransparent =
        bitmap.depth == 2 && bitmap.transparent && bitmap.transparentIndex >= 230;
    const bool same = bitmap.extraBytes == 0 && bitmap.foreignPixels == 0 && !foreignTransparent &&
                      !bitmap.strayTransparentValue && !bitmap.strayHeaderBytes &&
                      !bitmap.strayPaddingBits;
    if (same && again != record)
        fuzz::Broken("a bitmap encodes again to the same bytes unless the decoder tells why not");
    return 0;
}
