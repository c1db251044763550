// SPDX-License-Identifier: MIT
#include "ui/ThemePage.h"

#include "document/ThemeDocument.h"
#include "ui/ColorPanel.h"

#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace vk;

namespace
{

// Drives a ThemePage with real mouse clicks and checks what reaches the document, the controls and
// the queued dialog replies. The page works on the fixture's own document, so a test that writes
// to the document directly calls showDocument() before it reads the controls. Controls are looked
// up by object name, the table's headings by their text. The layout tests compare widget geometry
// without showing the page.
struct ThemePageTest : ::testing::Test {
    test::FakeDialogs dialogs;
    TThemeDocument doc;
    // Declared last because it is built from the two members above; members are destroyed in
    // reverse order, so the page goes first.
    ThemePage page{doc, dialogs};

    // A missing control, or one of another type, is recorded as a failure and null is still
    // returned: gtest's ASSERT macros cannot be used in a function that returns a value.
    template <typename T> T* control(const char* name)
    {
        T* found = page.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

struct PanelCase {
    const char* panel;
    // A pointer to member lets one loop read and write a different colour for each panel, as in
    // before.*c.field.
    WinColor TThemeDocument::*field;
};

TEST_F(ThemePageTest, EachPanelChoosesItsOwnColourAndCancelKeepsIt)
{
    const PanelCase cases[] = {{"Panel5", &TThemeDocument::ColorB},
                               {"Panel6", &TThemeDocument::ColorBI},
                               {"Panel7", &TThemeDocument::ColorF},
                               {"Panel8", &TThemeDocument::ColorFI}};
    for (const PanelCase& c : cases) {
        // Each round starts from the defaults, so the colour chosen for the previous panel cannot
        // carry over.
        doc.ResetToDefaults();
        page.showDocument();
        const TThemeDocument before = doc;
        auto* panel = control<ColorPanel>(c.panel);

        // An empty reply stands for a cancelled dialog.
        dialogs.colorReplies = {std::nullopt};
        QTest::mouseClick(panel, Qt::LeftButton);
        EXPECT_EQ(doc, before) << c.panel;
        EXPECT_EQ(panel->color(), before.*c.field) << c.panel;

        dialogs.colorReplies = {WinColor(0x123456)};
        QTest::mouseClick(panel, Qt::LeftButton);
        // Comparing whole documents shows that the chosen field changed and that the other panels'
        // colours did not.
        TThemeDocument expected = before;
        expected.*c.field = 0x123456;
        EXPECT_EQ(doc, expected) << c.panel;
        EXPECT_EQ(panel->color(), WinColor(0x123456)) << c.panel;
    }
    // Four panels with two clicks each: the cancelled clicks must have opened the dialog too.
    EXPECT_EQ(dialogs.colorRequests, 8);
}

TEST_F(ThemePageTest, OnlyTheUsersResolutionChangeAsksTheWindowToShowEverything)
{
    QSignalSpy changed(&page, &ThemePage::resolutionChanged);
    auto* check = control<QCheckBox>("CheckBox3");

    // A document that changed elsewhere is only shown.
    doc.SetHighResolution(true);
    doc.Name = "Harbour";
    // Copied after the direct edits, so the comparison below catches anything showDocument()
    // writes back.
    const TThemeDocument loaded = doc;
    page.showDocument();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "Harbour");
    EXPECT_EQ(doc, loaded);
    EXPECT_EQ(changed.count(), 0);

    // The box was ticked by showDocument(), so this click turns the high resolution off and gives
    // the one signal.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(doc.HighResolution);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace

TEST_F(ThemePageTest, OnlyTheLeftButtonOpensAColourPanelsDialog)
{
    auto* panel = control<ColorPanel>("Panel5");
    const TThemeDocument before = doc;
    // With a reply waiting, a dialog opened by mistake would also change the document.
    dialogs.colorReplies = {WinColor(0x123456)};
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(panel, button);
    EXPECT_EQ(dialogs.colorRequests, 0);
    EXPECT_EQ(doc, before);
}

// The default text colours are a small table: "Normal" and "Selected" over
// the columns, "Back" and "Text" before the rows, each in line with its
// swatches.
TEST_F(ThemePageTest, TheColourTablesHeadingsStandInLineWithTheirSwatches)
{
    auto* group = control<QGroupBox>("GroupBox2");
    const auto heading = [group](const char* text) -> QRect {
        for (const QLabel* label : group->findChildren<QLabel*>())
            if (label->text() == QLatin1String(text))
                return label->geometry();
        ADD_FAILURE() << "no heading " << text;
        return {};
    };
    const QRect normal = heading("Normal");
    const QRect selected = heading("Selected");
    const QRect back = heading("Back");
    const QRect text = heading("Text");
    EXPECT_EQ(back.left(), text.left());
    EXPECT_EQ(normal.top(), selected.top());

    const struct {
        const char* panel;
        QRect column;
        QRect row;
    } places[] = {{"Panel5", normal, back},
                  {"Panel6", selected, back},
                  {"Panel7", normal, text},
                  {"Panel8", selected, text}};
    for (const auto& p : places) {
        const QRect swatch = control<ColorPanel>(p.panel)->geometry();
        // The heading's centre must fall within the swatch's width. A swatch at x 64, 41 wide,
        // spans 64 to 104, as QRect::right() is left plus width minus one.
        EXPECT_TRUE(swatch.left() <= p.column.center().x() &&
                    p.column.center().x() <= swatch.right())
            << p.panel << " under its column's heading";
        EXPECT_TRUE(swatch.top() <= p.row.center().y() && p.row.center().y() <= swatch.bottom())
            << p.panel << " beside its row's heading";
        EXPECT_LT(p.row.right(), swatch.left()) << p.panel;
        EXPECT_LT(p.column.bottom(), swatch.top()) << p.panel;
        EXPECT_TRUE(group->rect().contains(swatch)) << p.panel;
    }
}

// Where the headings' texts fit the design's room, every control stands
// where the page's design puts it, at the size it gives the fields and the
// swatches.
TEST_F(ThemePageTest, ControlsStandWhereTheDesignPutsThem)
{
    auto* group = control<QGroupBox>("GroupBox2");
    const auto heading = [group](const char* text) -> QLabel* {
        for (QLabel* label : group->findChildren<QLabel*>())
            if (label->text() == QLatin1String(text))
                return label;
        ADD_FAILURE() << "no heading " << text;
        return nullptr;
    };
    QLabel* normal = heading("Normal");
    QLabel* selected = heading("Selected");
    QLabel* back = heading("Back");
    QLabel* text = heading("Text");
    // Stops here on a missing heading, since the lines below dereference all four.
    ASSERT_TRUE(normal && selected && back && text);
    // The first swatch column starts at 64 and 6 is kept free before it: a row heading at x 16 may
    // be 42 wide (16 + 42 + 6 = 64), but 43 skips the test.
    if (back->x() + back->width() + 6 > 64 || text->x() + text->width() + 6 > 64 ||
        normal->width() > 48)
        GTEST_SKIP() << "the desktop's font is larger than the design's";

    // Positions are relative to each widget's parent, so the headings and swatches count from the
    // group box's corner, not the page's.
    const struct {
        QWidget* widget;
        QRect rect; // an empty size: the text's own
    } places[] = {
        {control<QWidget>("Edit1"), {80, 8, 305, 21}},
        {control<QWidget>("Edit2"), {80, 40, 305, 21}},
        {control<QWidget>("Label1"), {8, 12, 0, 0}},
        {control<QWidget>("Label2"), {8, 44, 0, 0}},
        {control<QWidget>("CheckBox3"), {8, 176, 0, 0}},
        {normal, {64, 20, 0, 0}},
        {selected, {119, 20, 0, 0}},
        {back, {16, 44, 0, 0}},
        {text, {16, 68, 0, 0}},
        {control<QWidget>("Panel5"), {64, 40, 41, 17}},
        {control<QWidget>("Panel6"), {120, 40, 41, 17}},
        {control<QWidget>("Panel7"), {64, 64, 41, 17}},
        {control<QWidget>("Panel8"), {120, 64, 41, 17}},
    };
    for (const auto& p : places) {
        // An entry without an object name must be a QLabel, or the cast is invalid; here those are
        // the four headings.
        const std::string name = p.widget->objectName().isEmpty()
                                     ? static_cast<QLabel*>(p.widget)->text().toStdString()
                                     : p.widget->objectName().toStdString();
        EXPECT_EQ(p.widget->pos(), p.rect.topLeft()) << name;
        // QRect counts a zero width or height as empty, so entries such as {8, 12, 0, 0} have only
        // their position checked.
        if (!p.rect.isEmpty()) {
            EXPECT_EQ(p.widget->size(), p.rect.size()) << name;
        }
    }
    EXPECT_EQ(group->geometry(), QRect(8, 72, 241, 89));
}
