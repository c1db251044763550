// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

namespace vk
{

// Reads a Windows bitmap file as a Format_RGB32 picture. Throws UserError:
// "Cannot open file <path>" when the file is missing or unreadable, and
// "<path> is not a valid bitmap file" when its contents are not a bitmap.
QImage LoadPictureFile(const QString& path);

// Writes a picture as a Windows bitmap file, replacing an existing file only
// by a complete new one. Throws UserError "Cannot create file <path>".
void SavePictureFile(const QImage& image, const QString& path);

} // namespace vk
