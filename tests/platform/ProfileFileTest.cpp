// SPDX-License-Identifier: MIT
#include "platform/ProfileFile.h"
#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vk;

namespace
{

// Checks that a ProfileFile reads INI text by Windows rules and changes only the lines an edit is
// aimed at. Tests mostly go through loaded(), which writes given bytes to a.ini in the fixture's
// own folder and loads them. They then compare what the readers return, what contents() holds in
// memory or, after save(), the bytes on disk. Load and save errors are caught as UserError and
// compared by their whole text. Number parsing needs no file, so it has a table-driven suite of
// its own.
class ProfileFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // Builds the full name only; nothing is created. Tests of missing files rely on that.
    QString path(const QString& name = "a.ini") const { return dir.filePath(name); }

    // A profile loaded from the given bytes.
    ProfileFile loaded(const QByteArray& bytes)
    {
        // EXPECT is used here since the ASSERT macros return without a value, which a function
        // returning a ProfileFile cannot do. A failure is recorded and the test goes on.
        EXPECT_TRUE(test::writeAll(path(), bytes));
        ProfileFile ini(path());
        EXPECT_TRUE(ini.load());
        return ini;
    }
};

TEST_F(ProfileFileTest, ReadsValuesAsWindowsDoes)
{
    // Spaces around name and value are trimmed first, then one matching pair of quotes is taken
    // off, so spaces inside the quotes survive.
    const ProfileFile ini = loaded("stray=before any section\n"
                                   "[Theme]\n"
                                   "\n"
                                   "  Name =   Night sky  \n"
                                   "quoted=\"  padded  \"\n"
                                   "single='x'\n"
                                   "twice=\"\"x\"\"\n"
                                   "unbalanced=\"x\n"
                                   "mixed=\"x'\n"
                                   "equals=a=b\n"
                                   "empty=\n"
                                   "bare=\"\"\n"
                                   "lone=\"\n"
                                   "flag=0\n"
                                   "on=5\n"
                                   "; a comment\n"
                                   "[other]\n"
                                   "name=other\n"
                                   "[]\n"
                                   "nameless=in a section without a name\n");

    EXPECT_EQ(ini.readString("theme", "NAME"), "Night sky");
    EXPECT_EQ(ini.readString("THEME", "quoted"), "  padded  ");
    EXPECT_EQ(ini.readString("theme", "single"), "x");
    // Only the outer pair goes: \"\"x\"\" becomes \"x\", not x.
    EXPECT_EQ(ini.readString("theme", "twice"), "\"x\"");
    EXPECT_EQ(ini.readString("theme", "unbalanced"), "\"x");
    // The ends must be the same quote character; a double quote closed by a single one is plain
    // text.
    EXPECT_EQ(ini.readString("theme", "mixed"), "\"x'");
    // The line is split at its first equals sign, so the value may hold more of them.
    EXPECT_EQ(ini.readString("theme", "equals"), "a=b");
    // A key that is present with an empty value is not missing, so the default must not come back.
    EXPECT_EQ(ini.readString("theme", "empty", "dflt"), "");
    EXPECT_EQ(ini.readString("theme", "bare", "dflt"), "");
    // One quote cannot be both the opening and the closing one, so it stays.
    EXPECT_EQ(ini.readString("theme", "lone"), "\"");
    EXPECT_EQ(ini.readInteger("theme", "on", 7), 5);
    // \"Night sky\" is no number, so the default comes back, just as for a missing key.
    EXPECT_EQ(ini.readInteger("theme", "name", 7), 7);
    EXPECT_EQ(ini.readInteger("theme", "missing", 7), 7);
    // Both defaults are tried so that a reader merely echoing its default cannot pass: flag=0 must
    // give false even when the default is true.
    for (const bool dflt : {false, true}) {
        EXPECT_FALSE(ini.readBool("theme", "flag", dflt));
        EXPECT_TRUE(ini.readBool("theme", "on", dflt));
        EXPECT_EQ(ini.readBool("theme", "missing", dflt), dflt);
        EXPECT_EQ(ini.readBool("theme", "name", dflt), dflt);
    }
    EXPECT_EQ(ini.readString("theme", "missing", "dflt"), "dflt");
    // A key line above the first header belongs to no named section and must not slip into the one
    // that follows.
    EXPECT_EQ(ini.readString("theme", "stray", "dflt"), "dflt");
    EXPECT_EQ(ini.readString("nosuch", "name", "dflt"), "dflt");
    EXPECT_EQ(ini.readString("other", "name"), "other");
    // An empty header \"[]\" still ends the section before it; its keys are reached through the
    // empty section name.
    EXPECT_EQ(ini.readString("other", "nameless", "dflt"), "dflt");
    EXPECT_EQ(ini.readString("", "nameless"), "in a section without a name");
}

TEST_F(ProfileFileTest, ListsKeysInFileOrder)
{
    const ProfileFile ini = loaded("[back]\r\n"
                                   "5=e\r\n"
                                   "; not a key\r\n"
                                   "\r\n"
                                   "0=a\r\n"
                                   "  x  = y\r\n"
                                   "[numbers]\r\n"
                                   "color=2\r\n");
    // Keys come in file order, not sorted, with the comment and the blank line left out, and the
    // list stops at the next header.
    EXPECT_EQ(ini.sectionKeys("BACK"), QStringList({"5", "0", "x"}));
    EXPECT_EQ(ini.readString("back", "X"), "y");
    EXPECT_TRUE(ini.sectionKeys("symbols").isEmpty());
}

TEST_F(ProfileFileTest, SectionEntriesReadWhatReadStringReads)
{
    const ProfileFile ini = loaded("[back]\n"
                                   "0=first\n"
                                   "1= \"quoted\" \n"
                                   "; comment\n"
                                   "0=again\n"
                                   "[Back]\n"
                                   "9=second section\n");
    // Three entries are expected: a repeated key keeps an entry of its own, while the second
    // section of the same name adds nothing.
    const QList<std::pair<QString, QString>> entries = ini.sectionEntries("BACK");
    ASSERT_EQ(entries.size(), 3);
    // The rule to keep is that an entry's value is what readString gives for its key. The line
    // \"0=again\" is therefore listed with the value \"first\", as lookups take the first match.
    for (const auto& [key, value] : entries)
        EXPECT_EQ(value, ini.readString("back", key)) << key.toStdString();
    using Entry = std::pair<QString, QString>;
    EXPECT_EQ(entries[0], Entry("0", "first"));
    EXPECT_EQ(entries[1], Entry("1", "quoted"));
    EXPECT_EQ(entries[2], Entry("0", "first"));
    // Lines are counted, not distinct names: 0, 1 and 0 again make 3.
    EXPECT_EQ(ini.entryCount("back"), 3);
    EXPECT_EQ(ini.entryCount("none"), 0);
    qsizetype taken = 0;
    const auto take = [&taken](const QString&, const QString&) { ++taken; };
    // The returned count and the number of calls are checked apart, so neither can be wrong
    // unnoticed.
    EXPECT_EQ(ini.forEachEntry("back", take), 3);
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(ini.forEachEntry("none", take), 0);
    EXPECT_EQ(taken, 3);
}

TEST_F(ProfileFileTest, WritingManyKeysEqualsWritingThemOneByOne)
{
    // X and x are the same key, as names are matched without regard to case. The later pair must
    // therefore find the line the earlier one has just added in the same batch.
    const QList<std::pair<QString, QString>> entries = {
        {"0", "a"}, {"1", "b"}, {"X", "c"}, {"x", "d"}, {"2", "e"}};
    // The first start lacks both the section and a final line break. The second has the section in
    // the middle, followed by a blank line and another section, so new lines must be inserted
    // there.
    for (const QByteArray& start :
         {QByteArray("[theme]\nname=n"), QByteArray("[theme]\r\n[back]\r\nold=1\r\n\r\n[z]\r\n")}) {
        ProfileFile many = loaded(start);
        many.writeStrings("back", entries);
        // This overwrites the same a.ini, which does no harm: the first profile is already in
        // memory and is never saved.
        ProfileFile single = loaded(start);
        for (const auto& [key, value] : entries)
            single.writeString("back", key, value);
        EXPECT_EQ(many.contents(), single.contents()) << start.toStdString();
    }
    // No entries write nothing, not even their section.
    ProfileFile none = loaded("[theme]\n");
    none.writeStrings("back", {});
    EXPECT_EQ(none.contents(), QByteArray("[theme]\n"));
}

TEST_F(ProfileFileTest, WritesInPlaceAndKeepsEverythingElse)
{
    ProfileFile ini = loaded("; made by hand\n"
                             "[theme]\n"
                             "Name = old\n"
                             "weird line\n"
                             "\n"
                             "[foreign]\n"
                             "k=\xE9\x81\n"
                             "[numbers]\n"
                             "size=40");

    // The key keeps the spelling found in the file, and the spaces around the equals sign go:
    // \"Name = old\" becomes \"Name=new\".
    ini.writeString("THEME", "name", "new");
    // A new key goes after the last line with text, ahead of the blank line that sets the section
    // off from the next.
    ini.writeString("theme", "handera", "0");
    // The last line, \"size=40\", has no line break and must get one, or the two keys would run
    // together.
    ini.writeString("numbers", "xmove", "1");
    ini.writeString("symbols", "color", "2");
    ini.save();

    // Bytes are compared, not text: 0x81 has no character in Windows-1252, so a line nobody edited
    // must be kept as raw bytes and not be converted there and back.
    EXPECT_EQ(test::readAll(path()), QByteArray("; made by hand\n"
                                                "[theme]\n"
                                                "Name=new\n"
                                                "weird line\n"
                                                "handera=0\n"
                                                "\n"
                                                "[foreign]\n"
                                                "k=\xE9\x81\n"
                                                "[numbers]\n"
                                                "size=40\n"
                                                "xmove=1\n"
                                                "[symbols]\n"
                                                "color=2\n"));
}

TEST_F(ProfileFileTest, KeepsWindowsLineBreaks)
{
    // A file read and not changed is written back as it was, its last line
    // with or without a break.
    const std::pair<QByteArray, QString> files[] = {{"[theme]\r\nname=a", "a"},
                                                    {"[theme]\nname=a\n", "a"},
                                                    {"\n[theme]\nname=a\n", "a"},
                                                    {"x", "none"}};
    for (const auto& [bytes, name] : files) {
        const ProfileFile again = loaded(bytes);
        EXPECT_EQ(again.contents(), bytes) << bytes.toStdString();
        EXPECT_EQ(again.readString("theme", "name", "none"), name) << bytes.toStdString();
    }
    // A line written after the last one, which had no break, gives it one.
    ProfileFile single = loaded("[theme]");
    // With no line break in the file to follow, a plain \"\\n\" is used.
    single.writeString("theme", "k", "v");
    EXPECT_EQ(single.contents(), QByteArray("[theme]\nk=v\n"));

    ProfileFile ini = loaded("[theme]\r\nname=a\r\n");
    ini.writeString("theme", "name", "b");
    ini.writeString("theme", "colorb", "0");
    ini.writeString("back", "0", "x");
    // Added lines, a new header included, take the \"\\r\\n\" the file already uses.
    EXPECT_EQ(ini.contents(), QByteArray("[theme]\r\nname=b\r\ncolorb=0\r\n[back]\r\n0=x\r\n"));
}

TEST_F(ProfileFileTest, EraseSectionRemovesEverySectionOfThatName)
{
    ProfileFile ini = loaded("[theme]\nname=a\n[back]\n0=x\n1=y\n\n[numbers]\nsize=4\n"
                             "[BACK]\n7=z\n");
    ini.eraseSection("Back");
    // Both spellings of the header go with all their lines, including the blank line after
    // \"1=y\".
    EXPECT_EQ(ini.contents(), QByteArray("[theme]\nname=a\n[numbers]\nsize=4\n"));
    EXPECT_TRUE(ini.sectionKeys("back").isEmpty());
    // With no such section left, a write must start a new one at the end and not use a remembered
    // place.
    ini.writeString("back", "0", "w");
    EXPECT_EQ(ini.contents(), QByteArray("[theme]\nname=a\n[numbers]\nsize=4\n[back]\n0=w\n"));
}

TEST_F(ProfileFileTest, DeleteKeyRemovesOneLineOfTheFirstSection)
{
    ProfileFile ini = loaded("[theme]\nName=a\nextra=1\n[theme]\nextra=2\n");
    // Only \"extra=1\" goes; the same key in the second section of that name stays.
    ini.deleteKey("THEME", "Extra");
    EXPECT_EQ(ini.contents(), QByteArray("[theme]\nName=a\n[theme]\nextra=2\n"));
    // Deleting a key or a section that does not exist changes nothing and is no error.
    ini.deleteKey("theme", "missing");
    ini.deleteKey("nothere", "name");
    EXPECT_EQ(ini.contents(), QByteArray("[theme]\nName=a\n[theme]\nextra=2\n"));
    // The sections behind the line removed are found where they now are.
    ProfileFile more = loaded("[theme]\nname=a\nsize=1\n[back]\nname=b\n");
    more.deleteKey("theme", "name");
    EXPECT_EQ(more.readString("back", "name"), "b");
    EXPECT_EQ(more.readString("theme", "size"), "1");
}

// Loading again reads the file as it is now, whatever was read or written
// before.
TEST_F(ProfileFileTest, LoadingAgainReadsTheFileAsItIsNow)
{
    ProfileFile ini = loaded("\xEF\xBB\xBF[a]\nk=1\n");
    ini.writeString("a", "k", "2");
    EXPECT_EQ(ini.readString("a", "k"), "2");
    // Unlike the first contents, these have no UTF-8 byte order mark, so the comparison below also
    // shows that nothing of the old mark is carried over.
    const QByteArray now = "; changed elsewhere\n[b]\nk=3\n";
    ASSERT_TRUE(test::writeAll(path(), now));
    // The change to k was never saved; loading drops it along with the old section.
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.contents(), now);
    EXPECT_EQ(ini.readString("b", "k"), "3");
    EXPECT_EQ(ini.readString("a", "k", "none"), "none");
}

// A key line may have no name ("=value"); a comment, a blank line or any
// other line is never taken for it, neither read nor written over.
TEST_F(ProfileFileTest, AKeyWithoutANameIsNoOtherLine)
{
    ProfileFile ini = loaded("[theme]\n; note\n\nweird\n=nameless\nname=a\n");
    EXPECT_EQ(ini.readString("theme", ""), "nameless");
    EXPECT_EQ(ini.sectionKeys("theme"), QStringList({"", "name"}));
    ini.writeString("theme", "", "new");
    EXPECT_EQ(ini.contents(), QByteArray("[theme]\n; note\n\nweird\n=new\nname=a\n"));
    ini.deleteKey("theme", "");
    EXPECT_EQ(ini.contents(), QByteArray("[theme]\n; note\n\nweird\nname=a\n"));
    EXPECT_EQ(ini.readString("theme", "", "none"), "none");
    // With its line deleted the nameless key is new again, so it is added at the section's end.
    ini.writeString("theme", "", "again");
    EXPECT_EQ(ini.contents(), QByteArray("[theme]\n; note\n\nweird\nname=a\n=again\n"));
}

TEST_F(ProfileFileTest, TextIsWindows1252OnDisk)
{
    ProfileFile ini(path());
    EXPECT_FALSE(ini.load()); // a missing file reads as empty
    EXPECT_EQ(ini.readString("theme", "name", "none"), "none");
    ini.writeString("theme", "name", QString::fromUtf8("Café € 漢"));
    ini.save();
    // é becomes 0xE9 and € becomes 0x80; the Chinese character has no place in the code page and
    // is written as a question mark, which is all that can be read back.
    EXPECT_EQ(test::readAll(path()), QByteArray("[theme]\nname=Caf\xE9 \x80 ?\n"));

    ProfileFile again(path());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.readString("theme", "name"), QString::fromUtf8("Café € ?"));
}

TEST_F(ProfileFileTest, ReadingAndWritingErrorsNameTheFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    ProfileFile ini(path("folder.ini"));
    try {
        ini.load();
        // FAIL records the failure and returns from the test; it does not end up in the handler
        // below.
        FAIL() << "a folder was read as a profile file";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), path("folder.ini") + " is not a regular file");
    }

    ASSERT_TRUE(test::writeAll(path("plain"), "not a folder"));
    // A plain file stands where a folder is needed. Loading treats that as a missing file and
    // returns false, while saving has to report it.
    ProfileFile below(path("plain") + "/a.ini");
    EXPECT_FALSE(below.load());
    below.writeString("theme", "name", "x");
    try {
        below.save();
        FAIL() << "a file below a plain file was written";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(),
                  "Cannot create file " + path("plain") + "/a.ini: " + systemReason(ENOTDIR));
    }
    EXPECT_EQ(test::readAll(path("plain")), QByteArray("not a folder"));
}

struct IntegerCase {
    const char* text;
    // No value means that the text must be refused.
    std::optional<int> value;
};

// Left empty on purpose: a parameterized suite needs a class of its own, and these cases need no
// temporary folder.
class ProfileIntegerTest : public ::testing::TestWithParam<IntegerCase>
{
};

TEST_P(ProfileIntegerTest, Parses)
{
    EXPECT_EQ(parseProfileInteger(QString::fromLatin1(GetParam().text)), GetParam().value)
        << GetParam().text;
}

// Decimal text must fit an int, so 2147483648 is refused. Hexadecimal text may fill 32 bits and is
// taken as their signed value: $FFFFFFFF gives -1, while $100000000 is refused. A minus sign goes
// before the prefix, as in -$10. Spaces, a plus sign, trailing characters or a prefix without
// digits refuse the whole text.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileIntegerTest,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"16777215", 16777215},
                      IntegerCase{"-40", -40}, IntegerCase{"007", 7},
                      IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", std::numeric_limits<int>::min()},
                      IntegerCase{"2147483648", std::nullopt}, IntegerCase{"$FF", 255},
                      IntegerCase{"$ff", 255}, IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31},
                      IntegerCase{"-$10", -16}, IntegerCase{"$FFFFFFFF", -1},
                      IntegerCase{"$100000000", std::nullopt}, IntegerCase{"", std::nullopt},
                      IntegerCase{"-", std::nullopt}, IntegerCase{"$", std::nullopt},
                      IntegerCase{"0x", std::nullopt}, IntegerCase{"12a", std::nullopt},
                      IntegerCase{"1 ", std::nullopt}, IntegerCase{" 1", std::nullopt},
                      IntegerCase{"+1", std::nullopt}, IntegerCase{"1.0", std::nullopt},
                      IntegerCase{"abc", std::nullopt}, IntegerCase{"$G", std::nullopt}),
    test::namedBy([](const IntegerCase& c) { return test::spelledName(c.text); }));

// Every hexadecimal digit in both cases, and the letters right after them.
INSTANTIATE_TEST_SUITE_P(
    HexDigits, ProfileIntegerTest,
    ::testing::Values(IntegerCase{"$abcdef", 0xABCDEF}, IntegerCase{"0xABCDEF", 0xABCDEF},
                      IntegerCase{"$09", 9}, IntegerCase{"$g", std::nullopt},
                      IntegerCase{"$`", std::nullopt}, IntegerCase{"$@", std::nullopt}),
    test::namedBy([](const IntegerCase& c) { return test::spelledName(c.text); }));

// A project must be a regular file of a sensible size: a FIFO would block the
// program, a device such as /dev/zero would fill the memory.
TEST_F(ProfileFileTest, RefusesSpecialAndOversizedFiles)
{
    // Stays empty where neither kind of file is at hand, and the loop below then checks nothing.
    QStringList special;
#ifdef Q_OS_UNIX
    const QString fifo = path("fifo.ovt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    special << fifo << QStringLiteral("/dev/zero");
#endif
    for (const QString& file : special) {
        // Declared outside the callback so the text outlives it; if nothing is thrown it stays
        // empty and the comparison fails.
        QString message;
        ProfileFile ini(file);
        // Opening a FIFO to read normally waits for a writer, so the load must come back although
        // there is none.
        EXPECT_TRUE(test::returnsWithoutAWriter(file, [&] {
            try {
                ini.load();
            } catch (const UserError& e) {
                message = e.text();
            }
        }));
        EXPECT_EQ(message, file + " is not a regular file");
    }

    // The limit is 16 MB exactly, as the message says.
    QByteArray big = "[theme]\nname=Big\n";
    // The header takes 17 bytes, so 16777199 semicolons bring the file to 16777216 bytes. They
    // form one long comment line, which leaves the key above readable.
    big += QByteArray(16 * 1024 * 1024 - big.size(), ';');
    ASSERT_TRUE(test::writeAll(path("big.ovt"), big));
    ProfileFile largest(path("big.ovt"));
    EXPECT_TRUE(largest.load());
    EXPECT_EQ(largest.readString("theme", "name"), "Big");
    // One byte more, 16777217, is the smallest size refused.
    big.append('\n');
    ASSERT_TRUE(test::writeAll(path("big.ovt"), big));
    ProfileFile tooBig(path("big.ovt"));
    try {
        tooBig.load();
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(),
                  path("big.ovt") + " is larger than 16 MB, too large for a project file");
    }
}

} // namespace
