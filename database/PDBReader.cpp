// SPDX-License-Identifier: MIT
#include "database/PDBReader.h"

#include "platform/BigEndian.h"
#include "platform/Text8Bit.h"
#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace vk
{

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("vk", text);
}

constexpr int kHeaderSize = 78;
constexpr int kEntrySize = 8;
constexpr std::uint16_t kResourceDatabase = 0x0001;

[[noreturn]] void refuse(const QString& fileName, const QString& problem)
{
    throw UserError(tr("%1 is not a valid Palm database: %2").arg(fileName, problem));
}

} // namespace

TPalmDatabase ReadPalmDatabase(const QByteArray& bytes, const QString& fileName)
{
    const qint64 size = bytes.size();
    if (size < kHeaderSize)
        refuse(
            fileName,
            tr("it is %1 bytes long, shorter than the %2-byte header").arg(size).arg(kHeaderSize));

    TPalmDatabase db;
    db.FileSize = size;
    const QByteArray name = bytes.left(32);
    const qsizetype zero = name.indexOf('\0');
    db.DatabaseName = fromWindows1252(zero < 0 ? name : name.left(zero));
    db.Attributes = std::uint16_t(getBigEndian16(bytes, 32));
    db.Version = std::uint16_t(getBigEndian16(bytes, 34));
    db.CreationDate = getBigEndian32(bytes, 36);
    db.ModificationDate = getBigEndian32(bytes, 40);
    db.BackupDate = getBigEndian32(bytes, 44);
    db.ModificationNumber = getBigEndian32(bytes, 48);
    db.AppInfoID = getBigEndian32(bytes, 52);
    db.SortInfoID = getBigEndian32(bytes, 56);
    db.DatabaseType = bytes.mid(60, 4);
    db.Creator = bytes.mid(64, 4);
    db.UniqueIDSeed = getBigEndian32(bytes, 68);
    const std::uint32_t nextRecordList = getBigEndian32(bytes, 72);
    const int count = int(getBigEndian16(bytes, 76));

    // Resource databases (.prc) have 10-byte entries of another meaning.
    if (db.Attributes & kResourceDatabase)
        refuse(fileName, tr("it is a resource database, not a record database"));
    if (nextRecordList != 0)
        refuse(fileName, tr("its record list continues in a second list, which is not supported"));

    const qint64 listEnd = kHeaderSize + qint64(kEntrySize) * count;
    if (listEnd > size)
        refuse(fileName, tr("its record list of %1 entries ends at byte %2, beyond the end of "
                            "the file (%3 bytes)")
                             .arg(count)
                             .arg(listEnd)
                             .arg(size));

    const auto checkBlock = [&](std::uint32_t offset, const char* what) {
        if (offset != 0 && (offset < listEnd || offset > size))
            refuse(fileName, tr("its %1 at offset %2 lies outside the data area (bytes %3 to %4)")
                                 .arg(tr(what))
                                 .arg(offset)
                                 .arg(listEnd)
                                 .arg(size));
    };
    checkBlock(db.AppInfoID, QT_TRANSLATE_NOOP("vk", "application info block"));
    checkBlock(db.SortInfoID, QT_TRANSLATE_NOOP("vk", "sort info block"));

    QList<std::uint32_t> offsets(count);
    for (int i = 0; i < count; ++i) {
        const qint64 entry = kHeaderSize + qint64(kEntrySize) * i;
        const std::uint32_t offset = getBigEndian32(bytes, entry);
        if (offset < listEnd)
            refuse(fileName, tr("record %1 starts at offset %2, inside the header and record "
                                "list, which end at %3")
                                 .arg(i)
                                 .arg(offset)
                                 .arg(listEnd));
        if (offset > size)
            refuse(fileName, tr("record %1 starts at offset %2, beyond the end of the file "
                                "(%3 bytes)")
                                 .arg(i)
                                 .arg(offset)
                                 .arg(size));
        if (i > 0 && offset < offsets[i - 1])
            refuse(fileName, tr("record %1 starts at offset %2, before record %3 (offset %4)")
                                 .arg(i)
                                 .arg(offset)
                                 .arg(i - 1)
                                 .arg(offsets[i - 1]));
        offsets[i] = offset;
    }

    db.Records.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 entry = kHeaderSize + qint64(kEntrySize) * i;
        TPDBReadRecord record;
        record.Offset = offsets[i];
        record.Attributes = std::uint8_t(bytes[entry + 4]);
        record.UniqueID = getBigEndian32(bytes, entry + 4) & 0xFFFFFF;
        const qint64 end = i + 1 < count ? qint64(offsets[i + 1]) : size;
        record.Data = bytes.mid(qsizetype(record.Offset), qsizetype(end - record.Offset));
        db.Records.append(std::move(record));
    }
    return db;
}

TPalmDatabase ReadPalmDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw UserError(tr("%1 is not a file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(tr("Cannot open file %1").arg(path));
    // Read one byte more than allowed, so that a file that grows while it is
    // read, or reports no size, is still caught.
    const QByteArray bytes = file.read(kMaxDatabaseFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw UserError(tr("Cannot read file %1").arg(path));
    if (bytes.size() > kMaxDatabaseFileSize)
        throw UserError(tr("%1 is larger than %2 MB, too large for a theme database")
                            .arg(path)
                            .arg(kMaxDatabaseFileSize / (1024 * 1024)));
    return ReadPalmDatabase(bytes, path);
}

QString FourCharText(const QByteArray& code)
{
    QByteArray trimmed = code;
    while (!trimmed.isEmpty() && trimmed.back() == '\0')
        trimmed.chop(1);
    QString text;
    for (char c : trimmed) {
        const auto b = std::uint8_t(c);
        if (b >= 0x20 && b < 0x7F)
            text.append(QChar(b));
        else
            text.append(QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0')));
    }
    return text;
}

} // namespace vk
