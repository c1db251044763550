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

std::string sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

QByteArray buildExample(const QString& project, const QString& output)
{
    TThemeDocument doc;
    LoadProject(doc, QStringLiteral(VK_SOURCE_DIR "/examples/harbour/") + project);
    CreateThemeDatabase(doc, output, nullptr);
    return test::readAll(output);
}

TEST(ThemeChecksums, BitmapExampleIsByteForByteAsBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray db = buildExample("harbour-hires.ovt", dir.filePath("hires.pdb"));
    EXPECT_EQ(sha256(db), "67e52bfbc91d1ab9f10c15547c03fa6fbf099f8315fa348719d232d20e580f2f");
}

// The low-resolution example draws its digits from an installed font, whose
// pixels depend on the machine; every other record is compared.
TEST(ThemeChecksums, FontExampleIsAsBeforeButForItsDigits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PalmDatabase db =
        readPalmDatabase(buildExample("harbour.ovt", dir.filePath("harbour.pdb")), "harbour.pdb");
    ASSERT_EQ(db.Records.size(), 21);
    const int firstDigit = (quint8(db.Records[0].Data[0]) << 8) | quint8(db.Records[0].Data[1]);
    ASSERT_EQ(firstDigit, 5);
    QByteArray others;
    for (int i = 0; i < db.Records.size(); ++i)
        if (i < firstDigit || i >= firstDigit + 10)
            others += db.Records[i].Data;
    EXPECT_EQ(sha256(others), "379014786c96357f62eb568438228bc94de093504ce5c7ce2d98b1c68d92d527");
}

struct ChecksumCase {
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
    doc.HighResolution = c.highResolution;
    doc.Name = QString::fromUtf8(c.name) + QStringLiteral(" \u00e9t\u00e9");
    doc.Description = QStringLiteral("Checksum theme \u00a9 %1").arg(QString::fromUtf8(c.name));
    doc.ColorB = 0x102030;
    doc.ColorF = 0xF0E0D0;
    doc.BackDepth = c.backDepth;
    const QString a = dir.filePath("a.bmp"), b = dir.filePath("b.bmp");
    ASSERT_TRUE(patterned(doc.backgroundSize(), 1).save(a, "BMP"));
    ASSERT_TRUE(patterned(doc.backgroundSize(), 2).save(b, "BMP"));
    doc.Backgrounds = {test::background(a, 2, 4, 0, 12), test::background(b, 0, 1, 12, 24),
                       test::background(a, 1, 3, 18, 6)};
    doc.HasNumbers = true;
    doc.NumbersDepth = c.numbersDepth;
    doc.NumbersTransparent = c.transparent;
    doc.NumbersTransColor = 0x0000FF;
    doc.NumbersImage = patterned(doc.numbersStripSize(), 7);
    doc.NumbersImagePresent = true;
    doc.SymbolsDepth = c.symbolsDepth;
    doc.SymbolsTransparent = c.transparent;
    doc.SymbolsTransColor = 0x00FF00;
    if (c.builtinSymbols) {
        doc.SetDefaultSymbols();
    } else {
        doc.SymbolsImage = patterned(doc.symbolsStripSize(), 11);
        doc.HasSymbols = true;
    }
    CreateThemeDatabase(doc, dir.filePath("t.pdb"), nullptr);
    EXPECT_EQ(sha256(test::readAll(dir.filePath("t.pdb"))), c.sha256);
}

INSTANTIATE_TEST_SUITE_P(
    EveryDepth, ThemeChecksumsTable,
    ::testing::Values(
        ChecksumCase{"gray4", false, kDepth4Gray, kDepth4Gray, kDepth4Gray, false, false,
                     "e12fd2716e4ba6ab416d89d5762d2e0e1828a05ce6665caad457b0151814a671"},
        ChecksumCase{"gray16", false, kDepth16Gray, kDepth16Gray, kDepth16Gray, true, false,
                     "968e9d4b71387edbc0e60454c62b7c9e851cc4143b2b1d187bf41fd6b4a437e5"},
        ChecksumCase{"color256", false, kDepth256, kDepth256, kDepth256, true, true,
                     "296bb130f8a98d8e51d4884d82a7ffda857d6338ecb6a881c8b93311d111153e"},
        ChecksumCase{"color65k", false, kDepth65k, kDepth65k, kDepth65k, true, false,
                     "4c81dc63beaf49157546954ffa0f123e434ca7aa8287825f69bed092459b1897"},
        ChecksumCase{"onebit", false, kDepth4Gray, kDepth1Bit, kDepth1Bit, false, true,
                     "e506c7de884e559f526f3ce9166bef35af24976a1983b03719d0d8fbe752acec"},
        ChecksumCase{"onebitclear", false, kDepth16Gray, kDepth1Bit, kDepth1Bit, true, false,
                     "b56e2893eb16e1742bfb976134c6f0e0b5f8839dc43359cb6a28f22d8618221c"},
        ChecksumCase{"hires4", true, kDepth4Gray, kDepth4Gray, kDepth16Gray, true, true,
                     "cc2cfc48b98b7eca1c758fcdd32deb3a620d60eab2d4bccd965f60c41b8af698"},
        ChecksumCase{"hires256", true, kDepth256, kDepth256, kDepth256, false, false,
                     "35d0d8ad22e1dbfac253c4f94cd7897fdc673d2a6824a4f2ab6dbedcac88876f"},
        ChecksumCase{"hires65k", true, kDepth256, kDepth65k, kDepth65k, true, true,
                     "97d6d68e79e43b8075313298106d6e1d07261b6aeab556b6920f7d34feabe111"},
        ChecksumCase{"hiresmixed", true, kDepth16Gray, kDepth1Bit, kDepth256, true, false,
                     "e035de5ecc02602d3fa74d074e7671ed811d43d2215a7aa9f5fb46515b430ee8"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vk
