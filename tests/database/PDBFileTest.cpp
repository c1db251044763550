// SPDX-License-Identifier: MIT
#include "database/PDBFile.h"

#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace vk
{
namespace
{

using test::bytes;

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions need a function that
// returns void. After a failed write the caller still gets the bytes that reached the buffer.
QByteArray written(const TPDBFile& db)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(db.WriteToStream(buffer));
    return buffer.data();
}

// The casts to quint8 keep a byte such as 0x88 from being sign-extended where char is signed, and
// those to quint32 come before the shifts so that no bit lands in the sign of an int. The caller
// must make sure that b reaches at + 4 bytes.
quint32 be32(const QByteArray& b, int at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
           (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

TEST(PDBFile, EmptyDatabaseIsHeaderAndGap)
{
    TPDBFile db;
    db.setDatabaseName("Clock");
    db.DatabaseType = "Orvt";
    db.Creator = "Orvl";

    QByteArray expected("Clock");
    expected.append(QByteArray(27, '\0'));
    expected.append(bytes({0x00, 0x08, 0x00, 0x00}));                         // attributes, version
    expected.append(bytes({0xAD, 0x23, 0x88, 0xB0, 0xAD, 0x23, 0x88, 0xB0})); // created, modified
    expected.append(bytes({0xAD, 0x23, 0x88, 0xB0}));                         // backed up
    expected.append(bytes({0x00, 0x00, 0x00, 0x01}));                         // modification number
    expected.append(QByteArray(8, '\0'));                                     // app / sort info
    expected.append("OrvtOrvl");
    expected.append(QByteArray(8, '\0')); // unique ID seed, next record list
    // A record count of zero, then the two gap bytes "RD", which are written even when no record
    // follows.
    expected.append(bytes({0x00, 0x00, 0x52, 0x44}));

    EXPECT_EQ(written(db), expected);
    // Guards the hand-built expectation itself: 78 bytes of header and 2 of gap.
    EXPECT_EQ(expected.size(), 80);
}

// The data starts after the 78-byte header, three list entries of 8 bytes and the 2-byte gap: 78 +
// 24 + 2 = 104. With 15 bytes of data the file ends at 119.
TEST(PDBFile, RecordListGivesOffsetsAndIdsFromOne)
{
    const QByteArray a("0123456789"), c("abcde");
    TPDBFile db;
    db.AddRecord(a.constData(), 10);
    db.AddRecord(nullptr, 0);
    db.AddRecord(c.constData(), 5);

    const QByteArray out = written(db);
    ASSERT_EQ(out.size(), 119);
    EXPECT_EQ(out.mid(76, 2), bytes({0x00, 0x03}));
    EXPECT_EQ(out.mid(78, 8), bytes({0, 0, 0, 104, 0, 0, 0, 1}));
    EXPECT_EQ(out.mid(86, 8), bytes({0, 0, 0, 114, 0, 0, 0, 2}));
    // The empty record does not move the offset, so the second and third records both start at 104
    // + 10 = 114 and differ only in their ID.
    EXPECT_EQ(out.mid(94, 8), bytes({0, 0, 0, 114, 0, 0, 0, 3}));
    EXPECT_EQ(out.mid(102, 2), "RD");
    EXPECT_EQ(out.mid(104), a + c);
}

// AddRecord keeps the pointer it is given, so the caller must keep the memory alive and in place
// until the last write.
TEST(PDBFile, RecordBytesAreReferencedNotCopied)
{
    QByteArray data("aaaa");
    TPDBFile db;
    db.AddRecord(data.constData(), 4);
    db.AddRecord(data.constData(), 4);
    // data is the only owner of its buffer, so these assignments change it in place and the
    // pointers held by db stay valid.
    data[0] = 'x';
    data[3] = 'z';

    const QByteArray out = written(db);
    ASSERT_EQ(out.size(), 80 + 16 + 8);
    // The same bytes twice, under two IDs, in their changed form.
    EXPECT_EQ(out.mid(78, 8), bytes({0, 0, 0, 96, 0, 0, 0, 1}));
    EXPECT_EQ(out.mid(86, 8), bytes({0, 0, 0, 100, 0, 0, 0, 2}));
    EXPECT_EQ(out.mid(96), "xaazxaaz");
}

struct NameCase {
    QString name;
    QByteArray field; // the 32 bytes expected at offset 0
};

class PDBFileName : public ::testing::TestWithParam<NameCase>
{
};

// At most 31 bytes of a name are kept, so the last byte of the field is zero even when the name is
// too long.
TEST_P(PDBFileName, FillsTheNameFieldWithATrailingZero)
{
    TPDBFile db;
    db.setDatabaseName(GetParam().name);
    EXPECT_EQ(written(db).left(32), GetParam().field);
    EXPECT_LE(db.DatabaseName().size(), 31);
}

const QString k40 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";

// No name, the longest that fits, one that is cut, and one beyond ASCII whose 8 characters must
// take 8 bytes; in UTF-8 the last would need 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, PDBFileName,
    ::testing::Values(NameCase{"", QByteArray(32, '\0')},
                      NameCase{k40.left(31), k40.left(31).toLatin1() + QByteArray(1, '\0')},
                      NameCase{k40, k40.left(31).toLatin1() + QByteArray(1, '\0')},
                      // One byte a character, in Windows-1252.
                      NameCase{QString::fromUtf8("Z\u00fcrich \u20ac"),
                               bytes({'Z', 0xFC, 'r', 'i', 'c', 'h', ' ', 0x80}) +
                                   QByteArray(24, '\0')}),
    test::namedBy([](const NameCase& c) {
        // The name itself where it is plain ASCII, its length beside it.
        std::string name = c.name.isEmpty() ? "empty" : c.name.toStdString();
        if (c.name.toLatin1() != c.name.toUtf8())
            name = "beyond ASCII";
        return name + " " + std::to_string(c.name.size()) + " characters";
    }));

// The cut happens in the setter, not at write time, so the getter already shows what the file will
// hold.
TEST(PDBFile, LongNameIsCutWhenSet)
{
    TPDBFile db;
    db.setDatabaseName(k40);
    EXPECT_EQ(db.DatabaseName(), k40.left(31));
}

TEST(PDBFile, TypeAndCreatorArePaddedWithZeros)
{
    TPDBFile db;
    db.Creator = "ab";
    const QByteArray out = written(db);
    EXPECT_EQ(out.mid(60, 4), QByteArray(4, '\0'));
    EXPECT_EQ(out.mid(64, 4), bytes({'a', 'b', 0, 0}));
}

TEST(PDBFile, SwapsToBigEndian)
{
    EXPECT_EQ(Swap16(0x2400), 0x0024);
    EXPECT_EQ(Swap16(0x1234), 0x3412);
    EXPECT_EQ(Swap32(0xB08823ADu), 0xAD2388B0u);
    EXPECT_EQ(Swap32(0x01020304u), 0x04030201u);
}

// Writing neither seeks nor uses up the records, so a second call appends an identical copy. One
// copy takes 78 + 8 + 2 + 5 = 93 bytes.
TEST(PDBFile, WritesAtTheCurrentPositionAndCanWriteAgain)
{
    const QByteArray rec("hello");
    TPDBFile db;
    db.AddRecord(rec.constData(), 5);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    buffer.write("PREFIX");
    ASSERT_TRUE(db.WriteToStream(buffer));
    ASSERT_TRUE(db.WriteToStream(buffer));

    const QByteArray out = buffer.data();
    ASSERT_EQ(out.size(), 6 + 2 * 93);
    EXPECT_EQ(out.left(6), "PREFIX");
    const QByteArray first = out.mid(6, 93);
    EXPECT_EQ(out.mid(6 + 93), first);
    // Offsets count from the start of the database, not of the device.
    EXPECT_EQ(be32(first, 78), 88u);
    EXPECT_EQ(first.mid(88), "hello");
}

// A device that takes only the first `room` bytes, like a disk that fills up.
class FullDevice : public QIODevice
{
public:
    // Opened here because QIODevice refuses writes to a device that is not open, and the test
    // would then see a failure for the wrong reason.
    explicit FullDevice(qint64 room) : m_room(room) { open(WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Comes up short before it fails: with 50 bytes left, a write of 78 takes 50 and the next one
    // returns -1.
    qint64 writeData(const char*, qint64 len) override
    {
        if (m_room == 0)
            return -1;
        const qint64 n = std::min(len, m_room);
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};

TEST(PDBFile, WriteToStreamReportsADeviceThatRefusesBytes)
{
    const QByteArray rec(100, 'r');
    TPDBFile db;
    db.AddRecord(rec.constData(), 100);
    // The database needs 78 + 8 + 2 + 100 = 188 bytes. The device fills up at once, inside the
    // header, exactly between the head and the record, and inside the record.
    for (qint64 room : {0, 50, 88, 150}) {
        FullDevice device(room);
        EXPECT_FALSE(db.WriteToStream(device)) << room;
    }
    FullDevice roomy(188);
    EXPECT_TRUE(db.WriteToStream(roomy));
}

TEST(PDBFile, RefusesMoreRecordsThanTheFormatCounts)
{
    TPDBFile db;
    for (std::size_t i = 0; i < TPDBFile::kMaxRecords; ++i)
        db.AddRecord(nullptr, 0);
    // The count is a 16-bit field, so 65535 is the most it can state. The refused call must leave
    // the list as it was, still fit to be written.
    EXPECT_THROW(db.AddRecord(nullptr, 0), RangeError);
    EXPECT_EQ(db.Records().size(), TPDBFile::kMaxRecords);
    EXPECT_EQ(written(db).mid(76, 2), bytes({0xFF, 0xFF}));
}

TEST(PDBFile, RefusesRecordsBeyondThe32BitOffsets)
{
    // Never written, so no bytes are needed behind the pointer.
    static const char dummy = 0;
    TPDBFile db;
    db.AddRecord(&dummy, 0xF0000000u);
    // The two sizes add up to 2^32, which a 32-bit sum would wrap to 0 and so let through.
    EXPECT_THROW(db.AddRecord(&dummy, 0x10000000u), RangeError);
    EXPECT_EQ(db.Records().size(), 1u);

    // The most bytes there can be: the last offset of the longest record
    // list still fits 32 bits.
    const std::uint32_t most = 0xFFFFFFFFu - 78 - 2 - 8 * std::uint32_t(TPDBFile::kMaxRecords);
    TPDBFile full;
    // The limit sets aside room for a list of 65535 entries however few records there are, so two
    // records can reach it: most - 1 plus 1 is accepted, one byte more is not.
    full.AddRecord(&dummy, most - 1);
    full.AddRecord(&dummy, 1);
    EXPECT_THROW(full.AddRecord(&dummy, 1), RangeError);
    EXPECT_EQ(full.Records().size(), 2u);
}

TEST(PDBFile, AHeadForKnownSizesThenTheRecordsGiveTheWholeFile)
{
    const QByteArray a("0123456789"), c("abcde");
    TPDBFile db;
    db.setDatabaseName("Streamed");
    db.DatabaseType = "Orvt";
    db.AddRecord(a.constData(), 10);
    db.AddRecord(nullptr, 0);
    db.AddRecord(c.constData(), 5);

    // A writer that holds no records writes the same head for their sizes.
    TPDBFile head;
    head.setDatabaseName("Streamed");
    head.DatabaseType = "Orvt";
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The offsets and the count come from the sizes alone, so the record bytes can follow later,
    // provided they keep this order and these sizes.
    ASSERT_TRUE(head.WriteHead(buffer, {10, 0, 5}));
    buffer.write(a + c);
    EXPECT_EQ(buffer.data(), written(db));

    // Sizes the format cannot hold are refused as AddRecord refuses them.
    QBuffer unused;
    unused.open(QIODevice::WriteOnly);
    EXPECT_THROW((void)head.WriteHead(unused, {0xF0000000u, 0x10000000u}), RangeError);
    EXPECT_THROW(
        (void)head.WriteHead(unused, std::vector<std::uint32_t>(TPDBFile::kMaxRecords + 1)),
        RangeError);
    // The limits are checked before the first write, so a refused call leaves the device
    // untouched.
    EXPECT_EQ(unused.size(), 0);
}

// db points into rec, so rec must not be resized or reassigned after SetUp. Being declared before
// db, it is also destroyed after it.
class PDBFileSave : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QByteArray oldBytes = "old database, must survive";
    QByteArray rec = QByteArray(40000, 'x');
    TPDBFile db;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.setDatabaseName("Night");
        db.AddRecord(rec.constData(), std::uint32_t(rec.size()));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Compares the whole error text. An exception of another type is not caught here and fails the
    // test by itself.
    void expectCannotCreate(const QString& target, const QString& message)
    {
        try {
            db.SaveToFile(target);
            ADD_FAILURE() << "saved to " << target.toStdString();
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), message);
        }
    }

    // Only the given names are in the folder: no temporary file was left.
    void expectFolderHolds(const QStringList& names)
    {
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), names);
    }
};

TEST_F(PDBFileSave, ReplacesAnExistingFile)
{
    // The old file has 100026 bytes and the new one 40088, so a tail left over from the old
    // content would show in the comparison.
    ASSERT_TRUE(test::writeAll(path("t.pdb"), oldBytes + QByteArray(100000, 'o')));
    db.SaveToFile(path("t.pdb"));
    EXPECT_EQ(test::readAll(path("t.pdb")), written(db));
    expectFolderHolds({"t.pdb"});
}

TEST_F(PDBFileSave, MissingFolderIsReported)
{
    expectCannotCreate(path("missing/t.pdb"),
                       "Cannot create file " + path("missing/t.pdb") + ": " + systemReason(ENOENT));
    expectFolderHolds({});
}

TEST_F(PDBFileSave, ADirectoryInTheWayIsReportedAndKept)
{
    // Fails for root too, unlike a folder without write permission.
    ASSERT_TRUE(QDir(dir.path()).mkdir("t.pdb"));
    ASSERT_TRUE(test::writeAll(path("t.pdb/inner"), oldBytes));
    expectCannotCreate(path("t.pdb"), path("t.pdb") + " is not a regular file");
    EXPECT_EQ(test::readAll(path("t.pdb/inner")), oldBytes);
    expectFolderHolds({"t.pdb"});
}

#ifdef Q_OS_UNIX
using test::FileSizeLimit;

TEST_F(PDBFileSave, AWriteErrorAfterCreationIsReportedAndKeepsTheOldFile)
{
    ASSERT_TRUE(test::writeAll(path("t.pdb"), oldBytes));
    {
        // 1000 bytes are far fewer than the 40088 that the save needs, so it fails while writing.
        // The inner block ends before the old file is read back.
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        expectCannotCreate(path("t.pdb"),
                           "Cannot create file " + path("t.pdb") + ": " + systemReason(EFBIG));
    }
    EXPECT_EQ(test::readAll(path("t.pdb")), oldBytes);
    expectFolderHolds({"t.pdb"});
}
#endif

} // namespace
} // namespace vk
