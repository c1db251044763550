// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "app/ToolIcons.h"
#include "document/ProjectFile.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"
#include "ui/BackgroundsPage.h"
#include "ui/TFilenameEdit.h"
#include "ui/Tbackdialog.h"
#include "ui/Tprogress.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vk;

namespace
{

class WindowDetailsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
    TThemeDocument& doc = form.document();

    template <typename T = QWidget> T* control(const char* name)
    {
        return test::namedChild<T>(form, name);
    }
    // A project with three backgrounds, opened.
    void openThreeBackgrounds()
    {
        TThemeDocument theme;
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            theme.Backgrounds.append(BackgroundData{.SetIndex = 2,
                                                    .PageIndex = 4,
                                                    .StartHour = 0,
                                                    .EndHour = 24,
                                                    .ImageFile = dir.filePath(name)});
        SaveProject(theme, dir.filePath("three.ovt"));
        dialogs.fileReplies = {dir.filePath("three.ovt")};
        form.Load1Click();
        ASSERT_EQ(doc.Backgrounds.size(), 3);
    }
};

// The window, its pages and its controls carry their names as object
// names, which the tests and the screenshot tool find them by.
TEST_F(WindowDetailsTest, TheWindowAndItsPagesCarryTheirNames)
{
    EXPECT_EQ(form.objectName(), "Form1");
    for (const char* name :
         {"PageControl1", "TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "GroupBox2", "Edit1",
          "Edit2", "Label1", "Label2", "CheckBox3", "RxSplitter1"})
        EXPECT_NE(control(name), nullptr);
}

// Once an input has been handled the window is idle: no timer of it or of
// its pages keeps running (the history marks unsaved work at once).
TEST_F(WindowDetailsTest, AfterAnInputNoTimerOfTheWindowKeepsRunning)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(control<QLineEdit>("Edit1"), "A");
    EXPECT_EQ(doc.Name, "A");
    const auto timers = form.findChildren<QTimer*>();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::none_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); });
    }));
    EXPECT_TRUE(form.isWindowModified());
}

TEST_F(WindowDetailsTest, TabGoesFromFieldToFieldPastTheToolButtons)
{
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"})
        EXPECT_EQ(control<QToolButton>(name)->focusPolicy(), Qt::NoFocus) << name;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    control<QLineEdit>("Edit1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("Edit2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("Edit1"));
}

TEST_F(WindowDetailsTest, AfterOpenTheFirstBackgroundIsCurrentAndTheKeysActOnIt)
{
    openThreeBackgrounds();
    auto* grid = control<QTableWidget>("backGrid");
    EXPECT_EQ(grid->currentRow(), 0);

    // Edit (the button) and Enter (in the grid) open the entry in the dialog.
    QStringList edited;
    dialogs.modal = [&edited](QDialog& dialog) {
        edited.append(static_cast<Tbackdialog&>(dialog).FilenameEdit1->text());
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(control("Button3"), Qt::LeftButton);
    form.show();
    control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(edited, (QStringList{dir.filePath("a.bmp"), dir.filePath("b.bmp")}));

    // Delete removes the current entry.
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(doc.Backgrounds.size(), 2);
    EXPECT_EQ(doc.Backgrounds[0].ImageFile, dir.filePath("a.bmp"));
    EXPECT_EQ(doc.Backgrounds[1].ImageFile, dir.filePath("c.bmp"));
}

TEST(ProgressWindow, ClientAreaIs231By30AndGrowsOnlyWithALargerFont)
{
    const QFont desktop = QApplication::font();
    {
        Tprogress progress;
        EXPECT_EQ(progress.size(), QSize(231, 30)) << desktop.toString().toStdString();
    }
    QFont large = desktop;
    large.setPointSize(13);
    QApplication::setFont(large);
    {
        Tprogress progress;
        const auto* label = progress.findChild<QWidget*>("Label1");
        EXPECT_EQ(progress.width(), 231);
        EXPECT_GE(label->height(), label->fontMetrics().height());
        EXPECT_GE(progress.height(), label->geometry().bottom() + 1 + 8);
    }
    QApplication::setFont(desktop);
}

// At a device pixel ratio of 2 the tool icons are drawn at twice the
// resolution: sharp edges in the colours of the drawing, not an enlargement
// that blends them.
TEST(ToolIconsTest, AreDrawnSharpAtTwiceTheResolution)
{
    for (const QIcon& icon :
         {newThemeIcon(), openThemeIcon(), saveThemeIcon(), createThemeIcon()}) {
        const QImage normal = icon.pixmap(QSize(16, 16), 1.0).toImage();
        const QImage sharp = icon.pixmap(QSize(16, 16), 2.0).toImage();
        ASSERT_EQ(normal.size(), QSize(16, 16));
        ASSERT_EQ(sharp.size(), QSize(32, 32));
        QSet<QRgb> drawn;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                drawn.insert(normal.pixel(x, y));
        int foreign = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                foreign += !drawn.contains(sharp.pixel(x, y));
        EXPECT_EQ(foreign, 0);
        EXPECT_NE(sharp, normal.scaled(32, 32)); // drawn again, not enlarged
    }
}

} // namespace

namespace
{

// The labels and check boxes of a widget, shown, that are cut off: smaller
// than their text needs, or reaching out of their parent.
QStringList clipped(QWidget* top)
{
    QStringList found;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull() && !l->wordWrap())
            text = l->text();
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            text = b->text();
        if (text.isEmpty())
            continue;
        const QSize need = w->sizeHint();
        if (w->width() < need.width() || w->height() < need.height() ||
            !w->parentWidget()->rect().contains(w->geometry()))
            found.append(QStringLiteral("%1 (%2 x %3, needs %4 x %5)")
                             .arg(text)
                             .arg(w->width())
                             .arg(w->height())
                             .arg(need.width())
                             .arg(need.height()));
    }
    return found;
}

// Runs what showing the window left for the event loop: fitting the pages
// to the font (on a zero timer) and the layouts and resizes that follow.
void finishLayout()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

// With a 13-point desktop font the window grows as its pages need, and no
// label or check box on any page is cut off.
TEST(LargeFont, NoLabelIsClippedOnAnyPage)
{
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPointSize(13);
    QApplication::setFont(large);
    {
        test::FakeDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The pages take their room, then the window its size.
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return pages->width() > 401 && form.centralWidget()->width() > 415; }));
        EXPECT_GT(pages->width(), 401);
        EXPECT_GT(form.centralWidget()->width(), 415);
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            EXPECT_EQ(clipped(pages->widget(i)), QStringList()) << pages->tabText(i).toStdString();
        }
    }
    QApplication::setFont(desktop);
}

// With the usual desktop font of a Debian desktop, DejaVu Sans at 9 points
// (the setup script installs it), the window keeps its own geometry: a client
// area of 415 x 312 with the pages at (8, 32), 401 x 273.
TEST(UsualFont, TheWindowKeepsItsGeometry)
{
    if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const QFont desktop = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    {
        test::FakeDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        finishLayout();
        EXPECT_EQ(form.centralWidget()->size(), QSize(415, 312));
        EXPECT_EQ(form.findChild<QTabWidget*>("PageControl1")->geometry(), QRect(8, 32, 401, 273));
    }
    QApplication::setFont(desktop);
}
