// SPDX-License-Identifier: MIT
#include "ui/WindowPlacement.h"

#include "document/ThemeDocument.h"
#include "support/FakeDialogs.h"
#include "ui/BackgroundsPage.h"
#include "ui/QtDialogs.h"
#include "ui/Tbackdialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

// Readable failure messages.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

using namespace vk;

namespace
{

TEST(WindowPlacement, AFrameMovesTheLeastIntoTheArea)
{
    const QRect area(0, 30, 800, 570); // a panel along the top
    struct Case {
        const char* what;
        QRect frame;
        QRect placed;
    };
    const Case cases[] = {
        {"inside already", {100, 100, 300, 200}, {100, 100, 300, 200}},
        {"past the right edge", {700, 100, 300, 200}, {500, 100, 300, 200}},
        {"past the bottom", {100, 500, 300, 200}, {100, 400, 300, 200}},
        {"under the panel", {100, 0, 300, 200}, {100, 30, 300, 200}},
        {"off the left and the top", {-50, -80, 300, 200}, {0, 30, 300, 200}},
        {"far past the corner", {5000, 4000, 300, 200}, {500, 400, 300, 200}},
        {"wider than the area", {200, 100, 900, 200}, {0, 100, 900, 200}},
        {"higher than the area", {100, 200, 300, 700}, {100, 30, 300, 700}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedInside(c.frame, area), c.placed) << c.what;
    // A second screen to the right is an area of its own.
    EXPECT_EQ(placedInside({1700, 100, 300, 200}, {800, 0, 1024, 768}), QRect(1524, 100, 300, 200));
    // No area at all (no screen): the frame stays where it was asked for.
    EXPECT_EQ(placedInside({-50, 5000, 300, 200}, QRect()), QRect(-50, 5000, 300, 200));
}

// The offscreen platform's screen is 800 x 600: a small screen, on which the
// editor's window lies near the bottom right corner, partly off it.
struct WindowPlacementOnScreen : ::testing::Test {
    test::FakeDialogs dialogs;
    TThemeDocument doc;
    QWidget owner;
    BackgroundsPage* page = new BackgroundsPage(doc, dialogs);
    QRect available = QGuiApplication::primaryScreen()->availableGeometry();

    void SetUp() override
    {
        (new QVBoxLayout(&owner))->addWidget(page);
        owner.resize(415, 312);
        owner.move(available.right() - 200, available.bottom() - 150);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
};

TEST_F(WindowPlacementOnScreen, TheBackgroundDialogOpensInsideTheScreen)
{
    ASSERT_FALSE(available.isEmpty());
    QRect frame;
    const QWindow* above = nullptr;
    dialogs.modal = [&](QDialog& dialog) {
        dialog.show();
        frame = dialog.frameGeometry();
        above = dialog.windowHandle()->transientParent();
        return int(QDialog::Rejected);
    };
    page->Button2Click();
    ASSERT_TRUE(frame.isValid());
    // Kept above the editor's window by the desktop.
    EXPECT_EQ(above, owner.windowHandle());
    EXPECT_TRUE(available.contains(frame)) << frame.x() << ',' << frame.y();
    // As near the centre of the window as the screen allows.
    EXPECT_EQ(frame.right(), available.right());
    EXPECT_EQ(frame.bottom(), available.bottom());
}

// The desktop's own dialogs: the message boxes and the file and colour
// dialogs, placed by Qt over their parent.
TEST_F(WindowPlacementOnScreen, TheMessageBoxesAndFileDialogsOpenInsideTheScreen)
{
    QtDialogs real;
    QList<QRect> frames;
    const auto closeWhenShown = [&frames] {
        QTimer::singleShot(0, [&frames] {
            QWidget* shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            frames.append(shown->frameGeometry());
            shown->close();
        });
    };
    closeWhenShown();
    real.information(&owner, QStringLiteral("A message that is long enough to be wide"));
    closeWhenShown();
    real.askSave(&owner, QStringLiteral("Save changes to the theme?"));
    closeWhenShown();
    FileDialogRequest request;
    request.dialog = QStringLiteral("PlacementDialog");
    request.title = QStringLiteral("Open");
    real.openFile(&owner, request);
    closeWhenShown();
    real.chooseColor(&owner, 0x00FFFFFF);
    ASSERT_EQ(frames.size(), 4);
    for (const QRect& frame : frames)
        EXPECT_TRUE(available.contains(frame)) << ::testing::PrintToString(frame);
}

// A place on no screen (a screen since unplugged) is taken to mean the
// primary one, and the window opens inside it.
TEST_F(WindowPlacementOnScreen, AWindowAskedForOffEveryScreenOpensOnThePrimaryOne)
{
    ASSERT_EQ(QGuiApplication::screenAt(QPoint(5000, 4000)), nullptr);
    EXPECT_EQ(availableAreaAt(QPoint(5000, 4000)), available);
    QWidget window;
    window.resize(300, 200);
    placeWindow(&window, QPoint(5000, 4000));
    EXPECT_TRUE(available.contains(window.geometry()))
        << ::testing::PrintToString(window.geometry());
}

// Counts how often its own handling of a showing runs.
template <typename Widget> struct Counting : Widget {
    using Widget::Widget;
    int showings = 0;
    void showEvent(QShowEvent* event) override
    {
        ++showings;
        Widget::showEvent(event);
    }
};
using CountingDialog = Counting<QDialog>;

// A dialog placed on showing is shown once: its own handling of the showing
// runs once, not again after the placing.
TEST_F(WindowPlacementOnScreen, ADialogPlacedOnShowingIsShownOnce)
{
    DialogsInsideScreen placing;
    CountingDialog dialog(&owner);
    dialog.resize(200, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.showings, 1);
    EXPECT_TRUE(available.contains(dialog.frameGeometry()));

    // Once it is up, the user may move it anywhere, partly off the screen too.
    const QPoint moved(available.right() - 50, available.top() + 20);
    dialog.move(moved);
    QTest::keyClick(&dialog, Qt::Key_A);
    dialog.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.pos(), moved);
}

// A dialog made part of another window is no window of its own, and stays
// where that window puts it, even partly outside it.
TEST_F(WindowPlacementOnScreen, ADialogInsideAnotherWindowIsLeftWhereItIs)
{
    DialogsInsideScreen placing;
    auto* inside = new CountingDialog(&owner);
    inside->setWindowFlags(Qt::Widget);
    inside->setGeometry(-20, -10, 120, 60);
    inside->show();
    EXPECT_EQ(inside->pos(), QPoint(-20, -10));
    // It, and every window that is no dialog, handles its showing itself.
    EXPECT_EQ(inside->showings, 1);
    Counting<QWidget> window;
    window.show();
    EXPECT_EQ(window.showings, 1);
}

TEST_F(WindowPlacementOnScreen, AWindowLargerThanTheScreenIsMadeToFit)
{
    QWidget large;
    large.resize(available.width() + 300, available.height() + 200);
    centreWindowOver(&large, &owner);
    EXPECT_EQ(large.frameGeometry().topLeft(), available.topLeft());
    EXPECT_TRUE(available.contains(large.frameGeometry()));
    // Larger in one direction only: made smaller in that one.
    const struct {
        const char* what;
        QSize size;
        QSize placed;
    } cases[] = {
        {"wider", {available.width() + 300, 200}, {available.width(), 200}},
        {"higher", {300, available.height() + 200}, {300, available.height()}},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(c.size);
        placeWindow(&window, available.topLeft());
        EXPECT_EQ(window.size(), c.placed) << c.what;
    }

    // One that cannot be made smaller keeps its title bar on the screen.
    QWidget fixed;
    fixed.setFixedSize(available.width() + 300, 100);
    placeWindow(&fixed, QPoint(available.right(), available.top() + 40));
    EXPECT_EQ(fixed.pos(), QPoint(available.left(), available.top() + 40));
}

// A window given a size before it is shown keeps it, wherever it is put; one
// never laid out is placed with the size it shows with, so a small one
// opens where it is asked to.
TEST_F(WindowPlacementOnScreen, AWindowIsPlacedWithTheSizeItShowsWith)
{
    const QPoint asked(available.right() - 150, available.top() + 40);
    const struct {
        const char* what;
        std::function<void(QWidget*)> place;
    } placers[] = {
        {"placed", [&](QWidget* w) { placeWindow(w, asked); }},
        {"centred", [&](QWidget* w) { centreWindowOver(w, &owner); }},
    };
    for (const auto& p : placers) {
        SCOPED_TRACE(p.what);
        QLabel sized(QStringLiteral("A window of its own size"));
        sized.resize(300, 200);
        p.place(&sized);
        EXPECT_EQ(sized.size(), QSize(300, 200));
    }

    // Centred by the size it shows with, too.
    owner.move(available.center() - QPoint(owner.width() / 2, owner.height() / 2));
    QLabel centred(QStringLiteral("Small"));
    centreWindowOver(&centred, &owner);
    // Its frame, not drawn yet, at its position and as wide as the owner's.
    const QRect ownerFrame = owner.frameGeometry();
    const QRect frame(centred.pos(), centred.size() + ownerFrame.size() - owner.geometry().size());
    const QPoint off = frame.center() - ownerFrame.center();
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << ',' << off.y();

    QLabel fresh(QStringLiteral("Small"));
    placeWindow(&fresh, asked);
    EXPECT_EQ(fresh.pos(), asked);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    EXPECT_TRUE(available.contains(fresh.frameGeometry()))
        << ::testing::PrintToString(fresh.frameGeometry());
}

// Only a window on screen shows what the desktop draws around a window;
// one hidden since stands in for nothing, so a window placed by it at the
// screen's edge is placed by its own size.
TEST_F(WindowPlacementOnScreen, AHiddenWindowStandsInForNoFrame)
{
    owner.hide();
    QWidget fresh;
    fresh.resize(200, 100);
    const QPoint edge(available.right() + 1 - 200, available.top() + 40);
    placeWindow(&fresh, edge, &owner);
    EXPECT_EQ(fresh.pos(), edge);
}

} // namespace
