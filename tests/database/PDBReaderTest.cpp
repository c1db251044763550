// SPDX-License-Identifier: MIT
#include "database/PDBReader.h"
#include "database/PDBFile.h"
#include "platform/SafeFile.h"
#include "platform/UserError.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

#include <functional>
#include <random>

using namespace vk;

namespace
{

// The reader's input comes from the real writer, so a change of layout in TPDBFile shows up in
// these tests too.
QByteArray written(const TPDBFile& db)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(db.WriteToStream(buffer));
    return buffer.data();
}

// A database of three records of 10, 0 and 5 bytes.
QByteArray threeRecords()
{
    // TPDBFile keeps only pointers to these bytes, so they must live until written returns. In the
    // result the list entries stand at 78, 86 and 94, the gap at 102 and the data at 104, 114 and
    // 114; the tests below patch the file by these positions.
    static const QByteArray a("0123456789"), b, c("abcde");
    TPDBFile db;
    db.setDatabaseName(QStringLiteral("Caf\u00e9 \u20ac"));
    db.DatabaseType = QStringLiteral("Orvt");
    db.Creator = QStringLiteral("Orvl");
    db.AddRecord(a.constData(), 10);
    db.AddRecord(b.constData(), 0);
    db.AddRecord(c.constData(), 5);
    return written(db);
}

// Overwrites four bytes in big-endian order: the shift goes 24, 16, 8, 0 and char() keeps the low
// byte, so 200 becomes 0, 0, 0, 200. The array must already reach at + 4 bytes.
void put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

TEST(PDBReader, ReadsBackWhatTheWriterWrites)
{
    const QByteArray file = threeRecords();
    const PalmDatabase db = readPalmDatabase(file, QStringLiteral("three.pdb"));
    EXPECT_EQ(db.DatabaseName, QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_EQ(db.Attributes, 0x0008);
    EXPECT_EQ(db.Version, 0);
    EXPECT_EQ(db.CreationDate, 0xAD2388B0u);
    EXPECT_EQ(db.ModificationDate, 0xAD2388B0u);
    EXPECT_EQ(db.BackupDate, 0xAD2388B0u);
    EXPECT_EQ(db.ModificationNumber, 1u);
    EXPECT_EQ(db.AppInfoID, 0u);
    EXPECT_EQ(db.SortInfoID, 0u);
    EXPECT_EQ(db.DatabaseType, "Orvt");
    EXPECT_EQ(db.Creator, "Orvl");
    EXPECT_EQ(db.UniqueIDSeed, 0u);
    EXPECT_EQ(db.FileSize, 119);
    ASSERT_EQ(db.Records.size(), 3);
    // The list stores no lengths. A record runs to the next offset, the last one to the end of the
    // file: 114 - 104 = 10, 114 - 114 = 0 and 119 - 114 = 5 bytes.
    const quint32 offsets[3] = {104, 114, 114};
    const QByteArray data[3] = {"0123456789", "", "abcde"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(db.Records[i].Offset, offsets[i]) << i;
        EXPECT_EQ(db.Records[i].UniqueID, quint32(i + 1)) << i;
        EXPECT_EQ(db.Records[i].Attributes, 0) << i;
        EXPECT_EQ(db.Records[i].Data, data[i]) << i;
    }
}

// Other writers leave out the two bytes between the record list and the
// first record, or write nothing after the header of an empty database: such
// files are read, from the file and from an index, with no gap.
TEST(PDBReader, DatabasesWithoutTheGapAfterTheRecordListAreRead)
{
    QByteArray file = threeRecords();
    file.remove(78 + 3 * 8, 2);
    for (int i = 0; i < 3; ++i) {
        // Offsets count from the start of the file, so taking out two bytes moves each of them:
        // 104, 114, 114 become 102, 112, 112.
        const int at = 78 + 8 * i;
        put32(file, at,
              (quint8(file[at]) << 24 | quint8(file[at + 1]) << 16 | quint8(file[at + 2]) << 8 |
               quint8(file[at + 3])) -
                  2);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("nogap.pdb");
    ASSERT_TRUE(test::writeAll(path, file));
    // The same checks run on the three ways to open a database: from bytes in memory, from the
    // whole file and from an index.
    for (const PalmDatabase& db :
         {readPalmDatabase(file, path), readPalmDatabaseFile(path), readPalmDatabaseIndex(path)}) {
        EXPECT_EQ(db.GapSize, 0);
        ASSERT_EQ(db.Records.size(), 3);
        EXPECT_EQ(db.Records[0].Offset, 102u);
        // The 100 is only an upper bound; a shorter record comes back whole.
        EXPECT_EQ(recordBytes(db, 0, 100), "0123456789");
        EXPECT_EQ(recordBytes(db, 2, 100), "abcde");
    }

    TPDBFile empty;
    // The writer gives 80 bytes for an empty database; the first 78 are the header without the
    // gap.
    const QByteArray header = written(empty).left(78);
    const QString headerOnly = dir.filePath("header.pdb");
    ASSERT_TRUE(test::writeAll(headerOnly, header));
    for (const PalmDatabase& db :
         {readPalmDatabase(header, headerOnly), readPalmDatabaseFile(headerOnly),
          readPalmDatabaseIndex(headerOnly)}) {
        EXPECT_TRUE(db.Records.isEmpty());
        EXPECT_EQ(db.GapSize, 0);
        EXPECT_EQ(db.FileSize, 78);
    }
}

// The kernel's own files give fewer bytes than the size they show: an index
// of one is refused, as the file cannot be read as far as its size says.
TEST(PDBReader, AnIndexRefusesAFileThatHoldsLessThanItsSize)
{
    QString path;
    for (const char* candidate :
         {"/sys/kernel/profiling", "/sys/kernel/mm/transparent_hugepage/enabled",
          "/sys/power/state"}) {
        QFile file(QString::fromLatin1(candidate));
        // The file must claim at least 78 bytes, or its size alone would rule it out as too short
        // for a header, and yet deliver fewer, so that the reading itself falls short. Size and
        // content are asked for only once the open has worked.
        if (QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly) && file.size() >= 78 &&
            file.read(78).size() < 78) {
            path = file.fileName();
            break;
        }
    }
    // Such files depend on the system, so the test is skipped, not failed, where none of the
    // candidates fits.
    if (path.isEmpty())
        GTEST_SKIP() << "no file here holds less than its size";
    try {
        readPalmDatabaseIndex(path);
        ADD_FAILURE() << "read " << path.toStdString();
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "Cannot read " + path);
    }
}

TEST(PDBReader, EmptyDatabaseAndFullName)
{
    TPDBFile db;
    db.setDatabaseName(QString(40, QLatin1Char('n')));
    const PalmDatabase read = readPalmDatabase(written(db), QStringLiteral("x"));
    EXPECT_EQ(read.DatabaseName, QString(31, QLatin1Char('n')));
    EXPECT_TRUE(read.Records.isEmpty());
    EXPECT_EQ(read.DatabaseType, QByteArray(4, '\0'));
    // An unset type is four zero bytes in the file, and zeros at the end are left out of the text.
    EXPECT_EQ(fourCharText(read.DatabaseType), QString());
    // The explicit length makes the zero byte part of the array. It is dropped again as a trailing
    // zero, while 0x01 and 0xFF appear as escapes.
    EXPECT_EQ(fourCharText(QByteArray("A\x01\xff\0", 4)), QStringLiteral("A\\x01\\xff"));
    // Every printable ASCII character stands as itself, the blank and the
    // tilde too; the control characters at either end are escaped.
    EXPECT_EQ(fourCharText(QByteArray(" ~\x1f\x7f", 4)), QStringLiteral(" ~\\x1f\\x7f"));

    // A name without a zero byte is taken whole.
    QByteArray file = written(db);
    // The writer stops at 31 characters and cannot produce such a name, so the field is
    // overwritten by hand.
    file.replace(0, 32, QByteArray(32, 'z'));
    EXPECT_EQ(readPalmDatabase(file, QStringLiteral("x")).DatabaseName,
              QString(32, QLatin1Char('z')));
}

// An application info block of no bytes may stand at the very end of the
// file; such a database is read whole.
TEST(PDBReader, AnEmptyInfoBlockAtTheFilesEndIsRead)
{
    QByteArray file = threeRecords();
    // The offset of the application info block stands at byte 52. The value 119 points just past
    // the last byte, which is the end of the file but not beyond it.
    put32(file, 52, quint32(file.size()));
    const PalmDatabase db = readPalmDatabase(file, QStringLiteral("x.pdb"));
    EXPECT_EQ(db.AppInfoID, quint32(file.size()));
    ASSERT_EQ(db.Records.size(), 3);
    EXPECT_EQ(recordBytes(db, 2, 100), "abcde");
}

// The text in what also names the test, so it has to differ from case to case.
struct Corruption {
    const char* what;
    const char* message; // part of the text of the error
    // Damages the file in place; each test builds its own copy first, so the cases do not affect
    // one another.
    std::function<void(QByteArray&)> change;
};

class PDBReaderRefuses : public ::testing::TestWithParam<Corruption>
{
};

TEST_P(PDBReaderRefuses, NamesTheFileAndTheProblem)
{
    QByteArray file = threeRecords();
    GetParam().change(file);
    try {
        readPalmDatabase(file, QStringLiteral("broken.pdb"));
        ADD_FAILURE() << "accepted: " << GetParam().what;
    } catch (const UserError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("broken.pdb is not a valid Palm database")))
            << e.text().toStdString();
        // The fragment ties the refusal to this kind of damage. Without it, a file refused for
        // some other reason would pass.
        EXPECT_TRUE(e.text().contains(QLatin1String(GetParam().message)))
            << GetParam().what << ": " << e.text().toStdString();
    }
}

// Positions refer to the three-record file of 119 bytes, whose list ends at 102. So 77 is one byte
// short of a header, 100 still lies in the list, and 120 is one past the end. Setting the third
// offset to 110 puts it before record 1, counted from zero, at 114. Byte 33 is the low half of the
// attributes, 72 the link to a further list, 76 the count, and 52 and 56 the two info blocks. The
// offset 0xFFFFFFF0 would turn negative, and seem small, in a signed 32-bit comparison.
INSTANTIATE_TEST_SUITE_P(
    Table, PDBReaderRefuses,
    ::testing::Values(
        Corruption{"empty", "0 bytes long", [](QByteArray& f) { f.clear(); }},
        Corruption{"header cut", "77 bytes long", [](QByteArray& f) { f.truncate(77); }},
        Corruption{"list cut", "beyond the end", [](QByteArray& f) { f.truncate(90); }},
        Corruption{"count too large", "record list of 65535",
                   [](QByteArray& f) { f[76] = f[77] = char(0xFF); }},
        Corruption{"offset in the header", "inside the header",
                   [](QByteArray& f) { put32(f, 78, 40); }},
        Corruption{"offset in the list", "inside the header",
                   [](QByteArray& f) { put32(f, 86, 100); }},
        Corruption{"offset past the end", "beyond the end of the file",
                   [](QByteArray& f) { put32(f, 94, 120); }},
        Corruption{"huge offset", "beyond the end of the file",
                   [](QByteArray& f) { put32(f, 78, 0xFFFFFFF0u); }},
        Corruption{"offsets decreasing", "before record 1",
                   [](QByteArray& f) { put32(f, 94, 110); }},
        Corruption{"resource database", "resource database", [](QByteArray& f) { f[33] = 1; }},
        Corruption{"chained list", "second list", [](QByteArray& f) { put32(f, 72, 200); }},
        Corruption{"app info outside", "application info block",
                   [](QByteArray& f) { put32(f, 52, 5000); }},
        Corruption{"sort info in the header", "sort info block",
                   [](QByteArray& f) { put32(f, 56, 8); }}),
    test::namedBy([](const Corruption& c) { return c.what; }));

TEST(PDBReader, DamagedFilesAreReadWithinTheirBytesOrRefused)
{
    const QByteArray file = threeRecords();
    // Every prefix shorter than the record list is refused; longer ones are
    // read as far as they go, each record inside the file.
    for (qsizetype n = 0; n <= file.size(); ++n) {
        const QByteArray part = file.left(n);
        try {
            const PalmDatabase db = readPalmDatabase(part, QStringLiteral("x"));
            // From 102 to 118 bytes both outcomes are allowed. A prefix of 110 has the full list,
            // but record 1 would start past its end at 114; one of 116 still has two bytes for the
            // last record.
            EXPECT_GE(n, 78 + 8 * 3) << n;
            for (const PdbReadRecord& r : db.Records)
                EXPECT_LE(qint64(r.Offset) + r.Data.size(), n);
        } catch (const UserError&) {
            EXPECT_LT(n, 104 + 15) << "a complete file refused at " << n;
        }
    }
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    // Positions below 104 hit the header, the list and the gap, but not the record data.
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = file;
        for (int k = 0; k < 4; ++k)
            damaged[int(random() % 104)] = char(random());
        try {
            const PalmDatabase db = readPalmDatabase(damaged, QStringLiteral("x"));
            // Checking each record alone would not notice records that share bytes. The sum does:
            // it can stay within the file size only if a damaged list does not hand out the same
            // bytes many times over.
            qint64 total = 0;
            for (const PdbReadRecord& r : db.Records) {
                EXPECT_LE(qint64(r.Offset) + r.Data.size(), damaged.size());
                total += r.Data.size();
            }
            EXPECT_LE(total, damaged.size());
        } catch (const UserError&) {
        }
    }
}

// The same facts and refusals from the whole file as from an index of it,
// which holds none of the records' bytes but reads each when asked.
void expectIndexReadsAsTheWholeFile(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT leaves only this function; the caller's loop goes on with the next file.
    ASSERT_TRUE(test::writeAll(path, bytes));
    QString wholeError, indexError;
    PalmDatabase whole, index;
    try {
        whole = readPalmDatabaseFile(path);
    } catch (const UserError& e) {
        wholeError = e.text();
    }
    try {
        index = readPalmDatabaseIndex(path);
    } catch (const UserError& e) {
        indexError = e.text();
    }
    // An empty text stands for a successful read, so this also catches a file that one way accepts
    // and the other refuses.
    ASSERT_EQ(indexError, wholeError) << bytes.size();
    if (!wholeError.isEmpty())
        return;
    EXPECT_TRUE(index.FileBytes.isEmpty());
    EXPECT_EQ(index.nameField, whole.nameField);
    EXPECT_EQ(index.Attributes, whole.Attributes);
    EXPECT_EQ(index.CreationDate, whole.CreationDate);
    EXPECT_EQ(index.AppInfoID, whole.AppInfoID);
    EXPECT_EQ(index.DatabaseType, whole.DatabaseType);
    EXPECT_EQ(index.DatabaseName, whole.DatabaseName);
    EXPECT_EQ(index.FileSize, whole.FileSize);
    // The index keeps at most kMaxHeldGap bytes of the gap, so its full length has to come from
    // GapSize.
    EXPECT_EQ(index.GapSize, whole.Gap.size());
    EXPECT_EQ(index.Gap, whole.Gap.left(kMaxHeldGap));
    ASSERT_EQ(index.Records.size(), whole.Records.size());
    for (int i = 0; i < whole.Records.size(); ++i) {
        const PdbReadRecord& r = index.Records[i];
        EXPECT_TRUE(r.Data.isEmpty()) << i;
        EXPECT_EQ(r.Offset, whole.Records[i].Offset) << i;
        // With Data empty in an index, Size is what tells the record's length.
        EXPECT_EQ(r.Size, whole.Records[i].Data.size()) << i;
        EXPECT_EQ(r.Attributes, whole.Records[i].Attributes) << i;
        EXPECT_EQ(r.UniqueID, whole.Records[i].UniqueID) << i;
        // Goes back to the file for the bytes, so the file at path must still be the one the index
        // was made from.
        EXPECT_EQ(recordBytes(index, i), whole.Records[i].Data) << i;
        EXPECT_EQ(recordBytes(index, i, 3), whole.Records[i].Data.left(3)) << i;
        // The limit has to work the same way on a database held in memory.
        EXPECT_EQ(recordBytes(whole, i, 3), whole.Records[i].Data.left(3)) << i;
    }
}

TEST(PDBReader, AnIndexOfTheFileReadsAsTheWholeFileWithoutHoldingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pdb"));
    const QByteArray file = threeRecords();
    // Covers a cut at each position, from the empty file to the complete one, with the same path
    // overwritten each time.
    for (qsizetype n = 0; n <= file.size(); ++n)
        expectIndexReadsAsTheWholeFile(path, file.left(n));
    std::mt19937 random(12);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = file;
        for (int k = 0; k < 4; ++k)
            damaged[int(random() % 104)] = char(random());
        expectIndexReadsAsTheWholeFile(path, damaged);
    }
    QByteArray wideGap = file;
    put32(wideGap, 78, 200); // the first record at 200: a gap of 96 bytes
    wideGap.append(200, 'g');
    expectIndexReadsAsTheWholeFile(path, wideGap);
    EXPECT_THROW(readPalmDatabaseIndex(dir.path()), UserError);
}

// A file cut short after its record list was read is an error, not a record
// of fewer bytes.
TEST(PDBReader, AnIndexRefusesAFileThatShrank)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pdb"));
    ASSERT_TRUE(test::writeAll(path, threeRecords()));
    const PalmDatabase index = readPalmDatabaseIndex(path);
    QFile shrunk(path);
    // The file goes from 119 to 117 bytes. Record 0, at 104 to 113, is still complete, while the
    // last record, from 114, has lost two of its five bytes.
    ASSERT_TRUE(shrunk.resize(shrunk.size() - 2));
    EXPECT_EQ(recordBytes(index, 0), QByteArray("0123456789"));
    try {
        recordBytes(index, 2);
        ADD_FAILURE() << "a record was read past the end of the file";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Cannot read ") + path);
    }
}

TEST(PDBReader, ReadsFilesAndRefusesWhatIsNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.pdb"));
    ASSERT_TRUE(test::writeAll(path, threeRecords()));
    EXPECT_EQ(readPalmDatabaseFile(path).Records.size(), 3);

    const QString missing = dir.filePath(QStringLiteral("missing.pdb"));
    try {
        readPalmDatabaseFile(missing);
        ADD_FAILURE();
    } catch (const UserError& e) {
        // The system's reason is part of the message, so a missing file can be told from one that
        // cannot be opened for another cause.
        EXPECT_EQ(e.text(),
                  QStringLiteral("Cannot open file ") + missing + ": " + systemReason(ENOENT));
    }
    EXPECT_THROW(readPalmDatabaseFile(dir.path()), UserError);
}

// Every database the compiler can write is read: the largest are some 500
// MB (10,922 high-resolution backgrounds), far beyond the 64 MB once
// refused. Here one of 71 MB; a file over the limit is still refused.
TEST(PDBReader, ReadsDatabasesAsLargeAsTheCompilerWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.pdb"));
    const QByteArray record(44656, 'x'); // a high-resolution background at 256 colours
    {
        TPDBFile db;
        db.setDatabaseName(QStringLiteral("Large"));
        // The 1600 entries point to the same buffer, so the writer needs memory for one record
        // only. The file comes to 78 + 12800 + 2 + 71449600 = 71462480 bytes.
        for (int i = 0; i < 1600; ++i)
            db.AddRecord(record.constData(), std::uint32_t(record.size()));
        db.SaveToFile(path);
    }
    // Makes sure that the file is past 64 MB, or 67108864 bytes; a smaller one would prove nothing
    // about large databases.
    ASSERT_GT(QFileInfo(path).size(), 64 * 1024 * 1024);
    const PalmDatabase read = readPalmDatabaseFile(path);
    ASSERT_EQ(read.Records.size(), 1600);
    EXPECT_EQ(read.Records[1599].Data, record);

    QFile grown(path);
    // One byte over the limit is enough. The header and the list stay valid, and the added bytes
    // would merely lengthen the last record, so the size is the only ground for a refusal.
    ASSERT_TRUE(grown.resize(kMaxDatabaseFileSize + 1));
    try {
        readPalmDatabaseFile(path);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), path + " is larger than 512 MB, too large for a theme database");
    }
}

} // namespace
