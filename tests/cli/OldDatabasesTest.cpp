// SPDX-License-Identifier: MIT
// Databases built with the earlier 256-colour table and dithering
// (tests/fixtures/old-databases): they still read, their extracted projects
// build them again byte for byte, and the extracted pictures are what
// netpbm's Palm decoder shows for each record.
#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeFormat.h"
#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmapFormat.h"
#include "support/Netpbm.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace vk;

namespace
{

const QString kInspect = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-inspect");
const QString kBuild = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-build");
const QString kFixtures = QStringLiteral(VK_SOURCE_DIR "/tests/fixtures/old-databases/");

class OldDatabase : public ::testing::TestWithParam<const char*>
{
protected:
    QTemporaryDir dir;

    QString fixture() const { return kFixtures + QString::fromLatin1(GetParam()) + ".pdb"; }
    QString path(const QString& name) const { return dir.filePath(name); }

    // The project vesterkit-inspect extracts from the fixture into out/.
    QString extract()
    {
        const test::ProgramRun r =
            test::runProgram(kInspect, {QStringLiteral("--extract"), path("out"), fixture()});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Nothing that a build from the project would give otherwise.
        EXPECT_EQ(r.err.toStdString(), "");
        const QStringList projects = QDir(path("out")).entryList({QStringLiteral("*.ovt")});
        EXPECT_EQ(projects.size(), 1);
        return projects.isEmpty() ? QString() : path("out/" + projects.front());
    }
};

TEST_P(OldDatabase, ExtractedProjectBuildsItAgainByteForByte)
{
    const QString project = extract();
    ASSERT_FALSE(project.isEmpty());
    const test::ProgramRun built = test::runProgram(
        kBuild, {QStringLiteral("-q"), QStringLiteral("-o"), path("again.pdb"), project});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();
    const QByteArray old = test::readAll(fixture());
    EXPECT_TRUE(test::readAll(path("again.pdb")) == old) << "vesterkit-build";

    // With dithering chosen for the backgrounds as well: the pictures hold
    // only colours the handheld shows, so no error arises to spread.
    TThemeDocument doc;
    LoadProject(doc, project);
    for (const bool dither : {false, true}) {
        doc.BackDither = dither;
        CreateThemeDatabase(doc, path("dither.pdb"), nullptr);
        EXPECT_TRUE(test::readAll(path("dither.pdb")) == old) << "dither " << dither;
    }
}

// Each image record as netpbm decodes it, against the part of the extracted
// picture file it became. The rule: equal, but for entry 215 at 256 colours
// (11 11 11 for netpbm, black for us) and at 65k colours, where netpbm
// widens n stored bits by * 255 / (2^n - 1) and we repeat them: one level
// apart at most, the same stored value.
TEST_P(OldDatabase, ExtractedPicturesAreWhatNetpbmShows)
{
    ASSERT_FALSE(extract().isEmpty());
    const PalmDatabase db = readPalmDatabaseFile(fixture());
    const int count = int(db.Records.size());
    const int firstDigit = (quint8(db.Records[0].Data[0]) << 8) | quint8(db.Records[0].Data[1]);
    const int pictureEnd = firstDigit > 0 ? firstDigit : count;
    int compared = 0;
    for (int record = kFirstPictureRecord; record < count; ++record) {
        const QByteArray bytes = db.Records[record].Data;
        QString file;
        QPoint at(0, 0);
        if (record < pictureEnd) {
            file = QStringLiteral("background-%1.bmp").arg(record - kFirstPictureRecord + 1);
        } else if (record < firstDigit + kDigitCount) {
            file = QStringLiteral("digits.bmp");
            at.setX((record - firstDigit) * readBitmapHeader(bytes).width);
        } else {
            file = QStringLiteral("symbols.bmp");
            at = symbolCell(record - firstDigit - kDigitCount, false).topLeft();
        }
        const QImage extracted = QImage(path("out/" + file));
        ASSERT_FALSE(extracted.isNull()) << file.toStdString();
        const QImage netpbm = test::decodeWithNetpbm(bytes);
        ASSERT_FALSE(netpbm.isNull()) << "record " << record;
        const PalmBitmapHeader h = readBitmapHeader(bytes);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + h.dataOffset();
        int differences = 0;
        for (int y = 0; y < netpbm.height(); ++y) {
            for (int x = 0; x < netpbm.width(); ++x) {
                const QRgb theirs = netpbm.pixel(x, y);
                const QRgb ours = extracted.pixel(at.x() + x, at.y() + y);
                bool same = (theirs & 0xFFFFFF) == (ours & 0xFFFFFF);
                if (h.pixelSize == 8 && data[y * h.rowBytes + x] == 215) {
                    same = theirs == qRgb(0x11, 0x11, 0x11) && ours == qRgb(0, 0, 0);
                } else if (h.pixelSize == 16) {
                    const unsigned stored = unsigned(data[y * h.rowBytes + 2 * x] << 8 |
                                                     data[y * h.rowBytes + 2 * x + 1]);
                    same = std::abs(qRed(theirs) - qRed(ours)) <= 1 &&
                           std::abs(qGreen(theirs) - qGreen(ours)) <= 1 &&
                           std::abs(qBlue(theirs) - qBlue(ours)) <= 1 &&
                           pack565(unsigned(qRed(ours)), unsigned(qGreen(ours)),
                                   unsigned(qBlue(ours))) == stored;
                }
                if (!same)
                    ++differences;
            }
        }
        EXPECT_EQ(differences, 0) << "record " << record << " (" << file.toStdString() << ", "
                                  << int(h.pixelSize) << " bits)";
        ++compared;
    }
    EXPECT_EQ(compared, count - kFirstPictureRecord);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OldDatabase,
                         ::testing::Values("old256", "old4dither", "old256dither"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
