// SPDX-License-Identifier: MIT
#pragma once

#include "database/PDBReader.h"
#include "database/ThemeFormat.h"
#include "database/ThemeProject.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmapDecode.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace vk
{

// One picture record of a theme database, decoded.
struct ThemeImage {
    int Record = 0;
    DecodedBitmap Bitmap;
};

// A theme database read back record by record, as it is stored.
struct ThemeDatabase {
    PalmDatabase Database;
    // Record 0, the background table.
    int FirstDigitRecord = 0; // 0 when the theme has no digits
    QList<ThemeBackgroundEntry> Backgrounds;
    // Record 1, the theme info.
    bool HighResolution = false;
    int MaxDepth = 0;
    std::array<std::uint8_t, 4> ColorIndexes{}; // ColorB, ColorF, ColorBI, ColorFI
    // Record 2, the info text up to its zero byte.
    QString Description;
    QList<ThemeImage> Pictures; // the background pictures, records 3 on
    QList<ThemeImage> Digits;   // digits 0 to 9, or none
    QList<ThemeImage> Symbols;  // the four narrow cells, then the two wide ones; or none
};

// Reads a Palm database as a theme database: type Orvt, creator Orvl, the
// background table consistent with its own size and with the records that
// follow it (picture records 3 up to the first digit record, ten digit
// records, none or six symbol records), every picture record a readable Palm
// bitmap. Throws UserError naming `fileName` and the problem otherwise.
// Without `keepBackgrounds` each background picture is let go as soon as it
// is decoded (its size, depth and findings stay), so that describing a
// database takes the memory of one picture at a time, not of all of them;
// such a theme can be described and checked, not extracted.
ThemeDatabase readThemeDatabase(const PalmDatabase& database, const QString& fileName,
                                bool keepBackgrounds = true);
// The same checks of the database's layout, without decoding the background
// pictures: each background's ThemeImage has the size, depth and
// transparency its header declares (and no picture), to be decoded when it
// is needed. The digits and symbols are decoded as by readThemeDatabase. For
// a database whose pictures are known to be sound, such as one just built.
ThemeDatabase readThemeDatabaseLayout(const PalmDatabase& database, const QString& fileName);
// readPalmDatabaseFile, then readThemeDatabase; without `keepBackgrounds`
// readPalmDatabaseIndex instead, so that only one record's bytes are held at
// a time.
ThemeDatabase readThemeDatabaseFile(const QString& path, bool keepBackgrounds = true);

// Decodes background picture record `record` of `theme` (read by
// readThemeDatabaseLayout, or without its backgrounds) and keeps in its
// ThemeImage what decoding finds, but not the picture, so that
// makeThemeProject's notes are those of the theme read whole. Refuses a
// record that does not decode as readThemeDatabase refuses it, naming
// `fileName`. Returns the picture.
QImage decodeBackground(ThemeDatabase& theme, int record, const QString& fileName);

// The name the reader's messages give symbol `i` in the order the database
// lists them: "narrow symbol 1" to "4", "wide symbol 1" and "2".
QString symbolLabel(int i);

} // namespace vk
