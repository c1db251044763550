// SPDX-License-Identifier: MIT
#include "database/ThemeBuild.h"

#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmBitmapFormat.h"
#include "imaging/PalmPalette.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/Netpbm.h"
#include "support/TestPictures.h"
#include "support/TestSupport.h"
#include "support/ThemeSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>

#include <functional>
#include <utility>

namespace vk
{
namespace
{

using test::patterned;

using test::bytes;

// Reads two bytes, high byte first. The quint8 casts matter because char may be signed: without
// them the bytes 0x00 0xD7 would come out negative instead of as 215. Nothing checks the range, so
// at + 1 must lie inside the array.
int be16(const QByteArray& b, int at)
{
    return (quint8(b[at]) << 8) | quint8(b[at + 1]);
}

// Joins two be16 halves. Both are widened to quint32 before the shift, so a value with the top bit
// set never passes through a signed int.
quint32 be32(const QByteArray& b, int at)
{
    return (quint32(be16(b, at)) << 16) | quint32(be16(b, at + 2));
}

// Reads a written database back through its record list, checking the
// structure that every database must have on the way.
struct Database {
    QByteArray file;
    QList<QByteArray> records;

    // Only reports problems and never throws, so after a bad file the record list can be empty or
    // short. The accessors below index records without a check; a test that is unsure of the file
    // should assert the record count first.
    explicit Database(const QByteArray& bytes) : file(bytes)
    {
        // 80 bytes is the size with no records at all: 78 of header and the two marker bytes.
        // Stopping here keeps the reads of the header inside the array.
        if (file.size() < 80) {
            ADD_FAILURE() << "file of " << file.size() << " bytes";
            return;
        }
        const int n = be16(file, 76);
        // Each record has an eight-byte entry in a list that starts at 78, and the two marker
        // bytes follow the list. With three records the list ends at 102 and the data starts at
        // 104.
        const int dataStart = 80 + 8 * n;
        EXPECT_EQ(file.mid(78 + 8 * n, 2), "RD");
        // The first record has to start directly behind the marker, with no gap.
        quint32 expectedOffset = quint32(dataStart);
        for (int i = 0; i < n; ++i) {
            const quint32 offset = be32(file, 78 + 8 * i);
            // The list holds offsets but no lengths, so a record ends where the next one starts
            // and the last one ends with the file. Stray bytes at the end of a file would
            // therefore show up as part of the last record.
            const quint32 end = i + 1 < n ? be32(file, 78 + 8 * (i + 1)) : quint32(file.size());
            EXPECT_EQ(offset, expectedOffset) << "record " << i;
            // The four bytes after the offset are one attribute byte and a three-byte ID.
            // Comparing them as one number checks both: the attributes must be zero and the IDs
            // must count up from 1.
            EXPECT_EQ(be32(file, 82 + 8 * i), quint32(i + 1)) << "attributes and ID of " << i;
            records.append(file.mid(int(offset), int(end - offset)));
            expectedOffset = end;
        }
    }

    // Returns the whole 32-byte field with its zero padding, so an expected value has to spell out
    // the zeros as well.
    QByteArray name() const { return file.left(32); }
    int firstDigitRecord() const { return be16(records[0], 0); }
    int backgroundCount() const { return be16(records[0], 2); }
    // Record 0 starts with two 16-bit numbers, the first digit record and the background count,
    // and then has six bytes for each background. The picture's record number is the last two of
    // those six, hence 4 + 6 * k + 4; for k = 1 it is read at offset 14.
    int pictureRecord(int k) const { return be16(records[0], 8 + 6 * k); }
    // Read as signed because the 1-bit depth is stored as -1, which would otherwise appear as 255.
    int maxDepth() const { return qint8(records[1][1]); }
};

// Keeps the progress texts in the order they arrive, so that tests can compare the whole sequence
// and see how far a failed build got.
class RecordingSink : public ProgressSink
{
public:
    QStringList texts;
    void SetText(const QString& text) override { texts.append(text); }
};

// Gives the bytes a picture record should have, by calling the encoder directly on a slice that
// starts at column left. Each call uses a fresh palette, and the encoder's last argument,
// dithering, is left at its default; tests of dithering have to call EncodePalmBitmap themselves.
QByteArray encoded(const QImage& source, int left, int width, int height, int depth,
                   bool transparent, WinColor transparentColor)
{
    TPalmPalette palette;
    return EncodePalmBitmap(palette, source, left, width, height, depth, transparent,
                            transparentColor);
}

using test::background;

// Googletest makes a new fixture for every test, so each one starts with a default document, an
// empty folder and an empty list of texts. The folder and all files in it go away with the
// fixture.
class ThemeBuild : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    TThemeDocument doc;
    RecordingSink sink;
    QString output;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only the path is set here. The file does not exist until a test writes it, which lets
        // failing builds be checked for leaving nothing behind.
        output = dir.filePath("theme.pdb");
    }

    // Saves a BMP in the test folder and returns its path, replacing an earlier file of that name.
    // The save is checked with EXPECT because ASSERT macros cannot be used in a function that
    // returns a value.
    QString picture(const QString& name, QSize size, int seed)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(patterned(size, seed).save(path, "BMP"));
        return path;
    }

    void setHighResolution(bool on)
    {
        // The resolution decides every picture size; the depths are set by
        // each test, so the depth lowering of the switch does not matter here.
        doc.HighResolution = on;
    }

    // The strip sizes are taken from the document at the moment of the call, so the resolution
    // must be set first. Passing false adds no symbols but does not remove those of an earlier
    // call either.
    void addStrips(bool withSymbols)
    {
        doc.NumbersImage = patterned(doc.numbersStripSize(), 7);
        doc.NumbersImagePresent = true;
        doc.HasNumbers = true;
        if (withSymbols) {
            doc.SymbolsImage = patterned(doc.symbolsStripSize(), 11);
            doc.HasSymbols = true;
        }
    }

    // Goes through the real output file rather than memory, and parses what was read back. A
    // UserError from the build passes through to the test.
    Database build()
    {
        CreateThemeDatabase(doc, output, &sink);
        return Database(test::readAll(output));
    }
};

TEST_F(ThemeBuild, EmptyThemeHasThreeRecords)
{
    doc.Name = "Plain";
    doc.Description = "Hello";
    const Database db = build();

    // The terms are the header with its marker, three list entries of eight bytes, and the three
    // records of 4, 12 and 6 bytes: 126 in all.
    EXPECT_EQ(db.file.size(), 80 + 24 + 4 + 12 + 6);
    EXPECT_EQ(db.name(), QByteArray("Plain") + QByteArray(27, '\0'));
    EXPECT_EQ(db.file.mid(60, 8), "OrvtOrvl");
    ASSERT_EQ(db.records.size(), 3);
    // Without digits the first digit record is given as 0, and without backgrounds the table ends
    // after its count of 0.
    EXPECT_EQ(db.records[0], bytes({0, 0, 0, 0}));
    // Standard resolution, MaxDepth 2 (the default BackDepth); the default
    // colours white, black, black, white as 256-colour indexes.
    EXPECT_EQ(db.records[1], bytes({0, 2, 0, 0, 215, 215, 0, 0, 0, 0, 0, 0}));
    // The explicit length of 6 takes in the literal's terminating zero, which is part of the
    // record.
    EXPECT_EQ(db.records[2], QByteArray("Hello", 6));
    // The stages are announced even when there is nothing to add in them; only the texts for
    // single pictures are missing.
    EXPECT_EQ(sink.texts,
              QStringList({"Start", "Adding info", "Adding images", "Adding symbols", "Done"}));
}

// At 65k colours the handheld leaves out the pixels whose stored value is the
// transparent colour's, as netpbm's Palm decoder reads that colour: every
// pixel painted in it, and no other, whatever the order of its components.
TEST_F(ThemeBuild, SixteenBitStripsLeaveOutTheirTransparentColourAsNetpbmReadsIt)
{
    doc.NumbersDepth = kDepth65k;
    doc.SymbolsDepth = kDepth65k;
    addStrips(true);
    doc.NumbersTransparent = doc.SymbolsTransparent = true;
    doc.NumbersTransColor = makeWinColor(0x12, 0x34, 0x56);
    doc.SymbolsTransColor = makeWinColor(0xF0, 0x80, 0x08);
    constexpr int kPaintedRows = 10;
    // The colour is painted over the top rows of both strips after addStrips has filled them.
    // Every digit and symbol is a vertical slice of its strip, so each record gets the same ten
    // painted rows, whatever its width.
    for (auto [strip, colour] : {std::pair{&doc.NumbersImage, doc.NumbersTransColor},
                                 std::pair{&doc.SymbolsImage, doc.SymbolsTransColor}})
        for (int y = 0; y < kPaintedRows; ++y)
            for (int x = 0; x < strip->width(); ++x)
                strip->setPixel(x, y, toQRgb(colour));

    const Database db = build();
    const int firstDigit = db.firstDigitRecord();
    // Ten digits and six symbols follow the first digit record and end the database.
    ASSERT_EQ(db.records.size(), firstDigit + 16);
    for (int k = 0; k < 16; ++k) {
        const QByteArray& record = db.records[firstDigit + k];
        const WinColor colour = k < 10 ? doc.NumbersTransColor : doc.SymbolsTransColor;
        EXPECT_EQ(test::transparentColorWithNetpbm(record), test::netpbmColorText(colour))
            << "record " << firstDigit + k;
        const QImage shown = test::decodeWithNetpbm(record);
        ASSERT_FALSE(shown.isNull());
        // Colours are compared as 16-bit values because that is all a record stores. Comparing the
        // full 24 bits would report differences that come only from the dropped low bits.
        const auto value = [](QRgb c) {
            return pack565(unsigned(qRed(c)), unsigned(qGreen(c)), unsigned(qBlue(c)));
        };
        const std::uint16_t left = value(toQRgb(colour));
        // Counts the pixels for which having the transparent value and lying in a painted row
        // disagree. That covers both mistakes, a painted pixel that would stay visible and another
        // pixel that would vanish, and gives one failure for a record instead of thousands.
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                wrong += (value(shown.pixel(x, y)) == left) != (y < kPaintedRows);
        EXPECT_EQ(wrong, 0) << "record " << firstDigit + k;
    }
}

TEST_F(ThemeBuild, PathsThatDifferInCaseShareOnePicture)
{
    // Written in this order so that Day.bmp holds the first picture also on
    // a file system that does not tell the two names apart.
    picture("day.bmp", {160, 124}, 2);
    const QString day = picture("Day.bmp", {160, 124}, 1);
    const QString night = picture("Night.bmp", {200, 150}, 3); // larger is no error
    doc.BackDepth = kDepth256;
    doc.Backgrounds = {background(day, 0, 1, 6, 18),
                       background(dir.filePath("day.bmp"), 1, 4, 0, 24),
                       background(night, 2, 3, 20, 5)};

    const Database db = build();

    ASSERT_EQ(db.records.size(), 5);
    // There is no digit record, so the first number is 0. Each row after the count is one
    // background: its four settings and then the picture record. The first two rows both name
    // record 3 although their paths are spelled differently, and the night picture gets record 4.
    EXPECT_EQ(db.records[0], bytes({0, 0, 0,  3,           //
                                    0, 1, 6,  18, 0, 3,    //
                                    1, 4, 0,  24, 0, 3,    //
                                    2, 3, 20, 5,  0, 4})); //
    // Loaded from the path as its first entry spells it.
    EXPECT_EQ(db.records[3], encoded(loadPictureFile(day), 0, 160, 124, 2, false, 0));
    // The picture is 200 x 150, but only 160 x 124 of it goes into the record.
    EXPECT_EQ(db.records[4], encoded(loadPictureFile(night), 0, 160, 124, 2, false, 0));
    // A picture is announced once however many backgrounds use it, and its name appears in lower
    // case.
    EXPECT_EQ(sink.texts, QStringList({"Start", "Adding info", "Adding images", "Adding day.bmp",
                                       "Adding night.bmp", "Adding symbols", "Done"}));
}

// The widths are written out as numbers instead of being asked from the document, so the slicing
// is checked against independent values. At standard resolution the digit strip is 10 * 24 = 240
// wide and the symbols strip 2 * 48 + 4 * 8 = 128.
struct FullCase {
    bool highResolution;
    int backDepth, numbersDepth, symbolsDepth;
    int cell, narrow, wide; // widths
};

class ThemeBuildFull : public ThemeBuild, public ::testing::WithParamInterface<FullCase>
{
};

TEST_P(ThemeBuildFull, PicturesThenDigitsThenNarrowAndWideSymbols)
{
    const FullCase c = GetParam();
    // Has to come before the pictures and strips are made, since their sizes are asked from the
    // document.
    setHighResolution(c.highResolution);
    const QSize back = doc.backgroundSize();
    const QString a = picture("a.bmp", back, 1);
    const QString b = picture("b.bmp", back, 2);
    // The first picture is used twice, with another one in between, so a shared record is also
    // needed when the uses are not neighbours.
    doc.Backgrounds = {background(a, 2, 4, 0, 24), background(b, 2, 4, 0, 24),
                       background(a, 0, 0, 1, 2)};
    doc.BackDepth = c.backDepth;
    addStrips(true);
    doc.NumbersDepth = c.numbersDepth;
    doc.NumbersTransparent = true;
    doc.NumbersTransColor = makeWinColor(0x12, 0x34, 0x56);
    doc.SymbolsDepth = c.symbolsDepth;
    doc.SymbolsTransparent = true;
    doc.SymbolsTransColor = makeWinColor(200, 10, 10);

    const Database db = build();

    // Three fixed records, two different pictures, ten digits and six symbols make 21. The digits
    // therefore start at 3 + 2 = 5.
    ASSERT_EQ(db.records.size(), 21);
    EXPECT_EQ(db.firstDigitRecord(), 5);
    EXPECT_EQ(db.backgroundCount(), 3);
    EXPECT_EQ(db.pictureRecord(0), 3);
    EXPECT_EQ(db.pictureRecord(1), 4);
    EXPECT_EQ(db.pictureRecord(2), 3);
    EXPECT_EQ(db.records[1][0], char(c.highResolution ? 1 : 0));
    EXPECT_EQ(db.maxDepth(), std::max({c.backDepth, c.numbersDepth, c.symbolsDepth}));

    const int h = back.height();
    EXPECT_EQ(db.records[3],
              encoded(loadPictureFile(a), 0, back.width(), h, c.backDepth, false, 0));
    EXPECT_EQ(db.records[4],
              encoded(loadPictureFile(b), 0, back.width(), h, c.backDepth, false, 0));
    const int cellHeight = doc.numbersCellSize().height();
    // Digit i is the slice that starts at i * cell; at standard resolution digit 3 covers columns
    // 72 to 95.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(db.records[5 + i], encoded(doc.NumbersImage, i * c.cell, c.cell, cellHeight,
                                             c.numbersDepth, true, doc.NumbersTransColor))
            << "digit " << i;
    // The strip and the database use opposite orders: the strip has the two wide symbols on the
    // left, while the narrow ones are written first. At standard resolution the narrow slices
    // start at columns 96, 104, 112 and 120 and become records 15 to 18.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(db.records[15 + i],
                  encoded(doc.SymbolsImage, 2 * c.wide + i * c.narrow, c.narrow, cellHeight,
                          c.symbolsDepth, true, doc.SymbolsTransColor))
            << "narrow symbol " << i;
    // The wide symbols come from the left end of the strip but take the last two records, 19 and
    // 20.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(db.records[19 + i], encoded(doc.SymbolsImage, i * c.wide, c.wide, cellHeight,
                                              c.symbolsDepth, true, doc.SymbolsTransColor))
            << "wide symbol " << i;
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ThemeBuildFull,
                         ::testing::Values(
                             // 16-bit symbols beside 16-gray digits.
                             FullCase{false, kDepth4Gray, kDepth16Gray, kDepth65k, 24, 8, 48},
                             FullCase{true, kDepth256, kDepth1Bit, kDepth4Gray, 36, 12, 72}),
                         [](const auto& info) {
                             return std::string(info.param.highResolution ? "high" : "standard");
                         });

// The record counts follow from what is written: 3 without digits, 13 with ten digits, and 19 when
// the six symbols join them.
struct StripCase {
    const char* what;
    bool numbersPresent, hasNumbers, hasSymbols;
    int backDepth, numbersDepth, symbolsDepth;
    int records, firstDigitRecord, maxDepth;
};

class ThemeBuildStrips : public ThemeBuild, public ::testing::WithParamInterface<StripCase>
{
};

// Digits are written only if the strip is present and the numbers flag is set, and symbols only
// together with digits. The digit depth counts towards MaxDepth under the same condition: in the
// last case it is 3, yet the result stays at the background's 1.
TEST_P(ThemeBuildStrips, DigitsNeedTheirStripAndSymbolsNeedTheDigits)
{
    const StripCase c = GetParam();
    // Both strips carry pixels; presence alone decides what is written.
    addStrips(true);
    doc.NumbersImagePresent = c.numbersPresent;
    doc.HasNumbers = c.hasNumbers;
    doc.HasSymbols = c.hasSymbols;
    doc.BackDepth = c.backDepth;
    doc.NumbersDepth = c.numbersDepth;
    doc.SymbolsDepth = c.symbolsDepth;

    const Database db = build();

    EXPECT_EQ(db.records.size(), c.records);
    EXPECT_EQ(db.firstDigitRecord(), c.firstDigitRecord);
    EXPECT_EQ(db.maxDepth(), c.maxDepth);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeBuildStrips,
    ::testing::Values(StripCase{"digits 1 bit", true, true, false, 1, -1, 3, 13, 3, 1},
                      StripCase{"digits above backs", true, true, false, 0, 2, 3, 13, 3, 2},
                      StripCase{"both", true, true, true, 0, 1, 2, 19, 3, 2},
                      // The symbols depth counts even though no symbol is written.
                      StripCase{"symbols alone", false, false, true, 0, 3, 3, 3, 0, 3},
                      // A project that sets numbers but gives neither file nor font.
                      StripCase{"numbers flag alone", false, true, false, 1, 3, 3, 3, 0, 1}),
    [](const auto& info) {
        QString name = info.param.what;
        // Googletest allows only letters, digits and underscores in the name of a case, so the
        // spaces of the description have to go.
        name.replace(' ', '_');
        return name.toStdString();
    });

TEST_F(ThemeBuild, LongNameIsCutInTheDatabaseOnly)
{
    const QString name40 = "Forty characters of a hand-edited name!!";
    // The literal was counted by hand; the assertion keeps a later edit of it from quietly
    // changing what is tested.
    ASSERT_EQ(name40.size(), 40);
    doc.Name = name40;
    // The name field has 32 bytes and must end in a zero, so at most 31 characters of the name
    // fit. The message shown to the user still has all 40.
    EXPECT_EQ(build().name(), name40.left(31).toLatin1() + QByteArray(1, '\0'));
    EXPECT_EQ(themeSavedMessage(doc.Name, output),
              "Theme \"" + name40 + "\" saved as \"" + output + "\"");

    // A name of 30 characters fits without a cut and is padded with two zeros.
    doc.Name = name40.left(30);
    EXPECT_EQ(build().name(), name40.left(30).toLatin1() + QByteArray(2, '\0'));
}

TEST_F(ThemeBuild, InfoTextIsOneByteACharacterAndAZero)
{
    doc.Description = QString(127, 'i') + QChar(0xE9); // é is 0xE9 in Windows-1252
    const QByteArray record = build().records[2];
    // 128 characters and the final zero make 129 bytes. In UTF-8 the é would take two bytes and
    // the record would have 130.
    ASSERT_EQ(record.size(), 129);
    EXPECT_EQ(record.right(2), bytes({0xE9, 0}));

    // An empty text still produces a record, holding only the terminating zero; the record numbers
    // after it do not move.
    doc.Description.clear();
    EXPECT_EQ(build().records[2], bytes({0}));
}

TEST_F(ThemeBuild, TheFullestBackgroundTableIsBuilt)
{
    const QString a = picture("a.bmp", {160, 124}, 1);
    // No file is written under this spelling. On a file system that tells cases apart the test can
    // pass only if paths that differ in case are treated as one picture, loaded by the first
    // spelling.
    const QString upper = dir.filePath("A.BMP");
    for (int k = 0; k < kMaxBackgrounds; ++k)
        doc.Backgrounds.append(background(k % 2 ? upper : a, k % 3, k % 5, k % 25, 24));
    const Database db = build();
    ASSERT_EQ(db.records.size(), 4);
    // The table takes 4 + 6 * 10922 = 65536 bytes, and one more background would make it 65542.
    EXPECT_EQ(db.records[0].size(), 65536);
    EXPECT_EQ(db.backgroundCount(), kMaxBackgrounds);
    EXPECT_EQ(db.pictureRecord(kMaxBackgrounds - 1), 3);
    // Looks at the last entry, which starts at byte 65530. Its expected settings are 1, 1, 21 and
    // 24, and the remaining two bytes of the record are its picture number.
    EXPECT_EQ(db.records[0].mid(4 + 6 * 10921, 4), bytes({10921 % 3, 10921 % 5, 10921 % 25, 24}));
}

TEST_F(ThemeBuild, BuildingTwiceGivesTheSameBytes)
{
    doc.Name = "Twice";
    doc.Backgrounds = {background(picture("a.bmp", {160, 124}, 1), 2, 4, 0, 24)};
    addStrips(true);
    // The first build replaces a file longer than the database and the second replaces the first
    // one's result, so the bytes must not depend on what was at the path before.
    ASSERT_TRUE(test::writeAll(output, QByteArray(200000, 'o')));

    CreateThemeDatabase(doc, output, nullptr);
    const QByteArray first = test::readAll(output);
    CreateThemeDatabase(doc, output, nullptr);
    EXPECT_EQ(test::readAll(output), first);
    EXPECT_EQ(Database(first).records.size(), 20);
}

TEST_F(ThemeBuild, InMemoryBuildGivesTheFileBytes)
{
    doc.Name = "Memory";
    doc.Description = "Kept in memory";
    doc.Backgrounds = {background(picture("a.bmp", {160, 124}, 1), 2, 4, 0, 24),
                       background(picture("b.bmp", {160, 124}, 2), 0, 1, 3, 4)};
    addStrips(true);
    CreateThemeDatabase(doc, output, nullptr);
    const QByteArray file = test::readAll(output);
    ASSERT_EQ(Database(file).records.size(), 21);

    RecordingSink memorySink;
    EXPECT_EQ(buildThemeInMemory(doc, &memorySink), file);
    EXPECT_EQ(memorySink.texts,
              QStringList({"Start", "Adding info", "Adding images", "Adding a.bmp", "Adding b.bmp",
                           "Adding symbols", "Done"}));
    // The in-memory build must leave no file of its own in the folder; theme.pdb comes from the
    // build above.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"a.bmp", "b.bmp", "theme.pdb"}));

    // Counted, not kept: the same size, records and texts.
    RecordingSink checkSink;
    const ThemeDatabaseSize size = checkThemeDatabase(doc, &checkSink);
    EXPECT_EQ(size.bytes, file.size());
    EXPECT_EQ(size.records, 21);
    EXPECT_EQ(checkSink.texts, memorySink.texts);

    // Any device: the database goes at its current position.
    QByteArray bytes = "lead";
    QBuffer buffer(&bytes);
    // Append places the writes behind the four bytes already there. Opened with WriteOnly alone, a
    // QBuffer starts at position 0 and the database would overwrite them.
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly | QIODevice::Append));
    DeviceDatabaseSink device(buffer);
    CreateThemeDatabase(doc, device, nullptr);
    // The database is byte for byte the one in the file, so its record offsets count from its own
    // start and not from the start of the device.
    EXPECT_EQ(bytes, "lead" + file);
}

TEST_F(ThemeBuild, TheOldFileStaysUntilTheWholeDatabaseIsWritten)
{
    doc.Backgrounds = {background(picture("a.bmp", {160, 124}, 1), 2, 4, 0, 24)};
    addStrips(true);
    const QByteArray old = "an older database";
    ASSERT_TRUE(test::writeAll(output, old));

    // Records reach a temporary file while they are made; what the output
    // path holds meanwhile is the old file, whole.
    class Watcher : public ProgressSink
    {
    public:
        QString path;
        QStringList seen;
        void SetText(const QString& text) override
        {
            // Reads the output path at the moment of each progress text, so the list shows what
            // another program would have found there during the build.
            seen.append(text + ": " + QString::fromLatin1(test::readAll(path)));
        }
    } watcher;
    watcher.path = output;
    CreateThemeDatabase(doc, output, &watcher);
    for (const QString& seen : watcher.seen)
        EXPECT_TRUE(seen.endsWith(": an older database")) << seen.toStdString();
    // Start, info, images, one picture, symbols and Done make six texts. Without this count the
    // loop above would also pass if no text had arrived. As Done is among them, the old file is
    // replaced only after that text.
    EXPECT_EQ(watcher.seen.size(), 6);
    EXPECT_EQ(test::readAll(output), buildThemeInMemory(doc));
}

TEST_F(ThemeBuild, ARefusedWriteIsReportedAfterDone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A buffer opened for reading refuses every write, which stands for a full or failing device.
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    DeviceDatabaseSink device(buffer);
    try {
        CreateThemeDatabase(doc, device, &sink);
        ADD_FAILURE() << "the build succeeded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "Cannot write the theme database");
    }
    // A refused write does not stop the work: the build runs through to its last text and the
    // failure is thrown afterwards.
    EXPECT_EQ(sink.texts.last(), "Done");

    // A missing picture is the error reported, not the refused write.
    doc.Backgrounds = {background(dir.filePath("gone.bmp"), 2, 4, 0, 24)};
    try {
        CreateThemeDatabase(doc, device, nullptr);
        ADD_FAILURE() << "the build succeeded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(),
                  "Cannot open file " + dir.filePath("gone.bmp") + ": " + systemReason(ENOENT));
    }
    // A check fails as the build does.
    try {
        // The check writes nothing, but it does read the pictures, so it meets the same missing
        // file with the same message.
        checkThemeDatabase(doc);
        ADD_FAILURE() << "the check succeeded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(),
                  "Cannot open file " + dir.filePath("gone.bmp") + ": " + systemReason(ENOENT));
    }
}

TEST_F(ThemeBuild, UnusedOrFittingValuesDoNotStopTheBuild)
{
    // 65k colours are fine without backgrounds in a high-resolution theme,
    // and transparent colours are ignored while transparency is off.
    setHighResolution(true);
    // The limit for high-resolution backgrounds concerns their records. With no background in the
    // list no such record is made, and the depth only shows up in MaxDepth.
    doc.BackDepth = kDepth65k;
    addStrips(true);
    doc.NumbersTransColor = 0xFF000000u;
    doc.SymbolsTransColor = 0x01000000u;
    EXPECT_EQ(build().maxDepth(), 3);

    // A standard-size background at 65k colours fits its record.
    setHighResolution(false);
    addStrips(false);
    doc.Backgrounds = {background(picture("a.bmp", {160, 124}, 1), 2, 4, 0, 24)};
    // A record is 24 bytes of header and, at 65k colours, two bytes a pixel: 24 + 2 * 160 * 124 =
    // 39704.
    EXPECT_EQ(build().records[3].size(), 24 + 2 * 160 * 124);
}

// The folder has a different name on every run, so both the change to the document and the
// expected message are functions that receive it instead of fixed values.
struct RefusalCase {
    const char* what;
    std::function<void(TThemeDocument&, const QString& folder)> change;
    std::function<QString(const QString& folder)> message;
};

class ThemeBuildRefusal : public ThemeBuild, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ThemeBuildRefusal, LeavesTheOutputFileUntouched)
{
    picture("small.bmp", {160, 124}, 1);
    picture("big.bmp", {240, 186}, 2);
    addStrips(true);
    // Runs after the strips and pictures are in place, so a case starts from a theme that would
    // build and spoils only what it is about.
    GetParam().change(doc, dir.path());
    const QByteArray old = "an older database";
    ASSERT_TRUE(test::writeAll(output, old));

    try {
        CreateThemeDatabase(doc, output, &sink);
        ADD_FAILURE() << "the build succeeded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), GetParam().message(dir.path()));
    }
    EXPECT_EQ(test::readAll(output), old);
    EXPECT_FALSE(sink.texts.contains("Done"));
    // The folder listing shows that a refused build leaves no temporary file beside the output.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"big.bmp", "small.bmp", "theme.pdb"}));
}

#ifdef Q_OS_UNIX
// A background path that names a FIFO is refused at once, however many
// threads build: nothing opens it to learn the picture's size, which would
// wait for a writer.
TEST_F(ThemeBuild, ABackgroundThatIsAFifoIsRefusedWithoutBlocking)
{
    const QString fifo = dir.filePath("fifo.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const int threads : {1, 4}) {
        // A new document for each thread count keeps one round from affecting the next.
        TThemeDocument fifoDoc;
        fifoDoc.Backgrounds = {background(picture("ok.bmp", {160, 124}, 1), 0, 1, 0, 24),
                               background(fifo, 1, 1, 0, 24)};
        QString message;
        EXPECT_TRUE(test::returnsWithoutAWriter(
            fifo,
            [&] {
                // The exception is caught inside the callable, which therefore returns normally
                // when the build refuses the FIFO. If nothing is thrown, message stays empty and
                // the comparison below fails.
                try {
                    (void)buildThemeInMemory(fifoDoc, nullptr, BuildOptions{threads});
                } catch (const UserError& e) {
                    message = e.text();
                }
            }))
            << threads << " threads";
        EXPECT_EQ(message, fifo + " is not a regular file") << threads << " threads";
    }
}
#endif

// A picture as wide as a background but not as tall is refused too: its
// missing rows are not made up.
TEST_F(ThemeBuild, ABackgroundPictureTooShortIsRefused)
{
    // One row short and exactly wide enough, so only the height can be the reason for the refusal.
    picture("short.bmp", {160, 123}, 1);
    addStrips(true);
    doc.Backgrounds = {background(dir.filePath("short.bmp"), 2, 4, 0, 24)};
    try {
        CreateThemeDatabase(doc, output, &sink);
        ADD_FAILURE() << "the build succeeded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "Picture " + dir.filePath("short.bmp") +
                                " is 160 x 123 pixels, smaller than the 160 x 124 of a background");
    }
    EXPECT_FALSE(QFileInfo::exists(output));
}

// Builds the path for the case functions, which have no fixture and so cannot call dir.filePath.
// The result must match the spelling in the error messages exactly.
QString in(const QString& folder, const char* name)
{
    return folder + "/" + name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeBuildRefusal,
    ::testing::Values(
        RefusalCase{"missing_picture",
                    [](TThemeDocument& d, const QString& f) {
                        // A good picture comes first, so the failure happens in the middle of the
                        // list, after one picture has been accepted.
                        d.Backgrounds = {background(in(f, "small.bmp"), 2, 4, 0, 24),
                                         background(in(f, "Gone.bmp"), 2, 4, 0, 24)};
                    },
                    [](const QString& f) {
                        return "Cannot open file " + in(f, "Gone.bmp") + ": " +
                               systemReason(ENOENT);
                    }},
        RefusalCase{"small_background",
                    [](TThemeDocument& d, const QString& f) {
                        d.HighResolution = true;
                        // High resolution needs larger strips than those added before. They are
                        // replaced so that the background, and not a strip, is what the build
                        // refuses.
                        d.NumbersImage = patterned(d.numbersStripSize(), 1);
                        d.SymbolsImage = patterned(d.symbolsStripSize(), 1);
                        d.Backgrounds = {background(in(f, "small.bmp"), 2, 4, 0, 24)};
                    },
                    [](const QString& f) {
                        return "Picture " + in(f, "small.bmp") +
                               " is 160 x 124 pixels, smaller than the 240 x 186 of a background";
                    }},
        RefusalCase{"small_digit_strip",
                    [](TThemeDocument& d, const QString&) {
                        // Ten digits of 24 columns need 240; this strip lacks a single column.
                        d.NumbersImage = patterned({239, 40}, 1);
                    },
                    [](const QString&) {
                        return QString("The digit strip is 239 x 40 pixels, smaller than the "
                                       "240 x 40 it needs");
                    }},
        RefusalCase{"small_symbols_strip",
                    [](TThemeDocument& d, const QString&) {
                        d.SymbolsImage = patterned({128, 39}, 1);
                    },
                    [](const QString&) {
                        return QString("The symbols strip is 128 x 39 pixels, smaller than the "
                                       "128 x 40 it needs");
                    }},
        RefusalCase{"high_resolution_65k_backgrounds",
                    [](TThemeDocument& d, const QString& f) {
                        d.HighResolution = true;
                        d.NumbersImage = patterned(d.numbersStripSize(), 1);
                        d.SymbolsImage = patterned(d.symbolsStripSize(), 1);
                        d.BackDepth = kDepth65k;
                        // The picture has the full 240 x 186 size, so its size is no reason to
                        // refuse it. The record is what does not fit: 24 + 2 * 240 * 186 = 89,304
                        // bytes.
                        d.Backgrounds = {background(in(f, "big.bmp"), 2, 4, 0, 24)};
                    },
                    [](const QString&) {
                        return QString("A high resolution theme cannot have backgrounds with 65k "
                                       "colors: each would take 89,304 bytes, more than a Palm "
                                       "record can hold. Choose fewer colors for the "
                                       "backgrounds.");
                    }},
        RefusalCase{"too_many_backgrounds",
                    [](TThemeDocument& d, const QString& f) {
                        // One more than the table can hold. All entries name the same good
                        // picture, so nothing but their number is wrong.
                        d.Backgrounds.fill(background(in(f, "small.bmp"), 2, 4, 0, 24),
                                           kMaxBackgrounds + 1);
                    },
                    [](const QString&) {
                        return QString("A theme can hold at most 10922 backgrounds; this one has "
                                       "10923");
                    }},
        RefusalCase{"text_color_with_high_bits",
                    [](TThemeDocument& d, const QString&) { d.ColorB = 0x1000000; },
                    [](const QString&) {
                        return QString("Color value 16777216 of the normal text background is out "
                                       "of range");
                    }},
        RefusalCase{"selected_text_color",
                    [](TThemeDocument& d, const QString&) { d.ColorFI = 0xFFFFFFFF; },
                    [](const QString&) {
                        return QString("Color value 4294967295 of the selected text color is out "
                                       "of range");
                    }},
        RefusalCase{"digit_transparent_color",
                    [](TThemeDocument& d, const QString&) {
                        // The flag has to be on, because the transparent colour is not checked
                        // while transparency is off.
                        d.NumbersTransparent = true;
                        d.NumbersTransColor = 0x80FFFFFF;
                    },
                    [](const QString&) {
                        return QString("Color value 2164260863 of the transparent color of the "
                                       "digits is out of range");
                    }},
        RefusalCase{"symbols_transparent_color",
                    [](TThemeDocument& d, const QString&) {
                        d.SymbolsTransparent = true;
                        d.SymbolsTransColor = 0x01000000;
                    },
                    [](const QString&) {
                        return QString("Color value 16777216 of the transparent color of the "
                                       "symbols is out of range");
                    }},
        RefusalCase{"background_depth", [](TThemeDocument& d, const QString&) { d.BackDepth = -1; },
                    [](const QString&) {
                        return QString("The color depth -1 of the backgrounds is out of range");
                    }},
        RefusalCase{"digit_depth", [](TThemeDocument& d, const QString&) { d.NumbersDepth = 4; },
                    [](const QString&) {
                        return QString("The color depth 4 of the digits is out of range");
                    }},
        RefusalCase{"symbols_depth",
                    [](TThemeDocument& d, const QString&) {
                        // The symbols depth is checked although no symbol can be written without
                        // digits, in line with its counting towards MaxDepth.
                        d.NumbersImagePresent = false;
                        d.SymbolsDepth = -2;
                    },
                    [](const QString&) {
                        return QString("The color depth -2 of the symbols is out of range");
                    }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ThemeBuild, AMissingPictureLeavesThePreviousProgressText)
{
    doc.Backgrounds = {background(picture("Day.bmp", {160, 124}, 1), 2, 4, 0, 24),
                       background(dir.filePath("gone.bmp"), 2, 4, 0, 24)};
    EXPECT_THROW(CreateThemeDatabase(doc, output, &sink), UserError);
    // A picture is announced only after its file has been read, so the missing one gets no text
    // and the last one names the picture before it.
    EXPECT_EQ(sink.texts, QStringList({"Start", "Adding info", "Adding images", "Adding day.bmp"}));
    EXPECT_FALSE(QFile::exists(output));
}

// The database never replaces a file it is made from, whatever the name it
// is given by: a picture under its own name, a second name of it (a hard
// link) or the project file. Nothing is read or written then.
TEST_F(ThemeBuild, AnOutputThatIsOneOfTheThemesFilesIsRefused)
{
    const QString day = picture("day.bmp", {160, 124}, 1);
    const QString digits = picture("digits.bmp", doc.numbersStripSize(), 2);
    const QString symbols = picture("symbols.bmp", doc.symbolsStripSize(), 3);
    doc.Backgrounds = {background(day, 2, 4, 0, 24)};
    doc.NumbersImage = patterned(doc.numbersStripSize(), 2);
    doc.NumbersImagePresent = doc.HasNumbers = true;
    doc.NumbersImageFile = digits;
    doc.SymbolsImage = patterned(doc.symbolsStripSize(), 3);
    doc.HasSymbols = true;
    doc.SymbolsFile = symbols;
    doc.FileName = dir.filePath("theme.ovt");
    ASSERT_TRUE(test::writeAll(doc.FileName, "[theme]\nname=x\n"));
    const QString link = dir.filePath("link.pdb");
#ifdef Q_OS_UNIX
    // A hard link shares nothing with the picture's path, so the two can be recognised as one file
    // only by asking the file system, not by comparing names.
    ASSERT_EQ(::link(QFile::encodeName(day).constData(), QFile::encodeName(link).constData()), 0);
#endif
    const struct {
        QString output;
        QString message;
    } cases[] = {
        {day, "The output file " + day + " is the picture " + day +
                  " of the theme; the database would replace it"},
        {digits, "The output file " + digits + " is the picture " + digits +
                     " of the theme; the database would replace it"},
        {symbols, "The output file " + symbols + " is the picture " + symbols +
                      " of the theme; the database would replace it"},
        {dir.filePath("./sub/../day.bmp"), "The output file " + dir.filePath("./sub/../day.bmp") +
                                               " is the picture " + day +
                                               " of the theme; the database would replace it"},
#ifdef Q_OS_UNIX
        {link, "The output file " + link + " is the picture " + day +
                   " of the theme; the database would replace it"},
#endif
        {doc.FileName, "The output file " + doc.FileName + " is the project file " + doc.FileName},
    };
    // The directory must exist for the path through sub/.. to lead back to the picture on file
    // systems that look up each part.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // Listed once all input files exist and before the first attempt, as the state that every
    // refused build has to preserve.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QList<QByteArray> before;
    for (const QString& file : files)
        before.append(test::readAll(dir.filePath(file)));
    for (const auto& c : cases) {
        // All cases share the fixture's sink, so texts of an earlier case must not be counted for
        // this one.
        sink.texts.clear();
        try {
            CreateThemeDatabase(doc, c.output, &sink);
            ADD_FAILURE() << c.output.toStdString() << " was written";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text().toStdString(), c.message.toStdString());
        }
        // Not even Start was reported, so the refusal comes before the build begins.
        EXPECT_TRUE(sink.texts.isEmpty()) << c.output.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(test::readAll(dir.filePath(files[i])), before[i]) << files[i].toStdString();
    // Another file of the folder is written as usual.
    EXPECT_NO_THROW(CreateThemeDatabase(doc, output, &sink));
}

TEST_F(ThemeBuild, AnUnwritableOutputIsReportedAfterDone)
{
    const QString target = dir.filePath("missing/theme.pdb");
    try {
        CreateThemeDatabase(doc, target, &sink);
        ADD_FAILURE() << "the build succeeded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "Cannot create file " + target + ": " + systemReason(ENOENT));
    }
    // The output is opened only after the whole theme has been made, so even a folder that does
    // not exist is noticed at the end. A missing folder is not created.
    EXPECT_EQ(sink.texts.last(), "Done");
}

// --- Dithered backgrounds --------------------------------------------------

// The high-resolution example is made of picture files only (no font), so it
// builds to the same bytes on every machine. These are the bytes it builds
// to with the handheld's own table (ThemeChecksumsTest pins the same); a
// project without the dithering key must keep them.
TEST(ThemeBuildExample, WithoutTheDitheringKeyTheBytesAreAsTheyWere)
{
    QTemporaryDir dir;
    TThemeDocument doc;
    LoadProject(doc, QStringLiteral(VK_SOURCE_DIR "/examples/harbour/harbour-hires.ovt"));
    // The expected bytes hold only for an undithered build, so the test stops here if the example
    // project turns dithering on.
    ASSERT_FALSE(doc.BackDither);
    const QString output = dir.filePath("harbour-hires.pdb");
    CreateThemeDatabase(doc, output, nullptr);
    const QByteArray file = test::readAll(output);
    // Compared before the hash because a wrong size says more about the cause than two different
    // digests.
    EXPECT_EQ(file.size(), 95779);
    EXPECT_EQ(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex(),
              "ec9b4ae1fbca5fdf59e7e758f61ce29edaf17128368095ec3e7ac3f36dca18d4");

    // On one thread and on a pool, in memory: the same bytes.
    for (const int threads : {1, 0})
        EXPECT_EQ(buildThemeInMemory(doc, nullptr, BuildOptions{threads}), file)
            << threads << " threads";
}

class ThemeBuildDither : public ThemeBuild, public ::testing::WithParamInterface<int>
{
};

TEST_P(ThemeBuildDither, ChangesOnlyTheBackgroundPictures)
{
    const int depth = GetParam();
    const QString photo = dir.filePath("photo.bmp");
    ASSERT_TRUE(test::photoLikePicture(160, 124).save(photo, "BMP"));
    doc.Backgrounds = {background(photo, 2, 4, 0, 12),
                       background(picture("b.bmp", {160, 124}, 3), 2, 4, 12, 24)};
    doc.BackDepth = depth;
    // The strips get the same depth as the backgrounds, so a dithering that reached digits or
    // symbols by mistake would change their records too.
    doc.NumbersDepth = depth;
    doc.SymbolsDepth = depth;
    addStrips(true);

    const Database plain = build();
    // The first database has already been read into memory, so building again to the same path
    // does not disturb it.
    doc.BackDither = true;
    const Database dithered = build();
    ASSERT_EQ(plain.records.size(), 21);
    ASSERT_EQ(dithered.records.size(), 21);
    for (int i = 0; i < 21; ++i) {
        // The two background pictures are records 3 and 4. They must change at every depth except
        // 65k colours, where dithering is expected to make no difference; all other records must
        // stay equal at every depth.
        const bool picture = i == 3 || i == 4;
        if (picture && depth != kDepth65k)
            EXPECT_NE(dithered.records[i], plain.records[i]) << "record " << i;
        else
            EXPECT_EQ(dithered.records[i], plain.records[i]) << "record " << i;
    }
    const QImage source = loadPictureFile(photo);
    TPalmPalette palette;
    // A different record alone would not prove much, so the photo's record is also compared with
    // the encoder called with its dithering argument set.
    EXPECT_EQ(dithered.records[3],
              EncodePalmBitmap(palette, source, 0, 160, 124, depth, false, 0, true));
    EXPECT_EQ(plain.records[3], encoded(source, 0, 160, 124, depth, false, 0));
}

// A depth by its name, for the names of the cases.
std::string depthCaseName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const kNames[] = {"mono", "gray4", "gray16", "colours256", "colours65k"};
    // The names start at depth -1, so the index is moved up by one: depth 2 picks the fourth name,
    // colours256. A number outside the table becomes a name such as depth4 instead of reading past
    // the array.
    return info.param >= -1 && info.param <= 3 ? kNames[info.param + 1]
                                               : "depth" + std::to_string(info.param);
}

// Depth -1 is left out because backgrounds are refused at it.
INSTANTIATE_TEST_SUITE_P(Depths, ThemeBuildDither, ::testing::Values(0, 1, 2, 3), depthCaseName);

// --- Pictures of other formats ----------------------------------------------

TEST_F(ThemeBuild, PngAndJpegBackgroundsBuildAsTheirPixels)
{
    const QImage photo = test::photoLikePicture(160, 124);
    const QString bmp = dir.filePath("photo.bmp");
    const QString png = dir.filePath("photo.png");
    const QString jpeg = dir.filePath("photo.jpg");
    ASSERT_TRUE(photo.save(bmp, "BMP"));
    ASSERT_TRUE(photo.save(png, "PNG"));
    ASSERT_TRUE(photo.save(jpeg, "JPEG", 85));
    doc.Backgrounds = {background(bmp, 2, 4, 0, 8), background(png, 2, 4, 8, 16),
                       background(jpeg, 2, 4, 16, 24)};
    doc.BackDepth = kDepth256;
    const Database db = build();
    ASSERT_EQ(db.records.size(), 6);
    EXPECT_EQ(db.records[4], db.records[3]) << "a PNG holds the same pixels";
    const QImage decoded = QImage(jpeg).convertToFormat(QImage::Format_RGB32);
    // JPEG loses detail, so its record is compared with the picture that Qt decodes from the same
    // file and not with the original photo.
    EXPECT_EQ(db.records[5], encoded(decoded, 0, 160, 124, kDepth256, false, 0));
    // Confirms that the compression really changed the pixels; otherwise the comparison above
    // would not tell the JPEG from the BMP.
    EXPECT_NE(db.records[5], db.records[3]);

    // A PNG cut short stops the build and leaves the output as it was.
    QByteArray bytes = test::readAll(png);
    // The end of the file is cut off while its start stays intact, so it is still recognised as a
    // PNG and the message can name the format.
    ASSERT_TRUE(test::writeAll(png, bytes.chopped(100)));
    ASSERT_TRUE(test::writeAll(output, "old"));
    try {
        CreateThemeDatabase(doc, output, nullptr);
        ADD_FAILURE() << "built";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), png + " is not a valid PNG file");
    }
    EXPECT_EQ(test::readAll(output), "old");
}

// Builds on one thread and on a pool give the same bytes and the same
// progress texts, at every background depth.
class ThemeBuildThreads : public ThemeBuild, public ::testing::WithParamInterface<int>
{
};

TEST_P(ThemeBuildThreads, APoolGivesTheBytesOfOneThread)
{
    doc.BackDepth = GetParam();
    // The sizes vary from 160 x 124 to 162 x 125, so all are large enough and some need cutting;
    // p5.bmp, for example, is 162 x 125.
    for (int i = 0; i < 40; ++i) {
        // Some pictures larger than a background, some named twice.
        const QString path = picture(QString("p%1.bmp").arg(i), {160 + i % 3, 124 + i % 2}, i);
        doc.Backgrounds.append(background(path, i % 3, i % 5, i % 24, 24));
        // True for 0, 7, 14, 21, 28 and 35, which adds six backgrounds but no picture records,
        // since the path differs only in case.
        if (i % 7 == 0)
            doc.Backgrounds.append(background(path.toUpper(), 0, 0, 0, 1));
    }
    addStrips(true);

    RecordingSink one, many;
    const QByteArray single = buildThemeInMemory(doc, &one, BuildOptions{1});
    const QByteArray pooled = buildThemeInMemory(doc, &many, BuildOptions{8});
    EXPECT_EQ(pooled, single);
    EXPECT_EQ(many.texts, one.texts);
    // Start, info and images come first, then one text for each of the 40 files, then symbols and
    // Done. The six repeated paths add none.
    ASSERT_EQ(one.texts.size(), 3 + 40 + 2);
    EXPECT_EQ(one.texts[3 + 39], "Adding p39.bmp");

    const Database db(single);
    ASSERT_EQ(db.records.size(), 3 + 40 + 16);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(db.records[3 + i],
                  encoded(loadPictureFile(dir.filePath(QString("p%1.bmp").arg(i))), 0, 160, 124,
                          doc.BackDepth, false, 0))
            << "picture " << i;
}

INSTANTIATE_TEST_SUITE_P(Depths, ThemeBuildThreads,
                         ::testing::Values(kDepth4Gray, kDepth16Gray, kDepth256, kDepth65k),
                         depthCaseName);

// The names are file names inside the test folder, in the order of the backgrounds, and are joined
// to it as they stand. The expected message carries %1 where the folder goes, because that is
// known only when the test runs.
struct FirstFailureCase {
    const char* what;
    QStringList names; // "-" a missing file, "s" a picture too small
    QString message;   // %1 the folder
    QStringList lastTexts;
};

class ThemeBuildFirstFailure : public ThemeBuild,
                               public ::testing::WithParamInterface<FirstFailureCase>
{
};

TEST_P(ThemeBuildFirstFailure, NamesTheFirstFailingPictureInListOrder)
{
    const FirstFailureCase& c = GetParam();
    // Creates ok0.bmp to ok29.bmp, enough for every range of names that the cases use.
    for (int i = 0; i < 30; ++i)
        picture(QString("ok%1.bmp").arg(i), {160, 124}, i);
    picture("small.bmp", {100, 124}, 1);
    for (const QString& name : c.names)
        doc.Backgrounds.append(background(dir.filePath(name), 2, 4, 0, 24));

    for (const int threads : {1, 2, 8}) {
        RecordingSink texts;
        try {
            CreateThemeDatabase(doc, output, &texts, BuildOptions{threads});
            ADD_FAILURE() << "the build succeeded";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), c.message.arg(dir.path())) << threads << " threads";
        }
        // Only the last two texts are compared. They show where the progress stopped, which must
        // be the same place however many threads were already working on later pictures.
        EXPECT_EQ(texts.texts.mid(texts.texts.size() - 2), c.lastTexts) << threads << " threads";
        EXPECT_FALSE(QFile::exists(output));
    }
}

// The upper bound is not included: from 20 to 29 gives ok20.bmp to ok28.bmp.
QStringList okPictures(int from, int to)
{
    QStringList names;
    for (int i = from; i < to; ++i)
        names.append(QString("ok%1.bmp").arg(i));
    return names;
}

// The two cases differ in where the texts end. A picture that is too small has been read and
// announced before its size is refused, so its own name comes last; a missing one is never
// announced, and the last name is that of the picture before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeBuildFirstFailure,
    ::testing::Values(
        // Later pictures fail sooner on a pool; the first in the list counts.
        FirstFailureCase{"small_before_missing",
                         okPictures(0, 20) + QStringList{"small.bmp"} + okPictures(20, 29) +
                             QStringList{"gone.bmp"},
                         "Picture %1/small.bmp is 100 x 124 pixels, smaller than the 160 x 124 of "
                         "a background",
                         {"Adding ok19.bmp", "Adding small.bmp"}},
        FirstFailureCase{"missing_before_small",
                         okPictures(0, 3) + QStringList{"gone.bmp", "small.bmp"},
                         "Cannot open file %1/gone.bmp: " + systemReason(ENOENT),
                         {"Adding ok1.bmp", "Adding ok2.bmp"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ThemeBuild, SpellingsOfOneFileShareOneLoadAndKeepTheirRecords)
{
    const QString a = dir.filePath("a.bmp");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // The link is made before its target exists; it leads somewhere once the loop below writes
    // a.bmp.
    ASSERT_TRUE(QFile::link(a, dir.filePath("link.bmp")));
    const QStringList spellings = {a, dir.filePath("./a.bmp"), dir.filePath("sub/../a.bmp"),
                                   dir.filePath("link.bmp"), dir.path() + "//a.bmp"};
    for (const QString& path : spellings)
        doc.Backgrounds.append(background(path, 2, 4, 0, 24));
    doc.BackDepth = kDepth16Gray;
    // Computed from the pattern itself and not from the file, which is deleted during each build.
    const QByteArray expected =
        encoded(patterned({160, 124}, 1), 0, 160, 124, kDepth16Gray, false, 0);

    // The file goes away once it has been read: every later spelling builds
    // from that one load.
    class RemoveOnceRead : public ProgressSink
    {
    public:
        QString path;
        void SetText(const QString& text) override
        {
            if (text == "Adding a.bmp")
                QFile::remove(path);
        }
    } remover;
    remover.path = a;

    for (const int threads : {1, 4}) {
        // Written anew for each round, because the previous build ended with the file removed.
        picture("a.bmp", {160, 124}, 1);
        const Database db(buildThemeInMemory(doc, &remover, BuildOptions{threads}));
        ASSERT_EQ(db.records.size(), 3 + 5) << threads << " threads";
        for (int k = 0; k < 5; ++k) {
            // Unlike paths that differ only in case, these spellings do not share a record: five
            // backgrounds get the five records 3 to 7, all with equal bytes.
            EXPECT_EQ(db.pictureRecord(k), 3 + k);
            EXPECT_EQ(db.records[3 + k], expected) << spellings[k].toStdString();
        }
        // Shows that the file really was removed during the build; if it were still there, later
        // spellings could have read it again.
        EXPECT_FALSE(QFile::exists(a));
    }
}

TEST_F(ThemeBuild, PicturesLargerThanTheDecodingBudgetStillBuild)
{
    // Each of these takes more memory to decode than the workers may use at
    // once; they are decoded one at a time, between small ones.
    QImage large(2100, 2000, QImage::Format_RGB888);
    for (int i = 0; i < 2; ++i) {
        large.fill(QColor(40 * i, 100, 200));
        const QString path = dir.filePath(QString("large%1.bmp").arg(i));
        ASSERT_TRUE(large.save(path, "BMP"));
        doc.Backgrounds.append(background(path, 2, 4, 0, 24));
        doc.Backgrounds.append(
            background(picture(QString("small%1.bmp").arg(i), {160, 124}, i), 2, 4, 0, 24));
    }
    const QByteArray single = buildThemeInMemory(doc, nullptr, BuildOptions{1});
    EXPECT_EQ(buildThemeInMemory(doc, nullptr, BuildOptions{4}), single);
    const Database db(single);
    ASSERT_EQ(db.records.size(), 3 + 4);
    // The list alternates large0, small0, large1, small1, so the second large picture is the third
    // in order and becomes record 5.
    EXPECT_EQ(db.records[5], encoded(loadPictureFile(dir.filePath("large1.bmp")), 0, 160, 124,
                                     doc.BackDepth, false, 0));
}

TEST_F(ThemeBuild, ManyFilesNamedTwiceFarApartStillBuildEveryRecord)
{
    // More records wait for their second spelling than are kept for it;
    // those are made again, with the same bytes.
    constexpr int kFiles = 240;
    doc.BackDepth = kDepth65k;
    for (int i = 0; i < kFiles; ++i)
        doc.Backgrounds.append(
            background(picture(QString("f%1.bmp").arg(i), {160, 124}, i), 2, 4, 0, 24));
    // The leading ./ makes this a second spelling of the same file, and it comes 240 backgrounds
    // after the first. Every finished record would have to wait that long; together they take 240
    // * 39704 bytes, about 9.5 million.
    for (int i = 0; i < kFiles; ++i)
        doc.Backgrounds.append(background(dir.filePath(QString("./f%1.bmp").arg(i)), 0, 0, 0, 1));

    const QByteArray single = buildThemeInMemory(doc, nullptr, BuildOptions{1});
    EXPECT_EQ(buildThemeInMemory(doc, nullptr, BuildOptions{6}), single);
    const Database db(single);
    ASSERT_EQ(db.records.size(), 3 + 2 * kFiles);
    // Samples the start, the middle and the end of the list. For i = 100 the two spellings are
    // records 103 and 343, and both must equal a record encoded afresh from the file.
    for (const int i : {0, 100, kFiles - 1}) {
        const QByteArray record = encoded(loadPictureFile(dir.filePath(QString("f%1.bmp").arg(i))),
                                          0, 160, 124, kDepth65k, false, 0);
        EXPECT_EQ(db.records[3 + i], record) << i;
        EXPECT_EQ(db.records[3 + kFiles + i], record) << i;
    }
}

} // namespace
} // namespace vk
