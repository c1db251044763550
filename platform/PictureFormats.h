// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <span>

namespace vk
{

// How many first bytes of a file tell its format and the size its header
// declares: enough for the longest bitmap header (124 bytes behind the
// file's 14).
inline constexpr qint64 kPictureHeadBytes = 14 + 124;

// One picture format loadPictureFile reads. Each is read only after its
// structure has been walked to its end: Qt's readers take a file cut short
// for a whole picture (the missing part gray or black) or return half of it,
// and that must never become a theme's picture.
struct PictureFormat {
    const char* reader;   // Qt's name for its reader: "png"
    const char* name;     // what its errors call it: "PNG"; empty for a Windows bitmap
    const char* patterns; // its file names in the dialogs' filter: "*.jpg *.jpeg"
    // Whether a file's first bytes are of this format.
    bool (*signature)(const QByteArray& head);
    // Whether the whole file is there, every part complete (no decoding).
    bool (*isWhole)(const QByteArray& bytes);
    // The width and height the header declares, from the first
    // kPictureHeadBytes (`head`) or the file itself; invalid when they do
    // not tell it.
    QSize (*declaredSize)(const QByteArray& head, QFile& file);
    // Leaves out of a whole file what only describes the picture (texts,
    // profiles, camera data), which the decoder would unpack and copy, and
    // refuses what would take the decoder too long; nullptr when there is
    // nothing to leave out. Throws UserError naming `path`.
    void (*leaveOutDescriptions)(QByteArray& bytes, const QString& path);
    // Decodes the commonest kind of file of this format by hand, to the same
    // pixels as Qt's reader gives but without its per-pixel cost and without
    // making a reader at all; an empty result leaves the file to Qt's
    // reader. nullptr when every file goes to Qt.
    std::optional<QImage> (*decodeDirectly)(const QByteArray& bytes);
    bool layOnWhite; // transparent parts laid on white; a bitmap is only converted
};

// Every format read, the Windows bitmap first.
std::span<const PictureFormat> pictureFormats();

// The format whose signature the first bytes fit; the Windows bitmap's when
// they fit none.
const PictureFormat& pictureFormatOf(const QByteArray& head);

// A side of a picture as a header gives it, without its sign and within int.
int pictureSide(qint64 value);

} // namespace vk
