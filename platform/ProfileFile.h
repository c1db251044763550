// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <utility>

namespace vk
{

// An INI (profile) file with the semantics of the Windows profile functions:
// section and key names match without regard to letter case, values are read
// without the blanks at both ends and without one pair of surrounding quotes,
// keys keep their order, a value is written in place. Blank lines are
// ignored and lines that are neither a section header nor a key line are kept
// as they stand. Text is Windows-1252 on disk.
//
// The file is held in memory: load() reads it, the edits change only the
// memory, and save() replaces the file in one step, so a failed save leaves
// the file as it was.
// The largest profile file load() reads: a theme project of 10,922
// backgrounds with long paths takes a few megabytes.
inline constexpr qint64 kMaxProfileFileSize = 16 * 1024 * 1024;

class ProfileFile
{
public:
    explicit ProfileFile(QString path);

    const QString& path() const { return m_path; }

    // Reads the file. A missing file reads as empty and gives false. Throws
    // UserError "Cannot open file <path>" when the file exists but cannot be
    // read, and refuses what is not a regular file or is larger than
    // kMaxProfileFileSize (see readWholeFile). A UTF-8 byte-order mark at the
    // start, which some text editors put there, is no part of the first line;
    // save() writes it back.
    bool load();

    // Writes the contents to the file, replacing it only by a complete new
    // one. Throws UserError "Cannot create file <path>".
    void save() const;

    // The contents as they would be written.
    QByteArray contents() const;

    // The value of a key of the first section of that name, trimmed and
    // unquoted; defaultValue when the section or the key is missing.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;

    // readString as an integer (see parseProfileInteger); defaultValue when
    // the key is missing or its value is not an integer.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // readInteger with the default 1 or 0; any value other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // Whether the file has a section of that name.
    bool hasSection(const QString& section) const;

    // The key names of the first section of that name, in file order.
    QStringList sectionKeys(const QString& section) const;

    // Every key of the first section of that name, in file order, each with
    // the value readString gives for it (a key that stands twice has the
    // value of its first line both times). One pass over the section.
    QList<std::pair<QString, QString>> sectionEntries(const QString& section) const;

    // The same entries one at a time, without a list of them all: `take`
    // gets each key and value in file order. Returns how many there were.
    qsizetype
    forEachEntry(const QString& section,
                 const std::function<void(const QString& key, const QString& value)>& take) const;
    // How many keys the first section of that name has.
    qsizetype entryCount(const QString& section) const;

    // Replaces the line of an existing key; a new key goes after the last
    // line of its section, a new section at the end of the file.
    void writeString(const QString& section, const QString& key, const QString& value);

    // The same as writeString for each entry in turn; a section that does
    // not exist yet is written in one pass.
    void writeStrings(const QString& section, const QList<std::pair<QString, QString>>& entries);

    // Removes the line of a key from the first section of that name, as
    // writing no value does on Windows; nothing when there is none.
    void deleteKey(const QString& section, const QString& key);

    // Removes every section of that name with all its lines.
    void eraseSection(const QString& section);

private:
    // One line, without its line break: a stretch of the file as it was
    // read, or a text of its own once written. A line takes twelve bytes
    // beside its text, so that the memory a file takes stays a small
    // multiple of its size whatever its lines.
    struct Line {
        quint32 at = 0;   // where its text starts in m_read, or its index in m_written
        quint32 size = 0; // of its text in m_read
        quint8 end = 0;   // its line break: kNoBreak, kLf or kCrLf
        bool written = false;
    };
    static constexpr quint8 kNoBreak = 0, kLf = 1, kCrLf = 2;
    struct Range {
        qsizetype header; // index of the "[name]" line
        qsizetype end;    // one past the section's last line
    };

    QList<Range> sections(const QString& name) const;
    // Index of the first line in the range holding the key, or -1.
    qsizetype findKey(const Range& range, const QString& key) const;
    quint8 newLine() const;
    void insertLine(qsizetype at, const QByteArray& text);
    // The text of line i: a view of the file as read, or its own.
    QByteArray text(qsizetype i) const;
    void setText(qsizetype i, const QByteArray& text);
    // The lines that are section headers, found once after each change.
    const QList<qsizetype>& headers() const;
    void changed() { m_headers.reset(); }

    QString m_path;
    QByteArray m_byteOrderMark; // as the file began, or empty
    QByteArray m_read;          // the file as read; lines refer to it
    QList<QByteArray> m_written;
    QList<Line> m_lines;
    mutable std::optional<QList<qsizetype>> m_headers;
};

// An integer as profile files hold it: an optional minus sign and decimal
// digits, or hexadecimal digits after "$" or "0x". Decimal values must fit
// 32 bits; hexadecimal ones of up to 32 bits are taken as their signed
// 32-bit value, so "$FFFFFFFF" is -1. Nothing else is allowed, blanks
// included. Empty when the text is not such an integer.
std::optional<int> parseProfileInteger(QStringView text);

} // namespace vk
