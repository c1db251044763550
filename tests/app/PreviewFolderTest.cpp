// SPDX-License-Identifier: MIT
#include "app/PreviewFolder.h"

#include "app/ThemePreview.h"
#include "document/ThemeDocument.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

using namespace vk;

namespace
{

// The id of a process that has ended.
qint64 endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

QString previewName(qint64 pid, const char* tail = "a1B2c3")
{
    return QStringLiteral("vesterkit-preview-%1-%2").arg(pid).arg(QLatin1String(tail));
}

// The temporary folder is `path` while it lives.
struct TemporaryFolderIs {
    const QByteArray before = qgetenv("TMPDIR");
    explicit TemporaryFolderIs(const QString& path) { qputenv("TMPDIR", QFile::encodeName(path)); }
    ~TemporaryFolderIs()
    {
        if (before.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", before);
    }
};

struct PreviewFolderTest : ::testing::Test {
    QTemporaryDir temp;
    QTemporaryDir outside;
    QDir dir{temp.path()};
    const qint64 ended = endedProcess();

    // A folder with a file and a folder in it.
    QString makeFolder(const QString& name)
    {
        EXPECT_TRUE(dir.mkpath(name + "/pictures"));
        EXPECT_TRUE(test::writeAll(dir.filePath(name + "/theme.pdb"), "database"));
        EXPECT_TRUE(test::writeAll(dir.filePath(name + "/pictures/p.bmp"), "picture"));
        return dir.filePath(name);
    }
};

TEST_F(PreviewFolderTest, RemovesOnlyTheFoldersOfEndedProcesses)
{
    const QString abandoned = makeFolder(previewName(ended));
    // A link inside the abandoned folder goes, what it points to stays.
    const QString kept = QDir(outside.path()).filePath("kept.txt");
    ASSERT_TRUE(test::writeAll(kept, "not the preview's"));
    ASSERT_TRUE(QFile::link(outside.path(), abandoned + "/link"));

    const QStringList stay = {
        makeFolder(previewName(QCoreApplication::applicationPid())), // this process
        makeFolder(previewName(::getppid())),                        // a running one
        makeFolder(previewName(1)),                                  // the first process
        makeFolder(previewName(0)),                                  // no process's id
        makeFolder(previewName(9999999999)),                         // beyond any process's id
        makeFolder("vesterkit-preview-a1B2c3"),                      // an older name, no process id
        makeFolder(previewName(ended, "abc")), // not the name the preview makes
        makeFolder(previewName(ended) + "x"),
        makeFolder("other-" + previewName(ended)),
    };
    // A file and a link of the preview's name, the link to a folder.
    const QString file = dir.filePath(previewName(ended, "F1le00"));
    ASSERT_TRUE(test::writeAll(file, "a file"));
    const QString link = dir.filePath(previewName(ended, "L1nk00"));
    ASSERT_TRUE(QFile::link(outside.path(), link));

    EXPECT_EQ(removeAbandonedPreviewFolders(temp.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    for (const QString& path : stay)
        EXPECT_TRUE(QFileInfo::exists(path + "/pictures/p.bmp")) << path.toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(kept));
    // Nothing is left to remove a second time.
    EXPECT_EQ(removeAbandonedPreviewFolders(temp.path()), 0);
}

TEST_F(PreviewFolderTest, ThePreviewNamesItsFolderForItsProcessAndCleansFirst)
{
    const QString abandoned = makeFolder(previewName(ended));
    QStringList made;
    {
        const TemporaryFolderIs temporary(temp.path());
        TThemeDocument doc;
        test::FakeDialogs dialogs;
        ThemePreview preview(doc, dialogs);
        made = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    EXPECT_FALSE(QFileInfo::exists(abandoned));
    ASSERT_EQ(made.size(), 1) << made.join(' ').toStdString();
    const QRegularExpression own(QStringLiteral("^vesterkit-preview-%1-[A-Za-z0-9]{6}$")
                                     .arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(own.match(made.first()).hasMatch()) << made.first().toStdString();
    // A folder of this name is the kind a later editor removes once this
    // process has ended; while it runs, it is kept.
    EXPECT_EQ(removeAbandonedPreviewFolders(temp.path()), 0);
    // Closing the preview removed its own folder.
    EXPECT_TRUE(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// Where no folder can be made, the preview says where it tried, and
// writes nowhere else.
TEST_F(PreviewFolderTest, WithoutAFolderOfItsOwnThePreviewSaysWhereItCouldNotWrite)
{
    const QString notAFolder = dir.filePath("tmp");
    ASSERT_TRUE(test::writeAll(notAFolder, "a file"));
    const TemporaryFolderIs temporary(notAFolder);
    TThemeDocument doc;
    test::FakeDialogs dialogs;
    ThemePreview preview(doc, dialogs);
    QSignalSpy rebuilt(&preview, &ThemePreview::rebuilt);
    preview.show();
    ASSERT_TRUE(rebuilt.wait(20000));
    EXPECT_EQ(preview.errorText(), "Cannot create a file for the preview in " + notAFolder);
    EXPECT_TRUE(preview.database().isEmpty());
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"tmp"});
}

} // namespace
