// SPDX-License-Identifier: MIT
#pragma once

#include "database/PDBFormat.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace vk
{

// One record of a database as read from a file.
struct PdbReadRecord {
    std::uint32_t Offset = 0;    // of its first byte from the start of the file
    std::uint8_t Attributes = 0; // record flags and category
    std::uint32_t UniqueID = 0;  // 24 bits
    qint64 Size = 0;             // from Offset up to the next record or the end of the file
    QByteArray Data;             // those bytes; empty while they are left in the file
};

// A Palm database file read back: the header's fields as they are stored,
// the name as text, and every record's bytes.
struct PalmDatabase : PdbHeader {
    QString DatabaseName; // Windows-1252, up to the first zero byte
    QByteArray FileBytes; // the whole file; every record's Data is a view of it
    QList<PdbReadRecord> Records;
    // The bytes between the record list and the first record's data (or the
    // end of the file): the writer puts "RD" there. Read record by record,
    // only the first kMaxHeldGap of them are kept; GapSize counts them all.
    QByteArray Gap;
    qint64 GapSize = 0;
    qint64 FileSize = 0;
    // The open file the records' bytes are read from, when they are not held
    // (readPalmDatabaseIndex); null when FileBytes holds them.
    std::shared_ptr<QFile> Source;
};

inline constexpr qint64 kMaxHeldGap = 64;

// The largest file readPalmDatabaseFile reads: every database the compiler
// can write. The largest has 10,922 high-resolution backgrounds at 256
// colours (44,656 bytes each, 487.7 MB), the fullest background table, the
// strips at 65k colours and an info text from a project of 16 MB: about
// 505 MB.
inline constexpr qint64 kMaxDatabaseFileSize = 512 * 1024 * 1024;

// Parses the bytes of a Palm (record) database. Everything is checked
// against the length of `bytes` before it is read: the header must be
// complete, the record list inside the file, and the record offsets
// non-decreasing, past the record list and inside the file. Throws
// UserError naming `fileName` and the problem for anything else.
PalmDatabase readPalmDatabase(const QByteArray& bytes, const QString& fileName);

// Reads the file at `path` and parses it. Throws UserError "Cannot open file
// <path>" when it cannot be read, and refuses anything that is not a regular
// file or is larger than kMaxDatabaseFileSize (readWholeFile).
PalmDatabase readPalmDatabaseFile(const QString& path);

// Reads a database from standard input (a pipe) to its end, within
// kMaxDatabaseFileSize, and parses it; `name` names it in messages.
PalmDatabase readPalmDatabaseStandardInput(const QString& name);

// Reads the header and record list of the file at `path`, with the same
// checks and errors as readPalmDatabaseFile, and leaves every record's bytes
// in the file, to be read one at a time by recordBytes: a database that is
// only described then takes the memory of one record, not of the file.
PalmDatabase readPalmDatabaseIndex(const QString& path);

// The bytes of a record, or the first `most` of them (all when negative):
// a view of what the database holds, or read from its file. Throws UserError
// "Cannot read <path>" when the file no longer holds them.
QByteArray recordBytes(const PalmDatabase& db, int record, qint64 most = -1);

// A four-character code as text: printable bytes as they are, others as
// "\xNN"; zero bytes at the end are left off.
QString fourCharText(const QByteArray& code);

} // namespace vk
