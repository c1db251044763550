// SPDX-License-Identifier: MIT
#include "database/ThemeProject.h"

#include "database/PDBFormat.h"
#include "database/ThemeReader.h"
#include "document/ProjectFile.h"
#include "imaging/PalmBitmapFormat.h"
#include "imaging/PalmPalette.h"
#include "platform/BigEndian.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"
#include "platform/Text8Bit.h"
#include "platform/UserError.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace vk
{

namespace
{

// The translation context of the texts of this file: the reader's, whose
// notes these were first.
struct Texts {
    // Turns a theme database that has been read into an editable project, then writes that project
    // and its pictures to disk. makeThemeProject fills one document step by step, gathering the
    // pictures to write and notes on whatever a rebuilt database would hold differently. What a
    // project cannot express at all, such as mixed depths within one group, is refused with a
    // UserError instead. The resolution is set first, because the later steps take their expected
    // sizes from the document. writeThemeProject decodes the backgrounds that are still without
    // pixels and hands all files to one joint write.
    Q_DECLARE_TR_FUNCTIONS(vk::ThemeReader)
};

// Table entries 230..255 repeat entries 215 and 210; no colour reduces to them.
constexpr int kFirstForeignEntry = 230;

// Copies `cell` into `strip` with its left edge at column x; both are
// Format_RGB32 and the cell fits.
void place(QImage& strip, const QImage& cell, int x)
{
    // The cast to QRgb comes before x is added, so x counts pixels and not bytes. The copy goes
    // row by row because the strip is wider than the cell.
    for (int y = 0; y < cell.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(strip.scanLine(y)) + x, cell.constScanLine(y),
                    std::size_t(cell.width()) * sizeof(QRgb));
}

// The text as a project file keeps it: a line break or another control
// character would end or split its line, so each becomes "?".
QString projectText(const QString& text)
{
    // Replacement is one for one, so "A", line feed, "B" becomes "A?B" and the length stays the
    // same. takeTexts compares the result with the original to learn whether anything was
    // replaced.
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    return out;
}

// A project file reads a value without blanks at its ends and without one
// pair of surrounding quotes.
bool survivesProjectFile(const QString& text)
{
    if (text.trimmed() != text)
        return false;
    // The size test matters for a text that is a single quote mark: it both starts and ends with a
    // quote but is no pair, so it survives.
    return !(text.size() >= 2 && text.startsWith(QLatin1Char('"')) &&
             text.endsWith(QLatin1Char('"')));
}

// The one depth and transparency of a group of cells, or a refusal naming
// the first cell that differs.
void checkUniform(const QList<ThemeImage>& images, const char* group)
{
    // An empty list passes, since front() is reached only inside the loop. The first image is also
    // compared with itself, which can never fail.
    for (const ThemeImage& image : images) {
        const DecodedBitmap& first = images.front().Bitmap;
        const DecodedBitmap& b = image.Bitmap;
        if (b.depth != first.depth)
            throw UserError(Texts::tr("The %1 of record %2 have %3, those of record %4 %5; a theme "
                                      "project has one depth for them")
                                .arg(Texts::tr(group))
                                .arg(images.front().Record)
                                .arg(depthName(first.depth))
                                .arg(image.Record)
                                .arg(depthName(b.depth)));
        // The colors are compared only when both cells are transparent; the color of an opaque
        // cell carries no meaning and may differ.
        if (b.transparent != first.transparent ||
            (b.transparent && b.transparentColor != first.transparentColor))
            throw UserError(
                Texts::tr("Records %1 and %2 of the %3 differ in their transparent color; "
                          "a theme project has one for them")
                    .arg(images.front().Record)
                    .arg(image.Record)
                    .arg(Texts::tr(group)));
    }
}

// Besides giving the user a clear message, this check guards place(), which copies whole rows
// without looking at the bounds of the strip. It must therefore run on a cell before that cell is
// placed.
void checkSize(const ThemeImage& image, QSize size, const QString& what)
{
    const QSize picture = image.Bitmap.size;
    if (picture != size)
        throw UserError(Texts::tr("Record %1 (%2) is %3 x %4 pixels; the theme's resolution needs "
                                  "%5 x %6")
                            .arg(image.Record)
                            .arg(what)
                            .arg(picture.width())
                            .arg(picture.height())
                            .arg(size.width())
                            .arg(size.height()));
}

// Writes the lowest byte first, as WinColor keeps red there: 0x0080FF comes out as "FF 80 00".
QString rgbText(WinColor c)
{
    return QStringLiteral("%1 %2 %3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Names a file in the project's folder; an empty folder leaves the name bare.
class ProjectFolder
{
public:
    // The folder string is kept beside the QDir because QDir takes an empty path for the working
    // directory, so file() could not tell from it that no folder was given.
    explicit ProjectFolder(const QString& folder) : m_folder(folder), m_dir(folder) {}
    QString file(const QString& name) const
    {
        return m_folder.isEmpty() ? name : m_dir.filePath(name);
    }

private:
    QString m_folder;
    QDir m_dir;
};

// Copies both texts and notes each way in which a rebuilt database would differ from the bytes
// that were read. Nothing here refuses a theme. The tests look at the raw records as well as the
// decoded texts, because stray bytes after a zero byte do not show in the text.
void takeTexts(const ThemeDatabase& theme, TThemeDocument& doc, QStringList& notes)
{
    doc.Name = projectText(theme.Database.DatabaseName);
    doc.Description = projectText(theme.Description);
    if (doc.Name != theme.Database.DatabaseName)
        notes.append(Texts::tr("The theme name holds control characters; the project has \"?\" in "
                               "their place."));
    if (doc.Description != theme.Description)
        notes.append(Texts::tr("The info text holds control characters; the project has \"?\" in "
                               "their place."));
    if (!survivesProjectFile(doc.Name))
        notes.append(Texts::tr("The theme name starts or ends with a blank or is in quotes, which "
                               "the project file does not keep."));
    if (!survivesProjectFile(doc.Description))
        notes.append(
            Texts::tr("The info text starts or ends with a blank or is in quotes, which the "
                      "project file does not keep."));
    // The length is counted in Windows-1252 bytes, as the name field stores them, and one byte of
    // the field is needed for the closing zero.
    if (toWindows1252(theme.Database.DatabaseName).size() > kPdbNameFieldSize - 1)
        notes.append(Texts::tr("The database name fills all 32 bytes; a database built again keeps "
                               "31 of them."));
    const QByteArray& nameField = theme.Database.nameField;
    const qsizetype nameEnd = nameField.indexOf('\0');
    // From the first zero byte on, the number of zeros must equal the number of bytes left. For
    // "Sun" in a 32-byte field that is 29; one stray byte makes it 28 and brings the note. A field
    // without a zero byte is left to the length test above.
    if (nameEnd >= 0 && nameField.mid(nameEnd).count('\0') != nameField.size() - nameEnd)
        notes.append(Texts::tr("The name field holds bytes after the end of the name; a database "
                               "built again has zero bytes there."));
    const QByteArray& textRecord = theme.Database.Records[kInfoTextRecord].Data;
    // Empty must be tested first: indexOf gives -1 there and size() - 1 is -1 too, so the second
    // test would find nothing wrong. For other records that test catches both a missing zero byte
    // and one that comes too early.
    if (textRecord.isEmpty())
        notes.append(Texts::tr("The info text record is empty; a database built again holds one "
                               "zero byte there."));
    else if (textRecord.indexOf('\0') != textRecord.size() - 1)
        notes.append(Texts::tr("The info text record does not end with its only zero byte; a "
                               "database built again holds the text and one zero byte."));
    const QByteArray& info = theme.Database.Records[kThemeInfoRecord].Data;
    // Bytes 0 and 1 and the colors in bytes 3 to 6 are in use; byte 2 and everything from byte 7
    // on is reserved. The record must already be known to be long enough for these reads.
    if (info[2] != 0 || info.mid(7).count('\0') != info.size() - 7)
        notes.append(Texts::tr("The reserved bytes of the theme info (record 1) are not zero; a "
                               "database built again has zeros there."));
    if (theme.Database.GapSize != 2 || theme.Database.Gap != QByteArrayLiteral("RD"))
        notes.append(Texts::tr("The %1 bytes between the record list and the first record are not "
                               "the usual two (\"RD\"); a database built again has those two.")
                         .arg(theme.Database.GapSize));
}

// The default text colours are table entries.
void takeColors(const ThemeDatabase& theme, TThemeDocument& doc, QStringList& notes)
{
    // The palette is put in 256-color mode because the stored indexes refer to that table whatever
    // depth the pictures have.
    TPalmPalette palette;
    palette.mode = kDepth256;
    // The order B, F, BI, FI is that of ColorIndexes in the theme info record; changing it here
    // would swap the colors silently.
    WinColor* const colors[4] = {&doc.ColorB, &doc.ColorF, &doc.ColorBI, &doc.ColorFI};
    for (int i = 0; i < 4; ++i) {
        const int index = theme.ColorIndexes[std::size_t(i)];
        *colors[i] = palette.IndexToColor(std::uint16_t(index));
        // The document keeps only the color, not the index. Looking the color up again therefore
        // gives the entry that a rebuild would store, and the note names it.
        if (index >= kFirstForeignEntry)
            notes.append(Texts::tr("Default color %1 is table entry %2, which the same color (RGB "
                                   "%3) never maps to; a database built again holds entry %4.")
                             .arg(i + 1)
                             .arg(index)
                             .arg(rgbText(*colors[i]))
                             .arg(palette.ColorToIndex(*colors[i])));
    }
}

// The one depth of the background pictures, each checked for its size.
void takeBackDepth(const ThemeDatabase& theme, TThemeDocument& doc, QStringList& notes)
{
    const QSize backSize = doc.backgroundSize();
    // -2 means that no picture has been seen yet. It has to stay below kDepth4Gray, since the last
    // line of this method uses that limit to tell whether a depth was found.
    int backDepth = -2;
    for (const ThemeImage& picture : theme.Pictures) {
        checkSize(picture, backSize, Texts::tr("background picture"));
        // Refusing 1-bit pictures here also means that any depth taken from a picture passes the
        // kDepth4Gray test at the end.
        if (picture.Bitmap.depth < kDepth4Gray)
            throw UserError(Texts::tr("Record %1 is a background picture of 1 bit per pixel; theme "
                                      "backgrounds have 4 grays at least")
                                .arg(picture.Record));
        if (backDepth == -2)
            backDepth = picture.Bitmap.depth;
        else if (picture.Bitmap.depth != backDepth)
            throw UserError(
                Texts::tr("The background pictures have different depths (%1 and %2); a "
                          "theme project has one depth for them")
                    .arg(depthName(backDepth), depthName(picture.Bitmap.depth)));
        // The transparency is only noted, not refused: the picture itself can still be used, and
        // only that one property is lost.
        if (picture.Bitmap.transparent)
            notes.append(Texts::tr("Background picture %1 has a transparent color, which a project "
                                   "cannot give a background; a database built again has none.")
                             .arg(picture.Record));
    }
    // Without pictures the background depth shows only in MaxDepth, of which
    // it is the largest part whenever it exceeds the strips' depths.
    doc.BackDepth = backDepth >= kDepth4Gray ? backDepth : theme.MaxDepth;
}

// One file per picture record in use, in order of first use, which is the
// order a build gives them.
void takeBackgrounds(const ThemeDatabase& theme, const ProjectFolder& folder, ThemeProject& project)
{
    // Numbers the files by first use. If the entries use records 5, 3 and 5, they get
    // background-1, background-2 and background-1, and recordsInUse ends as 5, 3. The document
    // keeps one background per entry, while the project gets one picture per distinct record.
    QHash<int, int> fileOfRecord; // picture record -> number of its file, from 1
    QList<int> recordsInUse;
    for (const ThemeBackgroundEntry& entry : theme.Backgrounds) {
        // The size of recordsInUse is read before the record is appended, so adding 1 gives the
        // new file its number, starting from 1.
        auto found = fileOfRecord.constFind(entry.PictureRecord);
        if (found == fileOfRecord.constEnd()) {
            found = fileOfRecord.insert(entry.PictureRecord, int(recordsInUse.size()) + 1);
            recordsInUse.append(entry.PictureRecord);
        }
        project.Document.Backgrounds.append(BackgroundData{
            .SetIndex = entry.SetIndex,
            .PageIndex = entry.PageIndex,
            .StartHour = entry.StartHour,
            .EndHour = entry.EndHour,
            .ImageFile = folder.file(QStringLiteral("background-%1.bmp").arg(found.value()))});
    }
    bool inOrder = true;
    // The file name is built again from n + 1 and must match the one given to the entries above,
    // or the project would point to files that are not written.
    for (int n = 0; n < recordsInUse.size(); ++n) {
        const int record = recordsInUse[n];
        // The index relies on theme.Pictures holding the records in order from
        // kFirstPictureRecord, and on the entries naming only records in that range. The picture
        // may still be null here; the record number lets writeThemeProject decode it later.
        project.Pictures.append({folder.file(QStringLiteral("background-%1.bmp").arg(n + 1)),
                                 theme.Pictures[record - kFirstPictureRecord].Bitmap.picture,
                                 record});
        // Picture n is expected in record 3 + n. With records 5, 3 in use the first comparison
        // already fails, 5 against 3, and the note on the order follows.
        inOrder = inOrder && record == ThemeLayout::pictureRecord(n);
    }
    if (!inOrder)
        project.Notes.append(
            Texts::tr("The backgrounds do not use the picture records in their order; "
                      "a database built again numbers the pictures by first use."));
    for (const ThemeImage& picture : theme.Pictures)
        if (!fileOfRecord.contains(picture.Record))
            project.Notes.append(
                Texts::tr("Picture record %1 is used by no background and is left out.")
                    .arg(picture.Record));
}

// The digit strip: ten cells side by side.
void takeDigits(const ThemeDatabase& theme, const ProjectFolder& folder, ThemeProject& project)
{
    // Joins the digit cells into the one strip image that a project keeps. The document's
    // resolution must be set by now, as the cell and strip sizes come from it. The list holds
    // either no digits or all ten, since the loop indexes kDigitCount of them.
    TThemeDocument& doc = project.Document;
    // A new document has no digits, whatever its resolution.
    if (theme.Digits.isEmpty())
        return;
    checkUniform(theme.Digits, QT_TRANSLATE_NOOP("vk::ThemeReader", "digits"));
    const QSize cell = doc.numbersCellSize();
    // QImage does not clear its pixels, so the strip has defined content only where a cell is
    // copied in.
    QImage strip(doc.numbersStripSize(), QImage::Format_RGB32);
    for (int i = 0; i < kDigitCount; ++i) {
        checkSize(theme.Digits[i], cell, Texts::tr("digit %1").arg(i));
        place(strip, theme.Digits[i].Bitmap.picture, i * cell.width());
    }
    // The first digit can speak for all of them because checkUniform has refused any difference in
    // depth or transparency.
    const DecodedBitmap& digit = theme.Digits.front().Bitmap;
    doc.HasNumbers = true;
    doc.NumbersDepth = digit.depth;
    doc.NumbersTransparent = digit.transparent;
    doc.NumbersTransColor = digit.transparent ? digit.transparentColor : kWhite;
    doc.NumbersFont.clear();
    doc.NumbersImage = strip;
    doc.NumbersImagePresent = true;
    doc.NumbersImageFile = folder.file(QStringLiteral("digits.bmp"));
    // The same strip goes to the document and to the list of files; QImage shares the pixels
    // between the two, so this costs no second copy.
    project.Pictures.append({doc.NumbersImageFile, strip});
}

// The symbols strip, each cell put where symbolCell says.
void takeSymbols(const ThemeDatabase& theme, const ProjectFolder& folder, ThemeProject& project)
{
    // Works as takeDigits does, except that the cells differ in width and do not stand in the
    // strip in record order. At low resolution the first symbol record goes to x = 96, and the
    // fifth, the first wide one, to x = 0.
    TThemeDocument& doc = project.Document;
    // A new high-resolution document has the built-in symbols, from no file.
    if (theme.Symbols.isEmpty()) {
        doc.ClearSymbols();
        return;
    }
    checkUniform(theme.Symbols, QT_TRANSLATE_NOOP("vk::ThemeReader", "symbols"));
    QImage strip(doc.symbolsStripSize(), QImage::Format_RGB32);
    for (int i = 0; i < kSymbolCount; ++i) {
        const QRect cell = symbolCell(i, theme.HighResolution);
        // Each cell is checked against its own size, since a wide picture in a narrow place would
        // overwrite its neighbour in the strip.
        checkSize(theme.Symbols[i], cell.size(), symbolLabel(i));
        place(strip, theme.Symbols[i].Bitmap.picture, cell.left());
    }
    const DecodedBitmap& symbol = theme.Symbols.front().Bitmap;
    doc.HasSymbols = true;
    doc.SymbolsDepth = symbol.depth;
    doc.SymbolsTransparent = symbol.transparent;
    doc.SymbolsTransColor = symbol.transparent ? symbol.transparentColor : kWhite;
    doc.SymbolsImage = strip;
    doc.SymbolsFile = folder.file(QStringLiteral("symbols.bmp"));
    project.Pictures.append({doc.SymbolsFile, strip});
}

// Pixels and transparent indexes of table entries 230..255 show as a colour
// that maps back to another entry; bytes after the pixels are dropped.
void noteForeignPixels(const ThemeDatabase& theme, QStringList& notes)
{
    // Foreign pixels are added up over all records and give a single note with the total, as do
    // foreign transparent indexes. The other findings are noted record by record.
    int foreign = 0;
    bool foreignTransparent = false;
    for (const QList<ThemeImage>* group : {&theme.Pictures, &theme.Digits, &theme.Symbols})
        for (const ThemeImage& image : *group) {
            foreign += image.Bitmap.foreignPixels;
            // The depth test comes first because a transparent index is an entry of the 256-color
            // table only at that depth.
            foreignTransparent |= image.Bitmap.depth == kDepth256 && image.Bitmap.transparent &&
                                  image.Bitmap.transparentIndex >= kFirstForeignEntry;
            if (image.Bitmap.extraBytes > 0)
                notes.append(Texts::tr("Record %1 has %2 bytes after its pixels, which a database "
                                       "built again does not have.")
                                 .arg(image.Record)
                                 .arg(image.Bitmap.extraBytes));
            if (image.Bitmap.strayTransparentValue)
                notes.append(
                    Texts::tr("Record %1 holds a transparent index or color that its flags do "
                              "not use; a database built again has zero there.")
                        .arg(image.Record));
            if (image.Bitmap.strayHeaderBytes)
                notes.append(
                    Texts::tr("Record %1 has a compression type or reserved bytes that are not "
                              "zero; a database built again has zeros there.")
                        .arg(image.Record));
            if (image.Bitmap.strayPaddingBits)
                notes.append(Texts::tr("Record %1 has bits set after the last pixel of a row; a "
                                       "database built again has zero bits there.")
                                 .arg(image.Record));
        }
    if (foreign > 0)
        notes.append(
            Texts::tr("%1 pixels are of table entries 230 to 255, which no color maps to; a "
                      "database built again holds entry 215 or 210 for them.")
                .arg(foreign));
    if (foreignTransparent)
        notes.append(
            Texts::tr("A transparent index is one of the table entries 230 to 255, which no "
                      "color maps to; a database built again holds entry 215 or 210."));
}

// MaxDepth as a build computes it from the project.
void noteMaxDepth(const ThemeDatabase& theme, const TThemeDocument& doc, QStringList& notes)
{
    // This compares with the finished document, so it must run after the backgrounds, digits and
    // symbols have been taken over.
    const int maxDepth = themeMaxDepth(doc);
    if (maxDepth == theme.MaxDepth)
        return;
    // Without digits the document has no symbols either, so a greater MaxDepth points to a strip
    // that was never stored. With no background pictures this case does not arise, because
    // takeBackDepth has then taken MaxDepth itself as the background depth.
    if (theme.Digits.isEmpty() && theme.MaxDepth > maxDepth)
        notes.append(Texts::tr("MaxDepth is %1, more than the pictures use: the theme had a "
                               "symbols strip of that depth, which a database holds only together "
                               "with digits. The project has no symbols, and a database built "
                               "again has MaxDepth %2.")
                         .arg(theme.MaxDepth)
                         .arg(maxDepth));
    else
        notes.append(Texts::tr("MaxDepth is %1, but the pictures give %2, which a database built "
                               "again holds.")
                         .arg(theme.MaxDepth)
                         .arg(maxDepth));
}

// The header and record list as the writer makes them.
void noteForeignHeader(const PalmDatabase& db, QStringList& notes)
{
    // All differences lead to one common note, so the tests are simply combined and the field at
    // fault is not named.
    bool ownHeader = db.Attributes == kWrittenAttributes && db.Version == kWrittenVersion &&
                     db.CreationDate == kWrittenDate && db.ModificationDate == kWrittenDate &&
                     db.BackupDate == kWrittenDate &&
                     db.ModificationNumber == kWrittenModificationNumber && db.AppInfoID == 0 &&
                     db.SortInfoID == 0 && db.UniqueIDSeed == 0;
    // Record IDs are expected to count from 1: record 0 has ID 1, record 1 has ID 2, and so on.
    for (int i = 0; i < db.Records.size(); ++i)
        ownHeader = ownHeader && db.Records[i].Attributes == 0 &&
                    db.Records[i].UniqueID == std::uint32_t(i + 1);
    if (!ownHeader)
        notes.append(Texts::tr("The database header or record list has values of another writer "
                               "(dates, attributes, record IDs); a database built again has "
                               "Vesterkit's own."));
}

} // namespace

// Builds the project in memory and touches no file. The take steps fill the document and may throw
// a UserError, in which case the caller gets no project at all; the note steps after them only
// read it and add remarks.
ThemeProject makeThemeProject(const ThemeDatabase& theme, const QString& folder)
{
    ThemeProject project;
    const ProjectFolder files(folder);
    TThemeDocument& doc = project.Document;
    // This has to come before the take steps: set later, the sizes would be checked against the
    // wrong resolution, and the built-in symbols could return after takeSymbols had cleared them.
    if (theme.HighResolution)
        doc.SetHighResolution(true);

    takeTexts(theme, doc, project.Notes);
    takeColors(theme, doc, project.Notes);
    takeBackDepth(theme, doc, project.Notes);
    takeBackgrounds(theme, files, project);
    takeDigits(theme, files, project);
    takeSymbols(theme, files, project);

    noteForeignPixels(theme, project.Notes);
    noteMaxDepth(theme, doc, project.Notes);
    // This is a note and not a refusal, so the project can still be extracted and the depth
    // changed in it afterwards.
    if (doc.HighResolution && doc.BackDepth == kDepth65k && !doc.Backgrounds.isEmpty())
        project.Notes.append(
            Texts::tr("A high resolution theme with 65k color backgrounds cannot be "
                      "built; choose fewer colors for the backgrounds in the "
                      "project."));
    noteForeignHeader(theme.Database, project.Notes);

    // The name used is the document's, in which control characters are already "?";
    // projectFileName turns those into "_" for the file.
    project.ProjectPath = files.file(projectFileName(doc.Name));
    return project;
}

void writeThemeProject(ThemeDatabase& theme, const ThemeProject& project, const QString& fileName)
{
    // A picture record no background uses is decoded all the same: it is
    // checked as every record is, and noted.
    QSet<int> written;
    for (const ExtractedPicture& picture : project.Pictures)
        written.insert(picture.Record);
    // The decoded result is dropped, as no file is made from it. Doing this before the writes
    // means that an exception from here leaves the folder as it was.
    for (const ThemeImage& image : theme.Pictures)
        if (!written.contains(image.Record) && image.Bitmap.picture.isNull())
            (void)decodeBackground(theme, image.Record, fileName);

    // All files or none: each is written beside its old self first, and only
    // when all are complete do they replace the old ones, the project file
    // last. The project file is written anew: an old file's keys would
    // otherwise stay beside the extracted ones.
    QList<FileWrite> writes;
    // The lambdas run only in writeFilesSafely, after this loop has ended. Their references stay
    // valid because they lead to the parameters and to elements of project.Pictures, which all
    // outlive that call.
    for (const ExtractedPicture& picture : project.Pictures)
        writes.append({picture.Path, [&](QIODevice& file) {
                           // A picture without pixels is decoded only when its file is written, so
                           // the large backgrounds need not all be in memory beforehand. The
                           // strips have their pixels already and are written as they are.
                           return writePicture(
                               picture.Picture.isNull() && picture.Record >= 0
                                   ? decodeBackground(theme, picture.Record, fileName)
                                   : picture.Picture,
                               file);
                       }});
    // The contents are made before any file is written, and they must outlive the write, since the
    // lambda below holds only a reference to them.
    const QByteArray projectBytes = newProjectFileContents(project.Document, project.ProjectPath);
    writes.append({project.ProjectPath, [&projectBytes](QIODevice& file) {
                       // A short write or an error, for which write() returns -1, gives false and
                       // so counts as a failure.
                       return file.write(projectBytes) == projectBytes.size();
                   }});
    // The pictures are decoded and written on several threads at once.
    (void)theme.Pictures.data(); // the list is not shared while they run
    // QThread gives 1 when it cannot tell the number of cores, so there is at least one thread;
    // the upper limit is 8, also on larger machines.
    writeFilesSafely(writes, std::min(QThread::idealThreadCount(), 8));
}

// Makes a file name without path separators from any theme name. Different names can give the same
// result: "A:B" and "A/B" both become "A_B.ovt".
QString projectFileName(const QString& themeName)
{
    static const QString safeMarks = QStringLiteral(" -_.,()+&'!#@=[]{}");
    QString name;
    // The loop goes by UTF-16 units, so a character outside the basic plane, such as an emoji,
    // becomes two underscores.
    for (const QChar c : themeName) {
        if (c.isLetterOrNumber() || safeMarks.contains(c))
            name.append(c);
        else
            name.append(QLatin1Char('_'));
    }
    // No run of dots (".." is the parent folder), and no dot or blank at
    // either end (a hidden file, a name that looks empty).
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("."));
    // Dots and blanks are removed in any mixture, so ". .a" becomes "a". The loop above has to
    // repeat because one pass turns "..." into ".." and only the next into ".".
    const auto trim = [](QString& s) {
        while (!s.isEmpty() && (s.front() == QLatin1Char('.') || s.front().isSpace()))
            s.remove(0, 1);
        while (!s.isEmpty() && (s.back() == QLatin1Char('.') || s.back().isSpace()))
            s.chop(1);
    };
    trim(name);
    // Cutting can leave a blank or a dot at the new end, hence the second trim. It cannot split a
    // surrogate pair, as those were replaced above.
    if (name.size() > 64) {
        name.truncate(64);
        trim(name);
    }
    // A name such as "..." shrinks to "." and then to nothing, and the file is called "theme.ovt".
    // The suffix is added after the cut, so it is never lost.
    if (name.isEmpty())
        name = QStringLiteral("theme");
    return name + QStringLiteral(".ovt");
}

} // namespace vk
