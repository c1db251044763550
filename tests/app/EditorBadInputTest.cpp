// SPDX-License-Identifier: MIT
// Hostile and careless input for the editor's Open, Save as and Create
// theme, one row each: the error box's text, no result message, and the
// folder as it was (no partial file, every file byte for byte).

#include "app/TForm1.h"
#include "document/ProjectFile.h"
#include "platform/SafeFile.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

#include <cctype>
#include <functional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vk;

namespace
{

using test::snapshot;

// Picks the menu handler that the test body calls. Open and SaveAs take their path from the faked
// file dialog, while CreateTheme rows queue none and work from the document that the row saved
// beforehand.
enum class Command { Open, SaveAs, CreateTheme };

// One case of the table. The rows are built before any test has its temporary folder, so the setup
// and the expected text are both functions that receive the folder later.
struct Row {
    const char* what;
    Command command;
    // Makes what the row needs; returns the path the file dialog answers
    // with (Open, Save as) and sets the message expected, given the folder.
    std::function<QString(QDir&, TThemeDocument&)> prepare;
    // Called after the command has run, with the same folder that prepare got, so that the text
    // can hold full paths.
    std::function<QString(const QDir&)> message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure. Without it the struct would be dumped as raw bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.what;
}

// Each row gets a fresh folder, dialogs and form, so nothing carries over from one row to the
// next. The form holds on to the dialogs given to its constructor, so they must be declared before
// it.
class EditorBadInput : public ::testing::TestWithParam<Row>
{
protected:
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
};

// Writes a plain one-colour BMP and returns its full path. The default size is exactly the 160 x
// 124 of a background, so such a picture passes the size check and a row fails only for the reason
// it names.
QString picture(const QDir& d, const QString& name, QSize size = QSize(160, 124))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    image.save(d.filePath(name), "BMP");
    return d.filePath(name);
}

// A saved theme of one background, ready for Create theme.
QString savedTheme(QDir& d, TThemeDocument& doc, const QString& background)
{
    doc.Name = QStringLiteral("Row");
    doc.Backgrounds = {BackgroundData{
        .SetIndex = 2, .PageIndex = 4, .StartHour = 0, .EndHour = 24, .ImageFile = background}};
    SaveProject(doc, d.filePath("t.ovt"));
    // The empty path tells the test body to queue no file dialog reply.
    return QString();
}

// Puts the full path of the named file in place of %1, since the errors name files by their whole
// path.
QString messageText(const char* text, const QDir& d, const char* name)
{
    return QString::fromUtf8(text).arg(d.filePath(QString::fromUtf8(name)));
}

TEST_P(EditorBadInput, ShowsTheErrorAndChangesNoFile)
{
    const Row& row = GetParam();
    QDir folder(dir.path());
    TThemeDocument& doc = form.document();
    const QString answer = row.prepare(folder, doc);
    // Taken after prepare, so the files that the row itself makes count as the state to be kept.
    const QMap<QString, QByteArray> before = snapshot(dir.path());
    if (!answer.isEmpty())
        dialogs.fileReplies = {answer};
    // Answers a question about unsaved changes, should the command ask one, so that it goes on to
    // the error under test.
    dialogs.saveReplies = {Dialogs::SaveChoice::Discard};
    switch (row.command) {
    case Command::Open:
        form.Load1Click();
        break;
    case Command::SaveAs:
        form.Saveas1Click();
        break;
    case Command::CreateTheme:
        form.Createtheme1Click();
        break;
    }
    // Compares the whole list: a second error box fails the row just as a missing one does.
    EXPECT_EQ(dialogs.errors, QStringList{row.message(folder)});
    EXPECT_TRUE(dialogs.informations.isEmpty()) << dialogs.informations.join('\n').toStdString();
    const QMap<QString, QByteArray> after = snapshot(dir.path());
    // Catches files added or removed. The loop below cannot, as it visits only the old names and
    // reads a vanished file as empty.
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorBadInput,
    ::testing::Values(
        Row{"open an empty file", Command::Open,
            [](QDir& d, TThemeDocument&) {
                test::writeAll(d.filePath("empty.ovt"), "");
                return d.filePath("empty.ovt");
            },
            [](const QDir& d) { return messageText("%1 is not a theme project", d, "empty.ovt"); }},
        Row{"open a folder", Command::Open,
            [](QDir& d, TThemeDocument&) {
                d.mkdir("folder.ovt");
                return d.filePath("folder.ovt");
            },
            [](const QDir& d) { return messageText("%1 is not a regular file", d, "folder.ovt"); }},
#ifdef Q_OS_UNIX
        Row{"open a FIFO", Command::Open,
            [](QDir& d, TThemeDocument&) {
                // Opening a FIFO to read blocks until something writes to it, and nothing here
                // does. The editor has to refuse it by its type, or the test would hang.
                mkfifo(QFile::encodeName(d.filePath("fifo.ovt")).constData(), 0600);
                return d.filePath("fifo.ovt");
            },
            [](const QDir& d) { return messageText("%1 is not a regular file", d, "fifo.ovt"); }},
#endif
        Row{"open a project of more than 16 MB", Command::Open,
            [](QDir& d, TThemeDocument&) {
                // The 17 bytes of valid header come on top of 16 * 1024 * 1024 filler bytes, so
                // the file has 16777233 bytes, just over the limit.
                test::writeAll(d.filePath("big.ovt"),
                               "[theme]\nname=Big\n" + QByteArray(16 * 1024 * 1024, ';'));
                return d.filePath("big.ovt");
            },
            [](const QDir& d) {
                return messageText("%1 is larger than 16 MB, too large for a project file", d,
                                   "big.ovt");
            }},
        Row{"save as a folder", Command::SaveAs,
            [](QDir& d, TThemeDocument&) {
                d.mkdir("folder.ovt");
                return d.filePath("folder.ovt");
            },
            [](const QDir& d) { return messageText("%1 is not a regular file", d, "folder.ovt"); }},
        Row{"save into a missing folder", Command::SaveAs,
            [](QDir& d, TThemeDocument&) { return d.filePath("missing/t.ovt"); },
            [](const QDir& d) {
                return messageText("Cannot create file %1", d, "missing/t.ovt") + ": " +
                       systemReason(ENOENT);
            }},
        Row{"save a picture path with a bar", Command::SaveAs,
            [](QDir& d, TThemeDocument& doc) {
                // The picture is a good bitmap, so its name is the only thing to refuse. The
                // refusal has to come before t.ovt is created, or the folder would differ.
                doc.Backgrounds = {BackgroundData{.SetIndex = 2,
                                                  .PageIndex = 4,
                                                  .StartHour = 0,
                                                  .EndHour = 24,
                                                  .ImageFile = picture(d, "sun|set.bmp")}};
                return d.filePath("t.ovt");
            },
            [](const QDir& d) {
                return messageText("The picture %1 has a \"|\" in its name or folder, which a "
                                   "project file cannot store; rename it first.",
                                   d, "sun|set.bmp");
            }},
        Row{"create theme over a folder", Command::CreateTheme,
            [](QDir& d, TThemeDocument& doc) {
                // The folder takes the name of the output, which is the project's t.ovt with the
                // ending pdb.
                d.mkdir("t.pdb");
                return savedTheme(d, doc, picture(d, "day.bmp"));
            },
            [](const QDir& d) { return messageText("%1 is not a regular file", d, "t.pdb"); }},
        Row{"create theme over its own picture", Command::CreateTheme,
            [](QDir& d, TThemeDocument& doc) { return savedTheme(d, doc, picture(d, "t.pdb")); },
            [](const QDir& d) {
                // A single arg() call replaces both %1 markers, as output and picture are the same
                // path here.
                return QString("The output file %1 is the picture %1 of the theme; the database "
                               "would replace it")
                    .arg(d.filePath("t.pdb"));
            }},
        Row{"create theme with a missing picture", Command::CreateTheme,
            [](QDir& d, TThemeDocument& doc) { return savedTheme(d, doc, d.filePath("gone.bmp")); },
            [](const QDir& d) {
                return messageText("Cannot open file %1", d, "gone.bmp") + ": " +
                       systemReason(ENOENT);
            }},
#ifdef Q_OS_UNIX
        Row{"create theme with a FIFO picture", Command::CreateTheme,
            [](QDir& d, TThemeDocument& doc) {
                mkfifo(QFile::encodeName(d.filePath("fifo.bmp")).constData(), 0600);
                return savedTheme(d, doc, d.filePath("fifo.bmp"));
            },
            [](const QDir& d) { return messageText("%1 is not a regular file", d, "fifo.bmp"); }},
#endif
        Row{"create theme with a cut-short picture", Command::CreateTheme,
            [](QDir& d, TThemeDocument& doc) {
                const QString day = picture(d, "day.bmp");
                // Cutting 50 bytes off the end leaves the header whole, so the file still
                // announces 160 x 124 pixels but lacks the last of their data.
                test::writeAll(day, test::readAll(day).chopped(50));
                return savedTheme(d, doc, day);
            },
            [](const QDir& d) {
                return messageText("%1 is not a valid bitmap file", d, "day.bmp");
            }},
        Row{"create theme with a small picture", Command::CreateTheme,
            [](QDir& d, TThemeDocument& doc) {
                // A valid bitmap, so that only the size check can refuse it.
                return savedTheme(d, doc, picture(d, "small.bmp", QSize(16, 12)));
            },
            [](const QDir& d) {
                return messageText(
                    "Picture %1 is 16 x 12 pixels, smaller than the 160 x 124 of a background", d,
                    "small.bmp");
            }}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, and they must be
        // unique. "open a FIFO" becomes "open_a_FIFO", so two rows may not differ in punctuation
        // alone.
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
