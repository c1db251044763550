// SPDX-License-Identifier: MIT
#include "app/ImportDatabase.h"
#include "app/EditorCommandLine.h"
#include "app/TForm1.h"
#include "database/ThemeBuild.h"
#include "database/ThemeProject.h"
#include "database/ThemeReader.h"
#include "document/ProjectFile.h"
#include "platform/UserError.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace vk;

namespace
{

const QString kExamples = QStringLiteral(VK_SOURCE_DIR "/examples/harbour");

QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries |
                                               QDir::System | QDir::Hidden);
    names.sort();
    return names;
}

// The message the reader gives for a file, as the inspector shows it.
QString readerMessage(const QString& path)
{
    try {
        readThemeDatabaseFile(path);
    } catch (const UserError& e) {
        return e.text();
    }
    return {};
}

class ImportDatabaseTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
    QString examples = dir.filePath("examples");
    QString database = dir.filePath("harbour.pdb");

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkdir(examples));
        ASSERT_EQ(test::copyFiles(kExamples, examples).join(' ').toStdString(), "");
        build("harbour.ovt", database);
    }

    // Builds an example project into a database, as vesterkit-build does.
    QByteArray build(const QString& project, const QString& output, const QString& name = QString())
    {
        TThemeDocument theme;
        LoadProject(theme, QDir(examples).filePath(project));
        if (!name.isNull())
            theme.Name = name;
        CreateThemeDatabase(theme, output, nullptr);
        return test::readAll(output);
    }

    // The menu item, which runs the command inside the window's error
    // boundary.
    QAction* importAction() { return test::namedChild<QAction>(form, "Importthemedatabase1"); }

    // File > Import theme database with the database chosen and the folder
    // dialog answered with `folder`.
    void importThroughMenu(const QString& path, const std::optional<QString>& folder)
    {
        dialogs.fileReplies = {path, folder};
        importAction()->trigger();
    }
};

TEST_F(ImportDatabaseTest, ABuiltDatabaseOpensAsAProjectThatBuildsTheSameBytes)
{
    struct Case {
        const char* project;
        const char* name;
    };
    for (const Case c :
         {Case{"harbour.ovt", "Harbour"}, Case{"harbour-hires.ovt", "Harbour HiRes"}}) {
        SCOPED_TRACE(c.project);
        const QString name = QString::fromLatin1(c.name);
        const QString pdb = dir.filePath(QStringLiteral("%1.pdb").arg(c.project));
        const QByteArray built = build(c.project, pdb);
        ASSERT_FALSE(built.isEmpty());
        // The folder proposed is new, beside the database, named after the
        // theme; confirmed as it is.
        const QString proposed = proposedImportFolder(pdb, name);
        EXPECT_EQ(proposed, dir.filePath(name));
        dialogs.fileRequests.clear();
        importThroughMenu(pdb, proposed);

        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        ASSERT_EQ(dialogs.fileRequests.size(), 2);
        // The database is asked for as a file to open, which must exist.
        EXPECT_EQ(dialogs.fileRequests[0].dialog, "ImportDialog1");
        EXPECT_EQ(dialogs.fileRequests[0].title, "Import Orvella theme database");
        EXPECT_EQ(dialogs.fileRequests[0].filter, "Orvella theme database (*.pdb)");
        EXPECT_EQ(dialogs.fileRequests[0].defaultSuffix, "pdb");
        EXPECT_TRUE(dialogs.fileRequests[0].mustExist);
        EXPECT_EQ(dialogs.fileRequests[1].fileName, proposed);

        // The project is open, as Open leaves it, and builds the same bytes.
        const TThemeDocument& doc = form.document();
        EXPECT_EQ(doc.FileName, QDir(proposed).filePath(name + ".ovt"));
        EXPECT_EQ(form.findChild<QLineEdit*>("Edit1")->text(), name);
        EXPECT_FALSE(form.isThemeModified());
        EXPECT_EQ(form.windowTitle(), name + ".ovt[*] \u2014 Orvella Vesterkit");
        EXPECT_EQ(buildThemeInMemory(doc), built);
        // A database of the editor's own has nothing to note.
        EXPECT_TRUE(dialogs.informations.isEmpty())
            << dialogs.informations.join('\n').toStdString();
        EXPECT_EQ(entries(proposed),
                  (QStringList{name + ".ovt", "background-1.bmp", "background-2.bmp", "digits.bmp",
                               "symbols.bmp"}));
    }
}

TEST_F(ImportDatabaseTest, ThemeNamesBecomeOneSafeFolderInsideTheChosenOne)
{
    struct Case {
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"../../escape", "_._escape"}, {"/etc/passwd", "_etc_passwd"},
        {".hidden", "hidden"},         {"..", "theme"},
        {"a\\b:c", "a_b_c"},           {"   ", "theme"},
        {"Harbour", "Harbour"},        {"Nuit d'été", "Nuit d'été"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importFolderName(QString::fromUtf8(c.name)), QString::fromUtf8(c.folder))
            << c.name;

    // A database whose theme is named to climb out of its folder: the
    // proposal stays beside the database, and the import writes in the new
    // folder only.
    const QString pdb = dir.filePath("evil.pdb");
    build("harbour.ovt", pdb, "../../../tmp/x");
    const QStringList before = entries(dir.path());
    const QString proposed = proposedImportFolder(pdb, "../../../tmp/x");
    EXPECT_EQ(proposed, dir.filePath("_._._tmp_x"));
    importThroughMenu(pdb, proposed);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    QStringList after = before;
    after.append("_._._tmp_x");
    after.sort();
    EXPECT_EQ(entries(dir.path()), after);
    EXPECT_EQ(form.document().FileName, dir.filePath("_._._tmp_x/_._._tmp_x.ovt"));
    EXPECT_EQ(form.document().Name, "../../../tmp/x");
}

// The last check before anything is written: every file of the project in
// the new folder itself, none of them hidden, or nothing is written at all.
TEST(ImportFolderCheck, RefusesAFileOutsideTheFolderOrHiddenInIt)
{
    const QString folder = QDir::temp().filePath("imported/Harbour");
    const struct {
        const char* project;
        const char* picture;
        const char* refused; // the file named in the message, or none
    } cases[] = {
        {"Harbour.ovt", "background-1.bmp", nullptr},
        {"../Harbour.ovt", "background-1.bmp", "../Harbour.ovt"},
        {"Harbour.ovt", "../../digits.bmp", "../../digits.bmp"},
        {"Harbour.ovt", "sub/symbols.bmp", "sub/symbols.bmp"},
        {".Harbour.ovt", "background-1.bmp", ".Harbour.ovt"},
        {"Harbour.ovt", ".background-1.bmp", ".background-1.bmp"},
    };
    for (const auto& c : cases) {
        ThemeProject project;
        project.ProjectPath = folder + '/' + c.project;
        for (const QString& name : {QStringLiteral("digits.bmp"), QString::fromLatin1(c.picture)}) {
            ExtractedPicture picture;
            picture.Path = folder + '/' + name;
            project.Pictures.append(picture);
        }
        QString refusal;
        try {
            checkInsideFolder(project, folder);
        } catch (const UserError& e) {
            refusal = e.text();
        }
        const QString expected =
            c.refused ? QStringLiteral("The theme would write %1/%2, outside the folder %1; "
                                       "nothing was written.")
                            .arg(folder, c.refused)
                      : QString();
        EXPECT_EQ(refusal, expected) << c.project << " " << c.picture;
    }
}

TEST_F(ImportDatabaseTest, AnExistingFolderIsNeverMergedInto)
{
    const QString taken = dir.filePath("Harbour");
    ASSERT_TRUE(QDir().mkdir(taken));
    ASSERT_TRUE(test::writeAll(taken + "/Harbour.ovt", "mine"));
    const QStringList takenBefore = entries(taken);

    // The proposal passes over it; choosing it all the same is refused and
    // the folder asked again, then cancelled.
    importThroughMenu(database, taken);
    ASSERT_EQ(dialogs.fileRequests.size(), 3);
    EXPECT_EQ(dialogs.fileRequests[1].fileName, dir.filePath("Harbour 2"));
    EXPECT_EQ(dialogs.errors,
              QStringList{taken + " already exists. A theme is imported into a new folder; "
                                  "choose a name that is not taken."});
    EXPECT_EQ(dialogs.fileRequests[2].fileName, dir.filePath("Harbour 2"));
    EXPECT_EQ(entries(taken), takenBefore);
    EXPECT_EQ(test::readAll(taken + "/Harbour.ovt"), "mine");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Harbour 2")));
    EXPECT_TRUE(form.document().FileName.isEmpty());

    // An existing file of that name is no folder to make either.
    dialogs.errors.clear();
    ASSERT_TRUE(test::writeAll(dir.filePath("plain"), "x"));
    importThroughMenu(database, dir.filePath("plain"));
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(test::readAll(dir.filePath("plain")), "x");
}

TEST_F(ImportDatabaseTest, ADatabaseThatIsNoThemeGivesTheReadersMessage)
{
    // A Palm address book, a text file named .pdb, a theme cut short.
    QByteArray addresses = test::readAll(database);
    addresses.replace(60, 8, "DATAaddr");
    ASSERT_TRUE(test::writeAll(dir.filePath("addresses.pdb"), addresses));
    ASSERT_TRUE(test::writeAll(dir.filePath("text.pdb"), "not a database\n"));
    ASSERT_TRUE(test::writeAll(dir.filePath("short.pdb"), test::readAll(database).left(400)));

    for (const char* name : {"addresses.pdb", "text.pdb", "short.pdb"}) {
        const QString path = dir.filePath(name);
        const QString message = readerMessage(path);
        ASSERT_FALSE(message.isEmpty()) << name;
        dialogs.errors.clear();
        dialogs.fileRequests.clear();
        importThroughMenu(path, dir.filePath("never"));
        EXPECT_EQ(dialogs.errors, QStringList{message}) << name;
        // Refused before a folder is asked for.
        EXPECT_EQ(dialogs.fileRequests.size(), 1) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("never")));
    EXPECT_TRUE(form.document().FileName.isEmpty());

    // Named .pdb, a file is taken for a database wherever it comes from: on
    // the command line too, what is wrong with it is the reader's word.
    dialogs.errors.clear();
    const QString text = dir.filePath("text.pdb");
    showEditor(form, parseEditorArguments({"vesterkit", text}));
    QTRY_COMPARE(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], readerMessage(text));
    EXPECT_TRUE(form.document().FileName.isEmpty());
}

TEST_F(ImportDatabaseTest, TheReadersNotesAreShownInOneMessage)
{
    // Another writer's header: a version and a modification number of its
    // own.
    QByteArray bytes = test::readAll(database);
    bytes[35] = char(7);
    bytes[51] = char(9);
    const QString foreign = dir.filePath("foreign.pdb");
    ASSERT_TRUE(test::writeAll(foreign, bytes));
    const QStringList notes = makeThemeProject(readThemeDatabaseFile(foreign), QString()).Notes;
    ASSERT_FALSE(notes.isEmpty());

    importThroughMenu(foreign, dir.filePath("Foreign"));
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(dialogs.informations.size(), 1);
    for (const QString& note : notes)
        EXPECT_TRUE(dialogs.informations[0].contains(note)) << note.toStdString();
    EXPECT_EQ(form.document().FileName, dir.filePath("Foreign/Harbour.ovt"));
}

TEST_F(ImportDatabaseTest, UnsavedWorkIsAskedAboutFirst)
{
    // A change the window sees, as typed into the Name field.
    auto* name = form.findChild<QLineEdit*>("Edit1");
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, "Changed");
    ASSERT_TRUE(form.isThemeModified());
    dialogs.saveReplies = {Dialogs::SaveChoice::Cancel};
    importThroughMenu(database, dir.filePath("Harbour"));
    EXPECT_EQ(dialogs.saveQuestions.size(), 1);
    EXPECT_EQ(dialogs.fileRequests.size(), 0);
    EXPECT_EQ(form.document().Name, "Changed");

    dialogs.saveReplies = {Dialogs::SaveChoice::Discard};
    importAction()->trigger();
    EXPECT_EQ(form.document().FileName, dir.filePath("Harbour/Harbour.ovt"));
}

TEST_F(ImportDatabaseTest, CancellingTheFolderWritesNothing)
{
    const QStringList before = entries(dir.path());
    importThroughMenu(database, std::nullopt);
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(form.document().FileName.isEmpty());
}

#ifdef Q_OS_UNIX
TEST_F(ImportDatabaseTest, AFailedWriteLeavesNoFolderAndTheThemeOpen)
{
    // A change the window sees, as typed into the Name field.
    auto* name = form.findChild<QLineEdit*>("Edit1");
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, "Kept");
    dialogs.saveReplies = {Dialogs::SaveChoice::Discard};
    const QStringList before = entries(dir.path());
    {
        // The pictures are larger than this: a full disk, part of the way.
        const test::FileSizeLimit limit(2000);
        ASSERT_TRUE(limit.active());
        importThroughMenu(database, dir.filePath("Harbour"));
    }
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith("Cannot create file " + dir.filePath("Harbour/")))
        << dialogs.errors[0].toStdString();
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_EQ(form.document().Name, "Kept");
}
#endif

TEST_F(ImportDatabaseTest, TheCommandLineImportsADatabaseWhateverItsName)
{
    // A theme database without its extension is told by its header.
    const QString bare = dir.filePath("theme-without-extension");
    ASSERT_TRUE(QFile::copy(database, bare));
    EXPECT_TRUE(isThemeDatabaseFile(bare));
    EXPECT_FALSE(isThemeDatabaseFile(QDir(examples).filePath("harbour.ovt")));
    // Only a plain file is looked into: a folder is none, and a FIFO is
    // not read (which would wait for a writer).
    EXPECT_FALSE(isThemeDatabaseFile(examples));
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(isThemeDatabaseFile(fifo));
#endif

    dialogs.fileReplies = {dir.filePath("From command line")};
    showEditor(form, parseEditorArguments({"vesterkit", bare}));
    QTRY_VERIFY(!form.document().FileName.isEmpty());
    EXPECT_EQ(form.document().FileName, dir.filePath("From command line/Harbour.ovt"));
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].fileName, dir.filePath("Harbour"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

} // namespace
