// SPDX-License-Identifier: MIT
#pragma once

// The extraction of a theme database read back (ThemeReader.h) to an
// editable project: what the project holds, the notes of what a build of it
// would not give back, and the writing of all its files.

#include "document/ThemeDocument.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace vk
{

struct ThemeDatabase;

// A picture an extracted project needs, and where it goes. A background of
// a theme read without its pictures has none here but the record to decode
// it from when it is written (decodeBackground).
struct ExtractedPicture {
    QString Path;
    QImage Picture;
    int Record = -1; // the background picture record it shows, or -1
};

// What an editable project made from a theme database consists of.
struct ThemeProject {
    // The theme: name, info text, resolution, the default colours as table
    // colours, the backgrounds referring to Pictures, the digit strip and the
    // symbols strip assembled from their cells, each with its depth and
    // transparent colour. The strips refer to files among Pictures.
    TThemeDocument Document;
    QString ProjectPath;              // <folder>/<projectFileName(name)>
    QList<ExtractedPicture> Pictures; // backgrounds in order of first use, digits, symbols
    // Where a database built from the project would not be the one read,
    // and what was changed to make the project possible.
    QStringList Notes;
};

// Makes the project in `folder` (files named background-1.bmp ...,
// digits.bmp, symbols.bmp); nothing is written. Throws UserError when the
// database holds what a project cannot express: pictures of other sizes than
// the resolution's, background pictures of different depths, cells of one
// strip with different depths or transparent colours.
ThemeProject makeThemeProject(const ThemeDatabase& theme, const QString& folder);

// Writes the project file and every picture of `project`, made from `theme`
// (read from the file `fileName`), all of them or, on a failure, none (each
// file as it was); the project file is written anew, as a new file. A
// background that `theme` holds without its picture is decoded from its
// record as its file is written and let go before the next (decodeBackground),
// so that writing takes the memory of a few pictures, not of all of them.
// Throws UserError "Cannot create file <path>". The folder must exist; what is
// in the way is the caller's to check.
void writeThemeProject(ThemeDatabase& theme, const ThemeProject& project, const QString& fileName);

// The file name of the project for a theme: the name with only letters,
// digits, blanks and a few safe marks kept (others become "_"), no leading
// or trailing dot or blank, no run of dots, at most 64 characters, then
// ".ovt"; "theme.ovt" when nothing is left.
QString projectFileName(const QString& themeName);

} // namespace vk
