// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

namespace vk
{

// The largest picture loadPictureFile reads: at most kMaxPictureSide pixels
// on either side and kMaxPicturePixels in all (64 MB as a picture in memory).
// Far beyond any source of a theme picture (the largest is 360 x 60; a photo
// of 4000 x 3000 is read), far below what would exhaust memory.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int kMaxPictureSquare = 4096;
inline constexpr qint64 kMaxPicturePixels = qint64(kMaxPictureSquare) * kMaxPictureSquare;
// The largest picture file it reads: such a picture at 32 bits, with room
// for any header.
inline constexpr qint64 kMaxPictureFileSize = kMaxPicturePixels * 4 + 1024 * 1024;

// The most scans a JPEG picture loadPictureFile reads may have: the decoder
// goes over the whole picture once for each, so that a small file of many
// thousands of them would take minutes. A progressive picture has about ten.
inline constexpr int kMaxJpegScans = 100;

// Reads a picture file as a Format_RGB32 picture: a Windows bitmap, or a PNG,
// JPEG or GIF picture (told by its contents, whatever its name says), whose
// transparent parts are laid on white. Throws UserError: "Cannot open file
// <path>" when the file is missing or unreadable, "<path> is not a regular
// file" for a folder, a FIFO or a device, a message naming the size for a
// file larger than kMaxPictureFileSize or a picture beyond kMaxPictureSide or
// kMaxPicturePixels (told by its header, before anything is decoded), a
// message naming the number of scans for a JPEG picture of more than
// kMaxJpegScans, "<path>
// is not a valid PNG file" (JPEG, GIF) when such a file is damaged or cut
// short, and "<path> is not a valid bitmap file" when its contents are none
// of these or a bitmap that is damaged or cut short. What only describes a
// PNG or JPEG picture (texts, profiles, camera data) is left out before it is
// decoded: the decoder would unpack and copy it all.
QImage loadPictureFile(const QString& path);

// The width and height a picture file's header declares (a Windows bitmap,
// PNG, JPEG or GIF file), read from its first bytes without decoding or
// checking anything else; an invalid size when they do not tell it. Cheap,
// and safe to call from many threads at once.
QSize declaredPictureSize(const QString& path);

// The file-dialog filters for pictures to read: "Pictures (...)" with every
// format loadPictureFile reads, then "Windows Bitmaps (*.bmp)".
QString pictureFileFilter();

// Writes a picture as a Windows bitmap to an open device; false when a write
// was refused.
bool writePicture(const QImage& image, QIODevice& device);

// Writes a picture as a Windows bitmap file, replacing an existing file only
// by a complete new one. Throws UserError "Cannot create file <path>".
void savePictureFile(const QImage& image, const QString& path);

} // namespace vk
