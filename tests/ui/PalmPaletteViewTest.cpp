// SPDX-License-Identifier: MIT
#include "ui/PalmPaletteView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <functional>

using namespace vk;

namespace
{

// 16 columns of 20-pixel cells: entry n's cell starts at (20 * (n % 16), 20 * (n / 16)).
struct PaletteViewTest : ::testing::Test {
    PalmPaletteView view;
    void SetUp() override { view.resize(320, 320); }

    static QPoint centreOf(int n) { return {20 * (n % 16) + 10, 20 * (n / 16) + 10}; }
    static QPoint leftEdgeOf(int n) { return {20 * (n % 16), 20 * (n / 16) + 10}; }
    QRgb pixel(QPoint at) { return view.grab().toImage().pixel(at) & 0xFFFFFF; }

    void press(Qt::MouseButton button, QPoint at)
    {
        QTest::mousePress(&view, button, Qt::NoModifier, at);
        QTest::mouseRelease(&view, button, Qt::NoModifier, at);
    }
};

} // namespace

TEST_F(PaletteViewTest, StartsWithSixteenColumnsAndDepthTwo)
{
    EXPECT_EQ(view.property("ColCount").toInt(), 16);
    EXPECT_EQ(view.property("col1").toInt(), 0);
    EXPECT_EQ(view.property("col2").toInt(), 0);
    EXPECT_EQ(view.property("mode").toInt(), 2);
}

TEST_F(PaletteViewTest, ClicksPickTheCellUnderTheMouse)
{
    press(Qt::LeftButton, centreOf(37));
    press(Qt::RightButton, centreOf(200));
    EXPECT_EQ(view.col1(), 37);
    EXPECT_EQ(view.col2(), 200);

    // Other buttons, and the grey cells past entry 255, pick nothing.
    press(Qt::MiddleButton, centreOf(12));
    view.setColCount(20); // 13 rows; row 12 ends with four empty cells
    press(Qt::LeftButton, QPoint(16 * 19 + 8, 16 * 12 + 8));
    EXPECT_EQ(view.col1(), 37);
    EXPECT_EQ(view.col2(), 200);
}

TEST_F(PaletteViewTest, DrawsTableWithSelectionOutlines)
{
    view.setcol1(5);
    view.setcol2(6);
    EXPECT_EQ(pixel(centreOf(255)), 0x00FF00u); // lime inside the black ring
    EXPECT_EQ(pixel(QPoint(300 + 1, 300 + 10)), 0x000000u);
    EXPECT_EQ(pixel(centreOf(5)), 0xFF00FFu);   // entry 5 is FF 00 FF
    EXPECT_EQ(pixel(leftEdgeOf(5)), 0xFFFFFFu); // col1: white outline
    EXPECT_EQ(pixel(leftEdgeOf(6)), 0xFF0000u); // col2: red outline
    EXPECT_EQ(pixel(leftEdgeOf(7)), 0x808080u); // others: grey
}

// The size the view asks for: 16-pixel cells, as many rows as 256 entries
// need in the columns; fewer than one column is one.
TEST_F(PaletteViewTest, AsksForWholeRowsOfSixteenPixelCells)
{
    EXPECT_EQ(view.sizeHint(), QSize(256, 256));
    view.setColCount(20);
    EXPECT_EQ(view.sizeHint(), QSize(320, 13 * 16));
    view.setColCount(0);
    EXPECT_EQ(view.ColCount(), 1);
    EXPECT_EQ(view.sizeHint(), QSize(16, 256 * 16));
    view.setColCount(-3);
    EXPECT_EQ(view.ColCount(), 1);
}

// Below the last row, and right of the last column where the width is no
// multiple of the columns, nothing is drawn, not even the grey of an empty
// cell.
TEST_F(PaletteViewTest, NothingIsDrawnPastTheLastRowOrColumn)
{
    view.resize(320, 360);
    EXPECT_EQ(pixel(QPoint(10, 310)), 0x000000u); // entry 240, black
    EXPECT_NE(pixel(QPoint(10, 330)), 0x808080u);
    EXPECT_NE(pixel(QPoint(0, 320)), 0x808080u);

    view.resize(330, 360);
    const QRgb blank = pixel(QPoint(10, 350));
    for (const QPoint at : {QPoint(320, 0), QPoint(325, 10), QPoint(329, 310)})
        EXPECT_EQ(pixel(at), blank) << at.x() << ',' << at.y();
}

// A click right of the last column, where a width that is no multiple of
// the columns leaves a strip, picks nothing.
TEST_F(PaletteViewTest, AClickRightOfTheLastColumnPicksNothing)
{
    view.resize(330, 320);
    view.setcol1(37);
    press(Qt::LeftButton, QPoint(325, 10));
    EXPECT_EQ(view.col1(), 37);
    press(Qt::LeftButton, QPoint(315, 10));
    EXPECT_EQ(view.col1(), 15);
}

// Where there is no cell there is no entry: left of and above the view,
// below its last row, and anywhere in a view too narrow to give each column
// a pixel, which draws nothing at all.
TEST_F(PaletteViewTest, ThereIsNoEntryWhereThereIsNoCell)
{
    const struct {
        QPoint at;
        int entry;
    } cases[] = {
        {{0, 0}, 0},    {{319, 319}, 255}, {{-1, 10}, -1},
        {{10, -1}, -1}, {{-25, 25}, -1},   {{10, 320}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.entryAt(c.at), c.entry) << c.at.x() << ',' << c.at.y();

    view.resize(15, 40);
    EXPECT_EQ(view.entryAt({0, 0}), -1);
    EXPECT_EQ(view.entryAt({14, 39}), -1);
    const QImage shown = view.grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), shown.pixel(14, 39)) << x << ',' << y;
    view.setcol1(9);
    press(Qt::LeftButton, {0, 0});
    EXPECT_EQ(view.col1(), 9);
}

namespace
{

struct CountingPaletteView : PalmPaletteView {
    int paints = 0;
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        PalmPaletteView::paintEvent(event);
    }
};

} // namespace

// A shown view paints again when its columns or either chosen entry change,
// whether set or picked with the mouse.
TEST(PalmPaletteView, ShownViewPaintsAgainOnEveryChange)
{
    CountingPaletteView view;
    view.resize(320, 320);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.paints > 0; }));
    const std::function<void()> changes[] = {
        [&] { view.setColCount(8); }, [&] { view.setcol1(3); }, [&] { view.setcol2(4); },
        [&] { QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10)); },
        [&] { QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(140, 10)); }};
    for (const auto& change : changes) {
        const int before = view.paints;
        change();
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.paints > before; }, 2000));
    }
}

TEST_F(PaletteViewTest, CellsPastTheLastEntryAreGrey)
{
    view.setColCount(20); // 13 rows of 16-pixel cells; row 12 ends with four empty cells
    for (int column = 16; column < 20; ++column)
        EXPECT_EQ(pixel(QPoint(16 * column + 8, 16 * 12 + 8)), 0x808080u) << column;
    EXPECT_EQ(pixel(QPoint(16 * 15 + 8, 16 * 12 + 8)), 0x00FF00u); // entry 255
}
