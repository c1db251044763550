// SPDX-License-Identifier: MIT
#pragma once

#include "database/PDBFormat.h"

#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;

namespace vk
{

// Host integers in the big-endian form a Palm database and a Palm bitmap store.
std::uint16_t Swap16(std::uint16_t value);
std::uint32_t Swap32(std::uint32_t value);

// One record of a database: a reference to bytes that belong to the caller.
struct PDBRecord {
    const void* Data = nullptr;
    std::uint32_t Size = 0;
};

// Collects the records of one Palm database and writes them as a .pdb file
// (the layout of PDBFormat.h), with the two gap bytes "RD".
//
// Records are referenced, not copied: the caller keeps every added record's
// bytes alive and in place until the file has been written, and bytes it
// changes in the meantime reach the file changed.
class TPDBFile
{
public:
    // A database holds at most this many records (numRecords is 16 bits).
    static constexpr std::size_t kMaxRecords = 65535;

    TPDBFile();
    ~TPDBFile();
    TPDBFile(const TPDBFile&) = delete;
    TPDBFile& operator=(const TPDBFile&) = delete;

    // At most 31 characters, so that the 32-byte name field always ends with
    // a zero byte; a longer name is cut when it is set.
    const QString& DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);

    // Header values every database of this writer carries (see PDBFormat.h).
    const std::uint16_t Attributes = kWrittenAttributes;
    const std::uint16_t Version = kWrittenVersion;
    const std::uint32_t CreationDate = kWrittenDate;
    const std::uint32_t ModificationDate = kWrittenDate;
    const std::uint32_t BackupDate = kWrittenDate;
    const std::uint32_t ModificationNumber = kWrittenModificationNumber;
    const std::uint32_t AppInfoID = 0;
    const std::uint32_t SortInfoID = 0;
    const std::uint32_t UniqueIDSeed = 0;

    // Four single-byte characters each (Windows-1252); a shorter text is
    // followed by zero bytes in the file, a longer one is cut to four.
    QString DatabaseType;
    QString Creator;

    const std::vector<PDBRecord>& Records() const { return m_records; }

    // Appends a reference to `size` bytes at `data`. Throws RangeError when
    // the database would exceed 65,535 records or 4 GB, which its 16-bit
    // record count and 32-bit offsets cannot express.
    void AddRecord(const void* data, std::uint32_t size);

    // Writes the whole database at the device's current position. Returns
    // false when the device did not accept every byte.
    [[nodiscard]] bool WriteToStream(QIODevice& stream) const;

    // Writes what comes before the records' bytes (header, record list, gap)
    // for records of the given sizes, in list order, whatever Records()
    // holds: a database whose layout is known before its records are made
    // can be written one record at a time, each record's bytes following the
    // last. Throws RangeError as AddRecord does for sizes a database cannot
    // hold; returns false when the device did not accept every byte.
    [[nodiscard]] bool WriteHead(QIODevice& stream, const std::vector<std::uint32_t>& sizes) const;

    // Writes the database to `path`, replacing an existing file only by a
    // complete new one. Throws UserError "Cannot create file <path>" when the
    // file cannot be created or written; an existing file is then unchanged.
    void SaveToFile(const QString& path) const;

private:
    PdbHeader header(std::uint32_t recordCount) const;

    QString m_databaseName;
    std::vector<PDBRecord> m_records;
    std::uint64_t m_dataSize = 0;
};

} // namespace vk
