// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "app/ThemePreview.h"
#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "platform/SafeFile.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"
#include "ui/ColorPanel.h"
#include "ui/Tprogress.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>

using namespace vk;

namespace
{

// Drives the editor's main window as a user would, by commands, clicks, keys and typed text, and
// checks the document, the controls, the recorded dialogs and the files on disk. Googletest builds
// the fixture anew for each test, so none sees another's folder, window or replies. Answers are
// queued in `dialogs` before a command runs; a file or colour request with no answer queued counts
// as cancelled. `doc` is the window's own document, so a test can prepare a state directly in it,
// whereas changes that must count as unsaved work are made through the controls.
class MainWindowTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Must stay above `form`: members are built in the order they are declared, and the window is
    // constructed from this object.
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
    // Bound once and read again after New and Open, so it relies on the window keeping the same
    // document object and replacing only its contents.
    TThemeDocument& doc = form.document();

    QString path(const QString& name) const { return dir.filePath(name); }

    // The default type is enough for sending mouse clicks; a test names the real class when it
    // reads a state, such as a panel's colour.
    template <typename T = QWidget> T* control(const char* name)
    {
        return test::namedChild<T>(form, name);
    }
    int currentPage() { return control<QTabWidget>("PageControl1")->currentIndex(); }

    // A failed save is noted with EXPECT_TRUE, since googletest's ASSERT macros cannot be used in
    // a function that returns a value. The path comes back either way.
    QString background(const QString& name, QSize size = QSize(160, 124))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(40, 90, 200));
        const QString p = path(name);
        EXPECT_TRUE(picture.save(p, "BMP"));
        return p;
    }
    // The theme info record (record 1) of a written database.
    static QByteArray infoRecord(const QByteArray& database)
    {
        // The record list starts after the 78-byte header with 8 bytes an entry, the first four
        // being the record's offset, high byte first. Record 1 is thus read at 78 + 8 = 86, and
        // the data must be at least 90 bytes long. Without the casts to quint8 a byte from 0x80 up
        // could be negative as a char and spoil the bytes joined to it.
        const auto offset = [&](int i) {
            const int at = 78 + 8 * i;
            return (quint8(database[at]) << 24) | (quint8(database[at + 1]) << 16) |
                   (quint8(database[at + 2]) << 8) | quint8(database[at + 3]);
        };
        return database.mid(offset(1), 12);
    }
};

TEST_F(MainWindowTest, StartsWithANewThemeOnTheThemePage)
{
    // Asking for the id creates the native window without showing it; until then windowHandle()
    // would be null.
    form.winId();
    EXPECT_EQ(form.windowHandle()->title(), "Orvella Vesterkit");
    EXPECT_EQ(currentPage(), 0);
    EXPECT_FALSE(doc.HasContent());
    // Panel5 to Panel8 show ColorB, ColorBI, ColorF and ColorFI, in that order.
    EXPECT_EQ(control<ColorPanel>("Panel5")->color(), kWhite);
    EXPECT_EQ(control<ColorPanel>("Panel6")->color(), kBlack);
    EXPECT_EQ(control<ColorPanel>("Panel7")->color(), kBlack);
    EXPECT_EQ(control<ColorPanel>("Panel8")->color(), kWhite);
    // These limits hold for typing. A longer text loaded from a project is still shown whole.
    EXPECT_EQ(control<QLineEdit>("Edit1")->maxLength(), 30);
    EXPECT_EQ(control<QLineEdit>("Edit2")->maxLength(), 128);
    EXPECT_EQ(form.progress().text(), "Start");
    EXPECT_EQ(form.progress().windowTitle(), "Creating theme....");
}

TEST_F(MainWindowTest, NewAsksOnlyWhenTheThemeHasContent)
{
    form.New1Click();
    EXPECT_TRUE(dialogs.confirmations.isEmpty());

    // A file name alone, with no pictures or texts, is enough content for New to ask.
    doc.FileName = path("a.ovt");
    dialogs.confirmReplies = {false};
    form.New1Click();
    EXPECT_EQ(dialogs.confirmations, QStringList{"Are you sure to start a new theme?"});
    EXPECT_EQ(doc.FileName, path("a.ovt"));

    // Moved off the first page, so that the return to page 0 below is New's doing.
    control<QTabWidget>("PageControl1")->setCurrentIndex(2);
    dialogs.confirmReplies = {true};
    form.New1Click();
    EXPECT_TRUE(doc.FileName.isEmpty());
    EXPECT_EQ(currentPage(), 0);
}

TEST_F(MainWindowTest, TypingChangesNameAndInfo)
{
    // The document is read straight after the keys, with no Enter and no change of focus, so the
    // fields must pass on their text as it is typed.
    QTest::keyClicks(control<QLineEdit>("Edit1"), "Night");
    QTest::keyClicks(control<QLineEdit>("Edit2"), "Dark theme");
    EXPECT_EQ(doc.Name, "Night");
    EXPECT_EQ(doc.Description, "Dark theme");
}

TEST_F(MainWindowTest, CreateThemeOnAnUnsavedThemeAsksForAName)
{
    form.Createtheme1Click(); // the save dialog is cancelled
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save Orvella theme");
    EXPECT_TRUE(dialogs.fileRequests[0].confirmOverwrite);
    EXPECT_TRUE(dialogs.informations.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // The window is put on screen because the last check compares its frame with that of the
    // progress window.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The theme's name and the file's differ in case, which shows where the message takes each
    // from: "Night" from the document, night.pdb from the project's path.
    doc.Name = "Night";
    dialogs.fileReplies = {path("night.ovt")};
    form.Createtheme1Click();
    EXPECT_EQ(doc.FileName, path("night.ovt"));
    EXPECT_TRUE(QFile::exists(path("night.ovt")));
    EXPECT_EQ(dialogs.informations,
              QStringList{"Theme \"Night\" saved as \"" + path("night.pdb") + "\""});
    EXPECT_TRUE(form.progress().isHidden());
    // The progress window stood over the middle of the editor.
    EXPECT_LE((form.progress().frameGeometry().center() - form.frameGeometry().center())
                  .manhattanLength(),
              2);
}

TEST_F(MainWindowTest, AFailedSaveStopsCreateTheme)
{
    dialogs.fileReplies = {path("no/such/folder/t.ovt")};
    form.Createtheme1Click();
    EXPECT_EQ(dialogs.fileRequests.size(), 1);
    // One error, the save's own: the command ends there and does not go on to build a database for
    // a theme without a file.
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.informations.isEmpty());
    EXPECT_TRUE(doc.FileName.isEmpty());
    // Folders are listed too, so a parent folder made on the way to the failed save would show up.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(MainWindowTest, EachToolButtonIsItsMenuCommand)
{
    const std::pair<const char*, const char*> pairs[] = {{"SpeedButton1", "New1"},
                                                         {"SpeedButton2", "Load1"},
                                                         {"SpeedButton3", "Save1"},
                                                         {"SpeedButton4", "Createtheme1"}};
    for (const auto& [button, action] : pairs) {
        auto* b = form.findChild<QToolButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        // The very same QAction, not a second one wired alike, so the button and the menu item
        // cannot drift apart in text, state or effect.
        EXPECT_EQ(b->defaultAction(), form.findChild<QAction*>(action)) << button;
    }
    // Save's button on a theme never saved asks for a name, as Save does.
    QTest::mouseClick(form.findChild<QToolButton*>("SpeedButton3"), Qt::LeftButton);
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save Orvella theme");
    EXPECT_EQ(form.findChild<QToolButton*>("SpeedButton1")->toolTip(), "New theme");
}

TEST_F(MainWindowTest, DatabaseIsNamedAfterTheProject)
{
    // Only the last suffix gives way to .pdb: my.theme.ovt keeps its inner dot, and a name without
    // a suffix gets one added.
    const struct {
        const char* project;
        const char* database;
    } cases[] = {
        {"night.ovt", "night.pdb"}, {"my.theme.ovt", "my.theme.pdb"}, {"plain", "plain.pdb"}};
    for (const auto& c : cases) {
        dialogs.informations.clear();
        // With a file name set, the command asks for nothing, even though the test has written no
        // project at that path.
        doc.FileName = path(c.project);
        form.Createtheme1Click();
        EXPECT_TRUE(QFile::exists(path(c.database))) << c.project;
        EXPECT_EQ(dialogs.informations.size(), 1) << c.project;
        EXPECT_TRUE(dialogs.fileRequests.isEmpty());
    }
}

TEST_F(MainWindowTest, CreateThemeBuildsTheThemeInMemory)
{
    dialogs.fileReplies = {path("t.ovt")};
    form.Saveas1Click();
    const QByteArray saved = test::readAll(path("t.ovt"));

    // A new colour, not saved: the database has it, the project does not.
    dialogs.colorReplies = {0x0000FF};
    QTest::mouseClick(control<QWidget>("Panel5"), Qt::LeftButton);
    form.Createtheme1Click();
    // Colours hold red in the lowest byte, so 0x0000FF is red. Panel5 sets ColorB, which reaches
    // the database as the fourth byte of the info record.
    EXPECT_EQ(quint8(infoRecord(test::readAll(path("t.pdb")))[3]), 125); // red, not white
    EXPECT_EQ(test::readAll(path("t.ovt")), saved);
}

TEST_F(MainWindowTest, AFailedBuildShowsTheErrorAndNoResult)
{
    doc.FileName = path("t.ovt");
    // Appending the entry opens no file, so the missing picture is first noticed while the
    // database is being built.
    doc.Backgrounds.append(BackgroundData{.SetIndex = 2,
                                          .PageIndex = 4,
                                          .StartHour = 0,
                                          .EndHour = 24,
                                          .ImageFile = path("missing.bmp")});
    form.Createtheme1Click();
    EXPECT_EQ(dialogs.errors,
              QStringList{"Cannot open file " + path("missing.bmp") + ": " + systemReason(ENOENT)});
    EXPECT_TRUE(dialogs.informations.isEmpty());
    // The progress window must go away on the failing path as well, or it would stay on screen
    // after the error.
    EXPECT_TRUE(form.progress().isHidden());
    EXPECT_FALSE(QFile::exists(path("t.pdb")));
}

#ifdef Q_OS_UNIX
// Over a file-size limit (ulimit -f) the write is refused, not the editor
// ended: the error box says which file and why, the old database stays and
// the theme is as it was.
TEST_F(MainWindowTest, AWriteOverTheFileSizeLimitIsReportedAndTheThemeKept)
{
    QImage picture(160, 124, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // Saved before the limit is set, since the limit would apply to this file as well.
    ASSERT_TRUE(picture.save(path("day.bmp"), "BMP"));
    doc.FileName = path("t.ovt");
    doc.Name = "Limited";
    doc.Backgrounds.append(BackgroundData{.SetIndex = 2,
                                          .PageIndex = 4,
                                          .StartHour = 0,
                                          .EndHour = 24,
                                          .ImageFile = path("day.bmp")});
    // Known contents, so that a database emptied or partly overwritten by the failed write would
    // be noticed.
    ASSERT_TRUE(test::writeAll(path("t.pdb"), "older"));
    {
        // The block ends the limit before the checks, so it covers the command alone.
        test::FileSizeLimit limit(1000);
        // Without a limit in force the build would succeed and the test would say nothing about a
        // refused write.
        ASSERT_TRUE(limit.active());
        form.Createtheme1Click();
    }
    // On POSIX systems a write past the limit raises SIGXFSZ, which ends the process by default.
    // The call fails with EFBIG only when that signal is ignored or handled, and that is the
    // reason expected in the message.
    EXPECT_EQ(dialogs.errors,
              QStringList{"Cannot create file " + path("t.pdb") + ": " + systemReason(EFBIG)});
    EXPECT_TRUE(dialogs.informations.isEmpty());
    EXPECT_EQ(test::readAll(path("t.pdb")), "older");
    EXPECT_EQ(doc.Name, "Limited");
    EXPECT_EQ(doc.FileName, path("t.ovt"));
    ASSERT_EQ(doc.Backgrounds.size(), 1);
}
#endif

TEST_F(MainWindowTest, ADatabaseNeverReplacesItsOwnProject)
{
    ASSERT_TRUE(test::writeAll(path("odd.pdb"), "[theme]\nname=Odd\n"));
    // The project itself ends in .pdb, so the name derived for the database is the project's own
    // path. The command must refuse instead of writing.
    doc.FileName = path("odd.pdb");
    form.Createtheme1Click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    // Only the path is looked for, which leaves the rest of the wording free to change.
    EXPECT_TRUE(dialogs.errors[0].contains(path("odd.pdb")));
    EXPECT_EQ(test::readAll(path("odd.pdb")), "[theme]\nname=Odd\n");
}

TEST_F(MainWindowTest, OpenReplacesTheThemeAndShowsIt)
{
    TThemeDocument other;
    other.Name = "Harbour";
    other.ColorF = 0x123456;
    other.Backgrounds.append(BackgroundData{.SetIndex = 2,
                                            .PageIndex = 4,
                                            .StartHour = 0,
                                            .EndHour = 24,
                                            .ImageFile = background("day.bmp")});
    SaveProject(other, path("harbour.ovt"));

    // One background before and one in the opened project: a count of 1 afterwards shows that the
    // list was replaced, while adding to it would give 2.
    doc.Backgrounds.append(BackgroundData{
        .SetIndex = 0, .PageIndex = 0, .StartHour = 1, .EndHour = 2, .ImageFile = "/old.bmp"});
    QTest::keyClicks(control<QLineEdit>("Edit1"), "Old"); // a change the window sees
    // Another page is chosen so that the switch back to the first one can be seen.
    control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    dialogs.fileReplies = {path("harbour.ovt")};
    dialogs.saveReplies = {Dialogs::SaveChoice::Discard}; // the old theme was never saved
    form.Load1Click();
    // Open asks about unsaved changes with the save question; the plain yes or no confirmation
    // belongs to New.
    EXPECT_TRUE(dialogs.confirmations.isEmpty());
    EXPECT_EQ(dialogs.saveQuestions.size(), 1);
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Load Orvella theme");
    EXPECT_TRUE(dialogs.fileRequests[0].mustExist);
    EXPECT_EQ(doc.Name, "Harbour");
    EXPECT_EQ(doc.Backgrounds.size(), 1);
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "Harbour");
    EXPECT_EQ(control<ColorPanel>("Panel7")->color(), 0x123456u);
    EXPECT_EQ(currentPage(), 0);

    // Save writes back to the opened file without a dialog.
    doc.Name = "Harbour 2";
    // The name was set in the document and not in the field, so finding "Harbour 2" in the file
    // shows that Save writes the document.
    form.Save1Click();
    EXPECT_EQ(dialogs.fileRequests.size(), 1);
    TThemeDocument reread;
    LoadProject(reread, path("harbour.ovt"));
    EXPECT_EQ(reread.Name, "Harbour 2");
}

TEST_F(MainWindowTest, OpenShowsEachOfTheFourTextColours)
{
    // Twelve different bytes, so two colours exchanged, or the bytes of one reversed, cannot pass
    // unnoticed.
    TThemeDocument other;
    other.ColorB = 0x010203;
    other.ColorBI = 0x040506;
    other.ColorF = 0x070809;
    other.ColorFI = 0x0A0B0C;
    SaveProject(other, path("colours.ovt"));
    dialogs.fileReplies = {path("colours.ovt")};
    form.Load1Click();
    EXPECT_EQ(control<ColorPanel>("Panel5")->color(), 0x010203u);
    EXPECT_EQ(control<ColorPanel>("Panel6")->color(), 0x040506u);
    EXPECT_EQ(control<ColorPanel>("Panel7")->color(), 0x070809u);
    EXPECT_EQ(control<ColorPanel>("Panel8")->color(), 0x0A0B0Cu);
}

TEST_F(MainWindowTest, CancellingOpenKeepsTheThemeAndTellsNothing)
{
    TThemeDocument kept;
    kept.Name = "Kept";
    SaveProject(kept, path("kept.ovt"));
    dialogs.fileReplies = {path("kept.ovt")};
    form.Load1Click();
    ASSERT_EQ(doc.Name, "Kept");
    form.Load1Click(); // the dialog is cancelled: no file comes back
    EXPECT_EQ(dialogs.fileRequests.size(), 2);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(doc.Name, "Kept");
    EXPECT_EQ(doc.FileName, path("kept.ovt"));
}

TEST_F(MainWindowTest, AFailedOpenShowsTheErrorAndWhatWasRead)
{
    ASSERT_TRUE(test::writeAll(path("bad.ovt"), "[theme]\nname=Bad\n[back]\n0=a.bmp|2|4|0|24\n"
                                                "1=b.bmp|x|4|0|24\n"));
    dialogs.fileReplies = {path("bad.ovt")};
    form.Load1Click();
    EXPECT_EQ(dialogs.errors, QStringList{"'x' is not a valid integer value"});
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "Bad");
    // The file name stays empty after a partial read, so the next Save asks for a name and does
    // not write the incomplete theme over the file.
    EXPECT_TRUE(doc.FileName.isEmpty());
    EXPECT_EQ(currentPage(), 0);
}

TEST_F(MainWindowTest, LongTextsFromAProjectAreShownAndKeptWhole)
{
    // Both go past the typing limits: 47 letters against 30, and 150 against 128.
    const QString name(47, 'n');
    const QString info = QString(150, 'i');
    ASSERT_TRUE(test::writeAll(
        path("long.ovt"), ("[theme]\nname=" + name + "\ndescription=" + info + "\n").toLatin1()));
    dialogs.fileReplies = {path("long.ovt")};
    form.Load1Click();
    auto* edit1 = control<QLineEdit>("Edit1");
    auto* edit2 = control<QLineEdit>("Edit2");
    EXPECT_EQ(edit1->text(), name);
    EXPECT_EQ(edit2->text(), info);

    // Saved as it came, though shown in fields with typing limits.
    form.Save1Click();
    TThemeDocument saved;
    LoadProject(saved, path("long.ovt"));
    EXPECT_EQ(saved.Name, name);
    EXPECT_EQ(saved.Description, info);

    // Typing cannot make the text longer; it can shorten it or change it.
    edit1->setFocus();
    // The cursor is placed at the end with nothing selected, so the next key would add a letter
    // and not replace one.
    edit1->end(false);
    QTest::keyClicks(edit1, "x");
    EXPECT_EQ(edit1->text(), name);
    EXPECT_EQ(doc.Name, name);
    QTest::keyClick(edit1, Qt::Key_Backspace);
    EXPECT_EQ(doc.Name, QString(46, 'n'));
    // After the Backspace 46 letters are left, still more than 30, so the freed place cannot be
    // filled again.
    QTest::keyClicks(edit1, "x");
    EXPECT_EQ(doc.Name, QString(46, 'n'));
    edit1->home(false);
    // Replacing one selected letter leaves the length at 46, so it is allowed although the text is
    // over the limit.
    edit1->cursorForward(true, 1); // the first letter selected
    QTest::keyClicks(edit1, "N");
    EXPECT_EQ(doc.Name, "N" + QString(45, 'n'));
    form.Save1Click();
    LoadProject(saved, path("long.ovt"));
    EXPECT_EQ(saved.Name, "N" + QString(45, 'n'));

    // Once it is short, the usual limit holds again.
    edit1->selectAll();
    // The first key replaces the whole selection and leaves one letter; from there the field fills
    // up to 30 and drops the last ten.
    QTest::keyClicks(edit1, QString(40, 'a'));
    EXPECT_EQ(doc.Name, QString(30, 'a'));
    edit2->selectAll();
    QTest::keyClicks(edit2, QString(140, 'b'));
    EXPECT_EQ(doc.Description, QString(128, 'b'));
}

TEST_F(MainWindowTest, OpenTellsOfAFontThatIsNotInstalled)
{
    ASSERT_TRUE(test::writeAll(path("f.ovt"), "[theme]\nname=Fonts\nnumbers=1\n"
                                              "[numbers]\nfont=No Such Font 8472\n"));
    dialogs.fileReplies = {path("f.ovt")};
    form.Load1Click();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    ASSERT_EQ(dialogs.informations.size(), 1);
    // Only the start of the message is compared, as more text may follow it.
    EXPECT_TRUE(dialogs.informations[0].startsWith(
        "The font \"No Such Font 8472\" is not installed, so the theme has no digits."))
        << dialogs.informations[0].toStdString();
    // The theme is there as loaded.
    EXPECT_EQ(doc.FileName, path("f.ovt"));
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "Fonts");
    // The theme still asks for digits though none could be drawn, so the setting is not lost by
    // opening it on a machine without the font.
    EXPECT_TRUE(doc.HasNumbers);

    // An installed font, named as Qt's per-foundry list once spelled it.
    ASSERT_TRUE(test::writeAll(path("g.ovt"), "[theme]\nnumbers=1\n"
                                              "[numbers]\nfont=dejavu sans [PfEd]\n"));
    dialogs.fileReplies = {path("g.ovt")};
    form.Load1Click();
    // Still the one message from the first load: the second font was found and nothing was told.
    EXPECT_EQ(dialogs.informations.size(), 1);
    // The foundry in brackets is dropped and the installed spelling taken over. This needs DejaVu
    // Sans on the machine that runs the test.
    EXPECT_EQ(doc.NumbersFont, "DejaVu Sans");
    EXPECT_TRUE(doc.NumbersImagePresent);
}

TEST_F(MainWindowTest, OpenRefusesAFileThatIsNoProjectAndKeepsTheTheme)
{
    doc.Name = "Mine";
    doc.FileName = path("mine.ovt");
    // Brings the fields up to date with the values set directly above; the check of Edit1 at the
    // end depends on it.
    form.showDocument();
    const QString picture = background("day.bmp");
    dialogs.fileReplies = {picture};
    dialogs.saveReplies = {Dialogs::SaveChoice::Discard};
    form.Load1Click();
    EXPECT_EQ(dialogs.errors, QStringList{picture + " is not a theme project"});
    // Unlike a project with a bad entry, which shows what was read, a file that is no project
    // leaves the open theme untouched.
    EXPECT_EQ(doc.Name, "Mine");
    EXPECT_EQ(doc.FileName, path("mine.ovt"));
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "Mine");
}

TEST_F(MainWindowTest, ColourPanelsChangeOnlyWhenConfirmed)
{
    QTest::mouseClick(control<QWidget>("Panel7"), Qt::LeftButton); // cancelled
    EXPECT_EQ(dialogs.colorRequests, 1);
    EXPECT_EQ(doc.ColorF, kBlack);

    dialogs.colorReplies = {0x00FF00};
    QTest::mouseClick(control<QWidget>("Panel7"), Qt::LeftButton);
    EXPECT_EQ(doc.ColorF, 0x00FF00u);
    EXPECT_EQ(control<ColorPanel>("Panel7")->color(), 0x00FF00u);
    // The other three colours keep their defaults, so the panel wrote to its own field alone.
    EXPECT_EQ(doc.ColorB, kWhite);
    EXPECT_EQ(doc.ColorBI, kBlack);
    EXPECT_EQ(doc.ColorFI, kWhite);
}

TEST_F(MainWindowTest, ResolutionBoxRemakesTheStrips)
{
    QTest::mouseClick(control<QCheckBox>("CheckBox3"), Qt::LeftButton);
    EXPECT_TRUE(doc.HighResolution);
    // The click makes a symbols strip for a theme that had none.
    EXPECT_TRUE(doc.HasSymbols);
    EXPECT_EQ(doc.SymbolsImage.size(), QSize(192, 60));
    EXPECT_EQ(doc.BackDepth, 1);
    EXPECT_EQ(doc.NumbersDepth, 1);
    EXPECT_EQ(doc.SymbolsDepth, 0);

    // A load that changes the resolution only shows it.
    TThemeDocument standard;
    standard.Name = "Standard";
    SaveProject(standard, path("s.ovt"));
    dialogs.fileReplies = {path("s.ovt")};
    dialogs.saveReplies = {Dialogs::SaveChoice::Discard};
    form.Load1Click();
    EXPECT_FALSE(doc.HighResolution);
    EXPECT_FALSE(control<QCheckBox>("CheckBox3")->isChecked());
    // Setting the box from a loaded theme must not do what a click does: remaking the strips would
    // leave HasSymbols true, as it did above.
    EXPECT_FALSE(doc.HasSymbols);
}

TEST_F(MainWindowTest, ShortcutsRunTheCommands)
{
    form.show();
    // Shortcuts are matched for the active window, so the keys below would do nothing without this
    // and the wait.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // No file replies are queued, so each of the three dialogs is cancelled and the theme stays
    // without a file between the keys.
    QTest::keyClick(&form, Qt::Key_F9); // Create theme asks for a name first
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 3);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save Orvella theme");
    EXPECT_EQ(dialogs.fileRequests[1].title, "Load Orvella theme");
    EXPECT_EQ(dialogs.fileRequests[2].title, "Save Orvella theme");

    // Gives the theme content, without which Ctrl+N would start a new one unasked.
    doc.HasNumbers = true;
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs.confirmations.size(), 1);

    // A theme with a file: Save writes it without asking, Save as asks.
    dialogs.fileRequests.clear();
    doc.Name = "Keys";
    doc.FileName = path("keys.ovt");
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(path("keys.ovt")));
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save Orvella theme");
    // Save as proposes the theme's name, "Keys", in the folder of the current file keys.ovt; the
    // capital tells the two apart.
    EXPECT_EQ(dialogs.fileRequests[0].fileName, path("Keys.ovt"));
    EXPECT_TRUE(dialogs.fileRequests[0].confirmOverwrite);
}

TEST_F(MainWindowTest, F5ShowsTheThemePreviewOfTheDocument)
{
    const QRect area = form.screen()->availableGeometry();
    // Placed at the left edge to leave the preview as much room as possible on the right.
    form.move(area.left(), area.top() + 40);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.themePreview(), nullptr);
    doc.Backgrounds = {{.SetIndex = 2,
                        .PageIndex = 4,
                        .StartHour = 0,
                        .EndHour = 24,
                        .ImageFile = background("sea.bmp")}};

    QTest::keyClick(&form, Qt::Key_F5);
    ThemePreview* preview = form.themePreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    // Level with the editor, to its right as far as the screen allows.
    EXPECT_EQ(preview->frameGeometry().top(), form.frameGeometry().top());
    EXPECT_GT(preview->frameGeometry().left(), form.frameGeometry().left());
    EXPECT_TRUE(area.contains(preview->frameGeometry()));
    // The spy is attached after the key press and still catches the first build, because its
    // result arrives later, from the event loop.
    QSignalSpy rebuilt(preview, &ThemePreview::rebuilt);
    ASSERT_TRUE(rebuilt.wait(20000));
    ASSERT_EQ(preview->shownRecords().size(), 1);
    EXPECT_EQ(preview->database(), buildThemeInMemory(doc));
    EXPECT_EQ(preview->builds(), 1); // once, not again for the key

    // F5 with the window on screen builds again at once, in the editor and
    // in the preview.
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_F5);
    // The count goes up as soon as a build is asked for, while the signal follows when it is done.
    // Each build is waited for before the next key, so that every wait matches its own build.
    EXPECT_EQ(preview->builds(), 2);
    ASSERT_TRUE(rebuilt.wait(20000));
    QApplication::setActiveWindow(preview);
    QTest::keyClick(preview, Qt::Key_F5);
    EXPECT_EQ(preview->builds(), 3);
    ASSERT_TRUE(rebuilt.wait(20000));

    // A new theme on the editor's side is followed; F5 again keeps the window.
    doc.Backgrounds.clear();
    // Hidden, not closed for good: the menu command has to bring back the same window object.
    preview->hide();
    form.findChild<QAction*>("Previewtheme1")->trigger();
    EXPECT_EQ(form.themePreview(), preview);
    EXPECT_TRUE(preview->isVisible());
    ASSERT_TRUE(rebuilt.wait(20000));
    EXPECT_TRUE(preview->shownRecords().isEmpty());
    // The picture made by this test is the only file, so previewing wrote no database or project
    // into the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"sea.bmp"});
}

TEST_F(MainWindowTest, AboutNamesTheProgram)
{
    control<QAction>("About1")->trigger(); // as the ? menu does
    EXPECT_EQ(dialogs.informations, QStringList{"Orvella Vesterkit\nV1.0 Beta"});
}

} // namespace

// Stands after the unnamed namespace and can still use MainWindowTest, whose name stays visible to
// the end of the file.
TEST_F(MainWindowTest, TheMenusHoldTheirCommandsAndTheToolButtonsLieSideBySide)
{
    // Each menu's items in their order, "-" a separator, a submenu by its
    // menu's name.
    const auto items = [](const QMenu* menu) {
        // An action that opens a submenu is listed by the submenu's object name, so "Openrecent1"
        // below names a QMenu and not its action.
        QStringList names;
        for (const QAction* a : menu->actions())
            names.append(a->isSeparator() ? QStringLiteral("-")
                         : a->menu()      ? a->menu()->objectName()
                                          : a->objectName());
        return names;
    };
    const std::pair<const char*, QStringList> menus[] = {
        {"File1",
         {"New1", "Load1", "Openrecent1", "Importthemedatabase1", "Save1", "Saveas1", "-",
          "Createtheme1", "-", "Exit1"}},
        {"Edit1", {"Undo1", "Redo1"}},
        {"View1", {"Previewtheme1"}},
        {"N1", {"About1"}}};
    QStringList bar;
    for (const QAction* a : form.menuBar()->actions())
        bar.append(a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(bar, (QStringList{"File1", "Edit1", "View1", "N1"}));
    for (const auto& [menu, actions] : menus) {
        auto* m = form.findChild<QMenu*>(menu);
        ASSERT_NE(m, nullptr) << menu;
        // The whole list is compared in order, so adding, moving or removing a menu item means
        // changing the table above too.
        EXPECT_EQ(items(m), actions) << menu;
    }
    // The four buttons, 23 x 22 at x = 0, 24, 48 and 72 of the window's
    // client area, inside the strip over the pages; every one can be reached
    // with the mouse: none lies over another.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QList<QRect> taken;
    int x = 0;
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}) {
        auto* button = form.findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        // Measured from the central widget, as the position within the button's direct parent
        // would leave out any offset of the strip.
        EXPECT_EQ(button->mapTo(form.centralWidget(), QPoint(0, 0)).x(), x) << name;
        EXPECT_EQ(button->size(), QSize(23, 22)) << name;
        EXPECT_TRUE(button->parentWidget()->rect().contains(button->geometry())) << name;
        // A width of 23 and a gap of 1 pixel give the step of 24.
        x += 24;
        const QRect at(button->mapTo(&form, QPoint(0, 0)), button->size());
        for (const QRect& other : taken)
            EXPECT_FALSE(at.intersects(other)) << name;
        // childAt() gives the topmost visible child at that point, so it would return any other
        // widget covering the middle of the button. The window has to be shown for this.
        EXPECT_EQ(form.childAt(at.center()), button) << name;
        taken.append(at);
    }

    // A desktop whose style gives buttons larger icons (a large font DPI)
    // still sees the pictures at the size they are drawn, unscaled, inside
    // the buttons.
    struct LargeButtonIcons : QProxyStyle {
        // Both icon metrics answer 24 and the rest pass through, so a button that left its icon
        // size to the style would no longer report 16.
        int pixelMetric(PixelMetric metric, const QStyleOption* option,
                        const QWidget* widget) const override
        {
            return metric == PM_ButtonIconSize || metric == PM_SmallIconSize
                       ? 24
                       : QProxyStyle::pixelMetric(metric, option, widget);
        }
    } large;
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}) {
        auto* button = form.findChild<QToolButton*>(name);
        button->setStyle(&large);
        EXPECT_EQ(button->iconSize(), QSize(16, 16)) << name;
        // setStyle() does not take ownership and `large` is a local object, so the buttons, which
        // outlive it, must let go of it before the test returns.
        button->setStyle(nullptr);
    }
}
