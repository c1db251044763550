// SPDX-License-Identifier: MIT
// Every byte of the databases built from the examples and from a table of
// themes that together use every depth, both resolutions, transparency on
// and off and shared pictures, compared with checksums taken from a build
// known to be right. A change to any writer that moves one byte fails here.
#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "support/TestSupport.h"
#include "support/ThemeSupport.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vk
{
namespace
{

using test::patterned;

// The digest comes out as 64 lower-case hex digits, since toHex() writes a to f in lower case.
// Expected values must be written the same way, because the comparison is of text.
std::string sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// Runs the whole path from project file to database file, then reads the result back, so the
// caller gets what reached the disk. VK_SOURCE_DIR has to be a string literal, as the compiler
// joins it to the path that follows.
QByteArray buildExample(const QString& project, const QString& output)
{
    TThemeDocument doc;
    LoadProject(doc, QStringLiteral(VK_SOURCE_DIR "/examples/harbour/") + project);
    CreateThemeDatabase(doc, output, nullptr);
    return test::readAll(output);
}

TEST(ThemeChecksums, BitmapExampleIsByteForByteAsBefore)
{
    // The directory and its contents are removed when the test ends, so no output of an earlier
    // run can be read by mistake.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray db = buildExample("harbour-hires.ovt", dir.filePath("hires.pdb"));
    EXPECT_EQ(sha256(db), "ec9b4ae1fbca5fdf59e7e758f61ce29edaf17128368095ec3e7ac3f36dca18d4");
}

// The low-resolution example draws its digits from an installed font, whose
// pixels depend on the machine; every other record is compared.
TEST(ThemeChecksums, FontExampleIsAsBeforeButForItsDigits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PalmDatabase db =
        readPalmDatabase(buildExample("harbour.ovt", dir.filePath("harbour.pdb")), "harbour.pdb");
    // An assertion rather than an expectation, because the lines below index record 0 and must not
    // run on an empty list.
    ASSERT_EQ(db.Records.size(), 21);
    // The index is stored high byte first: bytes 00 05 give (0 << 8) | 5 = 5. The quint8 casts
    // stop a byte of 0x80 or more from being sign-extended where char is signed.
    const int firstDigit = (quint8(db.Records[0].Data[0]) << 8) | quint8(db.Records[0].Data[1]);
    ASSERT_EQ(firstDigit, 5);
    QByteArray others;
    // With firstDigit 5, records 5 to 14 are skipped and 0 to 4 and 15 to 20 remain, 11 of the 21.
    // Only record data is joined, in index order, so the database header does not enter this
    // checksum.
    for (int i = 0; i < db.Records.size(); ++i)
        if (i < firstDigit || i >= firstDigit + 10)
            others += db.Records[i].Data;
    EXPECT_EQ(sha256(others), "61dc5533fada87191c9dfd7f9c3850c3bbe2752d80a2743be02b01fbaa079376");
}

// Rows are filled by position, so a field added or moved here means changing every row of the
// table.
struct ChecksumCase {
    // Also the test's suffix, so it must be unique and hold only letters, digits or underscores.
    // It goes into the theme's name and description too, so renaming a case changes the input
    // behind its checksum.
    const char* name;
    bool highResolution;
    int backDepth;
    int numbersDepth;
    int symbolsDepth;
    bool transparent;
    bool builtinSymbols;
    const char* sha256;
};

class ThemeChecksumsTable : public ::testing::TestWithParam<ChecksumCase>
{
};

TEST_P(ThemeChecksumsTable, DatabaseIsByteForByteAsBefore)
{
    const ChecksumCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TThemeDocument doc;
    // Set before any size is asked for: backgroundSize() and the strip sizes take no arguments and
    // have only the document to go by.
    doc.HighResolution = c.highResolution;
    // The accented letters put text beyond ASCII through the writer; the first case becomes "gray4
    // été".
    doc.Name = QString::fromUtf8(c.name) + QStringLiteral(" \u00e9t\u00e9");
    doc.Description = QStringLiteral("Checksum theme \u00a9 %1").arg(QString::fromUtf8(c.name));
    // The three bytes of each colour differ, so swapped channels cannot go unnoticed.
    doc.ColorB = 0x102030;
    doc.ColorF = 0xF0E0D0;
    doc.BackDepth = c.backDepth;
    const QString a = dir.filePath("a.bmp"), b = dir.filePath("b.bmp");
    ASSERT_TRUE(patterned(doc.backgroundSize(), 1).save(a, "BMP"));
    ASSERT_TRUE(patterned(doc.backgroundSize(), 2).save(b, "BMP"));
    // The first and third entries name the same file with different numbers, which gives the
    // shared picture. The second stands between them, so the repeat is not next to its first use.
    doc.Backgrounds = {test::background(a, 2, 4, 0, 12), test::background(b, 0, 1, 12, 24),
                       test::background(a, 1, 3, 18, 6)};
    doc.HasNumbers = true;
    doc.NumbersDepth = c.numbersDepth;
    doc.NumbersTransparent = c.transparent;
    // Differs from the symbols' colour below, so that mixing up the two settings can show in the
    // output.
    doc.NumbersTransColor = 0x0000FF;
    doc.NumbersImage = patterned(doc.numbersStripSize(), 7);
    doc.NumbersImagePresent = true;
    doc.SymbolsDepth = c.symbolsDepth;
    doc.SymbolsTransparent = c.transparent;
    doc.SymbolsTransColor = 0x00FF00;
    // A picture assigned directly needs HasSymbols set by hand, while the built-in set relies on
    // its one call.
    if (c.builtinSymbols) {
        doc.SetDefaultSymbols();
    } else {
        doc.SymbolsImage = patterned(doc.symbolsStripSize(), 11);
        doc.HasSymbols = true;
    }
    CreateThemeDatabase(doc, dir.filePath("t.pdb"), nullptr);
    EXPECT_EQ(sha256(test::readAll(dir.filePath("t.pdb"))), c.sha256);
}

// Backgrounds are never kDepth1Bit here, and use kDepth65k only at low resolution, in color65k. A
// new row needs a checksum from a build known to be right. The lambda makes names such as
// DatabaseIsByteForByteAsBefore/gray4, so a failure points at its row.
INSTANTIATE_TEST_SUITE_P(
    EveryDepth, ThemeChecksumsTable,
    ::testing::Values(
        ChecksumCase{"gray4", false, kDepth4Gray, kDepth4Gray, kDepth4Gray, false, false,
                     "5d37e6e9ab3c76f8b81d976015a652c5cf0ad0a8a22022b9833df968eee929f5"},
        ChecksumCase{"gray16", false, kDepth16Gray, kDepth16Gray, kDepth16Gray, true, false,
                     "c65a2b58e109c41279a49c291b49074662d3a39d9dd2df22522ce75872049aa6"},
        ChecksumCase{"color256", false, kDepth256, kDepth256, kDepth256, true, true,
                     "cd58b40d926663d2887264dc6a89a0c19646e64d08316b5b255cb19bdb083f27"},
        ChecksumCase{"color65k", false, kDepth65k, kDepth65k, kDepth65k, true, false,
                     "8c45b09cbd79803a67aa2cc2bfb6717b19538dff6e6b36f36e6b690634531737"},
        ChecksumCase{"onebit", false, kDepth4Gray, kDepth1Bit, kDepth1Bit, false, true,
                     "a5f959ab3f07005557e0dfac908eeddfed3b04c23995e3fd2f41c1e7ac7b04ab"},
        ChecksumCase{"onebitclear", false, kDepth16Gray, kDepth1Bit, kDepth1Bit, true, false,
                     "510dd5b7a22b1021accace60844ca33e08fe8fc9c62e145b25e5ea9161a63f31"},
        ChecksumCase{"hires4", true, kDepth4Gray, kDepth4Gray, kDepth16Gray, true, true,
                     "60b04107473f4a8b1496727ac1d7c151c15cdb936627b40a0688015cb10d6440"},
        ChecksumCase{"hires256", true, kDepth256, kDepth256, kDepth256, false, false,
                     "3577fb374c4a86cd1cf6811ef7e6b9d06ee9191353096aa6d8ec1b302983731a"},
        ChecksumCase{"hires65k", true, kDepth256, kDepth65k, kDepth65k, true, true,
                     "61afea7a22d2149424853a39f2d4e58c7c8bda627104347004cd375d71ebc5b5"},
        ChecksumCase{"hiresmixed", true, kDepth16Gray, kDepth1Bit, kDepth256, true, false,
                     "0727dfc029ccb26cdea920c3f0d57f44976949abde921f2cbecd859a05f3ef7f"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vk
