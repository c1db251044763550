// SPDX-License-Identifier: MIT
#include "database/PDBFile.h"

#include "platform/BigEndian.h"
#include "platform/SafeFile.h"
#include "platform/Text8Bit.h"
#include "platform/UserError.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>

#include <cstring>

namespace vk
{

namespace
{

constexpr int kNameFieldSize = 32;
constexpr int kMaxNameLength = kNameFieldSize - 1;
constexpr int kHeaderSize = 78;
constexpr int kListEntrySize = 8;
constexpr int kGapSize = 2;

// Largest total of record bytes: every record offset, even with the longest
// record list, must fit the 32-bit offset field.
constexpr std::uint64_t kMaxDataSize =
    0xFFFFFFFFull - kHeaderSize - kGapSize - kListEntrySize * TPDBFile::kMaxRecords;

void put16(char*& out, std::uint16_t value)
{
    putBigEndian16(out, value);
    out += 2;
}

void put32(char*& out, std::uint32_t value)
{
    putBigEndian32(out, value);
    out += 4;
}

// The text's single-byte characters, cut or padded with zero bytes to `size`.
void putText(char*& out, const QString& text, int size)
{
    const QByteArray bytes = toWindows1252(text).left(size);
    std::memcpy(out, bytes.constData(), std::size_t(bytes.size()));
    std::memset(out + bytes.size(), 0, std::size_t(size - bytes.size()));
    out += size;
}

// Throws RangeError when `count` records of `dataSize` bytes in all are more
// than a database's 16-bit record count and 32-bit offsets can express.
void checkFits(std::size_t count, std::uint64_t dataSize)
{
    if (count > TPDBFile::kMaxRecords)
        throw RangeError(
            QCoreApplication::translate("vk", "A Palm database cannot hold more than %1 records")
                .arg(TPDBFile::kMaxRecords));
    if (dataSize > kMaxDataSize)
        throw RangeError(
            QCoreApplication::translate("vk", "The records are too large for a Palm database"));
}

} // namespace

std::uint16_t Swap16(std::uint16_t value)
{
    return std::uint16_t((value >> 8) | (value << 8));
}

std::uint32_t Swap32(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) |
           (value << 24);
}

TPDBFile::TPDBFile() = default;
TPDBFile::~TPDBFile() = default;

void TPDBFile::setDatabaseName(const QString& name)
{
    // Cut by characters, not UTF-16 units: each becomes one byte in the file.
    const QList<uint> chars = name.toUcs4();
    if (chars.size() <= kMaxNameLength)
        m_databaseName = name;
    else
        m_databaseName =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), kMaxNameLength);
}

void TPDBFile::AddRecord(const void* data, std::uint32_t size)
{
    checkFits(m_records.size() + 1, m_dataSize + size);
    m_records.push_back(PDBRecord{data, size});
    m_dataSize += size;
}

bool TPDBFile::WriteToStream(QIODevice& stream) const
{
    std::vector<std::uint32_t> sizes;
    sizes.reserve(m_records.size());
    for (const PDBRecord& record : m_records)
        sizes.push_back(record.Size);
    if (!WriteHead(stream, sizes))
        return false;
    for (const PDBRecord& record : m_records) {
        if (record.Size == 0)
            continue;
        if (stream.write(static_cast<const char*>(record.Data), qint64(record.Size)) !=
            qint64(record.Size))
            return false;
    }
    return true;
}

bool TPDBFile::WriteHead(QIODevice& stream, const std::vector<std::uint32_t>& sizes) const
{
    std::uint64_t dataSize = 0;
    for (const std::uint32_t size : sizes)
        dataSize += size;
    checkFits(sizes.size(), dataSize);

    const auto n = std::uint32_t(sizes.size());
    const qsizetype headSize = kHeaderSize + kListEntrySize * qsizetype(n) + kGapSize;
    QByteArray head(headSize, '\0');
    char* out = head.data();

    putText(out, m_databaseName, kNameFieldSize);
    put16(out, Attributes);
    put16(out, Version);
    put32(out, CreationDate);
    put32(out, ModificationDate);
    put32(out, BackupDate);
    put32(out, ModificationNumber);
    put32(out, AppInfoID);
    put32(out, SortInfoID);
    putText(out, DatabaseType, 4);
    putText(out, Creator, 4);
    put32(out, UniqueIDSeed);
    put32(out, 0); // nextRecordListID: the one list is in this header
    put16(out, std::uint16_t(n));

    auto offset = std::uint32_t(headSize);
    for (std::uint32_t i = 0; i < n; ++i) {
        put32(out, offset);
        // Attributes (no flags, category 0) in the top byte, the 24-bit
        // unique ID in the rest; IDs count from 1.
        put32(out, (i + 1) & 0x00FFFFFFu);
        offset += sizes[i];
    }
    *out++ = 0x52; // 'R'
    *out++ = 0x44; // 'D'

    return stream.write(head) == head.size();
}

void TPDBFile::SaveToFile(const QString& path) const
{
    WriteFileSafely(path, [this](QIODevice& file) { return WriteToStream(file); });
}

} // namespace vk
