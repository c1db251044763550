// SPDX-License-Identifier: MIT
#include "platform/PictureFile.h"

#include "platform/PictureFormats.h"
#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStringList>

#include <cstring>

namespace vk
{

namespace
{

// Pixels that let the background through are laid on white, the colour a
// strip's transparency starts with; the alpha channel itself is not kept.
QImage onWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(in[x]);
            const auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            out[x] = qRgb(mix(qRed(in[x])), mix(qGreen(in[x])), mix(qBlue(in[x])));
        }
    }
    return result;
}

UserError notValid(const QString& path, const PictureFormat& format)
{
    if (*format.name == 0)
        return UserError(
            QCoreApplication::translate("vk::PictureFile", "%1 is not a valid bitmap file")
                .arg(path));
    return UserError(QCoreApplication::translate("vk::PictureFile", "%1 is not a valid %2 file")
                         .arg(path, QLatin1String(format.name)));
}

// A small file can declare a picture of gigabytes; no source of a theme
// picture comes near this size. The header alone tells.
void checkDeclaredSize(QImageReader& reader, const QString& path)
{
    // Qt's reader gives a bitmap whose rows are stored top-down a negative
    // height.
    const QSize read = reader.size();
    const QSize declared(pictureSide(read.width()), pictureSide(read.height()));
    if (declared.width() > kMaxPictureSide || declared.height() > kMaxPictureSide ||
        qint64(declared.width()) * declared.height() > kMaxPicturePixels)
        throw UserError(QCoreApplication::translate(
                            "vk::PictureFile",
                            "%1 declares a picture of %2 x %3 pixels; pictures of more "
                            "than %4 pixels on a side or more pixels than %5 x %5 are not read")
                            .arg(path)
                            .arg(declared.width())
                            .arg(declared.height())
                            .arg(kMaxPictureSide)
                            .arg(kMaxPictureSquare));
}

} // namespace
QImage loadPictureFile(const QString& path)
{
    QByteArray bytes =
        readWholeFile(path, kMaxPictureFileSize,
                      QCoreApplication::translate(
                          "vk::PictureFile", "%1 is larger than %2 MB, too large for a picture"));
    const PictureFormat& format = pictureFormatOf(bytes);
    if (!format.isWhole(bytes))
        throw notValid(path, format);
    if (format.leaveOutDescriptions)
        format.leaveOutDescriptions(bytes, path);
    // A file decoded by hand is within the size limits, or it is left to
    // Qt; it needs no reader (whose making looks through Qt's image plug-ins
    // and loads them).
    if (format.decodeDirectly)
        if (std::optional<QImage> direct = format.decodeDirectly(bytes))
            return *std::move(direct);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.reader);
    reader.setDecideFormatFromContent(false);
    checkDeclaredSize(reader, path);
    // A run-length bitmap may jump over pixels, which Qt's reader leaves as
    // its memory happened to hold (a different picture each time). Read
    // into a picture of its size cleared to the first colour of its table,
    // as the pixels of a new Windows bitmap are, they are always the same.
    QImage image;
    if (std::strcmp(format.reader, "bmp") == 0 && reader.size().isValid() &&
        reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(reader.size(), reader.imageFormat());
        if (!image.isNull())
            image.fill(0);
    }
    if (!reader.read(&image) || image.isNull())
        throw notValid(path, format);
    // A Windows bitmap is taken as it always was.
    if (!format.layOnWhite)
        return image.convertToFormat(QImage::Format_RGB32);
    return onWhite(image);
}

QSize declaredPictureSize(const QString& path)
{
    // Only a regular file is opened: opening a FIFO would wait for a writer.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(kPictureHeadBytes);
    const QSize size = pictureFormatOf(head).declaredSize(head, file);
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

QString pictureFileFilter()
{
    QStringList patterns;
    for (const PictureFormat& format : pictureFormats())
        patterns.append(QLatin1String(format.patterns));
    const QString lower = patterns.join(QLatin1Char(' '));
    return QCoreApplication::translate("vk::PictureFile", "Pictures (%1)")
               .arg(lower + QLatin1Char(' ') + lower.toUpper()) +
           QStringLiteral(";;") +
           QCoreApplication::translate("vk::PictureFile", "Windows Bitmaps (*.bmp)");
}

bool writePicture(const QImage& image, QIODevice& device)
{
    QImageWriter writer(&device, "bmp");
    return writer.write(image);
}

void savePictureFile(const QImage& image, const QString& path)
{
    writeFileSafely(path, [&image](QIODevice& file) { return writePicture(image, file); });
}

} // namespace vk