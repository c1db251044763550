// SPDX-License-Identifier: MIT
// Hostile and careless input for both command-line tools, one row each:
// what the tool says, its exit status, and that it leaves the folder as it
// found it (no partial file, no temporary file, every file byte for byte).

#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#ifdef Q_OS_UNIX
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace vk;

namespace
{

// Runs the two tools as separate processes in a temporary copy of the harbour example and checks
// how they refuse what they are given. A Row names the tool, spoils the folder through its prepare
// function and states the expected message, and the one BadInput test works through both tables of
// rows. SetUp has built harbour.pdb and extracted it by then, so a row can start from good results
// and a failed run that damages them is noticed. The helper functions forge the projects, bitmaps,
// JPEG, databases and special files that the rows need.
const QString kBuild = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-build");
const QString kInspect = QStringLiteral(VK_BINARY_DIR "/cli/vesterkit-inspect");
const QString kExamples = QStringLiteral(VK_SOURCE_DIR "/examples/harbour");

using test::snapshot;

// One case of the tables at the end. The program is held by address, so it has to point at kBuild
// or kInspect, which outlive the rows.
struct Row {
    const char* what;
    const QString* program;
    // Makes what the row needs in the folder and gives the arguments.
    std::function<QStringList(QDir&)> prepare;
    // Compared in full unless messageIsStart is set, which suits messages whose ending is long or
    // depends on the exact bytes of the input.
    QString message;             // the last line of standard error, after "<program>: "
    bool messageIsStart = false; // the message starts with `message`
    // Goes to the runner's inChild option and is empty for rows that need nothing changed in the
    // tool's process; the full file system rows use it to set their limit.
    std::function<void()> inChild = {};
};

// googletest finds this by the type of its argument and prints the row's name in its reports;
// without it, it would dump the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.what;
}

// Gives every row a temporary folder of its own, removed with the fixture, so the damage one row
// does can't reach the next.
class BadInput : public ::testing::TestWithParam<Row>
{
protected:
    QTemporaryDir dir;

    // The order matters: the build writes the harbour.pdb that the extraction reads. A failed
    // assertion here ends the set-up, and googletest then skips the test body instead of running a
    // row on a half-made folder.
    void SetUp() override
    {
        ASSERT_EQ(test::copyFiles(kExamples, dir.path()).join(' ').toStdString(), "");
        // The earlier results of both tools, which no failure may touch.
        ASSERT_EQ(run(kBuild, {"harbour.ovt"}).exitCode, 0);
        ASSERT_EQ(run(kInspect, {"--extract", "extracted", "harbour.pdb"}).exitCode, 0);
    }

    test::ProgramRun run(const QString& program, const QStringList& arguments,
                         const std::function<void()>& inChild = {}) const
    {
        // A tool that blocks (a FIFO read, an endless device) fails here.
        test::ProgramOptions options;
        // The rows use relative names such as day.bmp, and the expected messages repeat them, so
        // the tool has to run inside the temporary folder.
        options.folder = dir.path();
        options.inChild = inChild;
        options.timeoutMs = 30000;
        return test::runProgram(program, arguments, options);
    }
};

// Prepares the folder, takes a snapshot, runs the tool and takes another. A row passes only if the
// tool ends by itself with status 1, its last error line matches, standard output stays empty and
// both snapshots agree.
TEST_P(BadInput, IsRefusedWithAMessageAndNothingChanges)
{
    const Row& row = GetParam();
    QDir folder(dir.path());
    const QStringList arguments = row.prepare(folder);
    // Taken after prepare, which adds, removes or overwrites files itself; an earlier snapshot
    // would blame the tool for those changes.
    const QMap<QString, QByteArray> before = snapshot(dir.path());
    const test::ProgramRun process = run(*row.program, arguments, row.inChild);
    ASSERT_NE(process.exitCode, -1) << "the tool was killed";
    EXPECT_EQ(process.exitCode, 1);
    const QString& err = process.err;
    const QString name = QFileInfo(*row.program).fileName();
    // Empty parts are dropped because the final newline would otherwise leave an empty last line.
    // Only the last line is compared, so warnings printed before it don't fail the row.
    const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QString expected = name + ": " + row.message;
    if (row.messageIsStart)
        EXPECT_TRUE(lines.last().startsWith(expected)) << lines.last().toStdString();
    else
        EXPECT_EQ(lines.last().toStdString(), expected.toStdString());
    EXPECT_TRUE(process.out.isEmpty());
    const QMap<QString, QByteArray> after = snapshot(dir.path());
    // The key lists show files that appeared or vanished. The loop below can't stand in for this:
    // it never looks at new files, and value() gives empty bytes for a missing one, which would
    // equal an empty file.
    EXPECT_EQ(after.keys(), before.keys());
    // Comparing inside EXPECT_TRUE keeps the report to the file's name; EXPECT_EQ would print the
    // contents of both versions.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
}

// A project that is the example with one line replaced.
QStringList project(QDir& d, const QString& name, const QByteArray& from, const QByteArray& to)
{
    // The check that `from` occurs makes a row fail when the example no longer has the text,
    // instead of testing an unchanged project. Since replace() changes every occurrence, `from`
    // must be specific enough to match just the intended place.
    QByteArray text = test::readAll(d.filePath("harbour.ovt"));
    EXPECT_TRUE(text.contains(from));
    text.replace(from, to);
    EXPECT_TRUE(test::writeAll(d.filePath(name), text));
    return {name};
}

// The example project with day.bmp replaced by these bytes.
QStringList withDay(QDir& d, const QByteArray& bytes)
{
    // The output is new.pdb, a name the folder doesn't have yet, so even a partly written database
    // shows up as an extra key in the second snapshot.
    EXPECT_TRUE(test::writeAll(d.filePath("day.bmp"), bytes));
    return {"-o", "new.pdb", "harbour.ovt"};
}

// Gives the lowest `bytes` bytes of the value, lowest first, as bitmap headers store numbers:
// littleEndian(1078, 4) is 36 04 00 00, since 1078 is 0x436.
QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// A 1 KB run-length coded bitmap that declares width x height.
QByteArray hugeDeclaredBitmap(int width, int height)
{
    // The fields add up to the 40 bytes the first one declares. They give 1 plane, 8 bits a pixel,
    // compression 1 (run-length coding) and 1000 bytes of pixel data; the size of the picture
    // exists only as a claim.
    QByteArray info = littleEndian(40, 4) + littleEndian(quint32(width), 4) +
                      littleEndian(quint32(height), 4) + littleEndian(1, 2) + littleEndian(8, 2) +
                      littleEndian(1, 4) + littleEndian(1000, 4) + QByteArray(16, '\0');
    const QByteArray palette(256 * 4, '\0');
    // In this coding the pair 00 00 ends a row and 00 01 ends the bitmap. So 499 empty rows and
    // the end mark fill the declared 1000 bytes, and a reader that trusted the header would
    // reserve memory for millions of pixels from a tiny file.
    QByteArray pixels(998, '\0');
    pixels += QByteArray::fromHex("0001");
    // 14 bytes of file header, 40 of information header and 1024 of palette put the pixels at
    // offset 1078.
    const quint32 offset = 14 + quint32(info.size() + palette.size());
    return "BM" + littleEndian(offset + quint32(pixels.size()), 4) + littleEndian(0, 4) +
           littleEndian(offset, 4) + info + palette + pixels;
}

#ifdef Q_OS_UNIX
// Opening a FIFO for reading waits for a writer, and none ever comes, so a tool that opens before
// it looks at the file type hangs until the timeout. mkfifo fails on a name that is taken, so a
// caller must remove an existing file first.
QStringList fifo(QDir& d, const QString& name, QStringList arguments)
{
    EXPECT_EQ(mkfifo(QFile::encodeName(d.filePath(name)).constData(), 0600), 0);
    return arguments;
}

// The system refuses writes beyond this size, as a full disk does.
std::function<void()> fileSizeLimit(rlim_t bytes)
{
    return [bytes] {
        // An ignored signal stays ignored in a program that is started, which would hide a tool
        // that doesn't deal with it. With the default action a write past the limit kills the
        // process, so the row passes only if the tool itself handles the signal and reports the
        // failed write.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit l{};
        // Read first so that only the soft limit changes and the hard limit is written back as it
        // was.
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    };
}
#endif

// A 160 x 124 bitmap of 24 bits with an information header of `infoSize`
// bytes, which for sizes other than 40, 64, 108 and 124 holds 16-bit sizes.
QByteArray bitmapWithHeader(int infoSize)
{
    // The fields written here take 12 bytes, and zeros fill the rest: 4 bytes for a header of 16,
    // 40 for one of 52. infoSize must be at least 12.
    QByteArray info = littleEndian(quint32(infoSize), 4) + littleEndian(160, 2) +
                      littleEndian(124, 2) + littleEndian(1, 2) + littleEndian(24, 2);
    info += QByteArray(infoSize - info.size(), '\0');
    // A row is 160 * 3 = 480 bytes, already a multiple of 4 as bitmaps require, so no padding is
    // needed and the pixels take 59520 bytes. The rows using this picture then cut 100 bytes off
    // its end.
    QByteArray pixels;
    for (int i = 0; i < 160 * 124 * 3; ++i)
        pixels.append(char(i * 7));
    const quint32 offset = 14 + quint32(info.size());
    return "BM" + littleEndian(offset + quint32(pixels.size()), 4) + littleEndian(0, 4) +
           littleEndian(offset, 4) + info + pixels;
}

// A progressive 160 x 128 gray JPEG of `scans` scans, every coefficient 0.
QByteArray jpegOfScans(int scans)
{
    // The quantization table's length 0x43 is 67: two bytes of length, one of table number and the
    // 64 ones.
    QByteArray out = QByteArray::fromHex("ffd8ffdb004300") + QByteArray(64, '\1');
    out += QByteArray::fromHex("ffc2000b080080 00a0 01011100").replace(' ', "");
    // How many codes there are of each length from 1 to 16 bits: one of a single bit, none longer.
    // Both Huffman tables below share it and differ in their class and in the one symbol the code
    // stands for.
    const QByteArray counts = QByteArray::fromHex("01") + QByteArray(15, '\0');
    // DC category 0 and AC EOB8 (a run of 256 + 8 bits): one code "0" each.
    out += QByteArray::fromHex("ffc4001400") + counts + QByteArray::fromHex("00");
    out += QByteArray::fromHex("ffc4001410") + counts + QByteArray::fromHex("80");
    // The first scan holds the DC values. The picture is 20 x 16 = 320 blocks, each coded as the
    // single bit 0, which makes 40 bytes.
    out += QByteArray::fromHex("ffda0008010100000000") + QByteArray(320 / 8, '\0');
    // 320 blocks: a run of 256 + 64, "0" then 01000000, padded with ones.
    for (int i = 1; i < scans; ++i)
        out += QByteArray::fromHex("ffda0008010100013f00") + QByteArray::fromHex("207f");
    // Each further scan costs 12 bytes but makes a decoder pass over all 320 blocks again, so
    // 40000 scans fit in about 480 KB.
    return out + QByteArray::fromHex("ffd9");
}

#ifdef Q_OS_UNIX
QStringList socketFile(QDir& d, const QString& name, QStringList arguments)
{
    // bind() creates the socket's file in the folder, and closing the descriptor doesn't remove
    // it, so the tool finds an existing name that is no regular file.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray where = QFile::encodeName(d.filePath(name));
    EXPECT_LT(size_t(where.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, where.constData(), size_t(where.size()));
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    return arguments;
}
#endif

// A linear congruential generator, so a seed gives the same bytes on each run and a failure can be
// repeated. Unsigned overflow wraps, as the method needs, and the byte comes from bits 16 to 23,
// which vary better than the lowest ones. Seed 7 gives 0x6C as its first byte.
QByteArray randomBytes(int size, unsigned seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = char(seed >> 16);
    }
    return out;
}

// The answer to several kinds of damage alike: an empty file, random bytes after a good signature,
// and pictures cut short.
const QString kNotABitmap = QStringLiteral("day.bmp is not a valid bitmap file");

INSTANTIATE_TEST_SUITE_P(
    Build, BadInput,
    ::testing::Values(
        Row{"missing project", &kBuild, [](QDir&) { return QStringList{"nothere.ovt"}; },
            "Cannot open file nothere.ovt: No such file or directory"},
        Row{"empty project", &kBuild,
            [](QDir& d) {
                test::writeAll(d.filePath("empty.ovt"), "");
                return QStringList{"empty.ovt"};
            },
            "empty.ovt is not a theme project"},
        Row{"binary project", &kBuild,
            [](QDir& d) {
                // Without any '[' the random bytes can't contain a section heading, so they can't
                // pass for a project by chance.
                test::writeAll(d.filePath("binary.ovt"), randomBytes(5000, 7).replace('[', 'x'));
                return QStringList{"binary.ovt"};
            },
            "binary.ovt is not a theme project"},
        Row{"project of foreign sections only", &kBuild,
            [](QDir& d) {
                // Well-formed text with a section and a key, so the refusal has to come from the
                // missing theme sections and not from the syntax.
                test::writeAll(d.filePath("foreign.ovt"), "[other]\nname=x\n");
                return QStringList{"foreign.ovt"};
            },
            "foreign.ovt is not a theme project"},
        Row{"project that is a folder", &kBuild,
            [](QDir& d) {
                d.mkdir("folder.ovt");
                return QStringList{"folder.ovt"};
            },
            "folder.ovt is not a regular file"},
#ifdef Q_OS_UNIX
        Row{"project that is a FIFO", &kBuild,
            [](QDir& d) { return fifo(d, "fifo.ovt", {"fifo.ovt"}); },
            "fifo.ovt is not a regular file"},
#endif
        Row{"project of more than 16 MB", &kBuild,
            [](QDir& d) {
                // The added semicolons alone make 16 MB, so the example's text in front takes the
                // file over the limit.
                QByteArray text = test::readAll(d.filePath("harbour.ovt"));
                text += QByteArray(16 * 1024 * 1024, ';');
                test::writeAll(d.filePath("big.ovt"), text);
                return QStringList{"big.ovt"};
            },
            "big.ovt is larger than 16 MB, too large for a project file"},
        Row{"project of 16 MB of \"=\" lines", &kBuild,
            [](QDir& d) {
                const QByteArray head = "[theme]\nname=x\n[back]\n";
                // Fills the file to exactly 16 MB, which is still read, so the limit on entries
                // has to stop it. The head is 22 bytes, leaving 16777194 bytes, or 8388597 lines
                // of two bytes, the number in the message.
                QByteArray text = head + QByteArray((16 * 1024 * 1024 - head.size()) / 2 * 2, '=');
                // Turns every second byte into a newline, which leaves "=" alone on each line: an
                // entry with neither key nor value.
                for (qsizetype i = head.size() + 1; i < text.size(); i += 2)
                    text[i] = '\n';
                test::writeAll(d.filePath("lines.ovt"), text);
                return QStringList{"lines.ovt"};
            },
            "lines.ovt lists 8388597 backgrounds; projects of more than 1000000 are not read"},
        Row{"background depth out of range", &kBuild,
            [](QDir& d) { return project(d, "depth.ovt", "backcolor=2", "backcolor=7"); },
            "The color depth 7 of the backgrounds is out of range"},
        Row{"10,923 backgrounds", &kBuild,
            [](QDir& d) {
                // With the example's three entries, one more than fit.
                QByteArray back = "[back]\n";
                // Adds 10920 entries, numbered from 3 to stay clear of the example's own; with
                // those three the theme has 10923.
                for (int i = 3; i < 10923; ++i)
                    back += QByteArray::number(i) + "=day.bmp|2|4|0|24\n";
                return project(d, "many.ovt", "[back]\n", back);
            },
            "A theme can hold at most 10922 backgrounds; this one has 10923"},
        Row{"a long line", &kBuild,
            [](QDir& d) {
                return project(d, "long.ovt", "0=night.bmp|2|4|0|6",
                               "0=night.bmp|2|4|0|" + QByteArray(100000, '6'));
            },
            "'666", true},
        Row{"missing picture", &kBuild,
            [](QDir& d) {
                d.remove("day.bmp");
                return QStringList{"-o", "new.pdb", "harbour.ovt"};
            },
            "Cannot open file day.bmp: No such file or directory"},
        Row{"empty picture", &kBuild, [](QDir& d) { return withDay(d, ""); }, kNotABitmap},
        Row{"binary picture", &kBuild,
            [](QDir& d) { return withDay(d, "BM" + randomBytes(3000, 3)); }, kNotABitmap},
        Row{"truncated picture", &kBuild,
            [](QDir& d) { return withDay(d, test::readAll(d.filePath("day.bmp")).chopped(100)); },
            kNotABitmap},
        Row{"picture declaring 5700 x 5700", &kBuild,
            [](QDir& d) { return withDay(d, hugeDeclaredBitmap(5700, 5700)); },
            "day.bmp declares a picture of 5700 x 5700 pixels", true},
        Row{"truncated picture with a header of 52 bytes", &kBuild,
            [](QDir& d) { return withDay(d, bitmapWithHeader(52).chopped(100)); }, kNotABitmap},
        Row{"truncated picture with a header of 16 bytes", &kBuild,
            [](QDir& d) { return withDay(d, bitmapWithHeader(16).chopped(100)); }, kNotABitmap},
        Row{"JPEG picture of 40,000 scans", &kBuild,
            [](QDir& d) { return withDay(d, jpegOfScans(40000)); },
            "day.bmp is a JPEG picture of 40000 scans; pictures of more than 100 scans are not "
            "read"},
        Row{"picture of the wrong size", &kBuild,
            [](QDir& d) {
                // A sound bitmap, so it passes the decoder and only its size can be refused.
                QImage small(20, 10, QImage::Format_RGB32);
                small.fill(Qt::red);
                small.save(d.filePath("day.bmp"), "BMP");
                return QStringList{"-o", "new.pdb", "harbour.ovt"};
            },
            "Picture day.bmp is 20 x 10 pixels, smaller than the 160 x 124 of a background"},
        Row{"picture that is a folder", &kBuild,
            [](QDir& d) {
                // mkdir can't create a folder under a name that a file still holds.
                d.remove("day.bmp");
                d.mkdir("day.bmp");
                return QStringList{"-o", "new.pdb", "harbour.ovt"};
            },
            "day.bmp is not a regular file"},
#ifdef Q_OS_UNIX
        Row{"picture that is a FIFO", &kBuild,
            [](QDir& d) {
                d.remove("day.bmp");
                return fifo(d, "day.bmp", {"-o", "new.pdb", "harbour.ovt"});
            },
            "day.bmp is not a regular file"},
#endif
        Row{"output that is a folder", &kBuild,
            [](QDir& d) {
                d.mkdir("out.pdb");
                return QStringList{"-o", "out.pdb", "harbour.ovt"};
            },
            "out.pdb is not a regular file"},
#ifdef Q_OS_UNIX
        Row{"output that is a socket", &kBuild,
            [](QDir& d) {
                return socketFile(d, "out.pdb", {"-o", "out.pdb", "harbour.ovt"});
            },
            "out.pdb is not a regular file"},
        Row{"output that is a loop of symbolic links", &kBuild,
            [](QDir& d) {
                // The first argument is the target, so each link points to the other and following
                // either one never reaches a file.
                QFile::link("loop-b", d.filePath("loop-a"));
                QFile::link("loop-a", d.filePath("loop-b"));
                return QStringList{"-o", "loop-a", "harbour.ovt"};
            },
            "Cannot create file loop-a: Too many levels of symbolic links"},
#endif
        Row{"output in a missing folder", &kBuild,
            [](QDir&) {
                return QStringList{"-o", "missing/out.pdb", "harbour.ovt"};
            },
            "Cannot create file missing/out.pdb: No such file or directory"},
        Row{"output that is the project", &kBuild,
            [](QDir&) {
                return QStringList{"-o", "harbour.ovt", "harbour.ovt"};
            },
            "The output file harbour.ovt is the project file harbour.ovt"},
        Row{"output that is a picture", &kBuild,
            [](QDir&) {
                return QStringList{"-o", "night.bmp", "harbour.ovt"};
            },
            "The output file night.bmp is the picture night.bmp of the theme; the database "
            "would replace it"}
#ifdef Q_OS_UNIX
        ,
        Row{"output on a full file system", &kBuild,
            [](QDir&) { return QStringList{"harbour.ovt"}; },
            "Cannot create file harbour.pdb: File too large", false, fileSizeLimit(5000)}
#endif
        ),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in test names: "10,923
        // backgrounds" becomes 10_923_backgrounds. Names must stay unique within a table after
        // this, so two rows can't differ in punctuation alone. The cast is needed because isalnum
        // is undefined for negative char values.
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The example database with these bytes changed.
QStringList database(QDir& d, const QString& name, const std::function<void(QByteArray&)>& change)
{
    // The change works on a copy in memory that is saved under another name, so harbour.pdb itself
    // stays intact.
    QByteArray bytes = test::readAll(d.filePath("harbour.pdb"));
    change(bytes);
    test::writeAll(d.filePath(name), bytes);
    return {name};
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, BadInput,
    ::testing::Values(
        Row{"missing database", &kInspect, [](QDir&) { return QStringList{"none.pdb"}; },
            "Cannot open file none.pdb: No such file or directory"},
        Row{"empty database", &kInspect,
            [](QDir& d) { return database(d, "empty.pdb", [](QByteArray& b) { b.clear(); }); },
            "empty.pdb is not a valid Palm database: it is 0 bytes long, shorter than the 78-byte "
            "header"},
        Row{"binary database", &kInspect,
            [](QDir& d) {
                // The size stays that of the real database, so the refusal can't rest on the file
                // being too short. Only the start of the message is compared, as the rest depends
                // on the random bytes.
                return database(d, "binary.pdb",
                                [](QByteArray& b) { b = randomBytes(b.size(), 11); });
            },
            "binary.pdb is not a valid Palm database", true},
        Row{"truncated database", &kInspect,
            [](QDir& d) { return database(d, "cut.pdb", [](QByteArray& b) { b.truncate(500); }); },
            "cut.pdb is not a valid Palm database: record 4 starts at offset", true},
        Row{"a record declaring 4096 x 4096", &kInspect,
            [](QDir& d) {
                // The record list follows the 78-byte header with 8 bytes for each record, the
                // first four being its offset, highest byte first. Record 3 therefore has its
                // entry at 78 + 3 * 8 = 102.
                return database(d, "huge.pdb", [](QByteArray& b) {
                    // The first picture record's width and height.
                    const qsizetype at = (qsizetype(quint8(b[78 + 24])) << 24) |
                                         (quint8(b[78 + 25]) << 16) | (quint8(b[78 + 26]) << 8) |
                                         quint8(b[78 + 27]);
                    // Width and height are 16-bit numbers with the high byte first, so 10 00 twice
                    // declares 4096 x 4096 while the record keeps its real length.
                    b[at] = char(0x10);
                    b[at + 1] = 0;
                    b[at + 2] = char(0x10);
                    b[at + 3] = 0;
                });
            },
            "huge.pdb is not a valid theme database: record 3 (background picture) declares 4096 "
            "x 4096 pixels; a theme's are at most 240 x 186"},
        Row{"database that is a folder", &kInspect,
            [](QDir& d) {
                d.mkdir("folder.pdb");
                return QStringList{"folder.pdb"};
            },
            "folder.pdb is not a regular file"},
#ifdef Q_OS_UNIX
        Row{"database that is a FIFO", &kInspect,
            [](QDir& d) { return fifo(d, "fifo.pdb", {"fifo.pdb"}); },
            "fifo.pdb is not a regular file"},
#endif
        Row{"extraction into a file", &kInspect,
            [](QDir&) {
                return QStringList{"--extract", "harbour.ovt", "harbour.pdb"};
            },
            "harbour.ovt is not a folder"},
        Row{"extraction into a folder inside a file", &kInspect,
            [](QDir&) {
                // The parent is a regular file, so the folder can't be made, and the project file
                // must survive the attempt.
                return QStringList{"--extract", "harbour.ovt/out", "harbour.pdb"};
            },
            "Cannot create folder harbour.ovt/out"},
        Row{"extraction over files without --force", &kInspect,
            [](QDir&) {
                // SetUp has already extracted into this folder, so the pictures are in the way
                // without any preparation.
                return QStringList{"--extract", "extracted", "harbour.pdb"};
            },
            "extracted/background-1.bmp already exists; nothing was written (--force replaces "
            "it)"}
#ifdef Q_OS_UNIX
        ,
        Row{"extraction on a full file system", &kInspect,
            [](QDir&) {
                // --force takes the tool past the check for existing files to the writing, where
                // the limit stops it; the files from the earlier extraction must still be whole
                // afterwards. The message is compared up to the folder, so the row doesn't depend
                // on which file fails.
                return QStringList{"--force", "--extract", "extracted", "harbour.pdb"};
            },
            "Cannot create file extracted/", true, fileSizeLimit(5000)}
#endif
        ),
    [](const auto& info) {
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
