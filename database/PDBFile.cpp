// SPDX-License-Identifier: MIT
#include "database/PDBFile.h"

#include "platform/SafeFile.h"
#include "platform/Text8Bit.h"
#include "platform/UserError.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>

namespace vk
{

namespace
{

// Gathers references to record bytes and lays them out as one database: header, record list, gap,
// then the records. AddRecord checks the limits as records come in; WriteToStream passes their
// sizes to WriteHead, which computes the offsets, and then writes the bytes in the same order.
// SaveToFile runs that over a file. WriteHead checks the limits again, because its sizes come from
// its caller and need not be those of the added records.
constexpr int kMaxNameLength = kPdbNameFieldSize - 1;

// Largest total of record bytes: every record offset, even with the longest
// record list, must fit the 32-bit offset field.
constexpr std::uint64_t kMaxDataSize =
    0xFFFFFFFFull - kPdbHeaderSize - kPdbGapSize - kPdbEntrySize * TPDBFile::kMaxRecords;

// Throws RangeError when `count` records of `dataSize` bytes in all are more
// than a database's 16-bit record count and 32-bit offsets can express.
void checkFits(std::size_t count, std::uint64_t dataSize)
{
    // Both limits are inclusive: 65,535 records pass, 65,536 do not.
    if (count > TPDBFile::kMaxRecords)
        throw RangeError(QCoreApplication::translate(
                             "vk::PDBFile", "A Palm database cannot hold more than %1 records")
                             .arg(TPDBFile::kMaxRecords));
    if (dataSize > kMaxDataSize)
        throw RangeError(QCoreApplication::translate(
            "vk::PDBFile", "The records are too large for a Palm database"));
}

} // namespace

std::uint16_t Swap16(std::uint16_t value)
{
    return std::uint16_t((value >> 8) | (value << 8));
}

std::uint32_t Swap32(std::uint32_t value)
{
    // 0x11223344 becomes 0x44332211: the outer bytes move by 24 bits, the inner ones by 8 under a
    // mask.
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
    // Checked before anything changes, so a refused record leaves the list and the total as they
    // were. The sum is 64-bit and cannot wrap before it is compared.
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
        // An empty record adds no bytes and its Data may be null; WriteHead has already written
        // its list entry.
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
    // For three records this is 78 + 24 + 2 = 104, which is also the offset of the first record.
    const qsizetype headSize = kPdbHeaderSize + kPdbEntrySize * qsizetype(n) + kPdbGapSize;
    QByteArray head(headSize, '\0');
    writePdbHeader(header(n), head.data());

    char* out = head.data() + kPdbHeaderSize;
    auto offset = std::uint32_t(headSize);
    for (std::uint32_t i = 0; i < n; ++i, out += kPdbEntrySize) {
        // No flags, category 0; unique IDs count from 1.
        writePdbRecordEntry(PdbRecordEntry{offset, 0, i + 1}, out);
        // Sizes 10, 0 and 5 after a 104-byte head give offsets 104, 114 and 114: an empty record
        // shares its offset with the next one. checkFits has made sure that the sum stays within
        // 32 bits.
        offset += sizes[i];
    }
    // The loop has left the pointer just past the last entry, at the gap.
    out[0] = 0x52; // 'R'
    out[1] = 0x44; // 'D'

    return stream.write(head) == head.size();
}

PdbHeader TPDBFile::header(std::uint32_t recordCount) const
{
    PdbHeader h;
    h.nameBytes = toWindows1252(m_databaseName);
    h.Attributes = Attributes;
    h.Version = Version;
    h.CreationDate = CreationDate;
    h.ModificationDate = ModificationDate;
    h.BackupDate = BackupDate;
    h.ModificationNumber = ModificationNumber;
    h.AppInfoID = AppInfoID;
    h.SortInfoID = SortInfoID;
    h.DatabaseType = toWindows1252(DatabaseType);
    h.Creator = toWindows1252(Creator);
    h.UniqueIDSeed = UniqueIDSeed;
    // The narrowing loses nothing, since WriteHead checks the count before it calls this.
    h.numRecords = std::uint16_t(recordCount);
    return h;
}

void TPDBFile::SaveToFile(const QString& path) const
{
    writeFileSafely(path, [this](QIODevice& file) { return WriteToStream(file); });
}

} // namespace vk
