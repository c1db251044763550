// SPDX-License-Identifier: MIT
#include "database/PDBFormat.h"

#include "platform/BigEndian.h"

#include <algorithm>
#include <cstring>

namespace vk
{

namespace
{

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
    const qsizetype used = std::min<qsizetype>(bytes.size(), size);
    std::memcpy(out, bytes.constData(), std::size_t(used));
    std::memset(out + used, 0, std::size_t(size - used));
    out += size;
}

} // namespace

void writePdbHeader(const PdbHeader& header, char* out)
{
    putField(out, header.name, kPdbNameFieldSize);
    put16(out, header.attributes);
    put16(out, header.version);
    put32(out, header.creationDate);
    put32(out, header.modificationDate);
    put32(out, header.backupDate);
    put32(out, header.modificationNumber);
    put32(out, header.appInfoID);
    put32(out, header.sortInfoID);
    putField(out, header.type, 4);
    putField(out, header.creator, 4);
    put32(out, header.uniqueIDSeed);
    put32(out, header.nextRecordListID);
    put16(out, header.numRecords);
}

PdbHeader readPdbHeader(const QByteArray& bytes)
{
    PdbHeader header;
    const QByteArray name = bytes.left(kPdbNameFieldSize);
    const qsizetype zero = name.indexOf('\0');
    header.name = zero < 0 ? name : name.left(zero);
    header.attributes = std::uint16_t(getBigEndian16(bytes, 32));
    header.version = std::uint16_t(getBigEndian16(bytes, 34));
    header.creationDate = getBigEndian32(bytes, 36);
    header.modificationDate = getBigEndian32(bytes, 40);
    header.backupDate = getBigEndian32(bytes, 44);
    header.modificationNumber = getBigEndian32(bytes, 48);
    header.appInfoID = getBigEndian32(bytes, 52);
    header.sortInfoID = getBigEndian32(bytes, 56);
    header.type = bytes.mid(60, 4);
    header.creator = bytes.mid(64, 4);
    header.uniqueIDSeed = getBigEndian32(bytes, 68);
    header.nextRecordListID = getBigEndian32(bytes, 72);
    header.numRecords = std::uint16_t(getBigEndian16(bytes, 76));
    return header;
}

void writePdbRecordEntry(const PdbRecordEntry& entry, char* out)
{
    put32(out, entry.offset);
    put32(out, (std::uint32_t(entry.attributes) << 24) | (entry.uniqueID & 0x00FFFFFFu));
}

PdbRecordEntry readPdbRecordEntry(const QByteArray& bytes, int index)
{
    const qsizetype at = kPdbHeaderSize + qsizetype(kPdbEntrySize) * index;
    PdbRecordEntry entry;
    entry.offset = getBigEndian32(bytes, at);
    entry.attributes = std::uint8_t(bytes[at + 4]);
    entry.uniqueID = getBigEndian32(bytes, at + 4) & 0xFFFFFF;
    return entry;
}

} // namespace vk
