// SPDX-License-Identifier: MIT
#include "document/ProjectFile.h"
#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace vk;

namespace
{

// A WinColor has red in its lowest byte, the reverse of a QRgb, so colours go through toQRgb
// before they are put into a QImage.
constexpr WinColor kRed = 0x0000FF;
const QString kKnownFont = QStringLiteral("DejaVu Sans");

// The project of the documentation's example: one background in the
// project's folder, digits drawn from a font, the built-in symbols.
const QByteArray kExampleFile = "[theme]\n"
                                "name=Night\n"
                                "description=Dark theme\n"
                                "handera=0\n"
                                "colorb=16777215\n"
                                "colorf=0\n"
                                "colorbi=0\n"
                                "colorfi=16777215\n"
                                "backcolor=2\n"
                                "numbers=1\n"
                                "symbols=1\n"
                                "[back]\n"
                                "0=beach.bmp|2|4|0|24\n"
                                "[numbers]\n"
                                "color=2\n"
                                "font=DejaVu Sans\n"
                                "size=40\n"
                                "xmove=0\n"
                                "ymove=0\n"
                                "transparent=0\n"
                                "transcolor=16777215\n"
                                "backcolor=16777215\n"
                                "frontcolor=0\n"
                                "imagefile=\n"
                                "[symbols]\n"
                                "color=2\n"
                                "transcolor=16777215\n"
                                "transparent=0\n"
                                "symbolfile=\n";

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and a new
// document. The folder is removed with its contents when the fixture is destroyed, and paths made
// with path() are valid only until then.
class ProjectFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    TThemeDocument doc;

    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeProject(const QString& name, const QByteArray& bytes)
    {
        const QString p = path(name);
        // The check is an EXPECT because the ASSERT macros return without a value and so cannot
        // stand in a function that returns one. The test goes on after a failure here.
        EXPECT_TRUE(test::writeAll(p, bytes));
        return p;
    }

    // A picture file of one colour with a red pixel at (1, 1).
    QString writePicture(const QString& name, QSize size, WinColor fill = kWhite)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(toQRgb(fill));
        // The picture must be at least 2 by 2 pixels for this point to exist. The single odd pixel
        // lets a test tell a picture taken as it is from one that was scaled or recoloured.
        image.setPixel(1, 1, toQRgb(kRed));
        const QString p = path(name);
        EXPECT_TRUE(image.save(p, "BMP"));
        return p;
    }

    QStringList entries() const
    {
        // QDir sorts by name unless told otherwise, so tests can compare the result with a list
        // written in that order.
        return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    // The text of the UserError that `run` throws; empty when it throws none.
    template <typename F> static QString errorOf(F run)
    {
        // Only a UserError is turned into text. An exception of another kind passes through and
        // fails the test that called this.
        try {
            run();
        } catch (const UserError& e) {
            return e.text();
        }
        return QString();
    }
};

TEST_F(ProjectFileTest, WritesTheDocumentedLayoutByteForByte)
{
    doc.Name = "Night";
    doc.Description = "Dark theme";
    // The picture is never created. Saving and loading a project handle a background's picture as
    // a name only, so this entry survives both without a file behind it.
    doc.Backgrounds.append({.SetIndex = 2,
                            .PageIndex = 4,
                            .StartHour = 0,
                            .EndHour = 24,
                            .ImageFile = path("beach.bmp")});
    doc.NumbersFont = kKnownFont;
    doc.RenderNumbersImage();
    doc.SetDefaultSymbols();
    // Both flags must be on before saving, or the [numbers] and [symbols] sections of the expected
    // file would not be written. Nothing above sets them directly: drawing the strip and choosing
    // the default symbols do.
    ASSERT_TRUE(doc.HasNumbers && doc.HasSymbols);

    const QString project = path("night.ovt");
    SaveProject(doc, project);
    EXPECT_EQ(test::readAll(project), kExampleFile);
    // A successful save makes the target the document's file; the tests of failed saves check the
    // opposite.
    EXPECT_EQ(doc.FileName, project);

    // Read back, the same theme; the digits are drawn anew from the font.
    TThemeDocument again;
    LoadProject(again, project);
    EXPECT_EQ(again.Name, "Night");
    EXPECT_EQ(again.Description, "Dark theme");
    EXPECT_EQ(again.Backgrounds, doc.Backgrounds);
    EXPECT_EQ(again.BackDepth, 2);
    EXPECT_EQ(again.NumbersFont, kKnownFont);
    EXPECT_TRUE(again.NumbersImagePresent);
    EXPECT_EQ(again.NumbersImage, doc.NumbersImage);
    EXPECT_TRUE(again.HasSymbols);
    EXPECT_TRUE(again.SymbolsFile.isEmpty());
    EXPECT_EQ(again.SymbolsImage, doc.SymbolsImage);
    EXPECT_EQ(again.FileName, project);
    // Loading writes nothing.
    EXPECT_EQ(test::readAll(project), kExampleFile);
    // The project being the only entry also shows that saving left no temporary file beside it.
    EXPECT_EQ(entries(), QStringList{"night.ovt"});
}

TEST_F(ProjectFileTest, SavingEditsAnExistingFileInPlace)
{
    const QString project = writeProject("old.ovt", "; kept\n"
                                                    "[theme]\n"
                                                    "name=Old\n"
                                                    "foreign=kept too\n"
                                                    "[back]\n"
                                                    "0=a.bmp|2|4|0|24\n"
                                                    "1=b.bmp|0|0|6|18\n"
                                                    "[extra]\n"
                                                    "x=1\n"
                                                    "[numbers]\n"
                                                    "font=DejaVu Sans\n"
                                                    "size=12\n");
    doc.Name = "New";
    SaveProject(doc, project);
    // Known keys are changed where they stand, keys that were absent are added at the end of their
    // section, and foreign lines stay. The document has no backgrounds, so the whole [back]
    // section goes. It has no digits either, but the old [numbers] section is left alone and
    // numbers=0 switches it off.
    const QByteArray head = "; kept\n"
                            "[theme]\n"
                            "name=New\n"
                            "foreign=kept too\n"
                            "description=\n"
                            "handera=0\n"
                            "colorb=16777215\n"
                            "colorf=0\n"
                            "colorbi=0\n"
                            "colorfi=16777215\n"
                            "backcolor=2\n"
                            "numbers=0\n"
                            "symbols=0\n"
                            "[extra]\n"
                            "x=1\n"
                            "[numbers]\n"
                            "font=DejaVu Sans\n"
                            "size=12\n";
    EXPECT_EQ(test::readAll(project), head);

    // The older numbers section is not read back.
    LoadProject(doc, project);
    EXPECT_TRUE(doc.Backgrounds.isEmpty());
    EXPECT_FALSE(doc.HasNumbers);
    EXPECT_TRUE(doc.NumbersFont.isEmpty());
    // The file still says size=12, but with numbers=0 the section is skipped and the size is that
    // of a new theme.
    EXPECT_EQ(doc.NumbersSize, 40);

    // The background section, written anew, stands at the end.
    doc.Backgrounds.append(
        {.SetIndex = 1, .PageIndex = 3, .StartHour = 5, .EndHour = 7, .ImageFile = path("c.bmp")});
    SaveProject(doc, project);
    // The new entry is numbered from 0 again, and its picture is written as a bare name because it
    // lies in the project's folder.
    EXPECT_EQ(test::readAll(project), head + "[back]\n0=c.bmp|1|3|5|7\n");
}

TEST_F(ProjectFileTest, DitheringIsOneKeyThatOnlyAThemeUsingItHolds)
{
    doc.Name = "Night";
    doc.Description = "Dark theme";
    doc.Backgrounds.append({.SetIndex = 2,
                            .PageIndex = 4,
                            .StartHour = 0,
                            .EndHour = 24,
                            .ImageFile = path("beach.bmp")});
    doc.NumbersFont = kKnownFont;
    doc.RenderNumbersImage();
    doc.SetDefaultSymbols();
    doc.BackDither = true;
    const QString project = path("night.ovt");
    SaveProject(doc, project);
    QByteArray dithered = kExampleFile;
    // The pattern matches only the theme's own key. The [numbers] section has a backcolor too, but
    // its value is 16777215, so the text "backcolor=2" does not occur there.
    dithered.replace("backcolor=2\n", "backcolor=2\nbackdither=1\n");
    EXPECT_EQ(test::readAll(project), dithered);

    TThemeDocument again;
    LoadProject(again, project);
    EXPECT_TRUE(again.BackDither);

    // Switched off, the key goes and nothing else changes. (Saving puts the
    // background section last, so the file is saved once as it is first.)
    SaveProject(again, project);
    // The expected file is made from the saved bytes by taking out one line, so the comparison
    // also catches a key that was moved or rewritten by the second save.
    QByteArray withoutKey = test::readAll(project);
    withoutKey.replace("backdither=1\n", "");
    again.BackDither = false;
    SaveProject(again, project);
    EXPECT_EQ(test::readAll(project), withoutKey);
    LoadProject(again, project);
    EXPECT_FALSE(again.BackDither);

    // As every flag of the file: 0 is off, any other number on; New clears it.
    QByteArray zero = kExampleFile;
    zero.replace("backcolor=2\n", "backcolor=2\nbackdither=0\n");
    LoadProject(again, writeProject("zero.ovt", zero));
    EXPECT_FALSE(again.BackDither);
    // The flag is set by hand after this load, since the project no longer holds the key and would
    // leave nothing for the reset to clear.
    LoadProject(again, project);
    again.BackDither = true;
    again.ResetToDefaults();
    EXPECT_FALSE(again.BackDither);
}

TEST_F(ProjectFileTest, PicturesInTheProjectFolderMoveWithIt)
{
    // Everything goes into a subfolder so that it can be renamed as a whole while the scratch
    // folder stays where it is.
    ASSERT_TRUE(QDir(dir.path()).mkdir("a"));
    writePicture("a/day.bmp", {160, 124});
    writePicture("a/digits.bmp", {300, 50});
    writePicture("a/symbols.bmp", {100, 30}, 0x808080);

    doc.Backgrounds.append({.SetIndex = 2,
                            .PageIndex = 4,
                            .StartHour = 0,
                            .EndHour = 24,
                            .ImageFile = path("a/day.bmp")});
    doc.LoadNumbersImage(path("a/digits.bmp"));
    doc.SymbolsDepth = kDepth1Bit;
    doc.LoadSymbolsImage(path("a/symbols.bmp"));
    SaveProject(doc, path("a/theme.ovt"));
    // The document holds full paths, but a picture directly in the project's folder is saved as
    // its bare name. That is what lets the folder move: day.bmp is completed with whatever folder
    // the project is opened from.
    const QByteArray saved = test::readAll(path("a/theme.ovt"));
    EXPECT_TRUE(saved.contains("\n0=day.bmp|2|4|0|24\n"));
    EXPECT_TRUE(saved.contains("\nimagefile=digits.bmp\n"));
    EXPECT_TRUE(saved.contains("\nsymbolfile=symbols.bmp\n"));

    ASSERT_TRUE(QDir(dir.path()).rename("a", "b"));
    // A second document is used so that no path or image from the first can make the checks pass.
    TThemeDocument moved;
    LoadProject(moved, path("b/theme.ovt"));
    ASSERT_EQ(moved.Backgrounds.size(), 1);
    // The bare name day.bmp is completed with the new folder b, not with the folder a in which it
    // was saved.
    EXPECT_EQ(moved.Backgrounds[0].ImageFile, path("b/day.bmp"));
    EXPECT_EQ(moved.NumbersImageFile, path("b/digits.bmp"));
    EXPECT_EQ(moved.SymbolsFile, path("b/symbols.bmp"));

    // Strips are taken at their own size, the symbols with their own colours
    // although their depth is one bit.
    EXPECT_TRUE(moved.NumbersImagePresent);
    EXPECT_TRUE(moved.NumbersFont.isEmpty());
    EXPECT_EQ(moved.NumbersImage.size(), QSize(300, 50));
    EXPECT_EQ(pixelAt(moved.NumbersImage, 1, 1), kRed);
    EXPECT_TRUE(moved.HasSymbols);
    EXPECT_EQ(moved.SymbolsDepth, kDepth1Bit);
    EXPECT_EQ(moved.SymbolsImage.size(), QSize(100, 30));
    EXPECT_EQ(pixelAt(moved.SymbolsImage, 1, 1), kRed);
    EXPECT_EQ(pixelAt(moved.SymbolsImage, 2, 2), WinColor(0x808080));
    EXPECT_EQ(test::readAll(path("b/theme.ovt")), saved);
}

TEST_F(ProjectFileTest, OtherFoldersAreWrittenInFull)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/sub"));
    const QString project = path("a/theme.ovt");
    // Each path misses the project's folder in another way: a folder below it, a name that differs
    // only in letter case, a foreign folder, and a relative path. Shortening one of the first
    // three to x.bmp would make it point to a different file after loading.
    const QStringList pictures = {path("a/sub/x.bmp"), path("A/x.bmp"), "/elsewhere/x.bmp",
                                  "sub/x.bmp"};
    for (const QString& picture : pictures)
        doc.Backgrounds.append(
            {.SetIndex = 2, .PageIndex = 4, .StartHour = 0, .EndHour = 24, .ImageFile = picture});
    SaveProject(doc, project);

    const QByteArray saved = test::readAll(project);
    // The entries are numbered from 0 in list order, so the third picture is expected as
    // "2=/elsewhere/x.bmp|2|4|0|24".
    for (qsizetype i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE(saved.contains(QString("\n%1=%2|2|4|0|24\n").arg(i).arg(pictures[i]).toUtf8()))
            << pictures[i].toStdString();

    // A reference with a folder part, even a relative one, is used unchanged.
    LoadProject(doc, project);
    ASSERT_EQ(doc.Backgrounds.size(), pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(doc.Backgrounds[i].ImageFile, pictures[i]);
}

// One value of a [back] entry with what reading it must give: either the entry or the text of the
// error. When an error is expected, the test returns before it looks at the entry, so those rows
// leave it as {}.
struct EntryCase {
    const char* value;
    BackgroundData entry; // ImageFile relative to the project's folder
    const char* error;    // empty when the entry reads
};

class BackEntryTest : public ProjectFileTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(BackEntryTest, Reads)
{
    const EntryCase& c = GetParam();
    // The value is placed behind "0=" exactly as the table has it, so blanks and quotes around it
    // reach the reader.
    const QString project =
        writeProject("t.ovt", QByteArray("[theme]\n[back]\n0=") + c.value + "\n");
    const QString error = errorOf([&] { LoadProject(doc, project); });
    EXPECT_EQ(error, QString::fromLatin1(c.error));
    if (!error.isEmpty()) {
        // The document takes the project's name only when the whole load succeeds.
        EXPECT_TRUE(doc.FileName.isEmpty());
        return;
    }
    BackgroundData expected = c.entry;
    // An entry that is wholly empty keeps an empty picture name; it is not completed with the
    // folder. This differs from an entry such as "|1|2|3|4", which has fields but no name.
    if (!expected.ImageFile.isEmpty())
        expected.ImageFile = path(expected.ImageFile);
    ASSERT_EQ(doc.Backgrounds.size(), 1);
    EXPECT_EQ(doc.Backgrounds[0], expected);
}

// Numbers may be decimal, $ or 0x hexadecimal, and are kept as bytes: 300 becomes 300 - 256 = 44,
// and -1 becomes 255. Blanks and quotes around the whole value are dropped, but a blank before a
// single number is an error. A missing field reads as an empty text and fails. The last field
// takes all that remains, so a sixth field gives the error for '24|5'. The hours are not put in
// order: 24 to 0 is read as it stands.
INSTANTIATE_TEST_SUITE_P(
    Table, BackEntryTest,
    ::testing::Values(
        EntryCase{
            "", {.SetIndex = 0, .PageIndex = 0, .StartHour = 0, .EndHour = 0, .ImageFile = ""}, ""},
        EntryCase{
            "a.bmp|1|2|3|4",
            {.SetIndex = 1, .PageIndex = 2, .StartHour = 3, .EndHour = 4, .ImageFile = "a.bmp"},
            ""},
        EntryCase{"a.bmp|300|-1|$10|0x18",
                  {.SetIndex = 44,
                   .PageIndex = 255,
                   .StartHour = 16,
                   .EndHour = 24,
                   .ImageFile = "a.bmp"},
                  ""},
        EntryCase{
            "a.bmp|0|4|24|0",
            {.SetIndex = 0, .PageIndex = 4, .StartHour = 24, .EndHour = 0, .ImageFile = "a.bmp"},
            ""},
        EntryCase{
            "  \"a.bmp|1|2|3|4\"  ",
            {.SetIndex = 1, .PageIndex = 2, .StartHour = 3, .EndHour = 4, .ImageFile = "a.bmp"},
            ""},
        EntryCase{"a.bmp|2|4|0", {}, "'' is not a valid integer value"},
        EntryCase{"a.bmp|2|4|0|24|5", {}, "'24|5' is not a valid integer value"},
        EntryCase{"a.bmp|abc|4|0|24", {}, "'abc' is not a valid integer value"},
        EntryCase{"a.bmp|2|4|0|", {}, "'' is not a valid integer value"},
        EntryCase{"a.bmp|2| 4|0|24", {}, "' 4' is not a valid integer value"},
        EntryCase{"a.bmp", {}, "'' is not a valid integer value"}),
    test::namedBy([](const EntryCase& c) { return test::spelledName(c.value); }));

// An entry without a picture name still has its numbers; the empty name, a
// bare one, is completed with the project's folder.
TEST_F(ProjectFileTest, AnEntryWithoutAPictureNameReadsItsNumbers)
{
    LoadProject(doc, writeProject("t.ovt", "[theme]\n[back]\n0=|1|2|3|4\n"));
    ASSERT_EQ(doc.Backgrounds.size(), 1);
    // Cutting the five characters of "t.ovt" leaves the folder with its closing slash, which is
    // what completing an empty name gives.
    const QString folder = path("t.ovt").chopped(5);
    EXPECT_EQ(
        doc.Backgrounds[0],
        (BackgroundData{
            .SetIndex = 1, .PageIndex = 2, .StartHour = 3, .EndHour = 4, .ImageFile = folder}));
}

// A project somewhat over what a theme holds still opens, to be cut down;
// a list of backgrounds longer than any theme's by far is refused before the
// document is touched.
TEST_F(ProjectFileTest, ABackgroundListFarLongerThanAThemesIsRefused)
{
    // Each "=" line has an empty key and an empty value and still counts as an entry. At two bytes
    // a line, even the longest list here takes only about 2 MB.
    const auto lines = [this](qsizetype count) {
        QByteArray text = "[theme]\nname=Long\n[back]\n";
        text.reserve(text.size() + 2 * count);
        for (qsizetype i = 0; i < count; ++i)
            text += "=\n";
        return writeProject(QStringLiteral("long-%1.ovt").arg(count), text);
    };
    const QString most = lines(kMaxProjectBackgrounds);
    // The limit itself is still allowed; only one entry more is refused.
    LoadProject(doc, most);
    EXPECT_EQ(doc.Backgrounds.size(), kMaxProjectBackgrounds);
    EXPECT_EQ(doc.Name, "Long");

    doc.ResetToDefaults();
    doc.Name = "Before";
    const QString over = lines(kMaxProjectBackgrounds + 1);
    try {
        LoadProject(doc, over);
        ADD_FAILURE() << "read";
    } catch (const UserError& e) {
        // The message has its numbers written out, so this text must change together with
        // kMaxProjectBackgrounds.
        EXPECT_EQ(e.text(), over + " lists 1000001 backgrounds; projects of more than 1000000 "
                                   "are not read");
    }
    // The old name shows that the entries are counted before the document is reset. A bad entry
    // found later, while the values are read, does leave the document changed.
    EXPECT_EQ(doc.Name, "Before");
    EXPECT_TRUE(doc.Backgrounds.isEmpty());
}

TEST_F(ProjectFileTest, LoadStopsAtTheFirstBadEntry)
{
    // The keys 7, 3 and 0 are out of order on purpose: they neither sort the entries nor set their
    // positions.
    const QString project = writeProject("t.ovt", "[theme]\n"
                                                  "name=Kept\n"
                                                  "numbers=1\n"
                                                  "[back]\n"
                                                  "7=a.bmp|1|1|1|1\n"
                                                  "3=b.bmp|x|1|1|1\n"
                                                  "0=c.bmp|2|2|2|2\n"
                                                  "[numbers]\n"
                                                  "font=DejaVu Sans\n");
    // A name is set beforehand so that the check at the end can tell a name cleared by the load
    // from one that was never there.
    doc.FileName = "before.ovt";
    EXPECT_THROW(LoadProject(doc, project), ConvertError);
    // The entries stand in file order; the one before the error is read.
    ASSERT_EQ(doc.Backgrounds.size(), 3);
    EXPECT_EQ(doc.Backgrounds[0], (BackgroundData{.SetIndex = 1,
                                                  .PageIndex = 1,
                                                  .StartHour = 1,
                                                  .EndHour = 1,
                                                  .ImageFile = path("a.bmp")}));
    EXPECT_EQ(doc.Backgrounds[2],
              (BackgroundData{
                  .SetIndex = 0, .PageIndex = 0, .StartHour = 0, .EndHour = 0, .ImageFile = ""}));
    EXPECT_EQ(doc.Name, "Kept");
    // The file says numbers=1, but the digits are read after the backgrounds, so the load never
    // came to them.
    EXPECT_FALSE(doc.HasNumbers);
    EXPECT_TRUE(doc.FileName.isEmpty());
}

TEST_F(ProjectFileTest, MissingKeysTakeTheirDefaults)
{
    const QString project = writeProject("t.ovt", "[theme]\n"
                                                  "numbers=1\n"
                                                  "symbols=1\n"
                                                  "[numbers]\n"
                                                  "[symbols]\n");
    // This value has to disappear: the file has no colorb, and the key's default must replace what
    // the document held before.
    doc.ColorB = kRed;
    LoadProject(doc, project);
    EXPECT_EQ(doc.BackDepth, 0); // not the new theme's 2
    EXPECT_EQ(doc.ColorB, kWhite);
    EXPECT_EQ(doc.ColorF, kBlack);
    EXPECT_EQ(doc.ColorBI, kBlack);
    EXPECT_EQ(doc.ColorFI, kWhite);
    EXPECT_TRUE(doc.HasNumbers);
    EXPECT_EQ(doc.NumbersDepth, 2);
    EXPECT_EQ(doc.NumbersSize, 40);
    EXPECT_TRUE(doc.NumbersTransparent); // a new theme has false
    EXPECT_EQ(doc.NumbersTransColor, kWhite);
    EXPECT_EQ(doc.NumbersBackColor, kWhite);
    EXPECT_EQ(doc.NumbersFrontColor, kBlack);
    EXPECT_TRUE(doc.HasSymbols);
    EXPECT_EQ(doc.SymbolsDepth, 2);
    EXPECT_TRUE(doc.SymbolsTransparent);
    // An absent symbolfile key counts like an empty one: with symbols=1 it gives the built-in
    // picture.
    EXPECT_EQ(doc.SymbolsImage.size(), QSize(128, 40)); // the built-in picture
}

// One line of the [numbers] section, the document field it sets, and the value expected there. The
// pointer to member lets a single test body check different fields.
struct NumberKeyCase {
    const char* line;
    int TThemeDocument::*field;
    int expected;
};

class NumberKeyTest : public ProjectFileTest, public ::testing::WithParamInterface<NumberKeyCase>
{
};

TEST_P(NumberKeyTest, Reads)
{
    const QString project = writeProject("t.ovt", QByteArray("[theme]\nnumbers=1\n[numbers]\n") +
                                                      GetParam().line + "\n");
    LoadProject(doc, project);
    // The member access and the call bind tighter than ".*", so this reads the field of doc that
    // the case points to.
    EXPECT_EQ(doc.*GetParam().field, GetParam().expected) << GetParam().line;
}

// The size is held between 2 and 400, and with the default size of 40 the moves are held between
// -40 and 40: -50 becomes -40 and 41 becomes 40. The depth is not limited, so -1 and 7 come
// through unchanged. Unlike a number in a background entry, a text that is no number is not an
// error here; the key's default is used, as 40 is for "size=big".
INSTANTIATE_TEST_SUITE_P(
    Table, NumberKeyTest,
    ::testing::Values(NumberKeyCase{"size=1000", &TThemeDocument::NumbersSize, 400},
                      NumberKeyCase{"size=1", &TThemeDocument::NumbersSize, 2},
                      NumberKeyCase{"size=$20", &TThemeDocument::NumbersSize, 32},
                      NumberKeyCase{"size=big", &TThemeDocument::NumbersSize, 40},
                      NumberKeyCase{"xmove=-50", &TThemeDocument::NumbersXMove, -40},
                      NumberKeyCase{"xmove=0x10", &TThemeDocument::NumbersXMove, 16},
                      NumberKeyCase{"ymove=41", &TThemeDocument::NumbersYMove, 40},
                      NumberKeyCase{"ymove=-3", &TThemeDocument::NumbersYMove, -3},
                      NumberKeyCase{"color=-1", &TThemeDocument::NumbersDepth, -1},
                      NumberKeyCase{"color=", &TThemeDocument::NumbersDepth, 2},
                      NumberKeyCase{"color=7", &TThemeDocument::NumbersDepth, 7}),
    test::namedBy([](const NumberKeyCase& c) { return test::spelledName(c.line); }));

TEST_F(ProjectFileTest, FontIsMatchedWithoutRegardToCaseOrFoundry)
{
    // The strip to compare with is drawn from the exact family name, so a spelling that led to
    // some other font would give different pixels.
    TThemeDocument drawn;
    drawn.NumbersFont = kKnownFont;
    drawn.RenderNumbersImage();
    // As typed by hand, and as Qt's per-foundry list used to save it.
    for (const char* name : {"  dejavu SANS ", "DejaVu Sans [PfEd]", "dejavu sans [UKWN]"}) {
        SCOPED_TRACE(name);
        const QString project =
            writeProject("t.ovt", QByteArray("[theme]\nnumbers=1\n[numbers]\nfont=") + name + "\n");
        const ProjectLoadNotes notes = LoadProject(doc, project);
        EXPECT_EQ(notes.missingFont, "");
        EXPECT_EQ(doc.NumbersFont, kKnownFont);
        EXPECT_TRUE(doc.HasNumbers);
        EXPECT_TRUE(doc.NumbersImagePresent);
        EXPECT_EQ(doc.NumbersImage, drawn.NumbersImage);
        // Saved under the plain name, which every machine understands.
        SaveProject(doc, project);
        EXPECT_TRUE(test::readAll(project).contains("\nfont=DejaVu Sans\n"));
    }
}

TEST_F(ProjectFileTest, UnknownFontGivesDigitsWithoutAStrip)
{
    const QString project = writeProject("t.ovt", "[theme]\nnumbers=1\n"
                                                  "[numbers]\nfont=No Such Font Anywhere\n"
                                                  "imagefile=\n");
    const ProjectLoadNotes notes = LoadProject(doc, project);
    EXPECT_EQ(notes.missingFont, "No Such Font Anywhere");
    EXPECT_TRUE(doc.HasNumbers);
    EXPECT_FALSE(doc.NumbersImagePresent);
    // The name is not kept in the document. After the load, only the returned notes can tell the
    // user which font was wanted.
    EXPECT_TRUE(doc.NumbersFont.isEmpty());

    SaveProject(doc, project);
    const QByteArray saved = test::readAll(project);
    // The digits stay switched on although there is no strip, so a save does not remove them from
    // the theme. The font that was not found is saved as an empty name.
    EXPECT_TRUE(saved.contains("\nnumbers=1\n"));
    EXPECT_TRUE(saved.contains("\nfont=\n"));
}

TEST_F(ProjectFileTest, AFontIsMissingOnlyWhereTheDigitsNeedIt)
{
    // The first case needs this file: a strip that cannot be opened would stop the load before the
    // notes are returned.
    writePicture("digits.bmp", {240, 40});
    // A font is reported only when digits are on, no strip file supplies them, and a name is given
    // that is not installed. The first three cases each lack one of these. The last shows that the
    // name is reported as the file has it, foundry included.
    const struct {
        QByteArray numbers;
        const char* missing;
    } cases[] = {
        {"numbers=1\n[numbers]\nfont=Gone Font\nimagefile=digits.bmp\n", ""},
        {"numbers=0\n[numbers]\nfont=Gone Font\n", ""},
        {"numbers=1\n[numbers]\nfont=\n", ""},
        {"numbers=1\n[numbers]\nfont=Gone Font [urw]\n", "Gone Font [urw]"},
    };
    for (const auto& c : cases) {
        const QString project = writeProject("t.ovt", "[theme]\n" + c.numbers);
        EXPECT_EQ(LoadProject(doc, project).missingFont, c.missing) << c.numbers.toStdString();
    }
}

// Every colour of the theme and of its digits is read as written, none
// taken for another or left at its default, and saved again as it was.
TEST_F(ProjectFileTest, EveryColourIsReadAsWrittenAndSavedAgain)
{
    QByteArray file = kExampleFile;
    // The theme's four colours and the digits' three become 1 to 7, all different, so two keys
    // that were swapped would show. The depth and the last three colours are replaced together
    // with their neighbouring lines, because [symbols] has a color=2 and a transcolor=16777215 of
    // its own that must stay.
    const struct {
        const char* from;
        const char* to;
    } colours[] = {
        {"colorb=16777215\n", "colorb=1\n"},
        {"colorf=0\n", "colorf=2\n"},
        {"colorbi=0\n", "colorbi=3\n"},
        {"colorfi=16777215\n", "colorfi=4\n"},
        {"[numbers]\ncolor=2\n", "[numbers]\ncolor=3\n"},
        {"transcolor=16777215\nbackcolor=16777215\nfrontcolor=0\n",
         "transcolor=5\nbackcolor=6\nfrontcolor=7\n"},
    };
    for (const auto& c : colours) {
        // QByteArray::replace does nothing when the text is absent. Without this check, a change
        // to the example file could leave a colour at its old value.
        ASSERT_TRUE(file.contains(c.from)) << c.from;
        file.replace(c.from, c.to);
    }
    const QString project = writeProject("t.ovt", file);
    LoadProject(doc, project);
    EXPECT_EQ(doc.ColorB, WinColor(1));
    EXPECT_EQ(doc.ColorF, WinColor(2));
    EXPECT_EQ(doc.ColorBI, WinColor(3));
    EXPECT_EQ(doc.ColorFI, WinColor(4));
    EXPECT_EQ(doc.NumbersDepth, 3);
    EXPECT_EQ(doc.NumbersTransColor, WinColor(5));
    EXPECT_EQ(doc.NumbersBackColor, WinColor(6));
    EXPECT_EQ(doc.NumbersFrontColor, WinColor(7));
    SaveProject(doc, project);
    const QByteArray saved = test::readAll(project);
    // The longer texts are searched for whole, so this also checks that the digits' colours are
    // saved next to each other and in the same order.
    for (const auto& c : colours)
        EXPECT_TRUE(saved.contains(c.to)) << c.to << saved.toStdString();
}

// A strip file gives the digits; a font named beside it is not theirs, and
// is neither shown nor saved again.
TEST_F(ProjectFileTest, AStripFileTakesTheDigitsFromTheFontBesideIt)
{
    writePicture("digits.bmp", {240, 40});
    const QString project =
        writeProject("t.ovt", QByteArray("[theme]\nnumbers=1\n[numbers]\nfont=") +
                                  kKnownFont.toUtf8() + "\nimagefile=digits.bmp\n");
    LoadProject(doc, project);
    EXPECT_TRUE(doc.NumbersImagePresent);
    // The size is that of the picture file, which shows that the strip was not drawn from the
    // font.
    EXPECT_EQ(doc.NumbersImage.size(), QSize(240, 40));
    EXPECT_TRUE(doc.NumbersFont.isEmpty()) << doc.NumbersFont.toStdString();
    SaveProject(doc, project);
    const QByteArray saved = test::readAll(project);
    EXPECT_TRUE(saved.contains("\nfont=\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nimagefile=digits.bmp\n")) << saved.toStdString();
}

TEST_F(ProjectFileTest, AByteOrderMarkHidesNothing)
{
    // Some text editors put a UTF-8 byte-order mark before the first line.
    const QString project = writeProject("t.ovt", "\xEF\xBB\xBF" + kExampleFile);
    LoadProject(doc, project);
    EXPECT_EQ(doc.Name, "Night");
    EXPECT_EQ(doc.Description, "Dark theme");
    EXPECT_TRUE(doc.HasNumbers);
    EXPECT_TRUE(doc.HasSymbols);
    ASSERT_EQ(doc.Backgrounds.size(), 1);

    // Saving keeps the mark and adds no second [theme]: the file is the one
    // saved from the same project without the mark, behind the mark.
    SaveProject(doc, project);
    // The file without the mark must be loaded and saved as well. Saving moves the background
    // section to the end, so the result differs from kExampleFile even without a mark.
    const QString plain = writeProject("plain.ovt", kExampleFile);
    TThemeDocument other;
    LoadProject(other, plain);
    SaveProject(other, plain);
    EXPECT_EQ(test::readAll(project), "\xEF\xBB\xBF" + test::readAll(plain));
}

TEST_F(ProjectFileTest, AFileWithoutProjectSectionsIsRefused)
{
    // Three kinds of wrong file: binary data, a text whose only section is a foreign one although
    // it has a "name" key, and a file with nothing in it.
    const QString picture = writePicture("day.bmp", {160, 124});
    const QString text = writeProject("notes.ovt", "[other]\nname=Night\n\nfree text\n");
    const QString empty = writeProject("empty.ovt", "");
    doc.Name = "Before";
    doc.FileName = path("before.ovt");
    for (const QString& file : {picture, text, empty}) {
        try {
            LoadProject(doc, file);
            ADD_FAILURE() << file.toStdString() << " loaded";
        } catch (const UserError& e) {
            // The refusal comes before the document is changed, as it does for a list of
            // backgrounds that is too long. The name and the file name set above must both survive
            // it.
            EXPECT_EQ(e.text(), file + " is not a theme project");
        }
        // The theme in hand is kept.
        EXPECT_EQ(doc.Name, "Before");
        EXPECT_EQ(doc.FileName, path("before.ovt"));
    }
    // One section of a project is enough, in any letter case.
    for (const char* section : {"theme", "BACK", "Numbers", "symbols"}) {
        // The section may be empty, and [theme] itself may be absent; its keys then take their
        // defaults.
        const QString one = writeProject("one.ovt", QByteArray("[") + section + "]\n");
        EXPECT_NO_THROW(LoadProject(doc, one)) << section;
    }
}

TEST_F(ProjectFileTest, ReadingDropsBlanksAndQuotesThatSavingKeeps)
{
    // Saving writes both texts exactly as they are, while reading strips outer blanks and outer
    // quotes. A text that begins and ends with them therefore does not come back the same after a
    // save and a load.
    doc.Name = "  Night  ";
    doc.Description = "\"Dark theme\"";
    const QString project = path("t.ovt");
    SaveProject(doc, project);
    const QByteArray saved = test::readAll(project);
    EXPECT_TRUE(saved.contains("\nname=  Night  \n"));
    EXPECT_TRUE(saved.contains("\ndescription=\"Dark theme\"\n"));

    LoadProject(doc, project);
    EXPECT_EQ(doc.Name, "Night");
    EXPECT_EQ(doc.Description, "Dark theme");
}

TEST_F(ProjectFileTest, LongTextsAreTakenWhole)
{
    // The lengths are far beyond ordinary texts, so that a limit applied while reading would show
    // as a shortened string.
    const QByteArray name(45, 'n');
    const QByteArray description(300, 'd');
    const QString project =
        writeProject("t.ovt", "[theme]\nname=" + name + "\ndescription=" + description + "\n");
    LoadProject(doc, project);
    EXPECT_EQ(doc.Name, QString::fromLatin1(name));
    EXPECT_EQ(doc.Description, QString::fromLatin1(description));
}

TEST_F(ProjectFileTest, ResolutionChangeWithoutSymbolsLeavesNone)
{
    const QString project = writeProject("t.ovt", "[theme]\nhandera=1\nsymbols=0\n");
    // The colour is changed beforehand to show that the symbols' settings go back to their
    // defaults even though the file has no symbols.
    doc.SymbolsTransColor = kRed;
    LoadProject(doc, project);
    EXPECT_TRUE(doc.HighResolution);
    EXPECT_FALSE(doc.HasSymbols);
    EXPECT_TRUE(doc.SymbolsFile.isEmpty());
    EXPECT_EQ(doc.SymbolsTransColor, kWhite);
    // The change lowered the depths; the file then gives the background depth.
    EXPECT_EQ(doc.BackDepth, 0);
    // The file has no numbers key, so its [numbers] defaults are not applied and the lowered depth
    // stays; they would have made it 2.
    EXPECT_EQ(doc.NumbersDepth, 1);
    EXPECT_EQ(doc.SymbolsDepth, 0);
    EXPECT_EQ(doc.NumbersImage.size(), QSize(360, 60));
}

TEST_F(ProjectFileTest, MissingStripFileStopsTheLoad)
{
    const QString project = writeProject("t.ovt", "[theme]\nname=x\nnumbers=1\nsymbols=1\n"
                                                  "[numbers]\nimagefile=gone.bmp\n");
    // The message names the full path: the bare gone.bmp was completed with the project's folder
    // before it was opened.
    EXPECT_EQ(errorOf([&] { LoadProject(doc, project); }),
              "Cannot open file " + path("gone.bmp") + ": " + systemReason(ENOENT));
    EXPECT_FALSE(doc.NumbersImagePresent);
    // The digits are read before the symbols, so the missing strip keeps the symbols from being
    // read although the file says symbols=1.
    EXPECT_FALSE(doc.HasSymbols);
    EXPECT_TRUE(doc.FileName.isEmpty());

    EXPECT_EQ(errorOf([&] { LoadProject(doc, path("none.ovt")); }),
              "Cannot open file " + path("none.ovt") + ": " + systemReason(ENOENT));
}

// --- A failed save leaves the previous file as it was ---

class FailedSaveTest : public ProjectFileTest
{
protected:
    QString project;
    QByteArray previous;

    // Saves a short project, keeps its bytes, and then changes the document so that the next save
    // would write something else. A derived test thus begins with a valid file on disk and unsaved
    // changes in memory.
    void SetUp() override
    {
        doc.Name = "Previous";
        project = path("theme.ovt");
        SaveProject(doc, project);
        previous = test::readAll(project);
        // With an empty copy, the later comparisons could pass even if the file had been lost.
        ASSERT_FALSE(previous.isEmpty());
        // The larger size matters to the test that limits the file size to that of the earlier
        // project: a new file no longer than the old one would fit and be saved.
        doc.Name = "A much longer name than before, so the new file is larger";
        doc.Backgrounds.append({.SetIndex = 2,
                                .PageIndex = 4,
                                .StartHour = 0,
                                .EndHour = 24,
                                .ImageFile = path("day.bmp")});
    }

    // Tries to save to target and expects exactly this message. The file compared afterwards is
    // the earlier project, also when target is another path, so no failed save may touch it.
    void expectFailedSave(const QString& target, const QString& message)
    {
        // A name that no save here would give, so that a save which sets it before it has
        // succeeded is noticed.
        doc.FileName = "earlier.ovt";
        EXPECT_EQ(errorOf([&] { SaveProject(doc, target); }), message);
        EXPECT_EQ(doc.FileName, "earlier.ovt");
        EXPECT_EQ(test::readAll(project), previous);
    }
};

// A background entry joins its fields with "|": a picture path holding one
// is refused before anything is written, so the project on disk stays
// readable and as it was.
TEST_F(FailedSaveTest, PicturePathWithABar)
{
    // In an entry, this path would read as two fields: the picture would end at "sun" and
    // "set.bmp" would be taken for a number. The file need not exist, because the path alone is
    // checked.
    const QString picture = path("sun|set.bmp");
    doc.Backgrounds.append(
        {.SetIndex = 2, .PageIndex = 4, .StartHour = 0, .EndHour = 24, .ImageFile = picture});
    expectFailedSave(project, "The picture " + picture +
                                  " has a \"|\" in its name or folder, which a project file "
                                  "cannot store; rename it first.");
    // Loading the project again shows that it is still readable, and the old name shows that
    // nothing of the new document reached it.
    TThemeDocument reloaded;
    EXPECT_NO_THROW(LoadProject(reloaded, project));
    EXPECT_EQ(reloaded.Name, "Previous");
}

TEST_F(FailedSaveTest, TargetThatCannotBeAFile)
{
    // A path that leads through an ordinary file cannot be created, which the system reports as
    // ENOTDIR. A folder that already has the target's name is a separate case with a message of
    // its own.
    ASSERT_TRUE(test::writeAll(path("plain"), "x"));
    expectFailedSave(path("plain/theme.ovt"), "Cannot create file " + path("plain/theme.ovt") +
                                                  ": " + systemReason(ENOTDIR));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ovt"));
    expectFailedSave(path("folder.ovt"), path("folder.ovt") + " is not a regular file");
    // Only what the test made itself may be there, so neither attempt left a partly written file.
    // The order is that of the sorted listing.
    EXPECT_EQ(entries(), QStringList({"folder.ovt", "plain", "theme.ovt"}));
}

#ifdef Q_OS_UNIX
using test::FileSizeLimit;

TEST_F(FailedSaveTest, WriteRefusedPartWay)
{
    // The limit equals the size of the earlier project. The new file can be created and filled up
    // to that size, and only then does writing fail with EFBIG, so the save breaks off after it
    // has begun.
    FileSizeLimit limit(previous.size());
    // If the limit could not be set, the save would succeed and the failure below would mislead.
    ASSERT_TRUE(limit.active());
    expectFailedSave(project, "Cannot create file " + project + ": " + systemReason(EFBIG));
    EXPECT_EQ(entries(), QStringList{"theme.ovt"}); // no half-written file stays
}
#endif

TEST_F(FailedSaveTest, ReadOnlyFolder)
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0) {
        // Root may write into any folder, so the save runs in a child process
        // that has given up root for an ordinary user, for whom the folder
        // (owned by root, mode 0755) is read-only, while the file itself may
        // be written. The child checks what the user would see and says so in
        // its exit code.
        ASSERT_TRUE(QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ReadOther | QFile::WriteOther));
        // Others may read and enter the folder but not write to it. The child needs the right to
        // enter as well, since its own scratch folder lies inside this one and must be reachable
        // after root is given up.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
        // This style starts the test program again for the child instead of continuing in a forked
        // copy, which is why the fixture is built a second time there.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child runs this test afresh, fixture and all, and leaves by
        // _exit, so its scratch folder is made inside ours, which removes it.
        const QByteArray tempBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        // The statement runs only in the child, where a failed EXPECT would not reach this
        // process. Each check therefore has its own exit code: 10 means root could not be given
        // up, 11 a wrong message, 12 a changed file name, 13 a changed project or a file left
        // behind. Only 0 passes.
        EXPECT_EXIT(
            {
                if (!test::becomeUnprivileged())
                    _exit(10);
                doc.FileName = "earlier.ovt";
                const QString error = errorOf([&] { SaveProject(doc, project); });
                if (error != "Cannot create file " + project + ": " + systemReason(EACCES))
                    _exit(11);
                if (doc.FileName != "earlier.ovt")
                    _exit(12);
                if (test::readAll(project) != previous || entries() != QStringList{"theme.ovt"})
                    _exit(13);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        // qgetenv returns a null array for a variable that is not set and a merely empty one for a
        // variable set to nothing. The difference decides between removing TMPDIR and restoring
        // it, so that later tests find the environment as it was.
        if (tempBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tempBefore);
        // The child worked on a project in its own scratch folder; this is the one of the parent
        // process.
        EXPECT_EQ(test::readAll(project), previous);
        return;
    }
#endif
    // An ordinary user needs no child process: taking the write permission from the folder is
    // enough to make creating a file fail with EACCES.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    expectFailedSave(project, "Cannot create file " + project + ": " + systemReason(EACCES));
    // The permission must come back before the fixture ends, or the temporary folder could not
    // delete its contents. The checks in expectFailedSave do not stop the test, so this line is
    // reached even when one of them fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(entries(), QStringList{"theme.ovt"});
}

} // namespace
