// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "document/ProjectFile.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"
#include "ui/ColorPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace vk;
using SaveChoice = Dialogs::SaveChoice;

namespace
{

// Drives a TForm1 with simulated keys and clicks and checks when it counts its theme as changed,
// and what it asks before that change would be lost. Answers to the dialogs are queued in
// FakeDialogs before the action that opens them, and the questions asked are read back from its
// lists afterwards. The form works on real project files in a temporary folder, so the tests can
// load a file again to see what a save wrote or a discard left alone. After input, the event loop
// has to run before the marks are checked.
const QString kQuestion = QStringLiteral("Save changes to the theme?");

// The order of the members matters: the form is given a reference to the dialogs and doc refers
// into the form, so dialogs is built before the form and destroyed after it.
class UnsavedWorkTest : public ::testing::Test
{
public: // the table of edits reaches in
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
    TThemeDocument& doc = form.document();

    QString path(const QString& name) const { return dir.filePath(name); }
    template <typename T = QWidget> T* control(const char* name)
    {
        return test::namedChild<T>(form, name);
    }
    // What the title bar shows.
    QString shownTitle()
    {
        // Asking for the window id creates the native window, so windowHandle() is not null even
        // in tests that don't show the form.
        form.winId();
        return form.windowHandle()->title();
    }
    // Lets the window look at the theme after the input just given.
    static void settle() { QCoreApplication::processEvents(); }

    // A project on disk, named "Saved".
    QString savedProject(const QString& name)
    {
        // A separate document is written, so making the file leaves the form's own theme
        // untouched.
        TThemeDocument saved;
        saved.Name = "Saved";
        SaveProject(saved, path(name));
        return path(name);
    }
    // Makes the theme differ from its file, as typing in the name does.
    void typeInName(const char* text)
    {
        // The keys add to what the field holds: " and changed" typed after "Saved" gives "Saved
        // and changed".
        QTest::keyClicks(control<QLineEdit>("Edit1"), text);
        settle();
    }
};

TEST_F(UnsavedWorkTest, EveryKindOfEditMarksTheTitleAndUndoingItClearsTheMark)
{
    EXPECT_FALSE(form.isThemeModified());
    EXPECT_EQ(shownTitle(), "Orvella Vesterkit");

    const struct {
        const char* what;
        std::function<void(UnsavedWorkTest&)> edit;
    } edits[] = {
        {"name typed", [](UnsavedWorkTest& t) { t.typeInName("x"); }},
        {"info typed",
         [](UnsavedWorkTest& t) { QTest::keyClicks(t.control<QLineEdit>("Edit2"), "x"); }},
        {"colour chosen",
         [](UnsavedWorkTest& t) {
             // The reply has to be queued before the click, because the colour is asked for while
             // the click is handled.
             t.dialogs.colorReplies = {0x00FF00};
             QTest::mouseClick(t.control("Panel5"), Qt::LeftButton);
         }},
        {"resolution switched",
         [](UnsavedWorkTest& t) {
             QTest::mouseClick(t.control<QCheckBox>("CheckBox3"), Qt::LeftButton);
         }},
        {"background added",
         [](UnsavedWorkTest& t) {
             // Accepts the dialog at once, without filling anything in.
             t.dialogs.modal = [](QDialog&) { return int(QDialog::Accepted); };
             QTest::mouseClick(t.control<QPushButton>("Button2"), Qt::LeftButton);
         }},
        {"built-in symbols put in place",
         [](UnsavedWorkTest& t) {
             QTest::mouseClick(t.control<QPushButton>("Button6"), Qt::LeftButton);
         }},
    };
    for (const auto& e : edits) {
        UnsavedWorkTest& t = *this;
        // Queued anew in each round, since New1Click asks for confirmation and has to be told yes.
        dialogs.confirmReplies = {true};
        form.New1Click();
        // Shows that the mark of the previous edit is gone; otherwise an edit that marks nothing
        // could pass on what the one before it left.
        ASSERT_FALSE(form.isThemeModified()) << e.what;
        e.edit(t);
        settle();
        EXPECT_TRUE(form.isThemeModified()) << e.what;
        EXPECT_TRUE(form.isWindowModified()) << e.what;
        // A new theme has no file, so the star follows the program's name.
        EXPECT_EQ(shownTitle(), "Orvella Vesterkit*") << e.what;
    }

    // Typing a name and taking it back leaves the theme as it was.
    dialogs.confirmReplies = {true};
    form.New1Click();
    typeInName("ab");
    EXPECT_TRUE(form.isWindowModified());
    // One backspace for each letter: "ab" becomes "a", then the empty name the new theme started
    // with.
    QTest::keyClick(control<QLineEdit>("Edit1"), Qt::Key_Backspace);
    QTest::keyClick(control<QLineEdit>("Edit1"), Qt::Key_Backspace);
    settle();
    EXPECT_FALSE(form.isWindowModified());
}

TEST_F(UnsavedWorkTest, SaveAndOpenClearTheMark)
{
    typeInName("Night");
    dialogs.fileReplies = {path("night.ovt")};
    form.Save1Click(); // Save as, the theme never having been saved
    EXPECT_TRUE(QFile::exists(path("night.ovt")));
    EXPECT_FALSE(form.isWindowModified());

    typeInName("s");
    // No file reply is queued here: the theme has its file by now.
    form.Save1Click();
    EXPECT_FALSE(form.isWindowModified());

    typeInName("!");
    dialogs.saveReplies = {SaveChoice::Discard};
    dialogs.fileReplies = {savedProject("saved.ovt")};
    form.Load1Click();
    EXPECT_EQ(doc.Name, "Saved");
    EXPECT_FALSE(form.isWindowModified());

    // A failed open leaves what it read, which is in no file.
    ASSERT_TRUE(QFile(path("saved.ovt")).copy(path("broken.ovt")));
    {
        // The inner block ends the life of the QFile, which flushes and closes it before the form
        // reads the file.
        QFile broken(path("broken.ovt"));
        ASSERT_TRUE(broken.open(QIODevice::Append));
        // The entry follows a complete project and has "x" among its numbers, which makes the load
        // report an error.
        broken.write("[back]\n0=a.bmp|x|4|0|24\n");
    }
    typeInName("?");
    dialogs.saveReplies = {SaveChoice::Discard};
    dialogs.fileReplies = {path("broken.ovt")};
    form.Load1Click();
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(form.isWindowModified());
}

TEST_F(UnsavedWorkTest, OpenAsksBeforeReplacingChangedWork)
{
    const QString other = savedProject("other.ovt");

    // Unchanged: no question.
    dialogs.fileReplies = {other};
    form.Load1Click();
    EXPECT_TRUE(dialogs.saveQuestions.isEmpty());
    EXPECT_EQ(doc.Name, "Saved");

    // Cancel: nothing is opened, the work stays.
    typeInName(" and changed");
    // Cancel leaves this reply unused; the next Load1Click takes it and opens third.ovt.
    dialogs.fileReplies = {savedProject("third.ovt")};
    dialogs.saveReplies = {SaveChoice::Cancel};
    const qsizetype asked = dialogs.fileRequests.size();
    form.Load1Click();
    EXPECT_EQ(dialogs.saveQuestions, QStringList{kQuestion});
    EXPECT_EQ(dialogs.fileRequests.size(), asked); // no open dialog
    EXPECT_EQ(doc.Name, "Saved and changed");
    EXPECT_TRUE(form.isWindowModified());

    // Save: the work goes to its file first, then the other project opens.
    dialogs.saveReplies = {SaveChoice::Save};
    form.Load1Click();
    // The list keeps growing: one question from the cancelled open, one from this one.
    EXPECT_EQ(dialogs.saveQuestions.size(), 2);
    TThemeDocument written;
    LoadProject(written, other);
    EXPECT_EQ(written.Name, "Saved and changed");
    EXPECT_EQ(doc.FileName, path("third.ovt"));
    EXPECT_FALSE(form.isWindowModified());

    // Save of a theme never saved, its save dialog cancelled: nothing opens.
    dialogs.confirmReplies = {true};
    form.New1Click();
    typeInName("New");
    dialogs.saveReplies = {SaveChoice::Save};
    // The empty reply cancels the save dialog. The second would be taken if the open went on
    // regardless, and the name would then no longer be "New".
    dialogs.fileReplies = {std::nullopt, other};
    form.Load1Click();
    EXPECT_EQ(doc.Name, "New");
    EXPECT_TRUE(form.isWindowModified());
}

TEST_F(UnsavedWorkTest, ClosingAsksAndCancelKeepsTheWindowOpen)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.close()); // nothing changed: closes without a question
    EXPECT_TRUE(dialogs.saveQuestions.isEmpty());

    // Closing hides the form without destroying it, so the same object can be shown again.
    form.show();
    typeInName("Night");
    dialogs.saveReplies = {SaveChoice::Cancel};
    form.Exit1Click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.saveQuestions, QStringList{kQuestion});

    dialogs.saveReplies = {SaveChoice::Save};
    // The theme has no file yet, so saving on close needs a file name too.
    dialogs.fileReplies = {path("night.ovt")};
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    TThemeDocument written;
    LoadProject(written, path("night.ovt"));
    EXPECT_EQ(written.Name, "Night");

    form.show();
    typeInName("!");
    dialogs.saveReplies = {SaveChoice::Discard};
    EXPECT_TRUE(form.close());
    LoadProject(written, path("night.ovt"));
    EXPECT_EQ(written.Name, "Night"); // not saved
}

// New asks a yes or no question of its own, even with unsaved changes, and the save question must
// not appear as well.
TEST_F(UnsavedWorkTest, NewKeepsItsOwnQuestion)
{
    typeInName("Night");
    dialogs.fileReplies = {path("night.ovt")};
    form.Save1Click();
    typeInName("!");
    dialogs.confirmReplies = {true};
    form.New1Click();
    EXPECT_EQ(dialogs.confirmations, QStringList{"Are you sure to start a new theme?"});
    EXPECT_TRUE(dialogs.saveQuestions.isEmpty());
    EXPECT_FALSE(form.isWindowModified());
}

} // namespace
