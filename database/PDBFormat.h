// SPDX-License-Identifier: MIT
#pragma once

// The layout of a Palm record database (.pdb), described once for the writer
// (TPDBFile) and the reader: a 78-byte header, an 8-byte entry per record in
// the record list, two gap bytes, then the records' bytes back to back. All
// numbers are big-endian.

#include <QByteArray>
#include <cstdint>

namespace vk
{

inline constexpr int kPdbNameFieldSize = 32;
inline constexpr int kPdbHeaderSize = 78;
inline constexpr int kPdbEntrySize = 8;
inline constexpr int kPdbGapSize = 2;
inline constexpr std::uint16_t kPdbResourceDatabase = 0x0001; // header attributes: a .prc

// The header values every database this program writes carries. The dates
// are a fixed moment (1996-01-18 05:18:40, seconds since 1904-01-01) so that
// building the same theme twice gives the same bytes.
inline constexpr std::uint16_t kWrittenAttributes = 0x0008; // backup flag
inline constexpr std::uint16_t kWrittenVersion = 0;
inline constexpr std::uint32_t kWrittenDate = 0xAD2388B0;
inline constexpr std::uint32_t kWrittenModificationNumber = 1;

// The header, field by field, under the names the writer (TPDBFile) gives
// the values it sets.
struct PdbHeader {
    QByteArray nameBytes; // the name field's bytes up to the first zero (Windows-1252)
    QByteArray nameField; // all of its bytes, as read
    std::uint16_t Attributes = 0;
    std::uint16_t Version = 0;
    std::uint32_t CreationDate = 0;
    std::uint32_t ModificationDate = 0;
    std::uint32_t BackupDate = 0;
    std::uint32_t ModificationNumber = 0;
    std::uint32_t AppInfoID = 0;  // offset of the application info block, 0 for none
    std::uint32_t SortInfoID = 0; // offset of the sort info block, 0 for none
    QByteArray DatabaseType;      // four bytes; a shorter code is padded with zero bytes
    QByteArray Creator;           // likewise
    std::uint32_t UniqueIDSeed = 0;
    std::uint32_t nextRecordListID = 0; // 0: the one record list follows the header
    std::uint16_t numRecords = 0;
};

// One entry of the record list.
struct PdbRecordEntry {
    std::uint32_t offset = 0;    // of the record's first byte from the start of the file
    std::uint8_t attributes = 0; // record flags and category
    std::uint32_t uniqueID = 0;  // 24 bits
};

// Writes kPdbHeaderSize bytes at `out`; name, type and creator are cut or
// padded with zero bytes to their fields.
void writePdbHeader(const PdbHeader& header, char* out);
// Reads the header at the start of `bytes`, which hold kPdbHeaderSize bytes
// at least.
PdbHeader readPdbHeader(const QByteArray& bytes);

// Writes kPdbEntrySize bytes at `out`.
void writePdbRecordEntry(const PdbRecordEntry& entry, char* out);
// Reads entry `index` of the record list, which the caller has checked to
// lie inside `bytes`.
PdbRecordEntry readPdbRecordEntry(const QByteArray& bytes, int index);

} // namespace vk
