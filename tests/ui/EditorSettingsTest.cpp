// SPDX-License-Identifier: MIT
#include "ui/EditorSettings.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failure messages for Qt strings.
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join("\", \"").prepend('"').append('"').toStdString() << '}';
}

using namespace vk;

namespace
{

const QString kRecentKey = QStringLiteral("recent/projects");

struct EditorSettingsTest : ::testing::Test {
    QTemporaryDir dir;

    EditorSettingsTest() { clearRecentProjects(); }

    // The paths of projects named by their letters; those in `gone` are
    // never written.
    QStringList projects(const QString& names, const QString& gone = {})
    {
        QStringList paths;
        for (const QChar name : names) {
            const QString path = dir.filePath(QString(name) + ".ovt");
            if (!gone.contains(name)) {
                EXPECT_TRUE(test::writeAll(path, "[theme]\n"));
            }
            paths.append(path);
        }
        return paths;
    }
    static QStringList stored() { return openEditorSettings()->value(kRecentKey).toStringList(); }
    static bool keptAtAll() { return openEditorSettings()->contains(kRecentKey); }
};

// A list the settings hold that was edited by hand, or left by projects
// since deleted: the menu shows each existing project once, eight at most,
// and the settings keep no more than it shows.
TEST_F(EditorSettingsTest, AListEditedByHandIsShownAndKeptClean)
{
    const struct {
        const char* what;
        QString kept;
        QString gone;
        QString shown;
    } cases[] = {
        {"a project twice", "abab", "", "ab"},
        {"a project gone", "abc", "b", "ac"},
        {"more than eight, one gone", "abcdefghij", "c", "abdefghi"},
        {"every project gone", "ab", "ab", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openEditorSettings()->setValue(kRecentKey, projects(c.kept, c.gone));
        const QStringList shown = projects(c.shown);
        EXPECT_EQ(recentProjects(), shown);
        EXPECT_EQ(stored(), shown);
        EXPECT_EQ(keptAtAll(), !shown.isEmpty());
        for (const QString& path : projects(c.kept))
            QFile::remove(path);
    }
}

// Taking off the last project leaves nothing in the settings to bring it
// back.
TEST_F(EditorSettingsTest, TakingOffTheLastProjectEmptiesTheList)
{
    const QStringList ab = projects("ab");
    addRecentProject(ab[0]);
    addRecentProject(ab[1]);
    removeRecentProject(ab[1]);
    EXPECT_EQ(recentProjects(), QStringList{ab[0]});
    removeRecentProject(ab[0]);
    EXPECT_TRUE(recentProjects().isEmpty());
    EXPECT_FALSE(keptAtAll());
}

// The folder the file dialogs were left in is given while it exists; one
// since removed is none.
TEST_F(EditorSettingsTest, TheDialogsFolderIsKeptWhileItExists)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("themes"));
    setLastDialogFolder(dir.filePath("themes"));
    EXPECT_EQ(lastDialogFolder(), dir.filePath("themes"));
    ASSERT_TRUE(QDir(dir.filePath("themes")).removeRecursively());
    EXPECT_EQ(lastDialogFolder(), QString());
    // Nor is a file.
    const QString file = projects("a").constFirst();
    setLastDialogFolder(file);
    EXPECT_EQ(lastDialogFolder(), QString());
}

} // namespace
