// SPDX-License-Identifier: MIT
#include "database/PDBFormat.h"

#include "platform/BigEndian.h"

#include <algorithm>
#include <cstring>

namespace vk
{

namespace
{

// Converts the header and the record list entries between their structs and their big-endian
// bytes. The write side moves one output pointer through the fields, each helper advancing it by
// what it wrote, so the order of the calls is the layout. The read side takes the same fields from
// fixed offsets instead, so a change to one side must be matched in the other. Neither side checks
// lengths; the callers provide enough bytes.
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

// The bytes, cut or padded with zero bytes to `size`.
void putField(char*& out, const QByteArray& bytes, int size)
{
    // With size 4, a two-byte text is followed by two zero bytes and a six-byte text loses its
    // last two. A text that fills the field gets no closing zero.
    const qsizetype used = std::min<qsizetype>(bytes.size(), size);
    std::memcpy(out, bytes.constData(), std::size_t(used));
    std::memset(out + used, 0, std::size_t(size - used));
    out += size;
}

} // namespace

void writePdbHeader(const PdbHeader& header, char* out)
{
    // The fields add up to kPdbHeaderSize: 32 for the name, 28 up to the type, 8 for type and
    // creator, 10 for the rest.
    putField(out, header.nameBytes, kPdbNameFieldSize);
    put16(out, header.Attributes);
    put16(out, header.Version);
    put32(out, header.CreationDate);
    put32(out, header.ModificationDate);
    put32(out, header.BackupDate);
    put32(out, header.ModificationNumber);
    put32(out, header.AppInfoID);
    put32(out, header.SortInfoID);
    putField(out, header.DatabaseType, 4);
    putField(out, header.Creator, 4);
    put32(out, header.UniqueIDSeed);
    put32(out, header.nextRecordListID);
    put16(out, header.numRecords);
}

PdbHeader readPdbHeader(const QByteArray& bytes)
{
    PdbHeader header;
    const QByteArray name = bytes.left(kPdbNameFieldSize);
    header.nameField = name;
    const qsizetype zero = name.indexOf('\0');
    // A name that fills all 32 bytes has no zero and is taken whole.
    header.nameBytes = zero < 0 ? name : name.left(zero);
    header.Attributes = std::uint16_t(getBigEndian16(bytes, 32));
    header.Version = std::uint16_t(getBigEndian16(bytes, 34));
    header.CreationDate = getBigEndian32(bytes, 36);
    header.ModificationDate = getBigEndian32(bytes, 40);
    header.BackupDate = getBigEndian32(bytes, 44);
    header.ModificationNumber = getBigEndian32(bytes, 48);
    header.AppInfoID = getBigEndian32(bytes, 52);
    header.SortInfoID = getBigEndian32(bytes, 56);
    header.DatabaseType = bytes.mid(60, 4);
    header.Creator = bytes.mid(64, 4);
    header.UniqueIDSeed = getBigEndian32(bytes, 68);
    header.nextRecordListID = getBigEndian32(bytes, 72);
    header.numRecords = std::uint16_t(getBigEndian16(bytes, 76));
    return header;
}

void writePdbRecordEntry(const PdbRecordEntry& entry, char* out)
{
    put32(out, entry.offset);
    // The attributes share a word with the ID, as its top byte: attributes 0x40 and ID 5 give
    // 0x40000005. The mask keeps a larger ID from spilling into them.
    put32(out, (std::uint32_t(entry.attributes) << 24) | (entry.uniqueID & 0x00FFFFFFu));
}

PdbRecordEntry readPdbRecordEntry(const QByteArray& bytes, int index)
{
    // Entry 2 starts at 78 + 2 * 8 = 94.
    const qsizetype at = kPdbHeaderSize + qsizetype(kPdbEntrySize) * index;
    PdbRecordEntry entry;
    entry.offset = getBigEndian32(bytes, at);
    entry.attributes = std::uint8_t(bytes[at + 4]);
    entry.uniqueID = getBigEndian32(bytes, at + 4) & 0xFFFFFF;
    return entry;
}

} // namespace vk
