// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "document/ProjectFile.h"
#include "support/FakeDialogs.h"
#include "ui/EditorSettings.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vk;

namespace
{

// Drives the main window's Open recent list through its own actions and compares three views of
// it: the menu entries, what recentProjects() returns, and the raw list in the editor settings.
// Each test writes small project files to a temporary folder and opens them with scripted dialog
// replies. It then reads the menu after announcing that File is about to show. The list outlives a
// window because it is kept in the settings, so it is emptied before each test.
class RecentProjectsTest : public ::testing::Test
{
protected:
    RecentProjectsTest() { clearRecentProjects(); }

    // Declaration order matters here: form keeps using dialogs and doc refers into form, so each
    // must be built before and destroyed after what depends on it.
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
    TThemeDocument& doc = form.document();

    QString project(const QString& name)
    {
        // The theme is named like its file, so doc.Name later tells which project the window has
        // loaded.
        TThemeDocument theme;
        theme.Name = name;
        SaveProject(theme, dir.filePath(name + ".ovt"));
        return dir.filePath(name + ".ovt");
    }
    void open(const QString& path)
    {
        dialogs.fileReplies = {path};
        // Answers the question about unsaved work, should the theme open now have changes, so that
        // the load goes ahead.
        dialogs.saveReplies = {Dialogs::SaveChoice::Discard};
        form.Load1Click();
    }
    QMenu* fileMenu() { return form.menuBar()->findChild<QMenu*>("File1"); }
    QMenu* recentMenu() { return form.findChild<QMenu*>("Openrecent1"); }
    // The entries of File > Open recent as the menu shows them when it opens.
    QStringList entries()
    {
        // No menu really opens in a test, so the signal is sent by hand to bring the entries up to
        // date before they are read.
        emit fileMenu()->aboutToShow();
        QStringList texts;
        for (const QAction* action : recentMenu()->actions())
            if (!action->isSeparator() && action->objectName() != "Clearrecent1")
                texts.append(action->text());
        return texts;
    }
    // The index counts from 0 while the labels count from 1: entry(1) is the one labelled 2.
    QAction* entry(int index)
    {
        emit fileMenu()->aboutToShow();
        return recentMenu()->actions().at(index);
    }
    QString shown(int number, const QString& path) const
    {
        return QStringLiteral("&%1 %2").arg(number).arg(path);
    }
};

// The settings hold no more projects than the list shows, and none that is
// gone once the list has been read.
TEST_F(RecentProjectsTest, TheSettingsHoldOnlyTheProjectsTheListShows)
{
    for (int i = 0; i < kRecentProjects + 3; ++i)
        open(project(QStringLiteral("p%1").arg(i)));
    // Opens the settings anew at each call, so it sees what was stored and not what the menu
    // holds.
    const auto stored = [] {
        return openEditorSettings()->value(QStringLiteral("recent/projects")).toStringList();
    };
    EXPECT_EQ(stored().size(), kRecentProjects);
    EXPECT_EQ(stored(), recentProjects());

    ASSERT_TRUE(QFile::remove(dir.filePath("p5.ovt")));
    // This read must come before the last stored() check, since reading the list is what drops the
    // missing file from the settings.
    const QStringList shown = recentProjects();
    EXPECT_FALSE(shown.contains(dir.filePath("p5.ovt")));
    EXPECT_EQ(stored(), shown);
}

// An ampersand in a project's path is shown as itself, not taken as the
// entry's shortcut letter.
TEST_F(RecentProjectsTest, AnAmpersandInThePathIsShownAsItIs)
{
    const QString path = project("salt&pepper");
    open(path);
    ASSERT_EQ(entries().size(), 1);
    // Only the path's ampersands are doubled; the one before the number stays single and marks the
    // shortcut.
    EXPECT_EQ(entries().front(), QStringLiteral("&1 ") + QString(path).replace("&", "&&"));
}

TEST_F(RecentProjectsTest, OpenedAndSavedProjectsComeFirstWithoutRepeats)
{
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(recentMenu()->isEnabled());

    const QString a = project("a"), b = project("b");
    open(a);
    open(b);
    QTest::keyClicks(form.findChild<QLineEdit*>("Edit1"), "!");
    dialogs.fileReplies = {dir.filePath("c.ovt")};
    form.Saveas1Click();
    const QString c = dir.filePath("c.ovt");
    open(a);
    // Saving as c.ovt put c before b and a; opening a again moves it to the front, giving a, c, b.
    EXPECT_EQ(entries(), (QStringList{shown(1, a), shown(2, c), shown(3, b)}));
    EXPECT_TRUE(recentMenu()->isEnabled());
    // Clear stands apart from the projects, below a line.
    const QList<QAction*> items = recentMenu()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4]->objectName(), "Clearrecent1");

    // Eight at most, the oldest dropped.
    for (int i = 0; i < 10; ++i)
        open(project(QStringLiteral("p%1").arg(i)));
    const QStringList eight = entries();
    ASSERT_EQ(eight.size(), kRecentProjects);
    EXPECT_EQ(eight.front(), shown(1, dir.filePath("p9.ovt")));
    // Of p0 to p9 the last eight remain, p9 down to p2, which also pushes out a, b and c.
    EXPECT_EQ(eight.back(), shown(8, dir.filePath("p2.ovt")));
}

TEST_F(RecentProjectsTest, AnEntryOpensItsProjectAndMissingOnesAreDropped)
{
    const QString a = project("a"), b = project("b"), c = project("c");
    open(a);
    open(b);
    open(c);
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_EQ(entries(), (QStringList{shown(1, c), shown(2, a)}));
    EXPECT_EQ(recentProjects(), (QStringList{c, a}));

    // Unsaved work is asked about first, as Open asks.
    QTest::keyClicks(form.findChild<QLineEdit*>("Edit1"), "!");
    dialogs.saveReplies = {Dialogs::SaveChoice::Cancel};
    entry(1)->trigger();
    // The count covers the whole test, so it also shows that the three opens of unchanged themes
    // asked nothing.
    EXPECT_EQ(dialogs.saveQuestions.size(), 1);
    EXPECT_EQ(doc.Name, "c!");
    dialogs.saveReplies = {Dialogs::SaveChoice::Discard};
    // Cancel left the order alone, so the second entry is still a.
    entry(1)->trigger();
    EXPECT_EQ(doc.Name, "a");
    EXPECT_EQ(doc.FileName, a);
    EXPECT_FALSE(form.isThemeModified());
    EXPECT_EQ(entries(), (QStringList{shown(1, a), shown(2, c)}));
}

TEST_F(RecentProjectsTest, ClearEmptiesTheListAndSettingsHoldNothingOfATheme)
{
    open(project("a"));
    QTest::keyClicks(form.findChild<QLineEdit*>("Edit1"), "Renamed");
    form.Save1Click();
    emit fileMenu()->aboutToShow();
    QAction* clear = form.findChild<QAction*>("Clearrecent1");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(openEditorSettings()->allKeys(), QStringList{"recent/projects"});
    clear->trigger();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(recentMenu()->isEnabled());
    // Clearing removes the key itself and leaves no empty list behind.
    EXPECT_TRUE(openEditorSettings()->allKeys().isEmpty());

    // Saved again, the project is listed again.
    ASSERT_TRUE(form.Save1Click());
    EXPECT_EQ(entries(), QStringList{shown(1, dir.filePath("a.ovt"))});
}

} // namespace
