// SPDX-License-Identifier: MIT
#include "database/ThemeFormat.h"

#include "document/ThemeDocument.h"
#include "platform/BigEndian.h"

#include <algorithm>

namespace vk
{

// Packs and unpacks the background table and the theme info at fixed byte offsets, and derives a
// theme's greatest depth and a symbol's place in its strip. Each writer and its readers share the
// same offsets, so a change to one side must be made on the other. Numbers wider than a byte go
// through the big-endian helpers. The readers check no lengths themselves, so the caller must
// first make sure that the bytes are there.
QByteArray writeBackgroundTable(int firstDigitRecord, const QList<ThemeBackgroundEntry>& entries)
{
    const auto count = int(entries.size());
    QByteArray table(kBackgroundTableHeadSize + kBackgroundEntrySize * count, '\0');
    char* const bytes = table.data();
    putBigEndian16(bytes, std::uint16_t(firstDigitRecord));
    putBigEndian16(bytes + 2, std::uint16_t(count));
    for (int k = 0; k < count; ++k) {
        const ThemeBackgroundEntry& entry = entries[k];
        char* at = bytes + kBackgroundTableHeadSize + kBackgroundEntrySize * k;
        at[0] = char(entry.SetIndex);
        at[1] = char(entry.PageIndex);
        at[2] = char(entry.StartHour);
        at[3] = char(entry.EndHour);
        putBigEndian16(at + 4, std::uint16_t(entry.PictureRecord));
    }
    return table;
}

int readFirstDigitRecord(const QByteArray& table)
{
    return int(getBigEndian16(table, 0));
}

int readBackgroundCount(const QByteArray& table)
{
    return int(getBigEndian16(table, 2));
}

ThemeBackgroundEntry readBackgroundEntry(const QByteArray& table, int k)
{
    // Entry 2 starts at byte 4 + 6 * 2 = 16, so its picture record number is read from bytes 20
    // and 21.
    const qsizetype at = kBackgroundTableHeadSize + kBackgroundEntrySize * qsizetype(k);
    ThemeBackgroundEntry entry;
    entry.SetIndex = std::uint8_t(table[at]);
    entry.PageIndex = std::uint8_t(table[at + 1]);
    entry.StartHour = std::uint8_t(table[at + 2]);
    entry.EndHour = std::uint8_t(table[at + 3]);
    entry.PictureRecord = int(getBigEndian16(table, at + 4));
    return entry;
}

QByteArray writeThemeInfo(const ThemeInfo& info)
{
    // The zero fill supplies the reserved bytes 2 and 7 to 11, which nothing below sets.
    QByteArray record(kThemeInfoSize, '\0');
    record[0] = char(info.HighResolution);
    record[1] = char(info.MaxDepth);
    for (int i = 0; i < 4; ++i)
        record[3 + i] = char(info.ColorIndexes[std::size_t(i)]);
    return record;
}

ThemeInfo readThemeInfo(const QByteArray& record)
{
    ThemeInfo info;
    info.HighResolution = std::uint8_t(record[0]);
    info.MaxDepth = std::uint8_t(record[1]);
    for (int i = 0; i < 4; ++i)
        info.ColorIndexes[std::size_t(i)] = std::uint8_t(record[3 + i]);
    return info;
}

int themeMaxDepth(const TThemeDocument& doc)
{
    int maxDepth = doc.BackDepth;
    if (doc.NumbersImagePresent)
        maxDepth = std::max(maxDepth, doc.NumbersDepth);
    if (doc.HasSymbols)
        maxDepth = std::max(maxDepth, doc.SymbolsDepth);
    return maxDepth;
}

QRect symbolCell(int i, bool highResolution)
{
    const int wide = highResolution ? 72 : 48;
    const int narrow = highResolution ? 12 : 8;
    const int height = highResolution ? 60 : 40;
    // At high resolution symbol 1 lies at x = 2 * 72 + 12 = 156, while symbol 4, the first wide
    // one, lies at x = 0.
    if (i < kNarrowSymbolCount)
        return QRect(2 * wide + i * narrow, 0, narrow, height);
    return QRect((i - kNarrowSymbolCount) * wide, 0, wide, height);
}

} // namespace vk
