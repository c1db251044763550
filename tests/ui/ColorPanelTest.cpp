// SPDX-License-Identifier: MIT
#include "ui/ColorPanel.h"

#include "ui/FieldLabels.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vk;

namespace
{

// A clickable panel, 40 x 20, in a dialog of its own.
struct ColorPanelTest : ::testing::Test {
    QDialog window;
    ColorPanel* panel = new ColorPanel(&window);

    void SetUp() override
    {
        panel->setGeometry(10, 10, 40, 20);
        window.resize(100, 50);
    }

    void showWithFocus()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        panel->setFocus();
        ASSERT_TRUE(panel->hasFocus());
    }

    // How many pixels of the face, inside the panel's frame, are `colour`.
    int facePixels(QRgb colour) const
    {
        const QImage shown = panel->grab().toImage();
        int count = 0;
        const QRect face = panel->contentsRect();
        for (int y = face.top(); y <= face.bottom(); ++y)
            for (int x = face.left(); x <= face.right(); ++x)
                count += (shown.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return count;
    }
};

} // namespace

// Only the left button clicks, and only when it is let go over the panel.
TEST_F(ColorPanelTest, OnlyALeftClickOverThePanelClicksIt)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(panel, &ColorPanel::clicked);
    const QPoint inside(20, 10), outside(60, 10);
    const struct {
        const char* what;
        Qt::MouseButton button;
        QPoint release;
        int clicked;
    } cases[] = {
        {"left", Qt::LeftButton, inside, 1},
        {"right", Qt::RightButton, inside, 0},
        {"middle", Qt::MiddleButton, inside, 0},
        {"left, let go beside it", Qt::LeftButton, outside, 0},
    };
    for (const auto& c : cases) {
        clicks.clear();
        QTest::mousePress(panel, c.button, Qt::NoModifier, inside);
        QTest::mouseRelease(panel, c.button, Qt::NoModifier, c.release);
        EXPECT_EQ(clicks.size(), c.clicked) << c.what;
    }
}

// The focus is shown with a dotted frame in black or white, whichever stands
// out on the face; a colour that is none shows a neutral gray face.
TEST_F(ColorPanelTest, TheFocusFrameStandsOutOnTheFace)
{
    const struct {
        WinColor color;
        QRgb face;
        QRgb frame;
    } cases[] = {
        {kWhite, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {kBlack, qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {0x808080, qRgb(128, 128, 128), qRgb(0, 0, 0)}, // gray 128 is light
        {0x7F7F7F, qRgb(127, 127, 127), qRgb(255, 255, 255)},
        {0x01000000, qRgb(128, 128, 128), qRgb(0, 0, 0)},
    };
    showWithFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        panel->setColor(c.color);
        EXPECT_GT(facePixels(c.frame), 20);
        EXPECT_GT(facePixels(c.face), 20);
    }

    // Without the focus the face is all of its colour, inside a sunken
    // frame of another.
    panel->setColor(kWhite);
    panel->clearFocus();
    ASSERT_FALSE(panel->hasFocus());
    const QRect face = panel->contentsRect();
    EXPECT_EQ(facePixels(qRgb(255, 255, 255)), face.width() * face.height());
    EXPECT_LT(face.width(), panel->width());
    EXPECT_NE(panel->grab().toImage().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// Space and Enter click a panel; every other key is the window's, so Escape
// still closes the dialog the panel is in.
TEST_F(ColorPanelTest, KeysThePanelDoesNotUseGoToItsWindow)
{
    showWithFocus();
    QSignalSpy clicks(panel, &ColorPanel::clicked);
    QTest::keyClick(panel, Qt::Key_Space);
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(clicks.size(), 2);
}

// A screen reader is told the panel's colour, unless the panel was given a
// description of its own.
TEST_F(ColorPanelTest, AScreenReaderHearsTheColourOrTheOwnDescription)
{
    panel->setColor(0x0000FF);
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::Button);
    EXPECT_EQ(told->text(QAccessible::Description), colorDescription(0x0000FF));
    panel->setAccessibleDescription(QStringLiteral("The colour of the hands"));
    EXPECT_EQ(told->text(QAccessible::Description), QStringLiteral("The colour of the hands"));

    // Its one action clicks it, as a mouse click does.
    QAccessibleActionInterface* actions = told->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QSignalSpy clicks(panel, &ColorPanel::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.size(), 1);
}

// A panel that only shows a colour is a picture to a screen reader, takes
// no focus and cannot be clicked, by mouse, key or screen reader.
TEST(ColorPanel, APanelThatOnlyShowsAColourCannotBeClicked)
{
    QWidget window;
    auto* panel = new ColorPanel(&window);
    panel->setClickable(false);
    panel->setGeometry(10, 10, 40, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(panel, &ColorPanel::clicked);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClick(panel, Qt::Key_Space);
    panel->activate();
    EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::Graphic);
    ASSERT_NE(told->actionInterface(), nullptr);
    EXPECT_TRUE(told->actionInterface()->actionNames().isEmpty());
    told->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.size(), 0);
}
