// SPDX-License-Identifier: MIT
#include "database/ThemeReader.h"
#include "database/PDBFile.h"
#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmBitmapFormat.h"
#include "imaging/PalmPalette.h"
#include "platform/BigEndian.h"
#include "platform/PictureFile.h"
#include "platform/UserError.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"
#include "support/ThemeSupport.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>

using namespace vk;

namespace
{

using test::patterned;

// The picture a theme should give back after storing it at this depth: each pixel goes through the
// palette to its stored value and back to a color. Depth 3 passes through a 16-bit value, the
// other depths through a table index. It takes no part in packing rows or cutting cells, so a slip
// in either shows as a difference from this picture.
QImage reduced(const QImage& picture, int depth)
{
    // The mode must be set before the first conversion, since the same palette calls serve each
    // depth and the mode tells them apart.
    TPalmPalette palette;
    palette.mode = depth;
    QImage out(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const WinColor c = pixelAt(picture, x, y);
            out.setPixel(x, y,
                         toQRgb(depth == 3 ? palette.IndexToColor(palette.ColorTo16Bit(c))
                                           : palette.IndexToColor(palette.ColorToIndex(c))));
        }
    return out;
}

// One whole image as a bitmap record, with a fresh palette for each call so no state passes
// between records. Depths are numbered from -1 for 1 bit through 0, 1 and 2 for 4 grays, 16 grays
// and 256 colors to 3 for 65k colors, and many callers pass the bare number.
QByteArray encoded(const QImage& image, int depth, bool transparent = false,
                   WinColor color = kWhite)
{
    TPalmPalette palette;
    return EncodePalmBitmap(palette, image, 0, image.width(), image.height(), depth, transparent,
                            color);
}

// Two bytes, high byte first, as the table record stores its numbers: 4 becomes 00 04 and 300
// becomes 01 2C. Bits above the low sixteen are dropped.
QByteArray be16(int v)
{
    return test::bytes({(v >> 8) & 255, v & 255});
}

// The records of a small valid standard-resolution theme: one background
// entry, one picture, ten digits, six symbols.
QList<QByteArray> validRecords()
{
    // The order of the appends is the record numbering that the tests rely on when they change a
    // record: 0 table, 1 theme info, 2 info text, 3 background picture, 4 to 13 digits, 14 to 17
    // narrow symbols, 18 and 19 wide symbols, twenty in all.
    QList<QByteArray> r;
    // The table holds the first digit record, the number of backgrounds, then six bytes for each:
    // set, page, start hour, end hour and the picture's record. One entry makes 4 + 6 = 10 bytes.
    // The tests change the low bytes directly: [1] is the first digit record, [3] the count and
    // [9] the picture record of the first entry.
    r.append(be16(4) + be16(1) + test::bytes({2, 4, 0, 24}) + be16(3));
    // Twelve bytes: [0] is the resolution (0 standard, 1 high), [1] is MaxDepth, and [3] to [6]
    // are the table entries of the four default colors. MaxDepth 2 agrees with the symbols, the
    // deepest pictures here.
    r.append(test::bytes({0, 2, 0, 0, 215, 215, 0, 0, 0, 0, 0, 0}));
    // The length of 5 takes in the literal's closing zero, which the info text record ends with.
    r.append(QByteArray("Info", 5));
    r.append(encoded(patterned({160, 124}, 1), 0));
    // All ten digits share one depth and one cell size; a project refuses a set that differs in
    // either.
    for (int i = 0; i < 10; ++i)
        r.append(encoded(patterned({24, 40}, i), -1));
    // The first four symbols are narrow cells of 8 pixels, the last two wide ones of 48, all 40
    // high like the digits.
    for (int i = 0; i < 6; ++i)
        r.append(encoded(patterned(i < 4 ? QSize(8, 40) : QSize(48, 40), i), 2));
    return r;
}

// The records are written to a buffer and read back, so the tests start from a database the real
// reader has parsed and not from a hand-filled structure. Type and creator can be changed to make
// a well-formed database that is no theme.
PalmDatabase database(const QList<QByteArray>& records, const char* type = "Orvt",
                      const char* creator = "Orvl")
{
    TPDBFile db;
    db.setDatabaseName(QStringLiteral("Test"));
    db.DatabaseType = QString::fromLatin1(type);
    db.Creator = QString::fromLatin1(creator);
    for (const QByteArray& record : records)
        db.AddRecord(record.constData(), std::uint32_t(record.size()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
    // functions returning void.
    EXPECT_TRUE(db.WriteToStream(buffer));
    return readPalmDatabase(buffer.data(), QStringLiteral("test.pdb"));
}

using test::background;

// Builds a real theme file from a document and reads it back. Each test gets its own temporary
// folder, removed with the fixture, and a document from SetUp that it may alter before calling
// built(). The two strips are kept apart from the document as the originals to compare with; a
// test that replaces the document's strips and compares them must replace these too.
class ThemeReader : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    TThemeDocument doc;
    QImage digits, symbols;

    QString path(const QString& name) const { return dir.filePath(name); }

    // A full theme: pictures a, b, a; digits at 16 grays with a transparent
    // colour; symbols at 65k colours with one.
    void SetUp() override
    {
        // The text goes beyond ASCII on purpose. The accented letter exists in Latin-1 but the
        // euro sign does not, so a text conversion limited to Latin-1 would fail the comparison of
        // the description.
        doc.Name = QStringLiteral("R\u00e9ader");
        doc.Description = QStringLiteral("Text \u20ac");
        doc.ColorB = makeWinColor(10, 200, 30);
        // A gray the color table does not hold exactly. It is stored as entry 220 and comes back
        // as 0x88 in each channel, so the tests can tell a color read from the database from the
        // one put in.
        doc.ColorBI = makeWinColor(0x80, 0x80, 0x80);
        doc.BackDepth = kDepth256;
        savePictureFile(patterned(doc.backgroundSize(), 1), path("a.bmp"));
        savePictureFile(patterned(doc.backgroundSize(), 2), path("b.bmp"));
        // The third entry names the first picture in capitals, and no file is written under that
        // spelling. The tests expect both entries to share record 3, so the three backgrounds give
        // two picture records.
        doc.Backgrounds = {background(path("a.bmp"), 0, 1, 2, 3),
                           background(path("b.bmp"), 1, 4, 0, 24),
                           background(path("A.BMP"), 2, 3, 7, 9)};
        digits = patterned(doc.numbersStripSize(), 3);
        doc.NumbersImage = digits;
        doc.NumbersImagePresent = doc.HasNumbers = true;
        doc.NumbersDepth = kDepth16Gray;
        doc.NumbersTransparent = true;
        doc.NumbersTransColor = makeWinColor(100, 100, 100);
        symbols = patterned(doc.symbolsStripSize(), 4);
        doc.SymbolsImage = symbols;
        doc.HasSymbols = true;
        doc.SymbolsDepth = kDepth65k;
        doc.SymbolsTransparent = true;
        doc.SymbolsTransColor = makeWinColor(1, 2, 3);
    }

    // Writes the document as it stands now, so changes to it must come before the call. The file
    // stays in the folder as theme.pdb for tests that open it a second way, and the next call
    // replaces it.
    ThemeDatabase built()
    {
        CreateThemeDatabase(doc, path("theme.pdb"), nullptr);
        return readThemeDatabaseFile(path("theme.pdb"));
    }
};

// Describing a theme reads each picture record from the file when it is
// decoded: only the table, the theme info and the info text stay held.
TEST_F(ThemeReader, DescribingHoldsNoPictureRecordsBytes)
{
    // This must run first: built() writes the file that the next line opens.
    const ThemeDatabase whole = built();
    const ThemeDatabase described = readThemeDatabaseFile(path("theme.pdb"), false);
    EXPECT_TRUE(described.Database.FileBytes.isEmpty());
    ASSERT_EQ(described.Database.Records.size(), whole.Database.Records.size());
    // Records 0 to 2 keep their bytes and the rest must be empty, though the list still has an
    // entry for each record, so record numbers stay valid as indexes.
    for (int r = 0; r < described.Database.Records.size(); ++r)
        EXPECT_EQ(described.Database.Records[r].Data,
                  r < 3 ? whole.Database.Records[r].Data : QByteArray())
            << r;
    ASSERT_EQ(described.Pictures.size(), whole.Pictures.size());
    // The background pictures keep their size but no pixels, while the symbols compared further
    // down are decoded even here.
    for (int i = 0; i < whole.Pictures.size(); ++i) {
        EXPECT_TRUE(described.Pictures[i].Bitmap.picture.isNull());
        EXPECT_EQ(described.Pictures[i].Bitmap.size, whole.Pictures[i].Bitmap.size);
    }
    ASSERT_EQ(described.Symbols.size(), 6);
    EXPECT_EQ(described.Symbols[5].Bitmap.picture, whole.Symbols[5].Bitmap.picture);
    // The notes must not depend on how the theme was read, although one of the two themes holds no
    // background pixels when they are compared.
    EXPECT_EQ(makeThemeProject(described, QString()).Notes,
              makeThemeProject(whole, QString()).Notes);
}

// Reading the layout alone gives what decoding finds of each background's
// size, depth and transparency, and the strips as decoded.
TEST_F(ThemeReader, TheLayoutDeclaresWhatDecodingFinds)
{
    // Both passes run in one test, so SetUp is not repeated: the second pass alters the document
    // left by the first and builds over the same file.
    for (const bool high : {false, true}) {
        if (high) {
            // The sizes the document reports depend on the resolution. It is therefore switched
            // first, and then both background files and both strips are made again at the new
            // sizes under their old names.
            doc.SetHighResolution(true);
            doc.BackDepth = kDepth16Gray;
            savePictureFile(patterned(doc.backgroundSize(), 1), path("a.bmp"));
            savePictureFile(patterned(doc.backgroundSize(), 2), path("b.bmp"));
            doc.NumbersImage = patterned(doc.numbersStripSize(), 3);
            doc.SymbolsImage = patterned(doc.symbolsStripSize(), 4);
        }
        const ThemeDatabase whole = built();
        // The layout starts from the file's index, whereas the whole theme comes from the file
        // read in full. The two must still agree on record numbers and on what each header
        // declares.
        const ThemeDatabase layout =
            readThemeDatabaseLayout(readPalmDatabaseIndex(path("theme.pdb")), "theme");
        ASSERT_EQ(layout.Pictures.size(), whole.Pictures.size());
        for (int i = 0; i < whole.Pictures.size(); ++i) {
            const DecodedBitmap& a = layout.Pictures[i].Bitmap;
            const DecodedBitmap& b = whole.Pictures[i].Bitmap;
            EXPECT_EQ(layout.Pictures[i].Record, whole.Pictures[i].Record);
            EXPECT_TRUE(a.picture.isNull());
            EXPECT_EQ(a.size, b.size);
            EXPECT_EQ(a.depth, b.depth);
            EXPECT_EQ(a.transparent, b.transparent);
        }
        ASSERT_EQ(layout.Backgrounds.size(), whole.Backgrounds.size());
        EXPECT_EQ(layout.Backgrounds.back().PictureRecord, whole.Backgrounds.back().PictureRecord);
        ASSERT_EQ(layout.Symbols.size(), 6);
        EXPECT_EQ(layout.Symbols[5].Bitmap.picture, whole.Symbols[5].Bitmap.picture);
        EXPECT_EQ(layout.Digits[9].Bitmap.picture, whole.Digits[9].Bitmap.picture);
    }
}

// A background record whose header the decoder refuses is refused by the
// layout just as decoding refuses it, not laid out from that header.
TEST(ThemeReaderRecords, TheLayoutRefusesABackgroundAsDecodingDoes)
{
    // Two sound records to damage, one for each header form. The offsets used below are width at
    // 0, height at 2, bytes per row at 4, flags at 6, bits per pixel at 8, version at 9 and the
    // offset of a further depth at 10. The 16-bit form adds its red, green and blue bit counts at
    // 16, 17 and 18. The gray rows take 160 x 2 / 8 = 40 bytes, so adding one to byte 5 declares
    // 41.
    const QByteArray gray = encoded(patterned({160, 124}, 1), kDepth4Gray);
    const QByteArray direct = encoded(patterned({160, 124}, 1), kDepth65k);
    const struct {
        const char* what;
        QByteArray record;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"shorter than its header", gray, [](QByteArray& b) { b = b.left(10); }},
        {"no columns, rows of no bytes", gray,
         [](QByteArray& b) { b[0] = b[1] = b[4] = b[5] = 0; }},
        {"no rows", gray, [](QByteArray& b) { b[2] = b[3] = 0; }},
        {"a row a byte longer", gray, [](QByteArray& b) { b[5] = char(b[5] + 1); }},
        {"a byte short of its rows", gray, [](QByteArray& b) { b.chop(1); }},
        {"version 1", gray, [](QByteArray& b) { b[9] = 1; }},
        {"3 bits a pixel", gray, [](QByteArray& b) { b[8] = 3; }},
        {"a colour table", gray, [](QByteArray& b) { b[6] = char(b[6] | 0x40); }},
        {"the direct colour flag at 2 bits", gray, [](QByteArray& b) { b[6] = char(b[6] | 0x04); }},
        {"further depths", gray, [](QByteArray& b) { b[11] = 1; }},
        {"16 bits without the direct colour flag", direct,
         [](QByteArray& b) { b[6] = char(b[6] & ~0x04); }},
        {"16 bits of 6-6-5", direct, [](QByteArray& b) { b[16] = 6; }},
        {"16 bits of 5-7-5", direct, [](QByteArray& b) { b[17] = 7; }},
        {"16 bits of 5-6-6", direct, [](QByteArray& b) { b[18] = 6; }},
    };
    // Runs a read and returns the text of its refusal, or an empty string when it is accepted. An
    // exception of another type is not caught and fails the test.
    const auto refusal = [&](const std::function<void()>& read) {
        try {
            read();
        } catch (const UserError& e) {
            return e.text();
        }
        return QString();
    };
    // Each case starts from fresh records, so damage never carries over. The picture is put in
    // place first and then damaged there, leaving the two sound originals for later cases.
    for (const auto& c : cases) {
        QList<QByteArray> records = validRecords();
        records[3] = c.record;
        c.damage(records[3]);
        const PalmDatabase db = database(records);
        const QString decoded = refusal([&] { (void)readThemeDatabase(db, "t.pdb"); });
        // This check comes before the comparison because two accepted reads would both give an
        // empty text and compare equal. It also makes sure the refusal is about the background and
        // not some other record.
        EXPECT_TRUE(decoded.contains(QLatin1String("record 3 (background picture)")))
            << c.what << ": " << decoded.toStdString();
        EXPECT_EQ(refusal([&] { (void)readThemeDatabaseLayout(db, "t.pdb"); }), decoded) << c.what;
    }
}

// A background picture of any depth a database can hold, 65k colours and
// one bit too, with a transparent colour or without, is laid out from its
// header alone, with no pixels held.
TEST(ThemeReaderRecords, TheLayoutOfABackgroundOfEveryDepthHoldsNoPixels)
{
    // Five depths, each with and without a transparent color, make ten databases. The theme info
    // keeps MaxDepth 2 throughout, even for a 65k picture, since a MaxDepth that disagrees with
    // the pictures is noted in a project and not refused when read.
    for (const int depth : {kDepth1Bit, kDepth4Gray, kDepth16Gray, kDepth256, kDepth65k})
        for (const bool transparent : {false, true}) {
            QList<QByteArray> r = validRecords();
            r[3] = encoded(patterned({160, 124}, 1), depth, transparent, kBlack);
            const PalmDatabase db = database(r);
            const ThemeDatabase whole = readThemeDatabase(db, QStringLiteral("t.pdb"));
            const ThemeDatabase layout = readThemeDatabaseLayout(db, QStringLiteral("t.pdb"));
            // There must be exactly one picture before the first is looked at. The layout is then
            // checked against the depth and transparency asked for, and against the decoded
            // picture for its size and transparent index.
            ASSERT_EQ(layout.Pictures.size(), 1);
            const DecodedBitmap& a = layout.Pictures[0].Bitmap;
            const DecodedBitmap& b = whole.Pictures[0].Bitmap;
            EXPECT_TRUE(a.picture.isNull()) << depth;
            EXPECT_EQ(a.depth, depth);
            EXPECT_EQ(a.size, b.size) << depth;
            EXPECT_EQ(a.transparent, transparent) << depth;
            EXPECT_EQ(b.transparent, transparent) << depth;
            EXPECT_EQ(a.transparentIndex, b.transparentIndex) << depth << transparent;
        }
}

// The record numbers follow from the fixture: three fixed records, two different background
// pictures at 3 and 4, ten digits from 5 to 14 and six symbols from 15 to 20.
TEST_F(ThemeReader, ReadsEveryRecordOfABuiltTheme)
{
    const ThemeDatabase theme = built();
    EXPECT_EQ(theme.Database.DatabaseName, doc.Name);
    EXPECT_EQ(theme.Description, doc.Description);
    EXPECT_FALSE(theme.HighResolution);
    // MaxDepth is the greatest of the three depths in the document: 256 colors, 16 grays and 65k
    // colors.
    EXPECT_EQ(theme.MaxDepth, kDepth65k);
    TPalmPalette palette;
    EXPECT_EQ(theme.ColorIndexes[0], palette.ColorToIndex(doc.ColorB));
    EXPECT_EQ(theme.ColorIndexes[1], 215);
    EXPECT_EQ(theme.ColorIndexes[2], 220); // 0x808080: the gray 0x888888
    EXPECT_EQ(theme.ColorIndexes[3], 0);
    ASSERT_EQ(theme.Backgrounds.size(), 3);
    EXPECT_EQ(theme.Backgrounds[1].SetIndex, 1);
    EXPECT_EQ(theme.Backgrounds[1].PageIndex, 4);
    EXPECT_EQ(theme.Backgrounds[2].StartHour, 7);
    EXPECT_EQ(theme.Backgrounds[2].EndHour, 9);
    // Entries 0 and 2 name one file in different case and so point at one record; the table
    // repeats the number, not the picture.
    EXPECT_EQ(theme.Backgrounds[0].PictureRecord, 3);
    EXPECT_EQ(theme.Backgrounds[1].PictureRecord, 4);
    EXPECT_EQ(theme.Backgrounds[2].PictureRecord, 3);
    EXPECT_EQ(theme.Pictures.size(), 2);
    EXPECT_EQ(theme.FirstDigitRecord, 5);
    ASSERT_EQ(theme.Digits.size(), 10);
    ASSERT_EQ(theme.Symbols.size(), 6);
    EXPECT_EQ(theme.Symbols[0].Record, 15);
    // Symbols 3 and 4 lie on either side of the change from narrow to wide cells, so a strip cut
    // at the wrong place shows here.
    EXPECT_EQ(theme.Symbols[3].Bitmap.picture.width(), 8);
    EXPECT_EQ(theme.Symbols[4].Bitmap.picture.width(), 48);
}

// The fixture's document, built and read back, must equal itself with its colors reduced to what
// the database can store. Anything reduced is compared with the palette's own result, not with the
// original.
TEST_F(ThemeReader, ProjectHasTheReducedThemeWithStripsAssembled)
{
    const ThemeProject project = makeThemeProject(built(), path("out"));
    const TThemeDocument& p = project.Document;
    EXPECT_TRUE(project.Notes.isEmpty()) << project.Notes.join('\n').toStdString();
    EXPECT_EQ(project.ProjectPath, path("out/R\u00e9ader.ovt"));
    EXPECT_EQ(p.Name, doc.Name);
    EXPECT_EQ(p.Description, doc.Description);
    TPalmPalette palette;
    // Default colors are stored as table entries, so the expected one goes to its nearest entry
    // and back.
    EXPECT_EQ(p.ColorB, palette.IndexToColor(palette.ColorToIndex(doc.ColorB)));
    EXPECT_EQ(p.ColorBI, makeWinColor(0x88, 0x88, 0x88));
    EXPECT_EQ(p.BackDepth, kDepth256);

    ASSERT_EQ(p.Backgrounds.size(), 3);
    // The first and third background share a picture and therefore a file, so there is no
    // background-3.bmp.
    const QStringList files = {path("out/background-1.bmp"), path("out/background-2.bmp"),
                               path("out/background-1.bmp")};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p.Backgrounds[k].ImageFile, files[k]) << k;
        // The expected entry is the original with just its file replaced, so comparing whole
        // entries covers the set, the page and the hours together.
        BackgroundData expected = doc.Backgrounds[k];
        expected.ImageFile = files[k];
        EXPECT_EQ(p.Backgrounds[k], expected) << k;
    }

    EXPECT_TRUE(p.HasNumbers && p.NumbersImagePresent);
    EXPECT_EQ(p.NumbersDepth, kDepth16Gray);
    EXPECT_TRUE(p.NumbersTransparent);
    // The digits' transparent color was stored at 16 grays, so the palette has to be in that mode
    // before the expected color is worked out.
    palette.mode = kDepth16Gray;
    EXPECT_EQ(p.NumbersTransColor,
              palette.IndexToColor(palette.ColorToIndex(doc.NumbersTransColor)));
    // The database holds ten separate digits. Equality with the reduced strip shows that they were
    // put together again in order, without gaps or shifts.
    EXPECT_EQ(p.NumbersImage, reduced(digits, kDepth16Gray));
    EXPECT_EQ(p.NumbersImageFile, path("out/digits.bmp"));

    EXPECT_TRUE(p.HasSymbols);
    EXPECT_EQ(p.SymbolsDepth, kDepth65k);
    EXPECT_EQ(p.SymbolsTransColor, doc.SymbolsTransColor); // kept at full precision
    EXPECT_EQ(p.SymbolsImage, reduced(symbols, kDepth65k));
    EXPECT_EQ(p.SymbolsFile, path("out/symbols.bmp"));

    // The pictures come in a fixed order: backgrounds by first use, then the digits strip, then
    // the symbols strip. Two backgrounds and two strips make four.
    ASSERT_EQ(project.Pictures.size(), 4);
    EXPECT_EQ(project.Pictures[0].Picture, reduced(patterned(doc.backgroundSize(), 1), 2));
    EXPECT_EQ(project.Pictures[1].Picture, reduced(patterned(doc.backgroundSize(), 2), 2));
    EXPECT_EQ(project.Pictures[2].Path, p.NumbersImageFile);
    EXPECT_EQ(project.Pictures[3].Path, p.SymbolsFile);
}

TEST_F(ThemeReader, HighResolutionCellsAndNoTransparency)
{
    // The resolution is set before the strips are made, because their sizes are asked of the
    // document.
    doc.SetHighResolution(true);
    doc.Backgrounds.clear();
    digits = patterned(doc.numbersStripSize(), 5);
    symbols = patterned(doc.symbolsStripSize(), 6);
    doc.NumbersImage = digits;
    doc.NumbersImagePresent = true;
    doc.NumbersTransparent = doc.SymbolsTransparent = false;
    doc.SymbolsImage = symbols;
    doc.NumbersDepth = kDepth256;
    doc.SymbolsDepth = kDepth4Gray;
    // With the backgrounds removed no picture has this depth, as the strips are at 256 colors and
    // 4 grays. MaxDepth is still 3, and the project takes its background depth from that.
    doc.BackDepth = kDepth65k;
    // With an empty folder the files get bare names such as symbols.bmp instead of full paths.
    const ThemeProject project = makeThemeProject(built(), QString());
    const TThemeDocument& p = project.Document;
    EXPECT_TRUE(p.HighResolution);
    EXPECT_FALSE(p.NumbersTransparent);
    EXPECT_FALSE(p.SymbolsTransparent);
    EXPECT_EQ(p.NumbersImage, reduced(digits, kDepth256));
    EXPECT_EQ(p.SymbolsImage, reduced(symbols, kDepth4Gray));
    EXPECT_EQ(p.SymbolsFile, QStringLiteral("symbols.bmp"));
    // Without backgrounds their depth shows only in MaxDepth.
    EXPECT_EQ(p.BackDepth, kDepth65k);
}

TEST_F(ThemeReader, SymbolsWithoutDigitsLeaveOnlyMaxDepth)
{
    // Symbols follow the digits in the database and cannot be stored without them. The document
    // still has its 65k symbols, so their depth survives in MaxDepth although no symbol record is
    // written.
    doc.NumbersImagePresent = doc.HasNumbers = false;
    doc.BackDepth = kDepth16Gray;
    const ThemeDatabase theme = built();
    EXPECT_TRUE(theme.Digits.isEmpty());
    EXPECT_TRUE(theme.Symbols.isEmpty());
    EXPECT_EQ(theme.MaxDepth, kDepth65k);
    const ThemeProject project = makeThemeProject(theme, QString());
    EXPECT_FALSE(project.Document.HasSymbols);
    EXPECT_FALSE(project.Document.HasNumbers);
    // The backgrounds are present here, so their depth comes from their own pictures at 16 grays
    // and not from MaxDepth, which is 3. That difference is what the single note explains.
    EXPECT_EQ(project.Document.BackDepth, kDepth16Gray);
    ASSERT_EQ(project.Notes.size(), 1);
    EXPECT_TRUE(project.Notes[0].startsWith(QStringLiteral("MaxDepth is 3")))
        << project.Notes[0].toStdString();
    // It is that of a symbols strip the database could not hold without
    // digits, and the note says so.
    EXPECT_TRUE(project.Notes[0].contains(QStringLiteral("the theme had a symbols strip")))
        << project.Notes[0].toStdString();
}

TEST(ThemeReaderRecords, PicturesUsedOutOfOrderAreNumberedByFirstUse)
{
    QList<QByteArray> r = validRecords();
    // Two entries make the table 4 + 2 x 6 = 16 bytes. The morning entry shows record 4 and the
    // later one record 3, the reverse of record order. The digits start at 5 because a second
    // picture goes in before them on the next statement.
    r[0] = be16(5) + be16(2) + test::bytes({2, 4, 0, 12}) + be16(4) + test::bytes({2, 4, 12, 24}) +
           be16(3);
    r.insert(4, encoded(patterned({160, 124}, 9), 0));
    const ThemeDatabase theme = readThemeDatabase(database(r), QStringLiteral("t.pdb"));
    const ThemeProject project = makeThemeProject(theme, QString());
    ASSERT_EQ(project.Document.Backgrounds.size(), 2);
    EXPECT_EQ(project.Document.Backgrounds[0].ImageFile, QStringLiteral("background-1.bmp"));
    // The theme lists pictures in record order while the project lists them by first use, so the
    // project's first picture is the theme's second, record 4.
    EXPECT_EQ(project.Pictures[0].Picture, theme.Pictures[1].Bitmap.picture);
    EXPECT_EQ(project.Notes.size(), 1);
}

// A picture no background shows is left out of the project, and said so.
TEST(ThemeReaderRecords, APictureNoBackgroundUsesIsLeftOutWithANote)
{
    QList<QByteArray> r = validRecords();
    // The same insertion as in the test above, but the one entry shows record 3. Record 4 is then
    // a valid picture that nothing refers to, since the first digit record, now 5, still marks it
    // as a picture.
    r[0] = be16(5) + be16(1) + test::bytes({2, 4, 0, 24}) + be16(3);
    r.insert(4, encoded(patterned({160, 124}, 9), 0));
    const ThemeDatabase theme = readThemeDatabase(database(r), QStringLiteral("t.pdb"));
    ASSERT_EQ(theme.Pictures.size(), 2);
    const ThemeProject project = makeThemeProject(theme, QString());
    QList<int> records;
    for (const ExtractedPicture& picture : project.Pictures)
        records.append(picture.Record);
    EXPECT_TRUE(records.contains(3));
    EXPECT_FALSE(records.contains(4));
    // The whole list is compared, so a second note would fail the test as well.
    EXPECT_EQ(project.Notes,
              QStringList{"Picture record 4 is used by no background and is left out."});
}

// A project's backgrounds have no transparent colour; one the database gave
// a background picture is lost on a build, and the project says so.
TEST(ThemeReaderRecords, ABackgroundsTransparentColourIsNotedAsLost)
{
    QList<QByteArray> r = validRecords();
    r[3] = encoded(patterned({160, 124}, 1), 0, true, kWhite);
    const ThemeDatabase theme = readThemeDatabase(database(r), QStringLiteral("t.pdb"));
    // The transparent color has to survive reading first; without it the missing note would say
    // nothing about the project.
    ASSERT_TRUE(theme.Pictures[0].Bitmap.transparent);
    const ThemeProject project = makeThemeProject(theme, QString());
    EXPECT_EQ(project.Notes,
              QStringList{"Background picture 3 has a transparent color, which a project cannot "
                          "give a background; a database built again has none."});
}

// Pixels and a transparent index of the table entries no colour maps to
// are noted, each once.
TEST(ThemeReaderRecords, PixelsAndATransparentIndexOfForeignEntriesAreNoted)
{
    // The expected note for a given number of pixels, so the test checks the count along with the
    // wording.
    const auto pixels = [](int n) {
        return QStringLiteral("%1 pixels are of table entries 230 to 255, which no color maps to; "
                              "a database built again holds entry 215 or 210 for them.")
            .arg(n);
    };
    const QString index = QStringLiteral(
        "A transparent index is one of the table entries 230 to 255, which no color maps to; a "
        "database built again holds entry 215 or 210.");
    QList<QByteArray> r = validRecords();
    // At 256 colors a pixel is one byte, so the byte at the header size plus n is pixel n of the
    // first row. The flag for a transparent color is set as well, which brings its own note; that
    // is why the checks below count single notes and do not compare the whole list.
    r[3] = encoded(patterned({160, 124}, 1), kDepth256, true, kWhite);
    // A picture made by the encoder must give neither note, which shows that the later ones come
    // from the bytes set by hand.
    const QStringList plain = makeThemeProject(readThemeDatabase(database(r), "t.pdb"), {}).Notes;
    EXPECT_FALSE(plain.join('\n').contains("table entries 230 to 255"))
        << plain.join('\n').toStdString();

    // A single pixel is noted as well.
    r[3][kBitmapHeaderSize + 1] = char(255);
    const QStringList one = makeThemeProject(readThemeDatabase(database(r), "t.pdb"), {}).Notes;
    EXPECT_EQ(one.count(pixels(1)), 1) << one.join('\n').toStdString();
    EXPECT_EQ(one.count(index), 0) << one.join('\n').toStdString();

    // Three pixels of the first row, and the transparent index.
    r[3][kBitmapHeaderSize] = char(230);
    // Together with the lines around it this covers both ends of the range and a value inside it,
    // 230, 255 and 240, in the first, second and last pixel of a row of 160. Byte 12 of the header
    // is the transparent index, counted apart from the pixels.
    r[3][kBitmapHeaderSize + 1] = char(255);
    r[3][kBitmapHeaderSize + 159] = char(240);
    r[3][12] = char(230);
    const QStringList notes = makeThemeProject(readThemeDatabase(database(r), "t.pdb"), {}).Notes;
    EXPECT_EQ(notes.count(pixels(3)), 1) << notes.join('\n').toStdString();
    EXPECT_EQ(notes.count(index), 1) << notes.join('\n').toStdString();
}

// A complete 1-bit bitmap record of the size given, all pixels 0.
QByteArray wholeBitmap(int width, int height)
{
    // The record has all the bytes its header promises, so a refusal must come from the size
    // declared and not from missing data. At 1 bit even 4096 x 4096 pixels take just 512 x 4096
    // bytes, about 2 MB. Width and height must fit in 16 bits.
    PalmBitmapHeader h;
    h.width = std::uint16_t(width);
    h.height = std::uint16_t(height);
    h.rowBytes = std::uint16_t(palmRowBytes(width, kDepth1Bit));
    h.pixelSize = 1;
    // The multiplication is done in qsizetype. The zero fill supplies the pixels, and the header
    // is then written over the first bytes.
    QByteArray record(kBitmapHeaderSize + qsizetype(h.rowBytes) * height, '\0');
    writeBitmapHeader(h, reinterpret_cast<std::uint8_t*>(record.data()));
    return record;
}

// One way to make the valid records inconsistent. The first text names the test, the second is a
// part of the refusal to look for, and the function alters the records before they are written.
struct Inconsistency {
    const char* what;
    const char* message;
    std::function<void(QList<QByteArray>&)> change;
};

class ThemeReaderRefuses : public ::testing::TestWithParam<Inconsistency>
{
};

TEST_P(ThemeReaderRefuses, NamesTheFileAndTheProblem)
{
    QList<QByteArray> records = validRecords();
    // The unchanged records must be accepted first; otherwise a mistake in validRecords() would
    // look like a refusal of the change under test.
    ASSERT_NO_THROW(readThemeDatabase(database(records), QStringLiteral("test.pdb")));
    GetParam().change(records);
    try {
        readThemeDatabase(database(records), QStringLiteral("test.pdb"));
        // Reached when nothing was thrown. It records a failure and lets the test end normally,
        // with no exception for the handler below to catch.
        ADD_FAILURE() << "accepted: " << GetParam().what;
    } catch (const UserError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("test.pdb is not a valid theme database")))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String(GetParam().message)))
            << GetParam().what << ": " << e.text().toStdString();
    }
}

// The size cases step just one pixel over a limit where they can: 240 x 186 for a background, 36 x
// 60 for a digit and 72 x 60 for a symbol, narrow or wide. The table cases set its length against
// its count: cut to 4 bytes, one background would need 10, and with the count set to 0 the ten
// bytes are six too many.
INSTANTIATE_TEST_SUITE_P(
    Table, ThemeReaderRefuses,
    ::testing::Values(
        Inconsistency{"two records", "2 records", [](auto& r) { r = r.mid(0, 2); }},
        // Whole bitmaps of sizes no theme has are refused before any is
        // decoded: a database of a few megabytes could otherwise take
        // gigabytes.
        Inconsistency{"an enormous background",
                      "record 3 (background picture) declares 4096 x "
                      "4096 pixels; a theme's are at most 240 x 186",
                      [](auto& r) { r[3] = wholeBitmap(4096, 4096); }},
        Inconsistency{"a background a column too wide",
                      "record 3 (background picture) declares 241 x 186 pixels",
                      [](auto& r) { r[3] = wholeBitmap(241, 186); }},
        Inconsistency{"a background a row too high",
                      "record 3 (background picture) declares 240 x 187 pixels",
                      [](auto& r) { r[3] = wholeBitmap(240, 187); }},
        Inconsistency{"an enormous digit", "record 9 (digit 5) declares 37 x 60 pixels",
                      [](auto& r) { r[9] = wholeBitmap(37, 60); }},
        Inconsistency{"a digit a row too high", "record 4 (digit 0) declares 36 x 61 pixels",
                      [](auto& r) { r[4] = wholeBitmap(36, 61); }},
        Inconsistency{"an enormous symbol", "record 18 (wide symbol 1) declares 72 x 61 pixels",
                      [](auto& r) { r[18] = wholeBitmap(72, 61); }},
        Inconsistency{"a symbol a column too wide",
                      "record 14 (narrow symbol 1) declares 73 x 60 pixels",
                      [](auto& r) { r[14] = wholeBitmap(73, 60); }},
        Inconsistency{"table of 3 bytes", "3 bytes long", [](auto& r) { r[0].truncate(3); }},
        Inconsistency{"count without its entry", "1 backgrounds take 10",
                      [](auto& r) { r[0].truncate(4); }},
        Inconsistency{"entry without its count", "0 backgrounds take 4",
                      [](auto& r) { r[0][3] = 0; }},
        Inconsistency{"picture record 2", "shows record 2", [](auto& r) { r[0][9] = 2; }},
        Inconsistency{"picture record is a digit",
                      "shows record 4, which is not one of the picture records 3 to 3",
                      [](auto& r) { r[0][9] = 4; }},
        Inconsistency{"no picture records", "no picture records",
                      [](auto& r) {
                          // Taking out the one picture moves the digits down to record 3, so the
                          // table is changed to match. Otherwise the refusal would be about where
                          // the digits start and not about the missing pictures.
                          r.removeAt(3);
                          r[0][1] = 3;
                      }},
        Inconsistency{"first digit record 2", "first digit record is 2",
                      [](auto& r) { r[0][1] = 2; }},
        Inconsistency{"digits beyond the end", "first digit record is 15",
                      [](auto& r) { r[0][1] = 15; }},
        Inconsistency{"two symbols only", "followed by 2 records",
                      [](auto& r) { r = r.mid(0, 16); }},
        Inconsistency{"info of 11 bytes", "11 bytes long", [](auto& r) { r[1].chop(1); }},
        Inconsistency{"resolution 2", "resolution 2", [](auto& r) { r[1][0] = 2; }},
        Inconsistency{"MaxDepth 4", "MaxDepth 4", [](auto& r) { r[1][1] = 4; }},
        Inconsistency{"digit not a bitmap", "record 6 (digit 2)",
                      [](auto& r) { r[6] = "not a bitmap at all"; }},
        Inconsistency{"picture cut", "record 3 (background picture)",
                      [](auto& r) { r[3].chop(1); }},
        // Shorter than its header, a record is named for what it lacks,
        // not for sizes read past its end.
        Inconsistency{"picture shorter than its header",
                      "record 3 (background picture): the bitmap is 8 bytes long",
                      [](auto& r) { r[3] = wholeBitmap(4096, 4096).left(8); }},
        Inconsistency{"symbol with a colour table", "record 18 (wide symbol 1)",
                      [](auto& r) { r[18][6] = 0x40; }}),
    test::namedBy([](const Inconsistency& c) { return c.what; }));

// The three records every theme has are a whole theme: no background, no
// digits, no symbols.
TEST(ThemeReaderRecords, TheThreeFirstRecordsAloneAreATheme)
{
    QList<QByteArray> r = validRecords().mid(0, 3);
    // A first digit record of 0 stands for no digits, and a count of 0 leaves the table at its
    // shortest, 4 bytes.
    r[0] = be16(0) + be16(0);
    const ThemeDatabase theme = readThemeDatabase(database(r), QStringLiteral("t.pdb"));
    EXPECT_TRUE(theme.Backgrounds.isEmpty());
    EXPECT_TRUE(theme.Pictures.isEmpty());
    EXPECT_TRUE(theme.Digits.isEmpty());
    EXPECT_TRUE(theme.Symbols.isEmpty());
    // The stored text has five bytes; its closing zero is not part of the description.
    EXPECT_EQ(theme.Description, QStringLiteral("Info"));
}

TEST(ThemeReaderRecords, RefusesOtherDatabases)
{
    try {
        // The records are those of a valid theme, so type and creator are the one ground for
        // refusing it.
        readThemeDatabase(database(validRecords(), "TEXt", "REAd"), QStringLiteral("doc.pdb"));
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("doc.pdb is not an Orvella theme database: its type "
                                           "and creator are 'TEXt' and 'REAd', not 'Orvt' and "
                                           "'Orvl'"));
    }
}

// The refusal names the records the ten digits need and those there are.
INSTANTIATE_TEST_SUITE_P(DigitRange, ThemeReaderRefuses,
                         ::testing::Values(Inconsistency{"digits from record 15",
                                                         "need records 15 to 24 of records 3 to 19",
                                                         [](auto& r) { r[0][1] = 15; }}),
                         test::namedBy([](const Inconsistency& c) { return c.what; }));

// A change that leaves the database valid but gives a theme that a project has no way to express.
// The refusal is expected from makeThemeProject and not from reading.
struct Inexpressible {
    const char* what;
    std::function<void(QList<QByteArray>&)> change;
};

class ProjectRefuses : public ::testing::TestWithParam<Inexpressible>
{
};

TEST_P(ProjectRefuses, WhatAProjectCannotHold)
{
    QList<QByteArray> records = validRecords();
    GetParam().change(records);
    // Reading stays outside the expectation: if the reader refused the records, the exception
    // would fail the test and not pass for the refusal wanted.
    const ThemeDatabase theme = readThemeDatabase(database(records), QStringLiteral("t.pdb"));
    EXPECT_THROW(makeThemeProject(theme, QString()), UserError) << GetParam().what;
}

// A project keeps one depth and one transparent color for a whole strip, one depth for all
// backgrounds, and fixed sizes for the resolution. Each case breaks one of these while staying
// within the limits the reader sets.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectRefuses,
    ::testing::Values(Inexpressible{"digits of two depths",
                                    [](auto& r) {
                                        r[9] = encoded(patterned({24, 40}, 1), 0);
                                    }},
                      Inexpressible{"digits of two transparent colours",
                                    [](auto& r) {
                                        // Record 9 is digit 5. It alone gets a transparent color,
                                        // while the other nine digits have none.
                                        r[9] = encoded(patterned({24, 40}, 1), -1, true, kBlack);
                                    }},
                      Inexpressible{"a digit cell too wide",
                                    [](auto& r) {
                                        r[4] = encoded(patterned({25, 40}, 1), -1);
                                    }},
                      Inexpressible{"a wide symbol cell of high resolution",
                                    [](auto& r) {
                                        // A cell of 72 x 60 passes the reader, as high resolution
                                        // themes use it, but this theme is of standard resolution,
                                        // where wide cells are 48 x 40.
                                        r[19] = encoded(patterned({72, 60}, 1), 2);
                                    }},
                      Inexpressible{"a background too small",
                                    [](auto& r) {
                                        r[3] = encoded(patterned({160, 120}, 1), 0);
                                    }},
                      Inexpressible{"a background at 1 bit",
                                    [](auto& r) {
                                        r[3] = encoded(patterned({160, 124}, 1), -1);
                                    }},
                      Inexpressible{"backgrounds of two depths",
                                    [](auto& r) {
                                        // The second picture pushes the digits to record 5, so the
                                        // next line moves the first digit record too. No entry
                                        // shows the new picture, yet its different depth is
                                        // expected to be refused.
                                        r.insert(4, encoded(patterned({160, 124}, 1), 1));
                                        r[0][1] = 5;
                                    }}),
    test::namedBy([](const Inexpressible& c) { return c.what; }));

TEST(projectFileName, IsSafeInsideTheFolder)
{
    // Separators, colons and line breaks become underscores, runs of dots shrink to one, and
    // blanks and dots go from both ends. So ../../etc/passwd turns into .._.._etc_passwd, then
    // ._._etc_passwd, then _._etc_passwd. A name with nothing left becomes theme. The cut to 64
    // characters comes before the last trimming of the end, as the final case shows.
    const struct {
        QString theme, file;
    } cases[] = {
        {QStringLiteral("Harbour HiRes"), QStringLiteral("Harbour HiRes.ovt")},
        {QString(), QStringLiteral("theme.ovt")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_._etc_passwd.ovt")},
        {QStringLiteral(".."), QStringLiteral("theme.ovt")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden.ovt")},
        {QStringLiteral(" a...b. "), QStringLiteral("a.b.ovt")},
        {QStringLiteral("C:\\x\ny"), QStringLiteral("C__x_y.ovt")},
        {QStringLiteral("Gr\u00fc\u00dfe \u00e9t\u00e9"),
         QStringLiteral("Gr\u00fc\u00dfe \u00e9t\u00e9.ovt")},
        {QString(80, QLatin1Char('x')), QString(64, QLatin1Char('x')) + QStringLiteral(".ovt")},
        // Cut at 64 just after a blank and a dot: no blank or dot is left at
        // the end either.
        {QString(62, QLatin1Char('x')) + QStringLiteral(" .yyyy"),
         QString(62, QLatin1Char('x')) + QStringLiteral(".ovt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(projectFileName(c.theme), c.file) << c.theme.toStdString();
}

// --- Foreign databases: a note wherever a rebuild differs ---

// The bytes of a database made of these records, with the writer's header.
QByteArray databaseBytes(const QList<QByteArray>& records)
{
    // Unlike database(), this returns the raw bytes, so a test can alter the header or the record
    // list before reading them, or compare a rebuilt file byte for byte. The type and creator are
    // those of a theme.
    TPDBFile db;
    db.setDatabaseName(QStringLiteral("Foreign"));
    db.DatabaseType = QStringLiteral("Orvt");
    db.Creator = QStringLiteral("Orvl");
    for (const QByteArray& record : records)
        db.AddRecord(record.constData(), std::uint32_t(record.size()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(db.WriteToStream(buffer));
    return buffer.data();
}

// A database that reads well but holds something a rebuild will not keep. Records are altered
// first, then the database is written, then its bytes are altered. An empty function means that
// step is left out, and without a third one the rebuild must give the unchanged base theme.
struct ForeignBytes {
    const char* what;
    const char* note; // part of the note expected
    // Changes the records before the database is written, then its bytes.
    std::function<void(QList<QByteArray>&)> records = {};
    std::function<void(QByteArray&)> bytes = {};
    // The records a rebuild gives, when they are not the unchanged theme's.
    std::function<void(QList<QByteArray>&)> rebuilt = {};
};

// GoogleTest finds this by the type's namespace and prints the case's name in its messages.
// Without it a failure would show the raw bytes of the structure.
void PrintTo(const ForeignBytes& c, std::ostream* os)
{
    *os << c.what;
}

class ForeignDatabase : public ::testing::TestWithParam<ForeignBytes>
{
};

// A high-resolution theme: one background at 16 grays (record 3), digits at
// 1 bit (records 4-13, 36 pixels a row: four bits of padding), symbols at
// 65k colours without transparency (records 14-19).
QList<QByteArray> foreignBaseRecords()
{
    // These records must match what the builder itself writes, down to the last byte, because the
    // tests compare a rebuilt file with them. MaxDepth is 3 for the 65k symbols, and the length 13
    // counts the twelve letters of the text and its zero. A digit row of 36 bits takes 5 bytes, or
    // 40 bits, which leaves the four spare ones.
    QList<QByteArray> r;
    r.append(be16(4) + be16(1) + test::bytes({2, 4, 0, 24}) + be16(3));
    r.append(test::bytes({1, 3, 0, 0, 215, 215, 0, 0, 0, 0, 0, 0}));
    r.append(QByteArray("Foreign info", 13));
    r.append(encoded(patterned({240, 186}, 1), kDepth16Gray));
    for (int i = 0; i < 10; ++i)
        r.append(encoded(patterned({36, 60}, i), kDepth1Bit));
    for (int i = 0; i < 6; ++i)
        r.append(encoded(patterned(i < 4 ? QSize(12, 60) : QSize(72, 60), i), kDepth65k));
    return r;
}

// The project of the foreign base database with `name` in its 32-byte name
// field.
ThemeProject projectOfThemeNamed(const char* name)
{
    QByteArray bytes = databaseBytes(foreignBaseRecords());
    // The field starts as zeros and takes the name at its front, so a name of up to 31 bytes keeps
    // a closing zero. A name longer than 32 would lengthen the field and shift all that follows.
    // At exactly 32 bytes the field replaces its equal, and the record offsets stay right.
    QByteArray field(32, '\0');
    field.replace(0, qsizetype(std::strlen(name)), name);
    bytes.replace(0, 32, field);
    return makeThemeProject(readThemeDatabase(readPalmDatabase(bytes, "named.pdb"), "named.pdb"),
                            QString());
}

// The bytes of a database built from the project after it is written into
// `folder` and loaded again.
QByteArray rebuiltBytes(const ThemeProject& project, const QString& folder)
{
    // Follows the path a user's project takes. The pictures go to disk first because the project
    // refers to them by file, then the project is saved, loaded into an empty document and built.
    // What the project file does not keep is therefore missing from the result. The project must
    // have been made for an existing folder, since its paths are used as they are.
    for (const ExtractedPicture& picture : project.Pictures)
        savePictureFile(picture.Picture, picture.Path);
    TThemeDocument extracted = project.Document;
    SaveProject(extracted, project.ProjectPath);
    TThemeDocument loaded;
    LoadProject(loaded, project.ProjectPath);
    const QString rebuilt = QDir(folder).filePath("rebuilt.pdb");
    CreateThemeDatabase(loaded, rebuilt, nullptr);
    return test::readAll(rebuilt);
}

TEST_P(ForeignDatabase, NotesWhatARebuildChanges)
{
    const ForeignBytes& c = GetParam();
    QTemporaryDir dir;
    QList<QByteArray> expected = foreignBaseRecords();
    // The base bytes are taken before the case may alter the expected records on the next lines;
    // swapped, the check of the unchanged theme would run on altered records.
    const QByteArray original = databaseBytes(expected);
    if (c.rebuilt)
        c.rebuilt(expected);
    {
        // The theme itself builds again unchanged.
        const ThemeProject project = makeThemeProject(
            readThemeDatabase(readPalmDatabase(original, "base.pdb"), "base.pdb"), dir.path());
        // With no notes for the base theme, the note found further down can come just from the
        // case's own change.
        EXPECT_TRUE(project.Notes.isEmpty()) << project.Notes.join('\n').toStdString();
    }
    QList<QByteArray> records = foreignBaseRecords();
    if (c.records)
        c.records(records);
    QByteArray foreign = databaseBytes(records);
    // Byte changes come last because writing the database lays out its header and record list
    // anew.
    if (c.bytes)
        c.bytes(foreign);

    const ThemeProject project = makeThemeProject(
        readThemeDatabase(readPalmDatabase(foreign, "foreign.pdb"), "foreign.pdb"), dir.path());
    EXPECT_TRUE(project.Notes.join('\n').contains(QLatin1String(c.note)))
        << c.what << ": " << project.Notes.join('\n').toStdString();

    // What a rebuild of the extracted project gives: the theme without the
    // foreign bytes.
    const QByteArray again = rebuiltBytes(project, dir.path());
    // The rebuilt file must differ from the foreign one, which shows the change is one a rebuild
    // loses, and must equal the expected theme, which shows that nothing else is lost.
    EXPECT_NE(again, foreign) << c.what;
    EXPECT_EQ(again, databaseBytes(expected)) << c.what;
}

// Takes the value as an int so that bytes above 127, such as 230, can be written plainly in the
// tables below.
void setByte(QByteArray& record, int at, int value)
{
    record[at] = char(value);
}

// The 65k symbols (records 14-19) with the transparent colour 12 34 56.
void transparentSymbols(QList<QByteArray>& r)
{
    // All six symbols are changed alike, since a strip has one transparent color. The flags 0x24
    // join the transparency bit 0x20 to the direct color bit 0x04, without which a 16-bit bitmap
    // is refused. Bytes 21 to 23 hold red, green and blue. It serves both as a change and as the
    // expected result.
    for (int i = 14; i < 20; ++i) {
        setByte(r[i], 6, 0x24);
        setByte(r[i], 21, 0x12);
        setByte(r[i], 22, 0x34);
        setByte(r[i], 23, 0x56);
    }
}

// Each case pairs a note with one altered spot. For instance the name Foreign ends with its zero
// at byte 7, so an x at byte 20 lies behind the end, unseen by the name itself. Cases with a third
// function are those where the rebuild does not return to the base: an empty text gains its zero,
// and entries 230 and 255 become 215 and 210.
INSTANTIATE_TEST_SUITE_P(
    Table, ForeignDatabase,
    ::testing::Values(
        ForeignBytes{"bytes after the name's zero",
                     "bytes after the end of the name",
                     {},
                     [](QByteArray& b) { setByte(b, 20, 'x'); }},
        ForeignBytes{"reserved byte 2 of the theme info", "reserved bytes of the theme info",
                     [](auto& r) { setByte(r[1], 2, 1); }},
        ForeignBytes{"reserved byte 11 of the theme info", "reserved bytes of the theme info",
                     [](auto& r) { setByte(r[1], 11, 0x80); }},
        ForeignBytes{"an empty info text record",
                     "info text record is empty",
                     [](auto& r) { r[2].clear(); },
                     {},
                     [](auto& r) { r[2] = QByteArray(1, '\0'); }},
        ForeignBytes{"zero gap bytes",
                     "not the usual two",
                     {},
                     [](QByteArray& b) {
                         // The record list starts at byte 78 with 8 bytes for each of the 20
                         // records, so it ends at 238, where the two gap bytes stand. Their values
                         // change but not their number, so no offset needs correcting.
                         const int gap = 78 + 8 * 20;
                         b[gap] = b[gap + 1] = 0;
                     }},
        ForeignBytes{"four gap bytes",
                     "The 4 bytes between the record list",
                     {},
                     [](QByteArray& b) {
                         // Two more bytes after "RD": every record starts two bytes later.
                         b.insert(78 + 8 * 20 + 2, "RD", 2);
                         // Two more gap bytes push all the record data back, so each offset in the
                         // list must grow by two. Left alone, the offsets would give each record
                         // two bytes that are not its own.
                         for (int i = 0; i < 20; ++i) {
                             // A list entry begins with its four-byte offset, followed by one byte
                             // of attributes and three of unique ID, so the first four bytes alone
                             // are rewritten.
                             const qsizetype at = 78 + 8 * i;
                             const std::uint32_t offset = getBigEndian32(b, at) + 2;
                             putBigEndian32(b.data() + at, offset);
                         }
                     }},
        ForeignBytes{"a transparent index without the flag", "transparent index or color",
                     [](auto& r) { setByte(r[3], 12, 5); }},
        ForeignBytes{"a 16-bit transparent color without the flag", "transparent index or color",
                     [](auto& r) { setByte(r[14], 23, 0x40); }},
        ForeignBytes{"the index byte of a 16-bit transparent color",
                     "transparent index or color",
                     [](auto& r) {
                         // The strip first gets a proper transparent color, and then one symbol
                         // gets a value in byte 20, the index that a 16-bit bitmap has no use for.
                         // The rebuild keeps the color and drops the index.
                         transparentSymbols(r);
                         setByte(r[16], 20, 7);
                     },
                     {},
                     transparentSymbols},
        ForeignBytes{"a compression type", "compression type or reserved bytes",
                     [](auto& r) { setByte(r[4], 13, 2); }},
        ForeignBytes{"reserved header bytes", "compression type or reserved bytes",
                     [](auto& r) { setByte(r[5], 15, 1); }},
        ForeignBytes{"the reserved byte of the 16-bit info", "compression type or reserved bytes",
                     [](auto& r) { setByte(r[19], 19, 1); }},
        // Default colours of the entries no colour maps to, named with the
        // colour they show.
        ForeignBytes{"a default color of entry 230",
                     "Default color 1 is table entry 230, which the same color (RGB 00 00 00) "
                     "never maps to; a database built again holds entry 215.",
                     [](auto& r) { setByte(r[1], 3, 230); },
                     {},
                     [](auto& r) { setByte(r[1], 3, 215); }},
        ForeignBytes{"a default color of entry 255",
                     "Default color 4 is table entry 255, which the same color (RGB 00 FF 00) "
                     "never maps to; a database built again holds entry 210.",
                     [](auto& r) { setByte(r[1], 6, 255); },
                     {},
                     [](auto& r) { setByte(r[1], 6, 210); }},
        // The info text as the project file keeps it: without control
        // characters, blanks at its ends or surrounding quotes, ended by
        // its only zero byte.
        ForeignBytes{"a control character in the info text",
                     "The info text holds control characters",
                     [](auto& r) { r[2] = QByteArray("Foreign\x1finfo", 13); },
                     {},
                     [](auto& r) { r[2] = QByteArray("Foreign?info", 13); }},
        ForeignBytes{"a blank at the end of the info text",
                     "The info text starts or ends with a blank",
                     [](auto& r) { r[2] = QByteArray("Foreign info ", 14); }},
        ForeignBytes{"the info text in quotes",
                     "The info text starts or ends with a blank or is in quotes",
                     [](auto& r) { r[2] = QByteArray("\"Foreign info\"", 15); }},
        ForeignBytes{"bytes after the info text's zero", "does not end with its only zero byte",
                     [](auto& r) { r[2].append("xy", 2); }},
        ForeignBytes{"an info text without its zero", "does not end with its only zero byte",
                     [](auto& r) { r[2].chop(1); }},
        ForeignBytes{"a MaxDepth below the symbols' depth",
                     "MaxDepth is 2, but the pictures give 3, which a database built again holds.",
                     [](auto& r) { setByte(r[1], 1, 2); }},
        ForeignBytes{"padding bits at a row's end", "bits set after the last pixel",
                     [](auto& r) {
                         // Row 7 of digit 0: five bytes, the low four bits unused.
                         r[4][16 + 7 * 5 + 4] = char(r[4][16 + 7 * 5 + 4] | 0x01);
                     }}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter's name, so all else
        // becomes an underscore. Names must be unique within the suite, so two cases may not
        // differ in punctuation alone. The cast is needed because isalnum is undefined for
        // negative values, which a plain char can have.
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A high-resolution theme without symbols, or without digits and symbols,
// becomes a project without them (a new high-resolution project has the
// built-in symbols), which builds the same bytes again.
TEST(ForeignDatabaseStrips, AThemeWithoutStripsBuildsAgainWithoutThem)
{
    const struct {
        const char* what;
        int records;
        bool digits;
    } cases[] = {{"no symbols", 14, true}, {"no digits, no symbols", 4, false}};
    for (const auto& c : cases) {
        // The first 14 records end with the last digit, and the first 4 with the background
        // picture. Cutting the list is enough to drop the symbols, since the table has no field
        // for them.
        QList<QByteArray> r = foreignBaseRecords().mid(0, c.records);
        r[1][1] = kDepth16Gray; // MaxDepth: that of the background
        // Without digit records the table must say 0, or it would point past the end and be
        // refused.
        if (!c.digits)
            r[0][1] = 0;
        const QByteArray original = databaseBytes(r);
        QTemporaryDir dir;
        const ThemeProject project = makeThemeProject(
            readThemeDatabase(readPalmDatabase(original, "plain.pdb"), "plain.pdb"), dir.path());
        EXPECT_TRUE(project.Notes.isEmpty())
            << c.what << ": " << project.Notes.join('\n').toStdString();
        EXPECT_FALSE(project.Document.HasSymbols) << c.what;
        EXPECT_EQ(project.Document.NumbersImagePresent, c.digits) << c.what;
        // The background always gives one picture, and the digits strip adds the second when it is
        // there.
        EXPECT_EQ(project.Pictures.size(), c.digits ? 2 : 1) << c.what;
        // The absence of symbols has to survive the project file as well: if loading brought the
        // built-in ones back, the rebuilt file would have extra records.
        EXPECT_EQ(rebuiltBytes(project, dir.path()), original) << c.what;
    }
}

// A theme laid out from its headers (as an extraction reads it) is decoded
// picture by picture as its files are written, the picture no background
// uses too: afterwards it holds no pixels, and its notes are those of the
// theme read whole, with what decoding found in every record.
TEST(ForeignDatabaseExtraction, DecodesEveryPictureAsItIsWritten)
{
    QList<QByteArray> r = foreignBaseRecords();
    // The extra picture at 240 x 186 is sound but has three bytes after its pixels. These are
    // found when the record is decoded, which makes it a test of whether the unused picture is
    // decoded too.
    r.insert(4, encoded(patterned({240, 186}, 2), kDepth16Gray) + QByteArray("xyz", 3));
    r[0][1] = 5; // the digits start a record later
    const PalmDatabase db = readPalmDatabase(databaseBytes(r), "unused.pdb");
    QTemporaryDir dir;
    const ThemeProject whole = makeThemeProject(readThemeDatabase(db, "unused.pdb"), dir.path());
    EXPECT_TRUE(whole.Notes.join('\n').contains("Record 4 has 3 bytes after its pixels"))
        << whole.Notes.join('\n').toStdString();

    // Not const, because writing the project records in the theme what decoding each picture
    // found.
    ThemeDatabase theme = readThemeDatabaseLayout(db, "unused.pdb");
    const ThemeProject project = makeThemeProject(theme, dir.path());
    // One background, the digits and the symbols. The unused picture gets no file, and the one
    // that does holds no pixels yet.
    ASSERT_EQ(project.Pictures.size(), 3);
    EXPECT_TRUE(project.Pictures[0].Picture.isNull());
    writeThemeProject(theme, project, "unused.pdb");
    for (const ThemeImage& image : theme.Pictures)
        EXPECT_TRUE(image.Bitmap.picture.isNull()) << image.Record;
    // The notes are made anew from the theme after writing, so they must now include the bytes
    // after record 4, although its pixels are gone again.
    EXPECT_EQ(makeThemeProject(theme, dir.path()).Notes, whole.Notes);
    EXPECT_EQ(loadPictureFile(project.Pictures[0].Path), whole.Pictures[0].Picture);
}

// A control character in the name, which would end or split its line in the
// project file, becomes "?" and is noted; a blank or a tilde is no control
// character.
TEST(ForeignDatabaseName, AControlCharacterInTheNameIsNoted)
{
    // Some literals are split because a hexadecimal escape takes in all hexadecimal digits that
    // follow: unsplit, the b would become part of the control character. The cases cover the first
    // and last values below the blank, the value 7F, and a tab and a line break together.
    const struct {
        const char* name;
        const char* kept;
    } cases[] = {
        {"a\x01"
         "b",
         "a?b"},
        {"a\x1f"
         "b",
         "a?b"},
        {"a\x7f"
         "b",
         "a?b"},
        {"a\tb\n", "a?b?"},
        {"a b~", "a b~"},
    };
    const QString note = QStringLiteral("The theme name holds control characters; the project has "
                                        "\"?\" in their place.");
    for (const auto& c : cases) {
        const ThemeProject project = projectOfThemeNamed(c.name);
        EXPECT_EQ(project.Document.Name, QString::fromLatin1(c.kept));
        // A note is expected exactly when the kept name differs from the stored one, so the last
        // case, with a blank and a tilde, must have none.
        EXPECT_EQ(project.Notes.contains(note), std::strcmp(c.name, c.kept) != 0)
            << c.kept << ": " << project.Notes.join('\n').toStdString();
    }
}

// A high-resolution theme whose backgrounds have 65k colours cannot be built
// again, and the project says so; one without backgrounds, or of standard
// resolution, can.
TEST(ForeignDatabaseName, HighResolutionBackgroundsOf65kColoursAreNoted)
{
    const QString note = QStringLiteral(
        "A high resolution theme with 65k color backgrounds cannot be built; choose fewer colors "
        "for the backgrounds in the project.");
    // Three themes, each with a 65k background picture, of which just the first should get the
    // note. The other two change one condition each: no entry shows the picture, or the resolution
    // is standard.
    const struct {
        const char* what;
        bool high, used, noted;
    } cases[] = {
        {"high resolution", true, true, true},
        {"no background uses the picture", true, false, false},
        {"standard resolution", false, true, false},
    };
    for (const auto& c : cases) {
        QList<QByteArray> r = foreignBaseRecords();
        if (c.high) {
            r[3] = encoded(patterned({240, 186}, 1), kDepth65k);
        } else {
            // The whole set of records is exchanged, as the digits and symbols have other cell
            // sizes at standard resolution too.
            r = validRecords();
            r[3] = encoded(patterned({160, 124}, 1), kDepth65k);
        }
        // The table keeps its first digit record but lists no backgrounds. The picture stays in
        // the database as record 3, now unused, and the project is still expected to take 65k as
        // its background depth.
        if (!c.used)
            r[0] = be16(r[0][1]) + be16(0);
        const ThemeProject project = makeThemeProject(
            readThemeDatabase(readPalmDatabase(databaseBytes(r), "deep.pdb"), "deep.pdb"), {});
        EXPECT_EQ(project.Document.BackDepth, kDepth65k) << c.what;
        EXPECT_EQ(project.Notes.contains(note), c.noted)
            << c.what << ": " << project.Notes.join('\n').toStdString();
    }
}

// A name that fills the whole field, without its zero, is noted: a
// database built again keeps 31 of its bytes.
TEST(ForeignDatabaseName, ANameOfAllThirtyTwoBytesIsNoted)
{
    QByteArray bytes = databaseBytes(foreignBaseRecords());
    // All 32 bytes of the field are taken, so no zero ends the name.
    bytes.replace(0, 32, QByteArray(32, 'z'));
    QTemporaryDir dir;
    const ThemeProject project = makeThemeProject(
        readThemeDatabase(readPalmDatabase(bytes, "full.pdb"), "full.pdb"), dir.path());
    EXPECT_TRUE(project.Notes.join('\n').contains("fills all 32 bytes"))
        << project.Notes.join('\n').toStdString();
    // The same field with its last byte zero holds a name of 31 bytes, the longest that a rebuild
    // keeps, and the note must go.
    bytes[31] = '\0';
    const ThemeProject shorter = makeThemeProject(
        readThemeDatabase(readPalmDatabase(bytes, "full.pdb"), "full.pdb"), dir.path());
    EXPECT_FALSE(shorter.Notes.join('\n').contains("fills all 32 bytes"));
}

// A name the project file would read otherwise, with blanks at an end or in
// one pair of quotes, is noted; quotes that do not enclose it are kept.
TEST(ForeignDatabaseName, ANameTheProjectFileDoesNotKeepIsNoted)
{
    // The quotes count when they form a pair around the whole name, even around nothing, as in the
    // case of two quotes alone. A single quote, an opening one without its partner and a pair
    // inside the name are left as they are.
    const struct {
        const char* name;
        bool noted;
    } cases[] = {
        {" lead", true}, {"trail ", true},  {"\"quoted\"", true}, {"\"\"", true},
        {"\"", false},   {"\"open", false}, {"a \"b\" c", false}, {"plain", false},
    };
    const QString note = QStringLiteral("The theme name starts or ends with a blank or is in "
                                        "quotes, which the project file does not keep.");
    for (const auto& c : cases) {
        const ThemeProject project = projectOfThemeNamed(c.name);
        // The document itself still holds the name unchanged, blanks and quotes included; the note
        // is about what is lost once it passes through the project file.
        EXPECT_EQ(project.Document.Name, QString::fromLatin1(c.name));
        EXPECT_EQ(project.Notes.contains(note), c.noted)
            << c.name << ": " << project.Notes.join('\n').toStdString();
    }
}

// Bytes after a record's pixels, and record IDs or attributes of another
// writer on the very first record.
INSTANTIATE_TEST_SUITE_P(
    RecordDetails, ForeignDatabase,
    ::testing::Values(ForeignBytes{"bytes after a digit's pixels",
                                   "Record 5 has 3 bytes after its pixels",
                                   [](auto& r) { r[5].append("xyz", 3); }},
                      ForeignBytes{"another unique ID on record 0",
                                   "values of another writer",
                                   {},
                                   [](QByteArray& b) { setByte(b, 78 + 7, 9); }},
                      ForeignBytes{"attributes on record 0",
                                   "values of another writer",
                                   {},
                                   [](QByteArray& b) { setByte(b, 78 + 4, 0x40); }}),
    test::namedBy([](const ForeignBytes& c) { return c.what; }));

} // namespace
