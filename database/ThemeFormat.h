// SPDX-License-Identifier: MIT
#pragma once

// The record layout of a theme database, described once for the build and
// the reader. Type "Orvt", creator "Orvl". Record 0 is the background table,
// record 1 the theme info, record 2 the info text with its zero byte; then
// one Palm bitmap per distinct background picture, the ten digits and, only
// after the digits, the six symbols (the four narrow cells, then the two
// wide ones).

#include <QByteArray>
#include <QList>
#include <QRect>

#include <array>
#include <cstdint>

namespace vk
{

class TThemeDocument;

inline constexpr char kThemeType[] = "Orvt";
inline constexpr char kThemeCreator[] = "Orvl";

inline constexpr int kBackgroundTableRecord = 0;
inline constexpr int kThemeInfoRecord = 1;
inline constexpr int kInfoTextRecord = 2;
inline constexpr int kFirstPictureRecord = 3;
inline constexpr int kDigitCount = 10;
inline constexpr int kSymbolCount = 6;
inline constexpr int kNarrowSymbolCount = 4;

// Where each run of records lies: the three records above, the background
// pictures from kFirstPictureRecord, then the ten digits when the theme has
// them and the six symbols, which come only after digits. The build lays a
// theme out by it, and the reader finds the records by it.
struct ThemeLayout {
    int pictureCount = 0;
    bool digits = false;
    bool symbols = false;

    static constexpr int pictureRecord(int n) { return kFirstPictureRecord + n; }
    constexpr int pictureEnd() const { return pictureRecord(pictureCount); }
    // The background table's FirstDigitRecord: 0 for a theme without digits.
    constexpr int firstDigitRecord() const { return digits ? pictureEnd() : 0; }
    constexpr int digitRecord(int i) const { return pictureEnd() + i; }
    constexpr int symbolRecord(int i) const { return pictureEnd() + kDigitCount + i; }
};

// Record 0: FirstDigitRecord and BackgroundCount (16 bits each), then six
// bytes per entry.
inline constexpr int kBackgroundTableHeadSize = 4;
inline constexpr int kBackgroundEntrySize = 6;

// One entry of the background table.
struct ThemeBackgroundEntry {
    std::uint8_t SetIndex = 0;
    std::uint8_t PageIndex = 0;
    std::uint8_t StartHour = 0;
    std::uint8_t EndHour = 0;
    int PictureRecord = 0; // index of the record holding its picture (16 bits)
};

QByteArray writeBackgroundTable(int firstDigitRecord, const QList<ThemeBackgroundEntry>& entries);
// The two numbers of the head; `table` holds kBackgroundTableHeadSize bytes at least.
int readFirstDigitRecord(const QByteArray& table);
int readBackgroundCount(const QByteArray& table);
// Entry k, which the caller has checked to lie inside `table`.
ThemeBackgroundEntry readBackgroundEntry(const QByteArray& table, int k);

// Record 1: HighResolution (0 or 1), MaxDepth, a reserved byte, the four
// default text colours as 256-colour table indexes (ColorB, ColorF, ColorBI,
// ColorFI), five reserved bytes.
inline constexpr int kThemeInfoSize = 12;

struct ThemeInfo {
    std::uint8_t HighResolution = 0;
    std::uint8_t MaxDepth = 0;
    std::array<std::uint8_t, 4> ColorIndexes{};
};

QByteArray writeThemeInfo(const ThemeInfo& info);
// `record` holds kThemeInfoSize bytes.
ThemeInfo readThemeInfo(const QByteArray& record);

// MaxDepth of a theme: the deepest of the backgrounds' depth, the digits'
// when the digit strip is present and the symbols' when there are symbols.
int themeMaxDepth(const TThemeDocument& doc);

// Where symbol `i` (in the order the database lists them: the four narrow
// cells, then the two wide ones) lies in the symbols strip, which holds the
// two wide cells at its left and the four narrow ones after them.
QRect symbolCell(int i, bool highResolution);

} // namespace vk
