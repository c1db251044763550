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
    QStringList found;
    for (const QString& family : QFontDatabase::families()) {
        const QString plain = PlainFamilyName(family);
        if (plain != family && QFontDatabase::isScalable(family) && !found.contains(plain))
            found.append(plain);
    }
    return found;
}

TEST(FontFamilies, PlainNamesDropTheFoundry)
{
    EXPECT_EQ(PlainFamilyName("Nimbus Sans [urw]"), "Nimbus Sans");
    EXPECT_EQ(PlainFamilyName("Nimbus Sans [URW ]"), "Nimbus Sans");
    EXPECT_EQ(PlainFamilyName("Nimbus Sans Narrow [UKWN]"), "Nimbus Sans Narrow");
    EXPECT_EQ(PlainFamilyName("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(PlainFamilyName("Odd [name] Sans"), "Odd [name] Sans");
    EXPECT_EQ(PlainFamilyName(""), "");
}

TEST(FontFamilies, TheListHoldsEachScalableFamilyOnceSortedWithoutCase)
{
    const QStringList list = InstalledScalableFamilies();
    ASSERT_FALSE(list.isEmpty());
    for (qsizetype i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].compare(list[i], Qt::CaseInsensitive), 0)
            << list[i - 1].toStdString() << " before " << list[i].toStdString();
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        EXPECT_TRUE(list.contains(PlainFamilyName(family))) << family.toStdString();
    }
    for (const QString& family : list)
        EXPECT_EQ(PlainFamilyName(family), family);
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
        EXPECT_EQ(InstalledScalableFamily(family), family);
        EXPECT_EQ(InstalledScalableFamily(family.toUpper()), family);
        EXPECT_EQ(InstalledScalableFamily(family.toLower() + " [urw]"), family);
        EXPECT_EQ(InstalledScalableFamily(family + " [UKWN]"), family);
        EXPECT_EQ(InstalledScalableFamilies().count(family), 1);
    }
    EXPECT_EQ(InstalledScalableFamily("dejavu sans"), "DejaVu Sans");
    EXPECT_EQ(InstalledScalableFamily("No Such Font Family 8472"), "");
    EXPECT_EQ(InstalledScalableFamily("No Such Font Family 8472 [urw]"), "");
    EXPECT_EQ(InstalledScalableFamily(""), "");
}

TEST(FontFamilies, DigitsAreDrawnUprightAndRegular)
{
    QStringList families = multiFoundryFamilies();
    families.append("DejaVu Sans");
    for (const QString& family : families) {
        const QFontInfo drawn(DigitFont(family, 40));
        EXPECT_EQ(drawn.style(), QFont::StyleNormal) << family.toStdString();
        EXPECT_EQ(drawn.weight(), QFont::Normal) << family.toStdString();
        EXPECT_EQ(PlainFamilyName(drawn.family()), family);
    }
}

} // namespace
