// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

namespace vk
{

// Reads a picture file as a Format_RGB32 picture: a Windows bitmap, or a PNG,
// JPEG or GIF picture (told by its contents, whatever its name says), whose
// transparent parts are laid on white. Throws UserError: "Cannot open file
// <path>" when the file is missing or unreadable, "<path> is not a valid PNG
// file" (JPEG, GIF) when such a file is damaged or cut short, and "<path> is
// not a valid bitmap file" when its contents are none of these or a bitmap
// that is damaged or cut short.
// The file-dialog filters for pictures to read: "Pictures (...)" with every
// format LoadPictureFile reads, then "Windows Bitmaps (*.bmp)".
QString PictureFileFilter();
QImage LoadPictureFile(const QString& path);

// Writes a picture as a Windows bitmap file, replacing an existing file only
// by a complete new one. Throws UserError "Cannot create file <path>".
void SavePictureFile(const QImage& image, const QString& path);

} // namespace vk
