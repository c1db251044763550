// SPDX-License-Identifier: MIT
#pragma once

#include "document/ThemeDocument.h"

#include <QByteArray>
#include <QString>

namespace vk
{

// Writes the document into a theme project file (".ovt"), editing an existing
// file in place: keys the save does not write and foreign sections stay. The
// file is replaced in one step, so a failed save leaves it as it was. Sets
// FileName to path on success. Throws UserError naming the file, and
// (before anything is written) the message of backgroundPathProblem for a
// background whose path cannot be stored.
void SaveProject(TThemeDocument& document, const QString& path);

// Whether a background picture's path can be stored in a project file: a
// background entry joins its fields with "|" and has no escape, so a path
// holding "|" could never be read back. Empty when it can be stored, else the
// message that says why not.
QString backgroundPathProblem(const QString& path);

// The bytes SaveProject would write for the document into a new file at
// `path` (references are relative to its folder); nothing is read or written.
QByteArray newProjectFileContents(const TThemeDocument& document, const QString& path);

// What a project load noticed that the user should hear about, although the
// load went on.
struct ProjectLoadNotes {
    // The font the digits are to be drawn from, when it is not installed:
    // the theme then has no digits until a font is chosen. Empty otherwise.
    QString missingFont;
};

// The longest list of backgrounds a project file is read with: a hundred
// times what a theme can hold, so that a project somewhat over that limit
// still opens to be cut down, while a file of millions of short lines is
// refused before it is held.
inline constexpr qsizetype kMaxProjectBackgrounds = 1'000'000;

// Resets the document and fills it from a theme project file, then sets
// FileName to path. Throws ConvertError for a background entry whose numbers
// cannot be read, UserError for a project or strip file that cannot be read;
// the document then keeps what was read before and FileName stays empty.
// A file with none of the project's sections is refused ("<path> is not a
// theme project") before the document is touched. Nothing is written.
ProjectLoadNotes LoadProject(TThemeDocument& document, const QString& path);

} // namespace vk
