// SPDX-License-Identifier: MIT
#include "platform/FileIdentity.h"
#include "platform/PathParts.h"
#include "platform/Text8Bit.h"
#include "platform/WinColor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <utility>

using namespace vk;

// Exercises four independent groups of helpers: text to and from Windows-1252 bytes, string work
// on paths, the identity of a file on disk, and colours with red in the low byte against Qt's
// QRgb. The text, path and colour tests compare fixed inputs with literal results. Only the
// identity test touches the disk, and its temporary folder goes away with the QTemporaryDir. No
// test depends on another, so they can run in any order.
TEST(Text8Bit, RoundTripsTheCodePageAndMarksTheRest)
{
    const QString text = QString::fromUtf8("Caf\u00e9 \u20ac5 \u201cok\u201d \u00ff");
    const QByteArray bytes = toWindows1252(text);
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows:
    // "\x805" would be a single escape too large for a char.
    EXPECT_EQ(bytes, QByteArray("Caf\xe9 \x80"
                                "5 \x93ok\x94 \xff"));
    EXPECT_EQ(fromWindows1252(bytes), text);
    // One byte a character; what the code page lacks becomes '?'.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("\u65e5\u672c x")), QByteArray("?? x"));
    // In a QString this character is a surrogate pair, two QChars, yet one '?' is expected:
    // replacement goes by character, not by UTF-16 unit.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("\U0001F600")), QByteArray("?"));
}

// Every byte from 0x80 to 0x9F both ways, as the published code page has
// them; the five bytes it leaves undefined are the control characters of
// the same number. Every other byte is the character of its own number.
TEST(Text8Bit, EveryByteOfTheCodePageIsItsCharacter)
{
    static const std::pair<int, char16_t> kHighBytes[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E},
        {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030},
        {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
        {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
        {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9E, 0x017E}, {0x9F, 0x0178}};
    for (const auto& [byte, character] : kHighBytes) {
        const QByteArray one(1, char(byte));
        EXPECT_EQ(fromWindows1252(one), QString(QChar(character))) << std::hex << byte;
        EXPECT_EQ(toWindows1252(QString(QChar(character))), one) << std::hex << byte;
    }
    // The control characters whose numbers the code page gives to others
    // have no byte, nor has the first character past the code page.
    for (char16_t control : {u'\u0080', u'\u0082', u'\u0095', u'\u009F', u'\u0100'})
        EXPECT_EQ(toWindows1252(QString(QChar(control))), QByteArray("?")) << int(control);
    // Samples, with both ends, the two ranges that map to themselves: 0x00 to 0x7F and 0xA0 to
    // 0xFF.
    for (int byte : {0x00, 0x41, 0x7F, 0xA0, 0xC4, 0xFF}) {
        // Built from a count and a char, so that 0x00 also gives an array of one byte rather than
        // an empty string.
        const QByteArray one(1, char(byte));
        EXPECT_EQ(fromWindows1252(one), QString(QChar(char16_t(byte)))) << std::hex << byte;
        EXPECT_EQ(toWindows1252(QString(QChar(char16_t(byte)))), one) << std::hex << byte;
    }
}

TEST(PathParts, FolderNameAndExtension)
{
    EXPECT_EQ(folderPart("/home/pat/themes/night.ovt"), "/home/pat/themes/");
    EXPECT_EQ(fileNamePart("/home/pat/themes/night.ovt"), "night.ovt");
    EXPECT_EQ(folderPart("night.ovt"), "");
    EXPECT_EQ(fileNamePart("night.ovt"), "night.ovt");
    EXPECT_EQ(replaceExtension("/t/night.ovt", ".pdb"), "/t/night.pdb");
    // The dot belongs to the folder; cutting at the last dot of the whole path would give
    // "/t.pdb".
    EXPECT_EQ(replaceExtension("/t.d/night", ".pdb"), "/t.d/night.pdb");
    EXPECT_EQ(replaceExtension("/t/a.b.ovt", ".pdb"), "/t/a.b.pdb");
    // A leading dot starts an extension here, so the name before it is empty and the whole of
    // ".ovt" is replaced.
    EXPECT_EQ(replaceExtension("/t/.ovt", ".pdb"), "/t/.pdb");
    EXPECT_EQ(replaceExtension(".ovt", ".pdb"), ".pdb");
}

// Every spelling of one file's path names it, and only it.
TEST(FileIdentity, NamesOneFileWhateverItsPath)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("sub");
    const QString file = dir.filePath("sub/a.pdb");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    // Both files are empty, so an identity taken from content could not tell them apart.
    QFile other(dir.filePath("b.pdb"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.pdb")));
    const QByteArray identity = fileIdentity(file);
    EXPECT_FALSE(identity.isEmpty());
    QStringList spellings = {dir.filePath("sub/../sub/./a.pdb"), dir.filePath("link.pdb")};
#ifdef Q_OS_UNIX
    // A hard link is a second name with no path leading back to the first, so resolving paths is
    // not enough to match it.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(dir.filePath("hard.pdb")).constData()),
              0);
    spellings.append(dir.filePath("hard.pdb"));
#endif
    for (const QString& path : spellings)
        EXPECT_EQ(fileIdentity(path), identity) << path.toStdString();
    EXPECT_NE(fileIdentity(dir.filePath("b.pdb")), identity);
    EXPECT_FALSE(fileIdentity(dir.filePath("b.pdb")).isEmpty());
    // Empty means no identity. Two missing files would compare equal, so test for empty before
    // comparing.
    EXPECT_TRUE(fileIdentity(dir.filePath("missing.pdb")).isEmpty());
    EXPECT_TRUE(fileIdentity(QString()).isEmpty());
}

TEST(WinColor, ConvertsBetweenLayouts)
{
    // Red 0x12 is the low byte of 0x563412 and blue 0x56 the high one; QRgb reverses them and
    // gains an opaque alpha of 0xFF.
    EXPECT_EQ(toQRgb(0x563412), 0xFF123456u);
    EXPECT_EQ(fromQRgb(0xFF123456), 0x563412u);
    EXPECT_EQ(makeWinColor(0x12, 0x34, 0x56), 0x563412u);
    // A new QImage holds uninitialised pixels, so only (1, 0), which is set first, is read within
    // the image.
    QImage p(2, 1, QImage::Format_RGB32);
    p.setPixel(1, 0, qRgb(1, 2, 3));
    EXPECT_EQ(pixelAt(p, 1, 0), 0x030201u);
    // With a width of 2 the last column is 1, so x = 2 is the first one outside.
    EXPECT_EQ(pixelAt(p, 2, 0), kNoColor);
    EXPECT_EQ(pixelAt(p, 0, -1), kNoColor);
}
