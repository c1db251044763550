// SPDX-License-Identifier: MIT
#include "cli/InspectTool.h"
#include "database/PDBFile.h"
#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/BigEndian.h"
#include "platform/PictureFile.h"
#include "support/CaseNames.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include "support/ThemeSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace vk;

namespace
{

// VK_BINARY_DIR and VK_SOURCE_DIR are string macros set outside this code and joined here to the
// literal after them. The tests start the real programs from the build tree, so both tools have to
// be built before this test runs.
const QString kInspect = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-inspect");
const QString kBuild = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-build");
const QString kExamples = QStringLiteral(VK_SOURCE_DIR "/examples/harbour");

using test::ProgramRun;

// Draws a picture that depends on nothing but its size and seed, so a failure can be repeated.
// Columns where x + seed is a multiple of 5 are white and the rest mix x, y and seed, cut to
// 0..255. With seed 0, column 0 is white and pixel (1, 2) is RGB 7, 10, 2; with seed 1, column 4
// is the first white one and pixel (0, 0) is RGB 31, 17, 53.
QImage patterned(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           (x + seed) % 5 == 0
                               ? qRgb(255, 255, 255)
                               : qRgb((x * 7 + seed * 31) & 255, (y * 5 + x / 3 + seed * 17) & 255,
                                      (x * y + seed * 53) & 255));
    return image;
}

// Gives each test a temporary folder of its own with a copy of the example project. The programs
// run with that folder as their working folder, so a relative name such as "out" on a command line
// is the same file as path("out") in the test. Tests may therefore change, rename or delete the
// examples without touching the source tree.
class VesterkitInspect : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        // copyFiles must return an empty list. Comparing the joined text with "" puts whatever the
        // list holds into the failure message, and a fatal failure in SetUp keeps the test body
        // from running on a half-filled folder.
        ASSERT_EQ(test::copyFiles(kExamples, dir.path()).join(' ').toStdString(), "");
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Lists a folder below the test's own, sorted by character code, so capitals come before small
    // letters: "Harbour.ovt" precedes "background-1.bmp". Expected lists must follow the same
    // order. QDir::System makes dangling links show up as well.
    QStringList entries(const QString& folder) const
    {
        QStringList names =
            QDir(path(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
        names.sort();
        return names;
    }

    // Named to the program as its Qt platform when not empty.
    QString platform;
    // Where the program's standard output goes, when not to the test.
    QString standardOutputFile;

    // Runs a program in the folder without a display or a Qt platform.
    ProgramRun run(const QString& program, const QStringList& arguments,
                   std::function<void()> inChild = {}) const
    {
        // The members platform and standardOutputFile act on each later run of the same test, so a
        // test sets them only after the runs that should go without them. inChild is passed on for
        // changes that must touch the started program and not the test itself.
        test::ProgramOptions options;
        options.folder = dir.path();
        options.inChild = std::move(inChild);
        options.standardOutputFile = standardOutputFile;
        if (!platform.isEmpty())
            options.extra.append({"QT_QPA_PLATFORM", platform});
        return test::runProgram(program, arguments, options);
    }

    ProgramRun inspect(const QStringList& arguments) const { return run(kInspect, arguments); }

    // Builds the document, extracts the database with vesterkit-inspect and
    // builds the extracted project again; returns both databases.
    std::pair<QByteArray, QByteArray> roundTrip(const TThemeDocument& doc, ProgramRun* extraction)
    {
        // Both databases are built inside the test process, and only the extraction goes through
        // the program. A difference between them thus comes from the extraction or from reading
        // the extracted project back.
        CreateThemeDatabase(doc, path("first.pdb"), nullptr);
        const ProgramRun r = inspect(
            {QStringLiteral("--extract"), QStringLiteral("out"), QStringLiteral("first.pdb")});
        // Handed over before the checks below, so that the caller can look at the program's
        // messages even when the extraction failed.
        if (extraction)
            *extraction = r;
        // The fatal ASSERT macros need a function that returns void, so this one uses EXPECT and
        // leaves by hand with two empty arrays. Those compare equal, which is why a caller should
        // also check that the first is not empty.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The project file is named after the theme, so it is looked up by its ending. That works
        // while "out" holds a single project: a test that calls roundTrip twice has to remove the
        // folder in between.
        const QStringList projects = QDir(path("out")).entryList({QStringLiteral("*.ovt")});
        EXPECT_EQ(projects.size(), 1);
        if (projects.size() != 1)
            return {};
        TThemeDocument again;
        LoadProject(again, path("out/" + projects.front()));
        CreateThemeDatabase(again, path("second.pdb"), nullptr);
        return {test::readAll(path("first.pdb")), test::readAll(path("second.pdb"))};
    }
};

// The examples, through both programs: build, extract, build the extract.
class ExampleRoundTrip : public VesterkitInspect, public ::testing::WithParamInterface<const char*>
{
};

// Here both builds go through vesterkit-build, unlike in roundTrip, so the example passes through
// the two programs as a user would run them.
TEST_P(ExampleRoundTrip, GivesTheSameDatabase)
{
    const QString project = QString::fromLatin1(GetParam());
    ASSERT_EQ(run(kBuild, {project, QStringLiteral("-o"), QStringLiteral("first.pdb")}).exitCode,
              0);
    const ProgramRun extracted =
        inspect({QStringLiteral("-x"), QStringLiteral("out"), QStringLiteral("first.pdb")});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err.toStdString();
    EXPECT_EQ(extracted.err, QString()); // nothing differs, so no note
    // Loaded only for the theme's name, since the extracted project is called after the theme and
    // not after the project file it was built from.
    TThemeDocument doc;
    LoadProject(doc, path(project));
    const QString name = doc.Name + ".ovt";
    QStringList expected{"background-1.bmp", "background-2.bmp", name, "digits.bmp", "symbols.bmp"};
    expected.sort();
    EXPECT_EQ(entries("out"), expected);
    // The program prints one line for each file it wrote, the pictures first and the project last.
    // This is compared in that order, while the folder listing above is compared sorted.
    EXPECT_EQ(extracted.out, QStringList({"out/background-1.bmp", "out/background-2.bmp",
                                          "out/digits.bmp", "out/symbols.bmp", "out/" + name})
                                     .join('\n') +
                                 "\n");

    const ProgramRun rebuilt =
        run(kBuild, {"out/" + name, QStringLiteral("-o"), QStringLiteral("second.pdb")});
    ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.err.toStdString();
    const QByteArray first = test::readAll(path("first.pdb"));
    // Without a lower bound on the size, two files that could not be read, or two nearly empty
    // ones, would pass the comparison below.
    ASSERT_GT(first.size(), 1000);
    EXPECT_EQ(test::readAll(path("second.pdb")), first);

    // Pictures are referred to by bare name, so the folder can move.
    const QByteArray ovt = test::readAll(path("out/" + name));
    // An entry under [back] reads picture|set|page|start hour|end hour. The "2|4|0|6" below
    // therefore means both sets, all pages, from midnight to 6, as the summary test shows for the
    // same values.
    EXPECT_TRUE(ovt.contains("imagefile=digits.bmp\n"));
    EXPECT_TRUE(ovt.contains("symbolfile=symbols.bmp\n"));
    EXPECT_TRUE(ovt.contains("0=background-1.bmp|2|4|0|6\n"));
}

// The function passed to namedBy supplies the text for the case names. GoogleTest needs these to
// be unique within the suite, so a further example must not repeat a file name.
INSTANTIATE_TEST_SUITE_P(Harbour, ExampleRoundTrip,
                         ::testing::Values("harbour.ovt", "harbour-hires.ovt"),
                         test::namedBy([](const char* file) { return file; }));

// Describes one theme for SyntheticRoundTrip. An absent numbersDepth or symbolsDepth leaves the
// digits or the symbols out of the theme, and transparent applies to whichever of the two are
// there. The name is also the source of the test case's name, so it has to differ from row to row.
struct Synthetic {
    const char* name;
    bool highResolution;
    int backDepth;
    int pictures; // distinct background pictures; each is used twice, once in capitals
    std::optional<int> numbersDepth;
    std::optional<int> symbolsDepth;
    bool transparent;
};

// A fixture class of its own is needed because WithParamInterface ties a fixture to one parameter
// type, and ExampleRoundTrip already takes file names.
class SyntheticRoundTrip : public VesterkitInspect, public ::testing::WithParamInterface<Synthetic>
{
};

// Builds a document in memory from the parameters, sends it through roundTrip and expects the same
// bytes back. The fields get values unlike one another, such as RGB 12, 34, 56 and 250, 1, 128, so
// that a swapped colour or channel shows up as a difference.
TEST_P(SyntheticRoundTrip, GivesTheSameDatabase)
{
    const Synthetic& c = GetParam();
    TThemeDocument doc;
    // Set before anything else because the pictures below are drawn at the sizes the document
    // reports through backgroundSize(), numbersStripSize() and symbolsStripSize().
    if (c.highResolution)
        doc.SetHighResolution(true);
    doc.Name = QString::fromLatin1(c.name);
    doc.Description = QStringLiteral("Round trip \u00e9\u20ac (%1)").arg(c.name);
    doc.ColorB = makeWinColor(12, 34, 56);
    doc.ColorF = makeWinColor(250, 1, 128);
    doc.ColorBI = makeWinColor(0x11, 0x11, 0x11);
    doc.ColorFI = makeWinColor(0xC0, 0xC0, 0xC0);
    doc.BackDepth = c.backDepth;
    for (int i = 0; i < c.pictures; ++i) {
        const QString file = path(QStringLiteral("pic%1.bmp").arg(i));
        savePictureFile(patterned(doc.backgroundSize(), i), file);
        BackgroundData entry;
        entry.ImageFile = file;
        // The remainders keep to the values the editor has names for, sets 0 to 2 and pages 0 to
        // 4. With three pictures the entries are set 0, page 0, hours 0 to 24; set 1, page 1,
        // hours 1 to 23; and set 2, page 2, hours 2 to 22.
        entry.SetIndex = std::uint8_t(i % 3);
        entry.PageIndex = std::uint8_t(i % 5);
        entry.StartHour = std::uint8_t(i);
        entry.EndHour = std::uint8_t(24 - i);
        doc.Backgrounds.append(entry);
        // Only the name in small letters was saved to disk. Where the file system tells capitals
        // apart, PIC0.BMP does not exist, so the build has to recognise it as the picture it
        // already has instead of opening it.
        entry.ImageFile = path(QStringLiteral("PIC%1.BMP").arg(i));
        // 30 is no hour of the day. The entry must still come back with it, since the databases
        // are compared byte for byte.
        entry.StartHour = 30;
        doc.Backgrounds.append(entry);
    }
    if (c.numbersDepth) {
        doc.NumbersImage = patterned(doc.numbersStripSize(), 7);
        // A document with digits needs both flags as well as the picture itself; the other test in
        // this file that gives a document digits sets the same pair.
        doc.NumbersImagePresent = doc.HasNumbers = true;
        doc.NumbersDepth = *c.numbersDepth;
        doc.NumbersTransparent = c.transparent;
        doc.NumbersTransColor = makeWinColor(200, 10, 10);
    }
    // Assigned in either case and not only when there are symbols, so that the test does not
    // depend on what a new document starts with.
    doc.HasSymbols = c.symbolsDepth.has_value();
    if (c.symbolsDepth) {
        doc.SymbolsImage = patterned(doc.symbolsStripSize(), 8);
        doc.SymbolsDepth = *c.symbolsDepth;
        doc.SymbolsTransparent = c.transparent;
        doc.SymbolsTransColor = makeWinColor(0x12, 0x34, 0x56);
    }
    ProgramRun extraction;
    const auto [first, second] = roundTrip(doc, &extraction);
    // A note on standard error would mean that the project could not hold something of the
    // database. None of these themes may cause one.
    EXPECT_EQ(extraction.err, QString());
    // roundTrip returns two empty arrays when no single project came out, and the comparison below
    // would accept those as equal.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(second, first);
}

// The first five rows take digits and symbols together through the five depths from one bit to 65k
// colours. The others mix depths, or leave out the backgrounds or the symbols, and the last has no
// name and no picture at all, the smallest theme tried here.
INSTANTIATE_TEST_SUITE_P(
    Themes, SyntheticRoundTrip,
    ::testing::Values(
        Synthetic{"One bit", false, kDepth4Gray, 1, kDepth1Bit, kDepth1Bit, true},
        Synthetic{"Four grays", false, kDepth16Gray, 1, kDepth4Gray, kDepth4Gray, false},
        Synthetic{"Sixteen grays", true, kDepth16Gray, 2, kDepth16Gray, kDepth16Gray, true},
        Synthetic{"Table colors", false, kDepth256, 1, kDepth256, kDepth256, true},
        Synthetic{"Direct colors", false, kDepth65k, 3, kDepth65k, kDepth65k, true},
        Synthetic{"Direct colors plain", true, kDepth256, 1, kDepth65k, kDepth1Bit, false},
        Synthetic{"No backgrounds", false, kDepth65k, 0, kDepth1Bit, kDepth4Gray, true},
        Synthetic{"Digits only", true, kDepth4Gray, 1, kDepth256, std::nullopt, true},
        Synthetic{"", false, kDepth256, 0, std::nullopt, std::nullopt, false}),
    test::namedBy([](const Synthetic& s) {
        // The row with the empty name needs a substitute to be recognisable in the test output. It
        // becomes "no name theme", beside "One bit theme" and the rest.
        return std::string(*s.name ? s.name : "no name") + " theme";
    }));

// Symbols are stored only after digits, so a theme with symbols and no
// digits keeps nothing of them but their share in MaxDepth.
TEST_F(VesterkitInspect, SymbolsWithoutDigitsChangeOnlyMaxDepth)
{
    TThemeDocument doc;
    doc.Name = QStringLiteral("Symbols only");
    savePictureFile(patterned(doc.backgroundSize(), 1), path("pic.bmp"));
    BackgroundData entry;
    entry.ImageFile = path("pic.bmp");
    doc.Backgrounds = {entry};
    doc.BackDepth = kDepth16Gray;
    doc.SymbolsImage = patterned(doc.symbolsStripSize(), 2);
    doc.HasSymbols = true;
    // Deeper than the background on purpose. The symbols then raise MaxDepth to 3, while the
    // rebuilt theme, which has lost them, gets 1 from its 16-gray background.
    doc.SymbolsDepth = kDepth65k;

    ProgramRun extraction;
    const auto [first, second] = roundTrip(doc, &extraction);
    // Equal sizes come first because the loop below uses one index for both arrays.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(extraction.err.startsWith("vesterkit-inspect: note: MaxDepth is 3"))
        << extraction.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out/symbols.bmp")));
    // Record 1 follows the four-record list and the ten-byte table.
    const int maxDepthAt = 80 + 8 * 4 + 10 + 1;
    // The offset comes to 80 + 32 + 10 + 1 = 123. The header and record list take 78 + 4 * 8 bytes
    // with 2 bytes of filling after them, the background table takes 4 + 6 bytes for its one
    // entry, and MaxDepth is the second byte of record 1.
    for (int i = 0; i < first.size(); ++i) {
        if (i != maxDepthAt) {
            // Fatal, so that a shift in the layout stops at the first differing byte and does not
            // report thousands of them.
            ASSERT_EQ(first[i], second[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(int(first[maxDepthAt]), kDepth65k);
    EXPECT_EQ(int(second[maxDepthAt]), kDepth16Gray);

    // Describing the database tells the same notes, at the end of the text
    // and in the JSON.
    QStringList notes;
    // Cuts the prefix off each line, leaving the bare note: "vesterkit-inspect: note: MaxDepth is
    // 3..." becomes "MaxDepth is 3...". The text output puts "Note: " before the same words and
    // the JSON gives them bare.
    for (const QString& line : extraction.err.split('\n', Qt::SkipEmptyParts))
        notes.append(line.section(QStringLiteral("vesterkit-inspect: note: "), 1));
    ASSERT_FALSE(notes.isEmpty());
    const ProgramRun text = inspect({QStringLiteral("first.pdb")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // Joining with "\nNote: " gives every note a line of its own, so two notes A and B must end
    // the text as "Note: A" and "Note: B". The symbol line right before them shows that the notes
    // come after all the records.
    EXPECT_TRUE(text.out.endsWith("Symbol records:   none\nNote: " + notes.join("\nNote: ") + "\n"))
        << text.out.toStdString();
    const ProgramRun json = inspect({QStringLiteral("--json"), QStringLiteral("first.pdb")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // Notes tell of a loss but do not prevent an extraction. toBool() gives false for a missing
    // key, so this fails as well when the JSON lacks the entry.
    EXPECT_TRUE(o["extractable"].toBool());
    EXPECT_EQ(o["notes"].toArray(), QJsonArray::fromStringList(notes));

    // Without backgrounds the background depth takes MaxDepth, and the
    // database comes back whole although the symbols are gone.
    doc.Backgrounds.clear();
    // The earlier extraction left a project of the same name here. Without --force the program
    // would refuse to replace it, and roundTrip expects to find just one project.
    QDir(path("out")).removeRecursively();
    const auto [alone, again] = roundTrip(doc, nullptr);
    EXPECT_EQ(again, alone);
}

TEST_F(VesterkitInspect, APlatformNamedButAbsentIsNoObstacle)
{
    // Without -o the database is named after the project, so harbour.ovt gives harbour.pdb. Many
    // of the tests below rely on this.
    ASSERT_EQ(run(kBuild, {QStringLiteral("harbour.ovt")}).exitCode, 0);
    const ProgramRun plain = inspect({QStringLiteral("harbour.pdb")});
    ASSERT_EQ(plain.exitCode, 0);
    // The environment names platforms that need a display there is not.
    for (const char* named : {"xcb", "wayland"}) {
        // From here on run() passes the name as QT_QPA_PLATFORM. The run to compare with was made
        // before, while platform was still empty.
        platform = QString::fromLatin1(named);
        const ProgramRun r = inspect({QStringLiteral("harbour.pdb")});
        EXPECT_EQ(r.exitCode, 0) << named << r.err.toStdString();
        EXPECT_EQ(r.out, plain.out) << named;
    }
}

TEST_F(VesterkitInspect, SummaryDescribesEveryRecord)
{
    ASSERT_EQ(run(kBuild, {QStringLiteral("harbour.ovt")}).exitCode, 0);
    const ProgramRun r = inspect({QStringLiteral("harbour.pdb")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    // The 21 records are three before the pictures (0 to 2), two pictures (3 and 4), ten digits (5
    // to 14) and six symbols (15 to 20). The sizes follow from the pixels plus a header: 160 * 124
    // + 16 = 19856 at one byte a pixel, 24 * 40 / 2 + 16 = 496 at four bits, and 8 * 40 * 2 + 24 =
    // 664 at two bytes, where the header is 8 bytes longer.
    for (const char* line : {
             "Database name:    Harbour\n",
             "Type / creator:   Orvt / Orvl\n",
             "Records:          21\n",
             "High resolution:  no\n",
             "MaxDepth:         3 (65k Colors)\n",
             "  text color:                index 215, RGB 00 00 00\n",
             "  selected text background:  index 202, RGB 00 33 66\n",
             "Info text:        Lighthouse and sailing boat, by day and by night\n",
             "  2: both sets, all pages, hours 6 to 18, picture record 4\n",
             "  3: both sets, all pages, hours 18 to 24, picture record 3\n",
             "  record 4: 160 x 124, 256 Colors, no transparent color, 19856 bytes\n",
             "Digit records:    10, from record 5\n",
             "  record 14 (digit 9): 24 x 40, 16 Grayscale, transparent index 0 (RGB FF FF FF), "
             "496 bytes\n",
             "  record 15 (narrow symbol 1): 8 x 40, 65k Colors, transparent color RGB FF FA CD, "
             "664 bytes\n",
             "  record 18 (narrow symbol 4): 8 x 40, 65k Colors, transparent color RGB FF FA CD, "
             "664 bytes\n",
             "  record 19 (wide symbol 1): 48 x 40, 65k Colors, transparent color RGB FF FA CD, "
             "3864 bytes\n",
             "  record 20 (wide symbol 2): 48 x 40, 65k Colors, transparent color RGB FF FA CD, "
             "3864 bytes\n",
         })
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(line))) << line << "\nin:\n"
                                                             << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Note:"));
    // The text ends with the line of the last symbol record, so neither a note nor a reason
    // against extraction follows it.
    EXPECT_TRUE(r.out.endsWith("bytes\n"));
}

// Each background's set and page are named as the editor names them, and a
// value the editor has no name for is given as it stands.
TEST_F(VesterkitInspect, SummaryNamesEverySetAndPage)
{
    TThemeDocument doc;
    doc.Name = QStringLiteral("Pages");
    // All three entries name the same picture, which is stored once. That is why each line
    // expected below says record 3.
    doc.Backgrounds = {test::background(path("day.bmp"), 0, 0, 0, 6),
                       test::background(path("day.bmp"), 1, 3, 6, 12),
                       test::background(path("day.bmp"), 2, 4, 12, 24)};
    CreateThemeDatabase(doc, path("pages.pdb"), nullptr);
    QByteArray bytes = test::readAll(path("pages.pdb"));
    // The third entry of the background table (record 0) with set 3 and
    // page 5.
    const qsizetype entry = qsizetype(getBigEndian32(bytes, 78)) + 4 + 2 * 6;
    // The offset of record 0 is the first entry of the record list, at byte 78. In the table 4
    // bytes come before the entries of 6 bytes each, so the third entry starts 4 + 2 * 6 = 16
    // bytes into the record, with the set in its first byte and the page in its second. Both new
    // values lie one past the last named ones, 2 and 4.
    bytes[entry] = 3;
    bytes[entry + 1] = 5;
    ASSERT_TRUE(test::writeAll(path("pages.pdb"), bytes));
    const ProgramRun r = inspect({QStringLiteral("pages.pdb")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Named values are counted from 1 in the text: a stored set 1 and page 3 read "set 2, page 4".
    // The values without a name are printed unchanged, as "set value 3, page value 5".
    EXPECT_TRUE(
        r.out.contains("Backgrounds:      3\n"
                       "  1: set 1, page 1, hours 0 to 6, picture record 3\n"
                       "  2: set 2, page 4, hours 6 to 12, picture record 3\n"
                       "  3: set value 3, page value 5, hours 12 to 24, picture record 3\n"))
        << r.out.toStdString();
    // The theme has neither digits nor symbols.
    EXPECT_TRUE(r.out.contains("Digit records:    none\nSymbol records:   none\n"))
        << r.out.toStdString();
}

// The dates count seconds from 1904-01-01 00:00 UTC, the Palm epoch: the
// editor writes 0xAD2388B0 seconds, 1996-01-18 05:18:40.
TEST_F(VesterkitInspect, DatesAreCountedFromThePalmEpochAndEveryColourIsListed)
{
    ASSERT_EQ(run(kBuild, {QStringLiteral("harbour.ovt")}).exitCode, 0);
    const ProgramRun text = inspect({QStringLiteral("harbour.pdb")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("Dates:            created 1996-01-18 05:18:40, modified "
                                  "1996-01-18 05:18:40, backed up 1996-01-18 05:18:40\n"))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("  text background:           index 0, RGB FF FF FF\n"));
    const ProgramRun r = inspect({QStringLiteral("--json"), QStringLiteral("harbour.pdb")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    for (const char* key : {"created", "modified", "backedUp"}) {
        const QDateTime date = QDateTime::fromString(o[key].toString(), Qt::ISODate);
        // A missing or malformed date parses to an invalid QDateTime, which is not equal to the
        // expected one, so no separate check for the key is needed.
        EXPECT_EQ(date.toUTC(), QDateTime(QDate(1996, 1, 18), QTime(5, 18, 40), QTimeZone::utc()))
            << key << " " << o[key].toString().toStdString();
    }
    const QJsonObject colors = o["defaultColors"].toObject();
    // Whole objects are compared, so an additional or missing key fails too. The JSON writes the
    // colour as "#FFFFFF" where the text has "RGB FF FF FF".
    EXPECT_EQ(colors["textBackground"].toObject(),
              (QJsonObject{{"index", 0}, {"color", "#FFFFFF"}}));
    EXPECT_EQ(colors["selectedTextColor"].toObject(),
              (QJsonObject{{"index", 0}, {"color", "#FFFFFF"}}));
}

// The header is given field by field as the file holds it, whatever its
// values (here none of them what the editor writes).
TEST_F(VesterkitInspect, HeaderFieldsAreGivenAsStored)
{
    ASSERT_EQ(run(kBuild, {QStringLiteral("harbour.ovt")}).exitCode, 0);
    QByteArray bytes = test::readAll(path("harbour.pdb"));
    // The values show whether the fields are read at full width and without a sign: 0x801A has its
    // top bit set and 70000 does not fit into 16 bits.
    putBigEndian16(bytes.data() + 32, 0x801A); // attributes
    putBigEndian16(bytes.data() + 34, 3);      // version
    putBigEndian32(bytes.data() + 36, 0);      // created
    // The backup date, at the largest value the field can hold. It reads as 2040-02-06 06:28:15,
    // where a signed reading would give a date before 1904. The modification date at byte 40 is
    // left alone and so stays in 1996.
    putBigEndian32(bytes.data() + 44, 0xFFFFFFFF);
    putBigEndian32(bytes.data() + 48, 70000); // modification number
    ASSERT_TRUE(test::writeAll(path("header.pdb"), bytes));

    const ProgramRun text = inspect({QStringLiteral("header.pdb")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // startsWith fixes the first six lines with their order, with nothing between them. The size
    // is filled in from the bytes written, since it depends on the example's contents.
    EXPECT_TRUE(text.out.startsWith(
        QStringLiteral("File:             header.pdb (%1 bytes)\n"
                       "Database name:    Harbour\n"
                       "Type / creator:   Orvt / Orvl\n"
                       "Attributes:       0x801a, version 3, modification number 70000\n"
                       "Dates:            created 1904-01-01 00:00:00, modified 1996-01-18 "
                       "05:18:40, backed up 2040-02-06 06:28:15\n"
                       "Records:          21\n")
            .arg(bytes.size())))
        << text.out.toStdString();

    const ProgramRun json = inspect({QStringLiteral("--json"), QStringLiteral("header.pdb")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // The JSON gives the attributes as a plain number, 32794, where the text prints 0x801a.
    EXPECT_EQ(o["attributes"].toInt(), 0x801A);
    EXPECT_EQ(o["version"].toInt(), 3);
    EXPECT_EQ(o["modificationNumber"].toInteger(), 70000);
    EXPECT_EQ(QDateTime::fromString(o["created"].toString(), Qt::ISODate),
              QDateTime(QDate(1904, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(QDateTime::fromString(o["backedUp"].toString(), Qt::ISODate),
              QDateTime(QDate(2040, 2, 6), QTime(6, 28, 15), QTimeZone::utc()));
}

// A theme without symbols says so; one that a project cannot hold (digits
// of two depths) is described, and the JSON tells why it cannot be
// extracted, as --extract does.
TEST_F(VesterkitInspect, TellsOfMissingSymbolsAndWhyAThemeCannotBeExtracted)
{
    TThemeDocument doc;
    doc.Name = QStringLiteral("Digits only");
    doc.NumbersImage = patterned(doc.numbersStripSize(), 7);
    doc.NumbersImagePresent = doc.HasNumbers = true;
    doc.HasSymbols = false;
    CreateThemeDatabase(doc, path("digits.pdb"), nullptr);
    const ProgramRun text = inspect({QStringLiteral("digits.pdb")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("Symbol records:   none\n")) << text.out.toStdString();

    ASSERT_EQ(run(kBuild, {QStringLiteral("harbour.ovt")}).exitCode, 0);
    // A document has one NumbersDepth for all its digits, so a theme with two depths cannot be
    // built from one. It is put together here record by record, from a built database with a
    // single digit exchanged.
    const PalmDatabase built = readPalmDatabaseFile(path("harbour.pdb"));
    TPDBFile mixed;
    mixed.setDatabaseName(QStringLiteral("Harbour"));
    mixed.DatabaseType = QStringLiteral("Orvt");
    mixed.Creator = QStringLiteral("Orvl");
    TPalmPalette palette;
    const QByteArray grayDigit =
        EncodePalmBitmap(palette, patterned({24, 40}, 1), 0, 24, 40, kDepth4Gray, false, 0);
    // Record 5 is the first digit. It becomes a 4-gray bitmap of the same 24 x 40 pixels while the
    // nine others stay at 16 grays, so the depth is all that sets it apart in kind.
    for (int i = 0; i < built.Records.size(); ++i) {
        const QByteArray data = i == 5 ? grayDigit : built.Records[i].Data;
        mixed.AddRecord(data.constData(), std::uint32_t(data.size()));
    }
    QFile file(path("mixed.pdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(mixed.WriteToStream(file));
    // Closed before the program is started, because QFile buffers what is written and the program
    // has to find the complete file.
    file.close();
    const ProgramRun extract =
        inspect({QStringLiteral("--extract"), QStringLiteral("out"), QStringLiteral("mixed.pdb")});
    EXPECT_EQ(extract.exitCode, 1);
    const ProgramRun r = inspect({QStringLiteral("--json"), QStringLiteral("mixed.pdb")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // The default of true makes a missing key fail here, where a plain toBool() would return false
    // and pass.
    EXPECT_FALSE(o["extractable"].toBool(true));
    const QString because = o["notExtractableBecause"].toString();
    EXPECT_FALSE(because.isEmpty());
    // The JSON holds the bare reason, while --extract prints it behind the program's name.
    // Comparing the two keeps both outputs to the same wording.
    EXPECT_EQ("vesterkit-inspect: " + because + "\n", extract.err);
    // The text describes the theme all the same and ends with the reason.
    const ProgramRun described = inspect({QStringLiteral("mixed.pdb")});
    EXPECT_EQ(described.exitCode, 0) << described.err.toStdString();
    EXPECT_TRUE(described.out.contains("Digit records:    10, from record 5\n"));
    EXPECT_TRUE(described.out.endsWith("bytes\nCannot be extracted: " + because + "\n"))
        << described.out.toStdString();
    EXPECT_FALSE(described.out.contains("Note:"));
}

TEST_F(VesterkitInspect, JsonHoldsTheFactsOfTheText)
{
    ASSERT_EQ(run(kBuild, {QStringLiteral("harbour.ovt")}).exitCode, 0);
    const ProgramRun r = inspect({QStringLiteral("--json"), QStringLiteral("harbour.pdb")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    QJsonParseError problem;
    const QJsonDocument json = QJsonDocument::fromJson(r.out.toUtf8(), &problem);
    ASSERT_TRUE(json.isObject()) << problem.errorString().toStdString();
    const QJsonObject o = json.object();

    EXPECT_EQ(o["file"].toString(), "harbour.pdb");
    EXPECT_EQ(o["fileSize"].toInteger(), test::readAll(path("harbour.pdb")).size());
    EXPECT_EQ(o["databaseName"].toString(), "Harbour");
    EXPECT_EQ(o["type"].toString(), "Orvt");
    EXPECT_EQ(o["creator"].toString(), "Orvl");
    EXPECT_EQ(o["records"].toInt(), 21);
    // With true as the default, a missing key cannot pass for the expected false.
    EXPECT_EQ(o["highResolution"].toBool(true), false);
    EXPECT_EQ(o["maxDepth"].toInt(), 3);
    EXPECT_EQ(o["maxDepthName"].toString(), "65k Colors");
    const QJsonObject colors = o["defaultColors"].toObject();
    EXPECT_EQ(colors["textColor"].toObject()["index"].toInt(), 215);
    EXPECT_EQ(colors["selectedTextBackground"].toObject()["index"].toInt(), 202);
    EXPECT_EQ(colors["selectedTextBackground"].toObject()["color"].toString(), "#003366");
    EXPECT_EQ(o["infoText"].toString(), "Lighthouse and sailing boat, by day and by night");

    const QJsonArray backgrounds = o["backgrounds"].toArray();
    ASSERT_EQ(backgrounds.size(), 3);
    // The JSON gives set and page as the stored numbers. This entry is the one the text describes
    // as "both sets, all pages, hours 6 to 18".
    EXPECT_EQ(
        backgrounds[1].toObject(),
        (QJsonObject{
            {"set", 2}, {"page", 4}, {"startHour", 6}, {"endHour", 18}, {"pictureRecord", 4}}));
    const QJsonArray pictures = o["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[1].toObject(), (QJsonObject{{"record", 4},
                                                   {"width", 160},
                                                   {"height", 124},
                                                   {"depth", 2},
                                                   {"depthName", "256 Colors"},
                                                   {"bytes", 19856},
                                                   {"transparent", false}}));
    EXPECT_EQ(o["firstDigitRecord"].toInt(), 5);
    const QJsonArray digits = o["digits"].toArray();
    ASSERT_EQ(digits.size(), 10);
    // A bitmap with a colour table names its transparent colour by index and by value. The
    // 65k-colour symbols below have no table to point into, so their objects carry no
    // transparentIndex, and the opaque picture above has neither key.
    EXPECT_EQ(digits[9].toObject(), (QJsonObject{{"record", 14},
                                                 {"width", 24},
                                                 {"height", 40},
                                                 {"depth", 1},
                                                 {"depthName", "16 Grayscale"},
                                                 {"bytes", 496},
                                                 {"transparent", true},
                                                 {"transparentIndex", 0},
                                                 {"transparentColor", "#FFFFFF"}}));
    const QJsonArray symbols = o["symbols"].toArray();
    ASSERT_EQ(symbols.size(), 6);
    EXPECT_EQ(symbols[0].toObject(), (QJsonObject{{"record", 15},
                                                  {"width", 8},
                                                  {"height", 40},
                                                  {"depth", 3},
                                                  {"depthName", "65k Colors"},
                                                  {"bytes", 664},
                                                  {"transparent", true},
                                                  {"transparentColor", "#FFFACD"}}));
    EXPECT_EQ(symbols[5].toObject()["width"].toInt(), 48);
    EXPECT_TRUE(o["extractable"].toBool());
    EXPECT_EQ(o["notes"].toArray(), QJsonArray());

    // What cannot be read fails as the text does, with nothing on standard output.
    ASSERT_TRUE(test::writeAll(path("broken.pdb"), test::readAll(path("harbour.pdb")).left(100)));
    // The 100 bytes kept end inside the record list, which for 21 records of 8 bytes runs from
    // byte 78 to byte 246.
    const ProgramRun text = inspect({QStringLiteral("broken.pdb")});
    const ProgramRun broken = inspect({QStringLiteral("--json"), QStringLiteral("broken.pdb")});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out, QString());
    EXPECT_EQ(broken.err, text.err);
    EXPECT_FALSE(broken.err.isEmpty());
}

TEST_F(VesterkitInspect, ReplacesFilesOnlyWithForce)
{
    ASSERT_EQ(run(kBuild, {QStringLiteral("harbour.ovt")}).exitCode, 0);
    // The folder exists beforehand with a file of one of the names the extraction needs. An
    // existing folder is no obstacle in itself; the file in it is.
    QDir().mkpath(path("out"));
    ASSERT_TRUE(test::writeAll(path("out/digits.bmp"), "mine"));
    const ProgramRun refused = inspect({"--extract=out", "harbour.pdb"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "vesterkit-inspect: out/digits.bmp already exists; nothing was "
                           "written (--force replaces it)\n");
    // The folder still holds nothing but the old file, so the names have to be checked before the
    // first file is written and not one by one along the way.
    EXPECT_EQ(entries("out"), QStringList{"digits.bmp"});
    EXPECT_EQ(test::readAll(path("out/digits.bmp")), "mine");

    ASSERT_TRUE(test::writeAll(path("out/Harbour.ovt"), "[foreign]\nkey=1\n"));
    // Short options can share a dash: f is --force, and x, standing last, takes the next word as
    // its folder. The five files counted below are two backgrounds, the digits, the symbols and
    // the project.
    const ProgramRun forced = inspect({"-fx", "out", "harbour.pdb"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(entries("out").size(), 5);
    EXPECT_NE(test::readAll(path("out/digits.bmp")), "mine");
    // The project is written anew, not merged into the old file.
    EXPECT_FALSE(test::readAll(path("out/Harbour.ovt")).contains("foreign"));

#ifdef Q_OS_UNIX
    // A link in the way is refused even with --force: it could lead elsewhere.
    QFile::remove(path("out/symbols.bmp"));
    ASSERT_TRUE(QFile::link(path("elsewhere.bmp"), path("out/symbols.bmp")));
    // The link's target does not exist. Writing through the link would create elsewhere.bmp, which
    // is what the check below looks for.
    const ProgramRun link = inspect({"--force", "--extract", "out", "harbour.pdb"});
    EXPECT_EQ(link.exitCode, 1);
    EXPECT_TRUE(link.err.contains("out/symbols.bmp exists and is not a plain file"));
    EXPECT_FALSE(QFile::exists(path("elsewhere.bmp")));
    QFile::remove(path("out/symbols.bmp"));
    // A link to a plain file too.
    ASSERT_TRUE(QFile::link(path("day.bmp"), path("out/symbols.bmp")));
    const QByteArray day = test::readAll(path("day.bmp"));
    const ProgramRun linkToFile = inspect({"--force", "--extract", "out", "harbour.pdb"});
    EXPECT_EQ(linkToFile.exitCode, 1);
    EXPECT_TRUE(linkToFile.err.contains("out/symbols.bmp exists and is not a plain file"))
        << linkToFile.err.toStdString();
    // The link itself must survive too. Replacing it with a plain file would leave day.bmp
    // unharmed but would still have removed something the user put there.
    EXPECT_TRUE(QFileInfo(path("out/symbols.bmp")).isSymLink());
    EXPECT_EQ(test::readAll(path("day.bmp")), day);
    QFile::remove(path("out/symbols.bmp"));
#endif
    // So is a folder of the file's name, and nothing else is written.
    ASSERT_TRUE(QDir().mkpath(path("out/symbols.bmp")));
    const QByteArray digitsBefore = test::readAll(path("out/digits.bmp"));
    const ProgramRun folder = inspect({"--force", "--extract", "out", "harbour.pdb"});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err, "vesterkit-inspect: out/symbols.bmp exists and is not a plain file; "
                          "nothing was written\n");
    EXPECT_TRUE(QFileInfo(path("out/symbols.bmp")).isDir());
    EXPECT_EQ(test::readAll(path("out/digits.bmp")), digitsBefore);
}

#ifdef Q_OS_UNIX
// A --force extraction that fails part of the way (here a file-size limit,
// as a full disk would) leaves the project that was there as it was: no
// file of it replaced, none removed, no temporary file left.
TEST_F(VesterkitInspect, AFailedExtractionLeavesTheOldProject)
{
    TThemeDocument doc;
    doc.Name = QStringLiteral("Kept");
    doc.Backgrounds = {test::background(path("day.bmp"), 2, 4, 0, 24)};
    CreateThemeDatabase(doc, path("old.pdb"), nullptr);
    ASSERT_EQ(inspect({"--extract", "out", "old.pdb"}).exitCode, 0);
    const QStringList before = entries("out");
    ASSERT_EQ(before, QStringList({"Kept.ovt", "background-1.bmp"}));
    // Kept in the order of before, so that the loop after the failed run can pair names and
    // contents by index.
    QList<QByteArray> old;
    for (const QString& name : before)
        old.append(test::readAll(path("out/" + name)));

    // The new theme's picture is small and its project file large (a long
    // info text), so that the pictures fit the limit and the project not.
    doc.Backgrounds = {test::background(path("night.bmp"), 1, 2, 3, 4)};
    doc.Description = QString(120000, QLatin1Char('x'));
    CreateThemeDatabase(doc, path("new.pdb"), nullptr);
    const qint64 limit = 100000;
    // Checks what the limit is built on: an extracted background stays below 100000 bytes, so it
    // is the project file with its 120000 characters of info text that runs into it.
    ASSERT_LT(QFileInfo(path("out/background-1.bmp")).size(), limit);
    // Runs in the started program's process, so the test's own writes stay unlimited. Exceeding
    // the limit normally kills a process with SIGXFSZ; with the signal ignored the write fails
    // with "File too large" instead, which the program can report. Both settings survive the start
    // of another program. The hard limit is read first and kept, and only the soft one is lowered.
    const auto underLimit = [limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit l{};
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &l);
    };
    const ProgramRun r = run(kInspect, {"--force", "--extract", "out", "new.pdb"}, underLimit);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "vesterkit-inspect: Cannot create file out/Kept.ovt: File too large\n");
    // The new theme also has a background-1.bmp, and one that fits the limit. The old one must
    // still be there afterwards, so a new picture may not take its place until the project has
    // been written as well.
    EXPECT_EQ(entries("out"), before);
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(test::readAll(path("out/" + before[i])), old[i]) << before[i].toStdString();

    // A folder the extraction made for itself goes again with it.
    const ProgramRun fresh = run(kInspect, {"--extract", "new/out", "new.pdb"}, underLimit);
    EXPECT_EQ(fresh.exitCode, 1);
    EXPECT_EQ(fresh.err,
              "vesterkit-inspect: Cannot create file new/out/Kept.ovt: File too large\n");
    EXPECT_FALSE(QFileInfo::exists(path("new/out")));
}
#endif

#ifdef Q_OS_UNIX
// Output that cannot be written (a full disk behind standard output) fails
// the run with a message, whatever the tool and whatever it was printing.
TEST_F(VesterkitInspect, AFailedWriteToStandardOutputFails)
{
    // Built before standardOutputFile is set, since this build prints its result line to standard
    // output and would fail like the cases below.
    ASSERT_EQ(run(kBuild, {"harbour.ovt"}).exitCode, 0);
    standardOutputFile = QStringLiteral("/dev/full");
    const struct {
        QString program;
        QStringList arguments;
    } cases[] = {
        {kInspect, {"harbour.pdb"}}, {kInspect, {"--json", "harbour.pdb"}},
        {kInspect, {"--help"}},      {kBuild, {"-o", "again.pdb", "harbour.ovt"}},
        {kBuild, {"--version"}},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.program, c.arguments);
        const QString name = QFileInfo(c.program).fileName();
        EXPECT_EQ(r.exitCode, 1) << c.arguments.join(' ').toStdString();
        // Compared at the end only, because vesterkit-build writes its progress to standard error
        // before the result line fails.
        EXPECT_TRUE(r.err.endsWith(name + ": Cannot write to standard output\n"))
            << r.err.toStdString();
    }
}
#endif

// The tools print only their own lines; nothing Qt says on the way (here
// about a file name it was not given) reaches standard error.
TEST_F(VesterkitInspect, QtSaysNothingOfItsOwn)
{
    ASSERT_TRUE(test::writeAll(path("empty-entry.ovt"), "[theme]\nname=E\n[back]\n0=\n"));
    const ProgramRun r = run(kBuild, {"empty-entry.ovt"});
    EXPECT_EQ(r.exitCode, 1);
    // Accepts the tool's own messages by their prefix and its three progress lines by their full
    // text. A new progress message in the build has to be added to this list.
    for (const QString& line : r.err.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("vesterkit-build: ") ||
                    QStringList({"Start", "Adding info", "Adding images"}).contains(line))
            << line.toStdString();
}

TEST_F(VesterkitInspect, ThemeNameCannotLeadOutOfTheFolder)
{
    TThemeDocument doc;
    doc.Name = QStringLiteral("../../.evil/x");
    CreateThemeDatabase(doc, path("evil.pdb"), nullptr);
    // Two levels deep, so that the two ".." in the theme's name would lead to the test's own
    // folder at most, and a failure of this test could not write outside it.
    QDir().mkpath(path("deep/out"));
    const ProgramRun r = inspect({"--extract", "deep/out", "evil.pdb"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The file name has no slash left and does not begin with a dot, so it is one visible name
    // inside the folder. The listing of "deep" shows that nothing was put beside "out".
    EXPECT_EQ(entries("deep/out"), QStringList{"_._.evil_x.ovt"});
    EXPECT_EQ(entries("deep"), QStringList{"out"});
}

TEST_F(VesterkitInspect, UnreadableDatabasesFailWithoutWriting)
{
    TPDBFile text;
    text.DatabaseType = QStringLiteral("TEXt");
    text.Creator = QStringLiteral("REAd");
    text.SaveToFile(path("memo.pdb"));
    // Read as a header, these bytes announce 0x7f7f = 32639 records, whose list alone would take
    // 261112 bytes, far more than the 300 there are.
    QByteArray garbage(300, '\x7f');
    ASSERT_TRUE(test::writeAll(path("garbage.pdb"), garbage));
    ASSERT_EQ(run(kBuild, {QStringLiteral("harbour.ovt")}).exitCode, 0);
    QByteArray cut = test::readAll(path("harbour.pdb"));
    // The last record is 3864 bytes long, so the cut shortens only that one. This is why the
    // message names record 20 and none before it.
    cut.chop(100);
    ASSERT_TRUE(test::writeAll(path("cut.pdb"), cut));
    // The second background picture too short for its pixels.
    {
        const PalmDatabase harbour = readPalmDatabaseFile(path("harbour.pdb"));
        TPDBFile short4;
        short4.setDatabaseName(harbour.DatabaseName);
        short4.DatabaseType = QStringLiteral("Orvt");
        short4.Creator = QStringLiteral("Orvl");
        QList<QByteArray> records;
        for (const PdbReadRecord& r : harbour.Records)
            records.append(r.Data);
        // Leaves 18856 of the 19856 bytes. Because the file is then put together anew with
        // matching offsets, it is a sound Palm database, and the error can only be found by
        // looking into the bitmap.
        records[4].chop(1000);
        for (const QByteArray& r : records)
            short4.AddRecord(r.constData(), std::uint32_t(r.size()));
        short4.SaveToFile(path("short4.pdb"));
    }

    // The messages are compared by their beginnings, so those ending in a colon or in "the bitmap
    // is " leave the details that follow open.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.pdb",
         "vesterkit-inspect: Cannot open file missing.pdb: No such file or directory\n"},
        {"memo.pdb", "vesterkit-inspect: memo.pdb is not an Orvella theme database: its type "
                     "and creator are 'TEXt' and 'REAd', not 'Orvt' and 'Orvl'\n"},
        {"garbage.pdb", "vesterkit-inspect: garbage.pdb is not a valid Palm database: "},
        {"cut.pdb", "vesterkit-inspect: cut.pdb is not a valid theme database: record 20 (wide "
                    "symbol 2): "},
        {"short4.pdb", "vesterkit-inspect: short4.pdb is not a valid theme database: record 4 "
                       "(background picture): the bitmap is "},
    };
    for (const auto& c : cases) {
        // Each file is tried with and without --extract: the message must be the same, and a
        // failed extraction may not even leave its folder behind.
        for (const bool extracting : {false, true}) {
            QStringList arguments{QString::fromLatin1(c.file)};
            if (extracting)
                arguments.prepend("--extract=out");
            const ProgramRun r = inspect(arguments);
            EXPECT_EQ(r.exitCode, 1) << c.file;
            EXPECT_EQ(r.out, QString()) << c.file;
            EXPECT_TRUE(r.err.startsWith(QString::fromLatin1(c.message)))
                << c.file << ": " << r.err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path("out"))) << c.file;
        }
    }
}

TEST_F(VesterkitInspect, CommandLineMistakesExitWithStatus2)
{
    const char* usage =
        "Usage: vesterkit-inspect [--json | --extract FOLDER [--force]] THEME.pdb\n";
    // The test makes no a.pdb. A mistake on the command line must be reported with status 2 before
    // any file is opened, since a missing database would give status 1.
    const struct {
        QStringList arguments;
        const char* problem;
    } cases[] = {
        {{}, "missing theme database"},
        {{"a.pdb", "b.pdb"}, "extra operand 'b.pdb'"},
        {{"--extract"}, "option '--extract' requires an argument"},
        {{"a.pdb", "-x"}, "option requires an argument -- 'x'"},
        {{"--extract=", "a.pdb"}, "the folder name is empty"},
        {{"--bogus", "a.pdb"}, "unrecognized option '--bogus'"},
        {{"-q", "a.pdb"}, "invalid option -- 'q'"},
        {{"--force=yes", "a.pdb"}, "option '--force' doesn't allow an argument"},
        {{"--json", "-x", "d", "a.pdb"},
         "--json describes a database; it cannot be used with --extract"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = inspect(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.problem;
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(r.err, QStringLiteral("vesterkit-inspect: %1\n%2Try 'vesterkit-inspect --help' "
                                        "for more information.\n")
                             .arg(c.problem, usage));
    }
    // Long options may be shortened as long as they stay unambiguous, so "--he" is --help. It
    // takes effect even after an operand, and the database named there is not opened.
    const ProgramRun help = inspect({"a.pdb", "--he"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(usage));
    // The first of the two options decides: after --version the unknown option behind it is no
    // longer reported.
    const ProgramRun version = inspect({"--version", "--bogus"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vesterkit-inspect (Orvella Vesterkit) 0.1.0\n"
                           "Copyright (C) 2026 The Orvella Vesterkit developers\n"
                           "License MIT: <https://opensource.org/license/mit>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Calls the argument reader directly instead of starting the program. None of the databases or
// folders named here has to exist, and the result can be read from the tool's fields.
TEST(VesterkitInspectArguments, OptionForms)
{
    // An option's argument may follow as the next word, after "=" or, for a short option, without
    // a gap: "-fxd" is --force with the folder "d". After "--" a word such as "-x" is an operand.
    // In the last row -x takes "-f" as its folder, so force stays false.
    const struct {
        QStringList arguments;
        QString database, folder;
        bool force;
    } cases[] = {
        {{"t.pdb"}, "t.pdb", "", false},
        {{"--extract", "d", "t.pdb"}, "t.pdb", "d", false},
        {{"t.pdb", "--extract=d"}, "t.pdb", "d", false},
        {{"--ext", "d", "t.pdb"}, "t.pdb", "d", false},
        {{"-xd", "t.pdb"}, "t.pdb", "d", false},
        {{"-fxd", "t.pdb"}, "t.pdb", "d", true},
        {{"-f", "-x", "d", "t.pdb"}, "t.pdb", "d", true},
        {{"--fo", "--", "-x"}, "-x", "", true},
        {{"-x", "-f", "t.pdb"}, "t.pdb", "-f", false},
    };
    for (const auto& c : cases) {
        // The prefix is needed because the test fixture of the same name would be found first
        // here. Each case gets a new tool, so that a force or a folder set by one row cannot carry
        // over into the next.
        vk::VesterkitInspect tool;
        const ToolRequest r = readToolArguments(tool, c.arguments);
        const std::string args = c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.action, ToolRequest::Action::Run) << args;
        EXPECT_EQ(tool.database, c.database) << args;
        EXPECT_EQ(tool.extractFolder, c.folder) << args;
        EXPECT_EQ(tool.force, c.force) << args;
    }
}

} // namespace
