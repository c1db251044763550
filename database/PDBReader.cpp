// SPDX-License-Identifier: MIT
#include "database/PDBReader.h"

#include "database/PDBFormat.h"
#include "platform/Text8Bit.h"
#include "platform/UserError.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::PDBReader)
};

// Ends the reading by throwing, so the code after a failed check can rely on what was checked. The
// two texts are filled in together, so a "%2" within the file name is not taken for a placeholder.
[[noreturn]] void refuse(const QString& fileName, const QString& problem)
{
    throw UserError(Texts::tr("%1 is not a valid Palm database: %2").arg(fileName, problem));
}

// Copies the header fields into the base part of the database, then adds what the header alone
// does not give: the name as decoded text and the file's size.
PalmDatabase fromHeader(const PdbHeader& h, qint64 fileSize)
{
    PalmDatabase db;
    static_cast<PdbHeader&>(db) = h;
    db.DatabaseName = fromWindows1252(h.nameBytes);
    db.FileSize = fileSize;
    return db;
}

// Refuses a header this reader cannot follow or whose blocks lie outside the
// file; returns where the record list ends.
qint64 checkHeader(const PdbHeader& h, qint64 size, const QString& fileName)
{
    // Resource databases (.prc) have 10-byte entries of another meaning.
    if (h.Attributes & kPdbResourceDatabase)
        refuse(fileName, Texts::tr("it is a resource database, not a record database"));
    // Only the list right after the header is read, so a second one would mean records silently
    // left out.
    if (h.nextRecordListID != 0)
        refuse(fileName,
               Texts::tr("its record list continues in a second list, which is not supported"));

    // Two records give 78 + 16 = 94. The reading of the entries relies on this check, as it does
    // not test the bounds of the bytes itself.
    const qint64 listEnd = kPdbHeaderSize + qint64(kPdbEntrySize) * h.numRecords;
    if (listEnd > size)
        refuse(fileName,
               Texts::tr("its record list of %1 entries ends at byte %2, beyond the end of "
                         "the file (%3 bytes)")
                   .arg(h.numRecords)
                   .arg(listEnd)
                   .arg(size));

    // Offset 0 means that there is no such block. An offset equal to the file size is accepted, as
    // an empty block at the very end.
    const auto checkBlock = [&](std::uint32_t offset, const char* what) {
        if (offset != 0 && (offset < listEnd || offset > size))
            refuse(fileName,
                   Texts::tr("its %1 at offset %2 lies outside the data area (bytes %3 to %4)")
                       .arg(Texts::tr(what))
                       .arg(offset)
                       .arg(listEnd)
                       .arg(size));
    };
    checkBlock(h.AppInfoID, QT_TRANSLATE_NOOP("vk::PDBReader", "application info block"));
    checkBlock(h.SortInfoID, QT_TRANSLATE_NOOP("vk::PDBReader", "sort info block"));
    return listEnd;
}

// The record list, every offset checked to lie past the list, inside the
// file and not before the one of the record before.
QList<PdbRecordEntry> readEntries(const QByteArray& bytes, qint64 size, int count, qint64 listEnd,
                                  const QString& fileName)
{
    QList<PdbRecordEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const PdbRecordEntry entry = readPdbRecordEntry(bytes, i);
        const std::uint32_t offset = entry.offset;
        // With two records the list ends at 94, so an offset of 93 is refused and 94, which leaves
        // no gap, is accepted.
        if (offset < listEnd)
            refuse(fileName,
                   Texts::tr("record %1 starts at offset %2, inside the header and record "
                             "list, which end at %3")
                       .arg(i)
                       .arg(offset)
                       .arg(listEnd));
        // An offset equal to the file size is allowed: it belongs to an empty record at the end.
        if (offset > size)
            refuse(fileName, Texts::tr("record %1 starts at offset %2, beyond the end of the file "
                                       "(%3 bytes)")
                                 .arg(i)
                                 .arg(offset)
                                 .arg(size));
        // Equal offsets pass and make the earlier record empty. A falling offset would give it a
        // negative size, since sizes are computed from neighbouring offsets.
        if (i > 0 && offset < entries[i - 1].offset)
            refuse(fileName,
                   Texts::tr("record %1 starts at offset %2, before record %3 (offset %4)")
                       .arg(i)
                       .arg(offset)
                       .arg(i - 1)
                       .arg(entries[i - 1].offset));
        entries.append(entry);
    }
    return entries;
}

// The header and record list from `head`, which holds the first bytes of a
// file of `size` bytes, at least the header and the record list where the
// file has them. Every record's Offset and Size are set, not its Data.
PalmDatabase readIndex(const QByteArray& head, qint64 size, const QString& fileName)
{
    // This must come first, because reading the header takes bytes at fixed positions up to 78
    // without checking.
    if (size < kPdbHeaderSize)
        refuse(fileName, Texts::tr("it is %1 bytes long, shorter than the %2-byte header")
                             .arg(size)
                             .arg(kPdbHeaderSize));

    const PdbHeader header = readPdbHeader(head);
    PalmDatabase db = fromHeader(header, size);
    // The order matters: this proves that the whole record list lies inside the file before its
    // entries are read.
    const qint64 listEnd = checkHeader(header, size, fileName);
    const QList<PdbRecordEntry> entries =
        readEntries(head, size, header.numRecords, listEnd, fileName);

    const int count = int(entries.size());
    // Without records, everything after the list counts as the gap. Otherwise the gap runs up to
    // the first record, and so also covers an application or sort info block stored before it.
    const qint64 dataStart = count > 0 ? qint64(entries[0].offset) : size;
    db.GapSize = dataStart - listEnd;
    db.Records.reserve(count);
    for (int i = 0; i < count; ++i) {
        PdbReadRecord record;
        record.Offset = entries[i].offset;
        record.Attributes = entries[i].attributes;
        record.UniqueID = entries[i].uniqueID;
        // The format stores no sizes, so a record ends where the next begins and the last one at
        // the end of the file. Offsets 96 and 106 in a file of 120 bytes give sizes 10 and 14.
        const qint64 end = i + 1 < count ? qint64(entries[i + 1].offset) : size;
        record.Size = end - record.Offset;
        db.Records.append(std::move(record));
    }
    return db;
}

// Reads `count` bytes at `offset` of the database's file.
QByteArray readSource(const PalmDatabase& db, qint64 offset, qint64 count)
{
    // One reader at a time: the file has one position.
    static std::mutex reading;
    // The lock covers the seek and the read together; otherwise another thread could move the
    // position between them. It is a single lock for all databases, not one for each file.
    const std::lock_guard lock(reading);
    QFile& file = *db.Source;
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    // A short read counts as a failure, so the uninitialized bytes of the buffer are never handed
    // out.
    if (!file.seek(offset) || file.read(bytes.data(), count) != count)
        throw UserError(Texts::tr("Cannot read %1").arg(file.fileName()));
    return bytes;
}

QString tooLargeText()
{
    // Returned with its placeholders still open and passed on together with the size limit. It is
    // a function so that the text is translated when it is needed, not at program start.
    return Texts::tr("%1 is larger than %2 MB, too large for a theme database");
}

} // namespace

// Builds a database held wholly in memory. Source is left unset, which is how recordBytes knows to
// take the bytes from Data.
PalmDatabase readPalmDatabase(const QByteArray& bytes, const QString& fileName)
{
    PalmDatabase db = readIndex(bytes, bytes.size(), fileName);
    db.FileBytes = bytes;
    const qint64 listEnd = kPdbHeaderSize + qint64(kPdbEntrySize) * db.numRecords;
    // The list end is computed again from the record count, which readIndex has already checked
    // against the file's size.
    db.Gap = bytes.mid(qsizetype(listEnd), qsizetype(db.GapSize));
    // Views of the file's bytes, which the database keeps: a copy of each
    // record would double what a large database takes.
    for (PdbReadRecord& record : db.Records)
        record.Data = QByteArray::fromRawData(db.FileBytes.constData() + record.Offset,
                                              qsizetype(record.Size));
    return db;
}

PalmDatabase readPalmDatabaseFile(const QString& path)
{
    return readPalmDatabase(readWholeFile(path, kMaxDatabaseFileSize, tooLargeText()), path);
}

PalmDatabase readPalmDatabaseStandardInput(const QString& name)
{
    return readPalmDatabase(readStandardInput(name, kMaxDatabaseFileSize, tooLargeText()), name);
}

// Reads just the header, the record list and the start of the gap, and keeps the file open so that
// recordBytes can fetch records on demand. The Data of the records stays empty.
PalmDatabase readPalmDatabaseIndex(const QString& path)
{
    std::shared_ptr<QFile> file = openInputFile(path, kMaxDatabaseFileSize, tooLargeText());
    const qint64 size = file->size();
    // A file shorter than the header is read as far as it goes; readIndex then refuses it with the
    // fitting message.
    qint64 headSize = std::min<qint64>(size, kPdbHeaderSize);
    QByteArray head = file->read(headSize);
    if (head.size() == kPdbHeaderSize) {
        // The count is needed before the length of the list is known, so the header is decoded
        // here once and again in readIndex.
        const qint64 listEnd =
            kPdbHeaderSize + kPdbEntrySize * qint64(readPdbHeader(head).numRecords);
        // A list that claims to go beyond the end is cut to the file, so that readIndex reports it
        // as invalid instead of the read failing here.
        headSize = std::min(size, listEnd);
        head += file->read(headSize - kPdbHeaderSize);
    }
    // Fewer bytes than the file's own size promised means a read error, not a malformed database.
    if (head.size() != headSize)
        throw UserError(Texts::tr("Cannot read %1").arg(path));
    PalmDatabase db = readIndex(head, size, path);
    // Must precede readSource, which reads through Source.
    db.Source = std::move(file);
    const qint64 listEnd = kPdbHeaderSize + kPdbEntrySize * qint64(db.numRecords);
    // At most kMaxHeldGap bytes of the gap are kept, while GapSize still tells its full length, so
    // Gap can be shorter than GapSize.
    db.Gap = readSource(db, listEnd, std::min(db.GapSize, kMaxHeldGap));
    return db;
}

// Gives the first `most` bytes of a record, or the whole record when `most` is negative or larger
// than it. The index must be valid.
QByteArray recordBytes(const PalmDatabase& db, int record, qint64 most)
{
    const PdbReadRecord& r = db.Records[record];
    const qint64 count = most < 0 ? r.Size : std::min(most, r.Size);
    // A whole record in memory comes back as a view, usable only while the database's bytes live;
    // a shortened one is a copy. Bytes read from the file belong to the result.
    if (!db.Source)
        return count == r.Data.size() ? r.Data : r.Data.left(qsizetype(count));
    return readSource(db, r.Offset, count);
}

// Makes a type or creator code printable. Zero bytes at the end are padding and dropped, while one
// in the middle is kept as an escape: the bytes 41 00 42 43 give "A\x00BC".
QString fourCharText(const QByteArray& code)
{
    QByteArray trimmed = code;
    while (!trimmed.isEmpty() && trimmed.back() == '\0')
        trimmed.chop(1);
    QString text;
    for (char c : trimmed) {
        // Through the unsigned type, a byte such as 0xE9 is compared as 233, not as a negative
        // char, and is written as "\xe9".
        const auto b = std::uint8_t(c);
        if (b >= 0x20 && b < 0x7F)
            text.append(QChar(b));
        else
            text.append(QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0')));
    }
    return text;
}

} // namespace vk
