// SPDX-License-Identifier: MIT
#include "document/FontFamilies.h"
#include "document/DigitRenderer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace vk;

namespace
{

// The families Qt lists once per foundry ("Nimbus Sans [urw]"), by plain name.
QStringList multiFoundryFamilies()
{
    // A family that several foundries supply gives its plain name once, because contains drops the
    // repeats. A name that plainFamilyName leaves unchanged is passed over. The result is empty
    // where no such fonts are installed, so a caller that relies on it has to check that first.
    QStringList found;
    for (const QString& family : QFontDatabase::families()) {
        const QString plain = plainFamilyName(family);
        if (plain != family && QFontDatabase::isScalable(family) && !found.contains(plain))
            found.append(plain);
    }
    return found;
}

TEST(FontFamilies, PlainNamesDropTheFoundry)
{
    EXPECT_EQ(plainFamilyName("Nimbus Sans [urw]"), "Nimbus Sans");
    EXPECT_EQ(plainFamilyName("Nimbus Sans [URW ]"), "Nimbus Sans");
    EXPECT_EQ(plainFamilyName("Nimbus Sans Narrow [UKWN]"), "Nimbus Sans Narrow");
    EXPECT_EQ(plainFamilyName("DejaVu Sans"), "DejaVu Sans");
    // Only a bracket at the end counts as a foundry; one inside the name belongs to it.
    EXPECT_EQ(plainFamilyName("Odd [name] Sans"), "Odd [name] Sans");
    EXPECT_EQ(plainFamilyName(""), "");
}

TEST(FontFamilies, TheListHoldsEachScalableFamilyOnceSortedWithoutCase)
{
    const QStringList list = installedScalableFamilies();
    ASSERT_FALSE(list.isEmpty());
    // The strict comparison also rules out duplicates: two names that differ only in letter case
    // compare as 0 and fail.
    for (qsizetype i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].compare(list[i], Qt::CaseInsensitive), 0)
            << list[i - 1].toStdString() << " before " << list[i].toStdString();
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        EXPECT_TRUE(list.contains(plainFamilyName(family))) << family.toStdString();
    }
    // A name that still carried a foundry would change here.
    for (const QString& family : list)
        EXPECT_EQ(plainFamilyName(family), family);
}

TEST(FontFamilies, AProjectsNameFindsThePlainFamily)
{
    // The setup script installs fonts-urw-base35, whose families come from
    // more than one foundry.
    const QStringList several = multiFoundryFamilies();
    ASSERT_FALSE(several.isEmpty())
        << "no font family with several foundries is installed (fonts-urw-base35 has them)";
    for (const QString& family : several) {
        SCOPED_TRACE(family.toStdString());
        // The answer has the installed spelling, whatever letter case or foundry the request had.
        EXPECT_EQ(installedScalableFamily(family), family);
        EXPECT_EQ(installedScalableFamily(family.toUpper()), family);
        EXPECT_EQ(installedScalableFamily(family.toLower() + " [urw]"), family);
        EXPECT_EQ(installedScalableFamily(family + " [UKWN]"), family);
        EXPECT_EQ(installedScalableFamilies().count(family), 1);
    }
    EXPECT_EQ(installedScalableFamily("dejavu sans"), "DejaVu Sans");
    // An unknown name gives an empty string, not the substitute that Qt would choose for it.
    EXPECT_EQ(installedScalableFamily("No Such Font Family 8472"), "");
    EXPECT_EQ(installedScalableFamily("No Such Font Family 8472 [urw]"), "");
    EXPECT_EQ(installedScalableFamily(""), "");
}

TEST(FontFamilies, DigitsAreDrawnUprightAndRegular)
{
    QStringList families = multiFoundryFamilies();
    families.append("DejaVu Sans");
    for (const QString& family : families) {
        // QFontInfo describes the font that Qt really matched, not the one requested, so a
        // substituted family or an italic or bold face shows up here.
        const QFontInfo drawn(digitFont(family, 40));
        EXPECT_EQ(drawn.style(), QFont::StyleNormal) << family.toStdString();
        EXPECT_EQ(drawn.weight(), QFont::Normal) << family.toStdString();
        EXPECT_EQ(plainFamilyName(drawn.family()), family);
    }
}

} // namespace
