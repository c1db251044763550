// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "document/ProjectFile.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"
#include "ui/BackgroundsPage.h"
#include "ui/ColorPanel.h"
#include "ui/TFilenameEdit.h"
#include "ui/Tbackdialog.h"
#include "ui/ThemeEdits.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// gtest finds this overload by argument-dependent lookup, so it has to stay outside namespace vk
// and the unnamed namespace below. One entry per line lets two lists from shown() be compared
// control by control in a failure message.
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << "{\n  " << texts.join("\n  ").toStdString() << "\n}";
}

using namespace vk;

namespace
{

// Written straight into the document by digitsFromFont and the typing test, so that the digits
// come from a named font and not from whatever a new theme holds.
const QString kFont = QStringLiteral("DejaVu Sans");

// Gives each test a window, a theme and scripted dialogs of its own. Tests prepare a theme by
// writing to doc, which makes no undo step, and then call form.showDocument() to bring the
// controls in line; what the user does goes through real key and mouse events, which do make
// steps.
class UndoTest : public ::testing::Test
{
public: // the table of actions reaches in
    QTemporaryDir dir;
    // Declared before form, which is constructed with a reference to it: members are built in this
    // order and destroyed in reverse, so the dialogs outlive the window.
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
    // A reference to the window's live theme, not a copy. Tests that need to compare with an
    // earlier state must copy it into a TThemeDocument first.
    TThemeDocument& doc = form.document();

    void SetUp() override
    {
        form.show();
        form.activateWindow();
        // Without an active window QApplication::focusWidget() is null and press() has nowhere to
        // send its keys. A fatal failure here keeps gtest from running the test body at all.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    template <typename T = QWidget> T* control(const char* name)
    {
        return test::namedChild<T>(form, name);
    }
    QAction* action(const char* name) { return control<QAction>(name); }
    void showPage(int index) { control<QTabWidget>("PageControl1")->setCurrentIndex(index); }

    // Writes a BMP into the temporary directory and returns its full path. The red corner pixel
    // means a picture holds a second colour besides its fill. A repeated name overwrites the
    // earlier file, which is what happens to a.bmp and b.bmp each time twoBackgrounds runs in the
    // same test.
    QString picture(const QString& name, QSize size, QRgb colour = qRgb(40, 90, 200))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        const QString p = path(name);
        EXPECT_TRUE(image.save(p, "BMP"));
        return p;
    }

    // Presses a key on whatever has the focus, as the user does.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Asked afresh for each key, because the key before may have moved the focus. The
        // assertion below leaves only press() when it fails; the caller carries on.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
    void focus(const char* name)
    {
        QWidget* field = control(name);
        // The reason matters: a QLineEdit entered by Tab selects its whole text, so what is typed
        // next replaces the old contents instead of being added to them.
        field->setFocus(Qt::TabFocusReason);
        // Compound controls such as spin boxes may hand the focus to an inner editor, so focus on
        // a descendant counts as well.
        ASSERT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget())) << name;
    }

    // What the window's controls show: their values, enabled and shown
    // states and pictures. Undo and redo must put it back as it was.
    QStringList shown()
    {
        // Each entry reads name=value, then on or off, then hidden where that applies: an enabled,
        // visible Edit1 holding Harbour gives "Edit1=Harbour on". Visibility is taken relative to
        // the form, so controls on a tab page that is not current count as hidden, and two
        // snapshots compare only if the same page is open.
        QStringList state;
        for (QWidget* w : form.findChildren<QWidget*>()) {
            const QString name = w->objectName();
            // Unnamed widgets could not be told apart in the list, and names with the qt_ prefix
            // belong to the inner parts of Qt's own controls.
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue;
            QString value;
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                value = edit->text();
            else if (auto* box = qobject_cast<QComboBox*>(w))
                value = QString::number(box->currentIndex());
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                value = check->isChecked() ? "checked" : "unchecked";
            else if (auto* spin = qobject_cast<QSpinBox*>(w))
                value = QString::number(spin->value());
            else if (auto* panel = qobject_cast<ColorPanel*>(w))
                value = QString::number(panel->color(), 16);
            else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
                // The bar after each cell keeps the boundaries: cells "ab" and "c" give "ab|c|",
                // while "a" and "bc" give "a|bc|". A cell without an item shows as "-", which
                // differs from one with empty text.
                for (int r = 0; r < grid->rowCount(); ++r)
                    for (int c = 0; c < grid->columnCount(); ++c)
                        value += (grid->item(r, c) ? grid->item(r, c)->text() : "-") + "|";
            } else if (auto* label = qobject_cast<QLabel*>(w))
                // A hidden picture is not seen, whatever it holds.
                value =
                    label->pixmap().isNull() || !label->isVisibleTo(&form)
                        ? label->text()
                        : QString::number(qHash(QByteArray(
                              reinterpret_cast<const char*>(label->pixmap().toImage().constBits()),
                              label->pixmap().toImage().sizeInBytes())));
            else
                continue;
            // The arg() overload with several strings fills the places in one pass, so a %1 typed
            // into a field stays as it is and is not replaced in turn.
            state << QStringLiteral("%1=%2 %3%4")
                         .arg(name, value, w->isEnabled() ? "on" : "off",
                              w->isVisibleTo(&form) ? "" : " hidden");
        }
        // Sorting makes the snapshot independent of the order in which findChildren meets the
        // widgets, so only a real difference in a control can make two snapshots unequal.
        state.sort();
        return state;
    }
};

// One row of the table below. A row must leave the window unmodified after setUp, and act must
// change the theme by exactly one undo step; the test checks both.
struct UndoableAction {
    const char* what;
    const char* step; // the step's name, as the Edit menu shows it
    int page;
    // May be empty, in which case the action starts from the new theme. It runs after New and
    // after the page is opened.
    std::function<void(UndoTest&)> setUp; // the theme before, made directly
    std::function<void(UndoTest&)> act;   // what the user does in the window
};

// A theme with two backgrounds, the second one selected.
void twoBackgrounds(UndoTest& t)
{
    // Assigned directly, so the two entries are part of the starting state and not steps that
    // could be undone. They differ in each index and in their hours, 0 to 12 and 12 to 24, so an
    // action landing on the wrong entry shows.
    t.doc.Backgrounds = {BackgroundData{.SetIndex = 2,
                                        .PageIndex = 4,
                                        .StartHour = 0,
                                        .EndHour = 12,
                                        .ImageFile = t.picture("a.bmp", {160, 124})},
                         BackgroundData{.SetIndex = 0,
                                        .PageIndex = 1,
                                        .StartHour = 12,
                                        .EndHour = 24,
                                        .ImageFile = t.picture("b.bmp", {160, 124})}};
    t.form.showDocument();
    // Selected only after showDocument() has brought the new entries into the grid. The second row
    // is used because an action that fell back to the first row would otherwise go unnoticed.
    t.control<QTableWidget>("backGrid")->selectRow(1);
}

void digitsFromFont(UndoTest& t)
{
    // The font has to be set before the strip is rendered from it, and the strip rendered before
    // the window shows it.
    t.doc.NumbersFont = kFont;
    t.doc.RenderNumbersImage();
    t.form.showDocument();
}

void defaultSymbols(UndoTest& t)
{
    t.doc.SetDefaultSymbols();
    t.form.showDocument();
}

// Transparent colours that no pixel of the strips has, so that any pixel
// picked changes them.
constexpr WinColor kNoStripColor = 0x123456;
void digitsWithOddTransparent(UndoTest& t)
{
    // Set before digitsFromFont, which ends by showing the document; set afterwards, the window
    // would still show the old colour and the first snapshot would be wrong.
    t.doc.NumbersTransColor = kNoStripColor;
    digitsFromFont(t);
}
void symbolsWithOddTransparent(UndoTest& t)
{
    t.doc.SymbolsTransColor = kNoStripColor;
    defaultSymbols(t);
}

// The rows mix keyboard and mouse on purpose of coverage: where act leaves the focus decides which
// widget receives the Ctrl+Z that follows. Replies for a dialog are put in place before the event
// that opens it, since the dialog is answered while that event is being handled.
const UndoableAction kActions[] = {
    {"name typed",
     "Change name",
     0,
     {},
     [](UndoTest& t) {
         t.focus("Edit1");
         QTest::keyClicks(QApplication::focusWidget(), "Harbour");
         UndoTest::press(Qt::Key_Tab);
     }},
    {"info typed",
     "Change info",
     0,
     {},
     [](UndoTest& t) {
         t.focus("Edit2");
         // No Tab here, unlike the row above: the focus stays in the field, so the undo shortcut
         // is pressed inside a line edit, which has an undo of its own.
         QTest::keyClicks(QApplication::focusWidget(), "Night and day");
     }},
    {"default colour from the keyboard",
     "Change default text color",
     0,
     {},
     [](UndoTest& t) {
         t.focus("Panel6");
         t.dialogs.colorReplies = {0x00FF00};
         UndoTest::press(Qt::Key_Space);
     }},
    {"Handera switched on", "Change Handera resolution", 0, defaultSymbols,
     [](UndoTest& t) { QTest::mouseClick(t.control<QCheckBox>("CheckBox3"), Qt::LeftButton); }},
    {"background depth",
     "Change background colors",
     1,
     {},
     [](UndoTest& t) {
         t.focus("ComboBox1");
         // Up moves to the previous entry and does nothing on the first one, so this row relies on
         // a new theme not starting at the top of the list.
         UndoTest::press(Qt::Key_Up);
     }},
    {"dithering",
     "Change dithering",
     1,
     {},
     [](UndoTest& t) {
         t.focus("backdither");
         UndoTest::press(Qt::Key_Space);
     }},
    {"background added", "Add background", 1, twoBackgrounds,
     [](UndoTest& t) {
         const QString sea = t.picture("sea.bmp", {160, 124});
         // Called with the dialog in place of a user; its return value stands for the dialog's
         // result. The path is captured by value because the function stays stored in dialogs
         // after this lambda has returned.
         t.dialogs.modal = [sea](QDialog& dialog) {
             auto& back = static_cast<Tbackdialog&>(dialog);
             back.FilenameEdit1->setText(sea);
             back.ComboBox3->setCurrentIndex(6);
             return int(QDialog::Accepted);
         };
         QTest::mouseClick(t.control<QPushButton>("Button2"), Qt::LeftButton);
     }},
    {"background edited", "Edit background", 1, twoBackgrounds,
     [](UndoTest& t) {
         t.dialogs.modal = [](QDialog& dialog) {
             // The selected entry has PageIndex 1, so index 3 is a real change. Choosing 1 would
             // leave the theme as it was and the wait for a change would fail.
             static_cast<Tbackdialog&>(dialog).ComboBox2->setCurrentIndex(3);
             return int(QDialog::Accepted);
         };
         QTest::mouseClick(t.control<QPushButton>("Button3"), Qt::LeftButton);
     }},
    {"background deleted", "Delete background", 1, twoBackgrounds,
     [](UndoTest& t) {
         t.focus("backGrid");
         UndoTest::press(Qt::Key_Delete);
     }},
    {"digit depth",
     "Change digit colors",
     2,
     {},
     [](UndoTest& t) {
         t.focus("ComboBox2");
         UndoTest::press(Qt::Key_Up);
     }},
    {"digit colour", "Change digit color", 2, digitsFromFont,
     [](UndoTest& t) {
         t.focus("Panel2");
         t.dialogs.colorReplies = {0x0000FF};
         UndoTest::press(Qt::Key_Return);
     }},
    {"digit background", "Change digit background", 2, digitsFromFont,
     [](UndoTest& t) {
         t.dialogs.colorReplies = {0x00FFFF};
         QTest::mouseClick(t.control("Panel3"), Qt::LeftButton);
     }},
    {"font", "Change font", 2, digitsFromFont,
     [](UndoTest& t) {
         t.focus("FontComboBox1");
         // Moves to the next font in the list, so the row needs at least one entry after kFont.
         UndoTest::press(Qt::Key_Down);
     }},
    {"size", "Change size", 2, digitsFromFont,
     [](UndoTest& t) {
         t.focus("SpinEdit1");
         UndoTest::press(Qt::Key_Up);
     }},
    {"move", "Move digits", 2, digitsFromFont,
     [](UndoTest& t) {
         t.focus("SpinEdit3");
         UndoTest::press(Qt::Key_Down);
     }},
    {"digit transparency", "Change transparency", 2, digitsFromFont,
     [](UndoTest& t) { QTest::mouseClick(t.control<QCheckBox>("usetrans"), Qt::LeftButton); }},
    {"digit transparent colour clicked", "Pick transparent color", 2, digitsWithOddTransparent,
     [](UndoTest& t) {
         QTest::mousePress(t.control("Image1"), Qt::LeftButton, {}, QPoint(5, 20));
         QTest::mouseRelease(t.control("Image1"), Qt::LeftButton, {}, QPoint(5, 20));
     }},
    {"digit transparent colour from the keyboard", "Pick transparent color", 2,
     digitsWithOddTransparent,
     [](UndoTest& t) {
         // The menu of the strip's colours, the background's white first.
         auto* pick = t.control<QToolButton>("numberspick");
         QMenu* menu = pick->menu();
         // An open tool button menu holds control until it closes, so its keys are arranged before
         // Space opens it. The connection is single-shot, so a later opening would not be sent the
         // same keys.
         QObject::connect(
             menu, &QMenu::aboutToShow, menu,
             [menu] {
                 // aboutToShow is emitted before the menu is on the screen. The queued call waits
                 // for the next pass of the event loop, when the menu can take keys.
                 QMetaObject::invokeMethod(
                     menu,
                     [menu] {
                         // With nothing highlighted yet, Down goes to the first entry, the white
                         // one, and Return chooses it.
                         QTest::keyClick(menu, Qt::Key_Down);
                         QTest::keyClick(menu, Qt::Key_Return);
                     },
                     Qt::QueuedConnection);
             },
             Qt::SingleShotConnection);
         t.focus("numberspick");
         UndoTest::press(Qt::Key_Space);
         // The menu had the focus while it was open.
         // The menu was the active window while it was open; the desktop
         // gives the activation back to the window.
         t.form.windowHandle()->requestActivate();
         ASSERT_TRUE(QTest::qWaitFor([&t] { return QApplication::activeWindow() == &t.form; }));
         // The undo shortcut is sent to the focus widget, so the focus must be back inside the
         // window before the test goes on.
         t.focus("numberspick");
     }},
    {"digits loaded", "Load digits", 2, digitsFromFont,
     [](UndoTest& t) {
         t.dialogs.fileReplies = {t.picture("digits.bmp", {240, 40}, qRgb(0, 200, 0))};
         QTest::mouseClick(t.control<QPushButton>("loadbutton"), Qt::LeftButton);
     }},
    {"digits cleared", "Clear digits", 2, digitsFromFont,
     [](UndoTest& t) { QTest::mouseClick(t.control<QPushButton>("Button1"), Qt::LeftButton); }},
    {"symbol depth", "Change symbol colors", 3, defaultSymbols,
     [](UndoTest& t) {
         t.focus("ComboBox3");
         // Home jumps to the first entry, which is a change only while the theme's symbol depth is
         // a later one.
         UndoTest::press(Qt::Key_Home);
     }},
    {"symbol transparency", "Change transparency", 3, defaultSymbols,
     [](UndoTest& t) { QTest::mouseClick(t.control<QCheckBox>("symtrans"), Qt::LeftButton); }},
    {"symbol transparent colour clicked", "Pick transparent color", 3, symbolsWithOddTransparent,
     [](UndoTest& t) {
         QTest::mousePress(t.control("Image2"), Qt::LeftButton, {}, QPoint(10, 20));
         QTest::mouseRelease(t.control("Image2"), Qt::LeftButton, {}, QPoint(10, 20));
     }},
    {"symbols loaded", "Load symbols", 3, defaultSymbols,
     [](UndoTest& t) {
         t.dialogs.fileReplies = {t.picture("symbols.bmp", {128, 40}, qRgb(200, 0, 0))};
         QTest::mouseClick(t.control<QPushButton>("Button5"), Qt::LeftButton);
     }},
    {"default symbols",
     "Default symbols",
     3,
     {},
     [](UndoTest& t) { QTest::mouseClick(t.control<QPushButton>("Button6"), Qt::LeftButton); }},
    {"symbols cleared", "Clear symbols", 3, defaultSymbols,
     [](UndoTest& t) { QTest::mouseClick(t.control<QPushButton>("Button7"), Qt::LeftButton); }},
    {"symbol colour exchanged", "Exchange symbol color", 3, defaultSymbols,
     [](UndoTest& t) {
         t.dialogs.colorReplies = {0xFF0000};
         QTest::mouseClick(t.control<QPushButton>("Button8"), Qt::LeftButton);
     }},
};

// Runs each row in the same window: new theme, setUp, snapshot, action, then undo, redo, undo and
// redo again. Both the theme and the visible controls are compared, since either could be restored
// without the other. A failing ASSERT in this body ends the whole test, so the rows after it are
// not run.
TEST_F(UndoTest, EveryActionIsOneStepThatUndoAndRedoPutBackExactly)
{
    int done = 0;
    for (const UndoableAction& a : kActions) {
        SCOPED_TRACE(a.what);
        // The row before ends with a modified theme, so New has to be confirmed. Assigning
        // replaces the list, so a reply left unused does not pile up for later rows.
        dialogs.confirmReplies = {true};
        form.New1Click();
        // Drops the function an earlier row installed, so it cannot answer a dialog in this one.
        dialogs.modal = nullptr;
        showPage(a.page);
        if (a.setUp)
            a.setUp(*this);
        // Guards the starting point: a setUp that marked the window as modified would make the
        // check after the undo meaningless.
        ASSERT_FALSE(form.isWindowModified());
        // A copy, because doc itself changes with the action. The matching copy called after is
        // taken only once the change has arrived, or it could catch the old theme.
        const TThemeDocument before = doc;
        const QStringList shownBefore = shown();
        const int steps = form.edits().stack().count();

        a.act(*this);
        ++done;
        // The action changed the theme (a menu's choice comes once it is shown).
        ASSERT_TRUE(QTest::qWaitFor([&] { return !doc.sameTheme(before); }));
        const TThemeDocument after = doc;
        const QStringList shownAfter = shown();
        EXPECT_EQ(form.edits().stack().count(), steps + 1);
        // For the first row the text is "&Undo Change name", so the step's name is checked
        // together with the menu entry.
        EXPECT_EQ(action("Undo1")->text(), QStringLiteral("&Undo %1").arg(a.step));
        EXPECT_TRUE(form.isWindowModified());

        // The window's shortcuts, wherever the focus is.
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(doc == before);
        EXPECT_EQ(shown(), shownBefore);
        EXPECT_FALSE(form.isWindowModified());
        EXPECT_EQ(action("Redo1")->text(), QStringLiteral("&Redo %1").arg(a.step));

        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(doc == after);
        EXPECT_EQ(shown(), shownAfter);
        EXPECT_TRUE(form.isWindowModified());

        // A second round shows that a redone step can be undone again, and tries Ctrl+Y, the other
        // redo shortcut. With the only step redone, nothing is left to redo.
        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(doc == after);
        EXPECT_FALSE(action("Redo1")->isEnabled());
    }
    EXPECT_EQ(done, std::size(kActions));
}

// A step undone or redone leaves the grid on the entry the user was on, so
// that Edit goes on acting on it.
TEST_F(UndoTest, UndoAndRedoStayOnTheSelectedBackground)
{
    showPage(1);
    twoBackgrounds(*this);
    auto* grid = control<QTableWidget>("backGrid");
    // Gives the selected row, or -1 if none is selected. selectedRows() lists only rows selected
    // across all their columns.
    const auto selectedRow = [grid] {
        const QModelIndexList rows = grid->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.constFirst().row();
    };
    QString editing; // the picture of the entry the dialog opens on
    // Notes which entry the dialog was opened on before changing it. The change touches only
    // ComboBox2, so the picture's path still identifies the entry afterwards.
    dialogs.modal = [&editing](QDialog& dialog) {
        auto& back = static_cast<Tbackdialog&>(dialog);
        editing = back.FilenameEdit1->text();
        back.ComboBox2->setCurrentIndex(3);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(control<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_EQ(editing, doc.Backgrounds[1].ImageFile);
    ASSERT_EQ(doc.Backgrounds[1].PageIndex, 3);

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Backgrounds[1].PageIndex, 1);
    // PageIndex goes 1, 3, back to 1 and to 3 again, while the selection must stay on row 1
    // through each refresh of the grid.
    EXPECT_EQ(selectedRow(), 1);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc.Backgrounds[1].PageIndex, 3);
    EXPECT_EQ(selectedRow(), 1);

    // Emptied so that the path from the first opening cannot satisfy the check below if no dialog
    // opens.
    editing.clear();
    QTest::mouseClick(control<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_EQ(editing, doc.Backgrounds[1].ImageFile);
}

// Consecutive keys in a field merge into one step, and leaving the field ends it: "Harb" and "our"
// make one, "Night" in the next field a second, and " 2" after coming back to the first field a
// third.
TEST_F(UndoTest, TypingIsOneStepUntilTheFieldLosesTheFocus)
{
    auto* name = control<QLineEdit>("Edit1");
    ASSERT_TRUE(name->hasFocus()); // where the window starts
    QTest::keyClicks(name, "Harb");
    QTest::keyClicks(name, "our");
    EXPECT_EQ(form.edits().stack().count(), 1);
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "Night");
    focus("Edit1");
    QTest::keyClicks(name, " 2");
    EXPECT_EQ(form.edits().stack().count(), 3);

    // Ctrl+Z in the field is the window's undo, not the field's own.
    press(Qt::Key_Z, Qt::ControlModifier);
    // The steps come off in reverse: " 2" goes and "Harbour" returns, then the description
    // empties, then the name.
    EXPECT_EQ(doc.Name, "Harbour");
    EXPECT_EQ(name->text(), "Harbour");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Description, "");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Name, "");
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_FALSE(action("Undo1")->isEnabled());
    EXPECT_EQ(action("Undo1")->text(), "&Undo");

    // Typing after an undo is a step of its own, and replaces what could be
    // redone.
    QTest::keyClicks(name, "Sea");
    // The three undone steps are dropped when the new one is pushed, so the count is 1 and not 4.
    EXPECT_EQ(form.edits().stack().count(), 1);
    EXPECT_FALSE(action("Redo1")->isEnabled());

    // The digits' size typed in its field: one step too.
    showPage(2);
    // Set directly and therefore not counted as a step: the count rises from 1 to 2 through the
    // size alone.
    doc.NumbersFont = kFont;
    form.showDocument();
    focus("SpinEdit1");
    auto* size = control<QSpinBox>("SpinEdit1");
    // With the old 40 selected, the typed digits replace it. The value may pass through 1 and 12
    // on its way to 120, and those changes have to merge into one step.
    size->selectAll();
    QTest::keyClicks(size, "120");
    EXPECT_EQ(doc.NumbersSize, 120);
    EXPECT_EQ(form.edits().stack().count(), 2);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.NumbersSize, 40);
    EXPECT_EQ(size->value(), 40);
}

// Follows the modified mark through saving, undoing past the save, opening, New, and loads that
// fail wholly or in part. The parts share one window and build on each other's state, so their
// order matters.
TEST_F(UndoTest, TheMarkFollowsWhereTheHistoryWasSaved)
{
    QTest::keyClicks(control<QLineEdit>("Edit1"), "Harbour");
    dialogs.fileReplies = {path("harbour.ovt")};
    press(Qt::Key_S, Qt::ControlModifier); // Save as, never saved before
    ASSERT_EQ(doc.FileName, path("harbour.ovt"));
    EXPECT_FALSE(form.isWindowModified());

    // Typing on after the save is a step of its own: undoing it is the
    // saved theme again.
    QTest::keyClicks(control<QLineEdit>("Edit1"), "!");
    // If the "!" merged into the step made before the save, a single undo would go from "Harbour!"
    // to an empty name and skip the saved state.
    EXPECT_TRUE(form.isWindowModified());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Name, "Harbour");
    EXPECT_FALSE(form.isWindowModified());
    // Before the save: modified, although the project file's name stays.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Name, "");
    EXPECT_EQ(doc.FileName, path("harbour.ovt"));
    EXPECT_TRUE(form.isWindowModified());
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(form.isWindowModified());

    // Open starts a history of its own, and puts the focus on the name.
    TThemeDocument other;
    other.Name = "Other";
    SaveProject(other, path("other.ovt"));
    dialogs.fileReplies = {path("other.ovt")};
    // Moves the focus off the name first; otherwise the check that Open puts it there would prove
    // nothing.
    focus("Edit2");
    form.Load1Click();
    EXPECT_EQ(form.edits().stack().count(), 0);
    EXPECT_FALSE(action("Undo1")->isEnabled());
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_TRUE(control<QLineEdit>("Edit1")->hasFocus());

    // So does New.
    QTest::keyClicks(control<QLineEdit>("Edit1"), "x");
    dialogs.confirmReplies = {true};
    form.New1Click();
    EXPECT_EQ(form.edits().stack().count(), 0);
    EXPECT_FALSE(form.isWindowModified());

    // A file that cannot be read leaves the theme's history and its saved
    // state as they were.
    QTest::keyClicks(control<QLineEdit>("Edit1"), "y");
    // The theme is modified, so loading asks about it first. Choosing Discard must not yet give up
    // the theme, because the file then turns out to be unreadable and "y" has to survive with its
    // one step.
    dialogs.saveReplies = {test::FakeDialogs::SaveChoice::Discard};
    dialogs.fileReplies = {path("missing.ovt")};
    form.Load1Click();
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(doc.Name, "y");
    EXPECT_EQ(form.edits().stack().count(), 1);
    EXPECT_TRUE(form.isWindowModified());
    dialogs.saveReplies = {test::FakeDialogs::SaveChoice::Discard};
    dialogs.fileReplies = {path("other.ovt")};
    form.Load1Click();
    EXPECT_FALSE(form.isWindowModified());
    // No save reply this time, as the theme just loaded has no changes. A failed load must not
    // mark it as modified either.
    dialogs.fileReplies = {path("missing.ovt")};
    form.Load1Click();
    EXPECT_EQ(doc.Name, "Other");
    EXPECT_FALSE(form.isWindowModified());

    // A project read only in part is in no file, with nothing to undo; New
    // after it is a theme with no unsaved work.
    QFile half(path("half.ovt"));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    // The entry has the word "one" where the next fields hold numbers. Its error is the third,
    // after the two for the missing file.
    half.write("[theme]\nname=Half\n[back]\n0=a.bmp|one|0|0|0\n");
    half.close();
    dialogs.fileReplies = {path("half.ovt")};
    form.Load1Click();
    EXPECT_EQ(dialogs.errors.size(), 3);
    EXPECT_EQ(form.edits().stack().count(), 0);
    // Modified although the history is empty, so the mark cannot be worked out from the undo stack
    // alone.
    EXPECT_TRUE(form.isWindowModified());
    dialogs.confirmReplies = {true};
    form.New1Click();
    EXPECT_FALSE(form.isWindowModified());
}

TEST_F(UndoTest, MenuAndShortcuts)
{
    QStringList menus;
    for (QAction* menu : form.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus.mid(0, 3), QStringList({"&File", "&Edit", "&View"}));
    EXPECT_EQ(action("Undo1")->shortcut(), QKeySequence("Ctrl+Z"));
    // The order counts: the first sequence is the action's primary shortcut, the one a menu shows.
    EXPECT_EQ(action("Redo1")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(action("Saveas1")->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(action("Exit1")->shortcut(), QKeySequence("Ctrl+Q"));

    // Nothing to undo: the shortcut does nothing, and says so by being off.
    EXPECT_FALSE(action("Undo1")->isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.edits().stack().count(), 0);

    // A colour dialog confirmed with the colour the swatch had is no step.
    focus("Panel5");
    // Replies with the colour the theme already has, so accepting the dialog changes nothing and
    // no step may appear.
    dialogs.colorReplies = {doc.ColorB};
    press(Qt::Key_Space);
    EXPECT_EQ(dialogs.colorInitials, QList<WinColor>({kWhite}));
    EXPECT_EQ(form.edits().stack().count(), 0);

    // Every colour dialog opens at the colour it changes: the digits' own,
    // and for the exchange, the transparent colour that goes.
    doc.NumbersFrontColor = 0x0000C0;
    doc.SetDefaultSymbols();
    doc.SymbolsTransColor = 0x00C000;
    form.showDocument();
    showPage(2);
    QTest::mouseClick(control("Panel2"), Qt::LeftButton);
    showPage(3);
    QTest::mouseClick(control<QPushButton>("Button8"), Qt::LeftButton);
    // The list keeps growing through the test: white from the swatch above, then the digits'
    // colour, then the symbols' transparent colour. The values set above differ, so a dialog
    // opened on the wrong one is noticed.
    EXPECT_EQ(dialogs.colorInitials, QList<WinColor>({kWhite, 0x0000C0, 0x00C000}));
    showPage(0);

    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
