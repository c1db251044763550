// SPDX-License-Identifier: MIT
#include "document/FontFamilies.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace vk
{

QString plainFamilyName(const QString& family)
{
    // Matches one bracketed part at the very end, with the blanks around it: "Courier [abc]"
    // becomes "Courier", while brackets inside a name stay.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\[\\]]*\\]\\s*$"));
    return QString(family).remove(foundry).trimmed();
}

QStringList installedScalableFamilies()
{
    QStringList plain;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        // Qt is asked with the full name it listed; the bracketed part comes off only afterwards.
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isScalable(family))
            continue;
        plain.append(plainFamilyName(family));
    }
    // Case-blind order, with the exact spelling as a tie-break so that the
    // list is the same however Qt ordered the families.
    std::sort(plain.begin(), plain.end(), [](const QString& a, const QString& b) {
        const int blind = a.compare(b, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });
    // std::unique drops neighbours only, so it relies on the sort above. Of spellings that differ
    // in case the first in exact order stays: "Sans" before "sans".
    plain.erase(std::unique(plain.begin(), plain.end(),
                            [](const QString& a, const QString& b) {
                                return a.compare(b, Qt::CaseInsensitive) == 0;
                            }),
                plain.end());
    return plain;
}

QString installedScalableFamily(const QString& name)
{
    const QString wanted = plainFamilyName(name);
    // Also reached by a name that is nothing but a bracketed part.
    if (wanted.isEmpty())
        return QString();
    const QStringList families = installedScalableFamilies();
    const auto found = std::find_if(families.begin(), families.end(), [&](const QString& f) {
        return f.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    // Returns the installed spelling, not the caller's, or an empty string when no family matches.
    return found == families.end() ? QString() : *found;
}

} // namespace vk
