// SPDX-License-Identifier: MIT
#include "platform/PictureFile.h"

#include "platform/SafeFile.h"
#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace vk
{

QImage LoadPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QCoreApplication::translate("vk", "Cannot open file %1").arg(path));
    QImageReader reader(&file, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw UserError(
            QCoreApplication::translate("vk", "%1 is not a valid bitmap file").arg(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

void SavePictureFile(const QImage& image, const QString& path)
{
    WriteFileSafely(path, [&image](QIODevice& file) {
        QImageWriter writer(&file, "bmp");
        return writer.write(image);
    });
}

} // namespace vk
