// SPDX-License-Identifier: MIT
#include "platform/ProfileFile.h"

#include "platform/SafeFile.h"
#include "platform/Text8Bit.h"
#include "platform/UserError.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <limits>

namespace vk
{

namespace
{

// Reads, queries and edits an INI file held as a list of lines, each either a stretch of the bytes
// read or a text written later. load() splits the bytes, and contents() joins the lines again for
// save(), so lines no edit touched come out byte for byte. Queries share one path: headers() finds
// the section lines, sections() turns them into index ranges, and findKey() or a loop parses the
// lines within. Edits change or insert lines and drop the cached header list. Line indices and
// ranges hold only until the next insertion or removal.
enum class LineKind { Other, Header, Key };

// A line that is neither header nor key keeps kind Other with both texts empty.
struct Parsed {
    LineKind kind = LineKind::Other;
    QByteArray name;  // section or key name, trimmed
    QByteArray value; // key value as it stands after the "="
};

Parsed parseLine(const QByteArray& text)
{
    Parsed p;
    const QByteArray trimmed = text.trimmed();
    if (trimmed.startsWith('[')) {
        // The last "]" closes the name, so "[a]b]" names "a]b" and text after it is ignored.
        // Without one the line can still be a key: "[x=1" has the key "[x".
        const qsizetype close = trimmed.lastIndexOf(']');
        if (close > 0) {
            p.kind = LineKind::Header;
            p.name = trimmed.mid(1, close - 1).trimmed();
            return p;
        }
    }
    // The first "=" divides the line: "a = b=c" gives the name "a" and the value " b=c", whose
    // leading blank stays until unquote().
    const qsizetype eq = trimmed.indexOf('=');
    if (eq >= 0) {
        p.kind = LineKind::Key;
        p.name = trimmed.left(eq).trimmed();
        p.value = trimmed.mid(eq + 1);
    }
    return p;
}

bool sameName(const QByteArray& onDisk, const QString& wanted)
{
    // Decoding comes before comparing, so that letters outside ASCII also match without regard to
    // case.
    return fromWindows1252(onDisk).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Blanks at both ends and then one pair of matching quotes go, as the
// Windows profile functions read a value.
QByteArray unquote(const QByteArray& raw)
{
    QByteArray v = raw.trimmed();
    // The size check keeps a single quote character from serving as both ends. Blanks inside the
    // quotes survive, since trimming happened before.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// The value of a digit in either base, or -1. The caller compares it with its base, which is how
// "a" is refused in a decimal number.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> parseProfileInteger(QStringView text)
{
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    // Catches "-", "$" and "0x" with no digits after them, as well as the empty text.
    if (text.isEmpty())
        return std::nullopt;

    // Decimal values may reach 2^31 only as the negative limit; hexadecimal
    // ones take all 32 bits.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 value = 0;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0 || d >= base)
            return std::nullopt;
        // The limit is checked after each digit, so value is at most 32 bits wide before the next
        // multiplication and cannot overflow 64 bits however long the text is.
        value = value * base + d;
        if (value > limit)
            return std::nullopt;
    }
    // Negation is done unsigned and cut to 32 bits: "-2147483648" gives 0x80000000, which the
    // signed cast reads as the lowest int, and "-$1" gives 0xFFFFFFFF, which is -1.
    const auto bits = static_cast<quint32>(negative ? (0 - value) : value);
    return static_cast<int>(static_cast<qint32>(bits));
}

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

bool ProfileFile::load()
{
    // The old lines go before m_read is replaced, because they refer to offsets in it. A missing
    // file thus also leaves an empty document.
    m_lines.clear();
    m_written.clear();
    m_byteOrderMark.clear();
    changed();
    if (!QFileInfo::exists(m_path))
        return false;
    m_read = readWholeFile(
        m_path, kMaxProfileFileSize,
        QCoreApplication::translate("vk::ProfileFile",
                                    "%1 is larger than %2 MB, too large for a project file"));

    static const QByteArray kUtf8Mark("\xEF\xBB\xBF");
    qsizetype start = 0;
    if (m_read.startsWith(kUtf8Mark)) {
        m_byteOrderMark = kUtf8Mark;
        // Offsets count from the start of m_read, mark included; skipping it here lets a "[" right
        // after it be seen as a header.
        start = kUtf8Mark.size();
    }
    m_lines.reserve(m_read.count('\n') + 1);
    // A file that ends in a line break gets no extra empty line, since start then equals the size.
    // "a\r\nb" gives "a" with kCrLf and "b" with kNoBreak.
    while (start < m_read.size()) {
        const qsizetype nl = m_read.indexOf('\n', start);
        if (nl < 0) {
            m_lines.append({quint32(start), quint32(m_read.size() - start), kNoBreak, false});
            break;
        }
        qsizetype textEnd = nl;
        // Only one "\r" directly before the "\n" belongs to the break; any other stays in the
        // text.
        if (textEnd > start && m_read.at(textEnd - 1) == '\r')
            --textEnd;
        m_lines.append(
            {quint32(start), quint32(textEnd - start), textEnd < nl ? kCrLf : kLf, false});
        start = nl + 1;
    }
    return true;
}

QByteArray ProfileFile::text(qsizetype i) const
{
    const Line& line = m_lines[i];
    if (line.written)
        return m_written[line.at];
    // This makes no copy: the result points into m_read, so it must not outlive those bytes.
    return QByteArray::fromRawData(m_read.constData() + line.at, line.size);
}

void ProfileFile::setText(qsizetype i, const QByteArray& text)
{
    // The first change moves the line's text from m_read to a new entry of m_written, and later
    // ones overwrite that entry. Entries are not removed when their lines are, because other lines
    // hold indices into the list. The line break is left as it was.
    Line& line = m_lines[i];
    if (line.written) {
        m_written[line.at] = text;
    } else {
        line.written = true;
        line.at = quint32(m_written.size());
        line.size = 0;
        m_written.append(text);
    }
    changed();
}

const QList<qsizetype>& ProfileFile::headers() const
{
    // Filled on first use and kept until changed(). Every edit of a line's text or of the list
    // must call that, or the indices here go stale.
    if (!m_headers) {
        QList<qsizetype> found;
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            if (parseLine(text(i)).kind == LineKind::Header)
                found.append(i);
        m_headers = std::move(found);
    }
    return *m_headers;
}

void ProfileFile::save() const
{
    const QByteArray bytes = contents();
    // A short write counts as a failure, so a partly written file does not replace the old one.
    writeFileSafely(m_path,
                    [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

QByteArray ProfileFile::contents() const
{
    QByteArray out = m_byteOrderMark;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        out += text(i);
        if (m_lines[i].end == kCrLf)
            out += "\r\n";
        else if (m_lines[i].end == kLf)
            out += '\n';
    }
    return out;
}

bool ProfileFile::hasSection(const QString& section) const
{
    return !sections(section).isEmpty();
}

QList<ProfileFile::Range> ProfileFile::sections(const QString& name) const
{
    QList<Range> found;
    for (const qsizetype i : headers()) {
        const Parsed p = parseLine(text(i));
        // Closing comes before the name test, because one header can end a matching section and
        // begin another.
        if (!found.isEmpty() && found.back().end < 0)
            found.back().end = i;
        if (sameName(p.name, name))
            found.append({i, -1});
    }
    if (!found.isEmpty() && found.back().end < 0)
        found.back().end = m_lines.size();
    return found;
}

qsizetype ProfileFile::findKey(const Range& range, const QString& key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const Parsed p = parseLine(text(i));
        if (p.kind == LineKind::Key && sameName(p.name, key))
            return i;
    }
    return -1;
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const
{
    const QList<Range> found = sections(section);
    if (found.isEmpty())
        return defaultValue;
    // Only the first section of the name is searched; a key found just in a later one counts as
    // missing.
    const qsizetype at = findKey(found.front(), key);
    if (at < 0)
        return defaultValue;
    return fromWindows1252(unquote(parseLine(text(at)).value));
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    // A missing key reads as an empty string, which is no integer, so it ends in defaultValue just
    // as malformed text does.
    return parseProfileInteger(readString(section, key)).value_or(defaultValue);
}

bool ProfileFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Words such as "true" are not integers and give defaultValue.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList ProfileFile::sectionKeys(const QString& section) const
{
    QStringList keys;
    const QList<Range> found = sections(section);
    if (found.isEmpty())
        return keys;
    for (qsizetype i = found.front().header + 1; i < found.front().end; ++i) {
        const Parsed p = parseLine(text(i));
        if (p.kind == LineKind::Key)
            keys.append(fromWindows1252(p.name));
    }
    return keys;
}

QList<std::pair<QString, QString>> ProfileFile::sectionEntries(const QString& section) const
{
    QList<std::pair<QString, QString>> entries;
    forEachEntry(section, [&entries](const QString& key, const QString& value) {
        entries.append({key, value});
    });
    return entries;
}

qsizetype ProfileFile::forEachEntry(
    const QString& section,
    const std::function<void(const QString& key, const QString& value)>& take) const
{
    const QList<Range> found = sections(section);
    if (found.isEmpty())
        return 0;
    qsizetype count = 0;
    // Spares a search from the section's start for each key. With "A=1" and "a=2", `take` gets "A"
    // with "1" and then "a" with "1", and the count is 2.
    QHash<QString, QString> firstValue; // lower-cased key -> value of its first line
    for (qsizetype i = found.front().header + 1; i < found.front().end; ++i) {
        const Parsed p = parseLine(text(i));
        if (p.kind != LineKind::Key)
            continue;
        const QString key = fromWindows1252(p.name);
        const QString folded = key.toCaseFolded();
        auto value = firstValue.constFind(folded);
        if (value == firstValue.constEnd())
            value = firstValue.insert(folded, fromWindows1252(unquote(p.value)));
        // `take` must not edit this file: the loop keeps the range found before it began.
        take(key, value.value());
        ++count;
    }
    return count;
}

qsizetype ProfileFile::entryCount(const QString& section) const
{
    const QList<Range> found = sections(section);
    if (found.isEmpty())
        return 0;
    qsizetype count = 0;
    // Repeated keys count each time, so the result equals that of forEachEntry without decoding a
    // text.
    for (qsizetype i = found.front().header + 1; i < found.front().end; ++i)
        if (parseLine(text(i)).kind == LineKind::Key)
            ++count;
    return count;
}

// New lines follow the first break found in the file, even if others differ; a file without one
// gets "\n".
quint8 ProfileFile::newLine() const
{
    for (const Line& line : m_lines)
        if (line.end != kNoBreak)
            return line.end;
    return kLf;
}

void ProfileFile::insertLine(qsizetype at, const QByteArray& text)
{
    const quint8 end = newLine();
    // A last line without a break would run together with the new one. Appending "y=2" to
    // "[a]\r\nx=1" gives "x=1" its "\r\n" first.
    if (at > 0 && m_lines[at - 1].end == kNoBreak)
        m_lines[at - 1].end = end;
    m_lines.insert(at, {quint32(m_written.size()), 0, end, true});
    m_written.append(text);
    changed();
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QByteArray encodedValue = toWindows1252(value);
    const QList<Range> found = sections(section);
    if (found.isEmpty()) {
        insertLine(m_lines.size(), '[' + toWindows1252(section) + ']');
        insertLine(m_lines.size(), toWindows1252(key) + '=' + encodedValue);
        return;
    }
    const Range& range = found.front();
    const qsizetype at = findKey(range, key);
    if (at >= 0) {
        // The key keeps its spelling; the line loses any blanks around "=".
        setText(at, parseLine(text(at)).name + '=' + encodedValue);
        return;
    }
    // The new key goes after the last line that is not blank, so blank lines before the next
    // section stay there. With the header at 0, a key at 1 and a blank at 2, it is inserted at 2;
    // in an empty section it follows the header.
    qsizetype last = range.header;
    for (qsizetype i = range.header + 1; i < range.end; ++i)
        if (!text(i).trimmed().isEmpty())
            last = i;
    insertLine(last + 1, toWindows1252(key) + '=' + encodedValue);
}

void ProfileFile::writeStrings(const QString& section,
                               const QList<std::pair<QString, QString>>& entries)
{
    if (entries.isEmpty())
        return;
    if (!sections(section).isEmpty()) {
        // Each call looks the section up again, since an insertion shifts the lines after it.
        for (const auto& [key, value] : entries)
            writeString(section, key, value);
        return;
    }
    // A new section at the end of the file, its keys in order; a key that
    // stands twice in `entries` keeps its first line, with the last value.
    insertLine(m_lines.size(), '[' + toWindows1252(section) + ']');
    const qsizetype first = m_lines.size();
    QHash<QString, qsizetype> lineOfKey;
    for (const auto& [key, value] : entries) {
        const QByteArray line = toWindows1252(key) + '=' + toWindows1252(value);
        const auto known = lineOfKey.constFind(key.toCaseFolded());
        if (known != lineOfKey.constEnd()) {
            setText(known.value(),
                    parseLine(text(known.value())).name + '=' + toWindows1252(value));
            continue;
        }
        lineOfKey.insert(key.toCaseFolded(), first + lineOfKey.size());
        insertLine(m_lines.size(), line);
    }
}

void ProfileFile::deleteKey(const QString& section, const QString& key)
{
    const QList<Range> found = sections(section);
    if (found.isEmpty())
        return;
    const qsizetype at = findKey(found.front(), key);
    // One line goes; if the key stands twice, its second line supplies the value from then on.
    if (at >= 0)
        m_lines.remove(at);
    changed();
}

void ProfileFile::eraseSection(const QString& section)
{
    const QList<Range> found = sections(section);
    // Removing from the last range to the first keeps the indices of the earlier ranges valid.
    for (qsizetype i = found.size() - 1; i >= 0; --i)
        m_lines.remove(found[i].header, found[i].end - found[i].header);
    changed();
}

} // namespace vk
