// SPDX-License-Identifier: MIT
#include "database/ThemeReader.h"

#include "database/PDBFormat.h"
#include "imaging/PalmBitmapFormat.h"
#include "imaging/PalmPalette.h"
#include "platform/BigEndian.h"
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

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::ThemeReader)
};

// Being marked as never returning lets callers use it as a plain statement: decodeRecord has no
// return after its catch, and the checks below need no else.
[[noreturn]] void refuse(const QString& fileName, const QString& problem)
{
    throw UserError(Texts::tr("%1 is not a valid theme database: %2").arg(fileName, problem));
}

QString recordLabel(int record, const QString& what)
{
    return Texts::tr("record %1 (%2)").arg(record).arg(what);
}

// A UserError raised while the record is fetched or decoded is caught and thrown again with the
// file and the record in front, as in "record 5 (digit 2): ..." after the file name. Other
// exceptions pass through unchanged.
ThemeImage decodeRecord(const PalmDatabase& db, int record, const QString& what,
                        const QString& fileName)
{
    try {
        return ThemeImage{record, decodePalmBitmap(recordBytes(db, record))};
    } catch (const UserError& e) {
        refuse(fileName, Texts::tr("%1: %2").arg(recordLabel(record, what), e.text()));
    }
}

void checkTypeAndCreator(const PalmDatabase& database, const QString& fileName)
{
    // Thrown directly and not through refuse, because a database of another kind gets a sentence
    // of its own that shows both the codes found and those expected.
    if (database.DatabaseType != QByteArray(kThemeType) ||
        database.Creator != QByteArray(kThemeCreator))
        throw UserError(Texts::tr("%1 is not an Orvella theme database: its type and creator are "
                                  "'%2' and '%3', not '%4' and '%5'")
                            .arg(fileName, fourCharText(database.DatabaseType),
                                 fourCharText(database.Creator), QLatin1String(kThemeType),
                                 QLatin1String(kThemeCreator)));
}

// Record 0's head: FirstDigitRecord into `theme`; returns BackgroundCount.
int readTableHead(const QByteArray& table, ThemeDatabase& theme, const QString& fileName)
{
    // The two head fields may be read only once the table is known to hold them.
    if (table.size() < kBackgroundTableHeadSize)
        refuse(fileName, Texts::tr("the background table (record 0) is %1 bytes long, shorter than "
                                   "its 4-byte head")
                             .arg(table.size()));
    theme.FirstDigitRecord = readFirstDigitRecord(table);
    const int backgroundCount = readBackgroundCount(table);
    // The product is formed in 64 bits, so that a large count in the head cannot overflow it.
    const qint64 needed = kBackgroundTableHeadSize + kBackgroundEntrySize * qint64(backgroundCount);
    // The size must match exactly, so surplus bytes are refused as well as missing ones. After
    // this, readBackgroundEntry stays inside the table for every k below the count. With a count
    // of 0 the table is its head alone.
    if (table.size() != needed)
        refuse(fileName, Texts::tr("the background table (record 0) is %1 bytes long, but %2 "
                                   "backgrounds take %3")
                             .arg(table.size())
                             .arg(backgroundCount)
                             .arg(needed));
    return backgroundCount;
}

// Checks where the digits start and what follows them; returns the layout
// they give.
ThemeLayout themeLayout(int first, int count, const QString& fileName)
{
    // Without digits every record from 3 on is a background picture: 8 records give 5 pictures,
    // records 3 to 7. The caller has made sure that count is at least 3, so the number is not
    // negative.
    if (first == 0)
        return ThemeLayout{count - kFirstPictureRecord, false, false};
    // A first digit record of 3 is allowed and means no pictures at all. With 5 the digits take
    // records 5 to 14, so count must be at least 15.
    if (first < kFirstPictureRecord || first + kDigitCount > count)
        refuse(fileName, Texts::tr("the first digit record is %1, but the ten digits need "
                                   "records %1 to %2 of records 3 to %3")
                             .arg(first)
                             .arg(first + 9)
                             .arg(count - 1));
    // Carrying on with a first digit record of 5, only 15 records (digits last) or 21 (symbols
    // too) pass; 16 is refused as one record too many.
    if (count != first + kDigitCount && count != first + kDigitCount + kSymbolCount)
        refuse(fileName, Texts::tr("the ten digit records are followed by %1 records; a theme "
                                   "has none or the six symbols there")
                             .arg(count - first - kDigitCount));
    // The records between the fixed three and the first digit are the pictures: 5 - 3 gives two,
    // records 3 and 4.
    return ThemeLayout{first - kFirstPictureRecord, true,
                       count == first + kDigitCount + kSymbolCount};
}

void readBackgrounds(const QByteArray& table, int backgroundCount, int pictureEnd,
                     ThemeDatabase& theme, const QString& fileName)
{
    for (int k = 0; k < backgroundCount; ++k) {
        const ThemeBackgroundEntry entry = readBackgroundEntry(table, k);
        // pictureEnd is exclusive. The check makes PictureRecord - 3 a valid index into Pictures
        // once those are read. Several backgrounds may show the same record, and a picture that no
        // background shows is not refused here. When pictureEnd is 3 there is no range to name,
        // hence the second message.
        if (entry.PictureRecord < kFirstPictureRecord || entry.PictureRecord >= pictureEnd)
            refuse(fileName,
                   pictureEnd > kFirstPictureRecord
                       ? Texts::tr("background %1 shows record %2, which is not one of the picture "
                                   "records 3 to %3")
                             .arg(k)
                             .arg(entry.PictureRecord)
                             .arg(pictureEnd - 1)
                       : Texts::tr("background %1 shows record %2, but the database has no picture "
                                   "records")
                             .arg(k)
                             .arg(entry.PictureRecord));
        theme.Backgrounds.append(entry);
    }
}

void readInfo(const QByteArray& record, ThemeDatabase& theme, const QString& fileName)
{
    // The length is compared before readThemeInfo takes the record apart, and a longer record is
    // refused too.
    if (record.size() != kThemeInfoSize)
        refuse(fileName, Texts::tr("the theme info (record 1) is %1 bytes long instead of %2")
                             .arg(record.size())
                             .arg(kThemeInfoSize));
    const ThemeInfo info = readThemeInfo(record);
    // The stored number is checked before it is narrowed to a bool; otherwise a 2 would silently
    // read as standard resolution.
    if (info.HighResolution > 1)
        refuse(fileName,
               Texts::tr("the theme info (record 1) gives the resolution %1; it is 0 or 1")
                   .arg(info.HighResolution));
    theme.HighResolution = info.HighResolution == 1;
    theme.MaxDepth = info.MaxDepth;
    if (theme.MaxDepth > kDepth65k)
        refuse(fileName, Texts::tr("the theme info (record 1) gives MaxDepth %1; it is 0 to 3")
                             .arg(theme.MaxDepth));
    theme.ColorIndexes = info.ColorIndexes;
}

// Refuses a record that declares a picture larger than any a theme holds in
// its place, from its header alone.
void checkDeclaredSize(const PalmDatabase& db, int record, const QString& what, QSize largest,
                       const QString& fileName)
{
    // Only the header's bytes are asked for, so the check costs little however large the record
    // is.
    const QByteArray data = recordBytes(db, record, kBitmapHeaderSize);
    if (data.size() < kBitmapHeaderSize)
        return; // the decoder names what is missing
    const PalmBitmapHeader h = readBitmapHeader(data);
    // The largest size itself passes: for a background 240 x 186 is accepted and 241 x 186
    // refused. This is an upper bound only; smaller pictures are not questioned here.
    if (h.width > largest.width() || h.height > largest.height())
        refuse(fileName, Texts::tr("%1 declares %2 x %3 pixels; a theme's are at most %4 x %5")
                             .arg(recordLabel(record, what))
                             .arg(h.width)
                             .arg(h.height)
                             .arg(largest.width())
                             .arg(largest.height()));
}

// Every picture record's declared size is checked before any is decoded: a
// small database can declare pictures of gigabytes. The largest of each kind
// are those of a high-resolution theme.
void checkDeclaredSizes(const PalmDatabase& database, const ThemeLayout& layout,
                        const QString& fileName)
{
    for (int r = kFirstPictureRecord; r < layout.pictureEnd(); ++r)
        checkDeclaredSize(database, r, Texts::tr("background picture"), QSize(240, 186), fileName);
    // The layout flag stands in the loop condition, so a theme without digits skips the loop. The
    // symbols loop works the same way.
    for (int i = 0; layout.digits && i < kDigitCount; ++i)
        checkDeclaredSize(database, layout.digitRecord(i), Texts::tr("digit %1").arg(i),
                          QSize(36, 60), fileName);
    // All six symbols, narrow and wide, are measured against the same bound.
    for (int i = 0; layout.symbols && i < kSymbolCount; ++i)
        checkDeclaredSize(database, layout.symbolRecord(i), symbolLabel(i), QSize(72, 60),
                          fileName);
}

// What is done with the background pictures.
enum class Backgrounds { Keep, Drop, HeadersOnly };

// A background picture as its header declares it, without its pixels. A
// header the decoder would refuse is decoded, for the decoder's refusal.
ThemeImage declaredRecord(const PalmDatabase& db, int record, const QString& fileName)
{
    // The direct colour fields are asked for along with the header, since the 5-6-5 test below
    // looks at them.
    const QByteArray data = recordBytes(db, record, kBitmapHeaderSize + kDirectInfoSize);
    if (data.size() < kBitmapHeaderSize)
        return decodeRecord(db, record, Texts::tr("background picture"), fileName);
    const PalmBitmapHeader h = readBitmapHeader(data);
    const int depth = depthOfPixelSize(h.pixelSize);
    const bool direct565 = h.redBits == 5 && h.greenBits == 6 && h.blueBits == 5;
    // The header is taken at its word only if all of this holds: no flags but the two known ones,
    // direct colour exactly when the depth is 3, no further depth chained on, and the row length
    // that the width and depth call for. The last test compares the record's size without reading
    // pixels: 320 bytes a row and 160 rows need 51200 bytes after the data offset. It multiplies
    // in 64 bits, and a longer record passes.
    const bool readable = h.version == kBitmapVersion && depth >= -1 &&
                          (h.flags & ~(kHasTransparency | kDirectColor)) == 0 &&
                          h.directColor() == (depth == 3) && h.nextDepthOffset == 0 &&
                          h.width > 0 && h.height > 0 && (depth != 3 || direct565) &&
                          h.rowBytes == palmRowBytes(h.width, depth) &&
                          db.Records[record].Size >= h.dataOffset() + qint64(h.rowBytes) * h.height;
    if (!readable)
        return decodeRecord(db, record, Texts::tr("background picture"), fileName);
    ThemeImage image{record, {}};
    image.Bitmap.size = QSize(h.width, h.height);
    image.Bitmap.depth = depth;
    image.Bitmap.transparent = (h.flags & kHasTransparency) != 0;
    // Copied whether or not the flag is set, so it means something only while transparent is true.
    image.Bitmap.transparentIndex = h.transparentIndex;
    return image;
}

void decodePictures(const PalmDatabase& database, const ThemeLayout& layout, ThemeDatabase& theme,
                    const QString& fileName, Backgrounds backgrounds)
{
    // This has to come before the loops, which allocate pictures of the declared sizes.
    checkDeclaredSizes(database, layout, fileName);
    // Pictures are appended in record order without gaps, in every mode, so record r is at
    // Pictures[r - 3]. decodeBackground depends on this.
    for (int r = kFirstPictureRecord; r < layout.pictureEnd(); ++r) {
        if (backgrounds == Backgrounds::HeadersOnly) {
            theme.Pictures.append(declaredRecord(database, r, fileName));
            continue;
        }
        // Even when the pixels are to be dropped the record is decoded in full, so that a damaged
        // one is refused now. Its pixels are then released before the next record is decoded.
        theme.Pictures.append(decodeRecord(database, r, Texts::tr("background picture"), fileName));
        if (backgrounds == Backgrounds::Drop)
            theme.Pictures.back().Bitmap.picture = QImage();
    }
    // Digits and symbols are decoded with their pixels whatever was chosen for the backgrounds.
    for (int i = 0; layout.digits && i < kDigitCount; ++i)
        theme.Digits.append(
            decodeRecord(database, layout.digitRecord(i), Texts::tr("digit %1").arg(i), fileName));
    for (int i = 0; layout.symbols && i < kSymbolCount; ++i)
        theme.Symbols.append(
            decodeRecord(database, layout.symbolRecord(i), symbolLabel(i), fileName));
}

} // namespace

QString symbolLabel(int i)
{
    // Indexes 0 to 3 become narrow 1 to 4; index 4 becomes wide 1 and 5 wide 2.
    return i < 4 ? Texts::tr("narrow symbol %1").arg(i + 1)
                 : Texts::tr("wide symbol %1").arg(i - 3);
}

namespace
{

// The order of the steps matters: the table head gives the first digit record, the layout derives
// the end of the pictures from it, and the background entries are checked against that end. A
// throw at any step loses only the local theme.
ThemeDatabase readTheme(const PalmDatabase& database, const QString& fileName,
                        Backgrounds backgrounds)
{
    checkTypeAndCreator(database, fileName);
    const int count = int(database.Records.size());
    // Guards the access to records 0 to 2 below and the subtraction in themeLayout.
    if (count < kFirstPictureRecord)
        refuse(fileName, Texts::tr("it has %1 records; a theme has at least three").arg(count));

    ThemeDatabase theme;
    // The loop below fills in the record bytes of this copy; the caller's database is left as it
    // was.
    theme.Database = database;
    // The table, the theme info and the info text are held, whatever is
    // left in the file: the notes look at them again.
    for (int r = 0; r < kFirstPictureRecord; ++r)
        theme.Database.Records[r].Data = recordBytes(database, r);
    // This refers into theme's own record list, which must not be altered while the reference is
    // in use. The calls below write only other members of theme.
    const QByteArray& table = theme.Database.Records[kBackgroundTableRecord].Data;
    const int backgroundCount = readTableHead(table, theme, fileName);
    const ThemeLayout layout = themeLayout(theme.FirstDigitRecord, count, fileName);
    readBackgrounds(table, backgroundCount, layout.pictureEnd(), theme, fileName);
    readInfo(theme.Database.Records[kThemeInfoRecord].Data, theme, fileName);

    // Record 2: the info text up to its zero byte.
    const QByteArray& text = theme.Database.Records[kInfoTextRecord].Data;
    // A text without a zero byte is taken whole; bytes after the first zero stay in the record's
    // data but not in Description.
    const qsizetype zero = text.indexOf('\0');
    theme.Description = fromWindows1252(zero < 0 ? text : text.left(zero));

    // Pictures come last, so a faulty table or theme info is refused before the costly decoding
    // starts.
    decodePictures(database, layout, theme, fileName, backgrounds);
    return theme;
}

} // namespace

ThemeDatabase readThemeDatabase(const PalmDatabase& database, const QString& fileName,
                                bool keepBackgrounds)
{
    return readTheme(database, fileName, keepBackgrounds ? Backgrounds::Keep : Backgrounds::Drop);
}

ThemeDatabase readThemeDatabaseLayout(const PalmDatabase& database, const QString& fileName)
{
    return readTheme(database, fileName, Backgrounds::HeadersOnly);
}

ThemeDatabase readThemeDatabaseFile(const QString& path, bool keepBackgrounds)
{
    // Without the backgrounds nothing needs the whole file at once: each
    // record is read from it when it is decoded.
    return readThemeDatabase(keepBackgrounds ? readPalmDatabaseFile(path)
                                             : readPalmDatabaseIndex(path),
                             path, keepBackgrounds);
}

QImage decodeBackground(ThemeDatabase& theme, int record, const QString& fileName)
{
    // The record must be one of the background pictures; record 3 is index 0. No range check is
    // made here.
    ThemeImage& image = theme.Pictures[record - kFirstPictureRecord];
    // If decoding throws, the assignment does not happen and the entry keeps what it held.
    image = decodeRecord(theme.Database, record, Texts::tr("background picture"), fileName);
    // QImage shares its pixels, so this copies none; once the member is cleared, the theme no
    // longer holds on to them.
    QImage picture = image.Bitmap.picture;
    image.Bitmap.picture = QImage();
    return picture;
}

} // namespace vk
