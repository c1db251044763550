// SPDX-License-Identifier: MIT
#include "ui/FieldLabels.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <utility>

using namespace vk;

namespace
{

const QString kPress = QAccessibleActionInterface::pressAction();
const QString kShowMenu = QAccessibleActionInterface::showMenuAction();

// A window with a list labelled "&Colors:" and a label of nothing.
struct LabelledList {
    QWidget window;
    ChoiceList* box = new ChoiceList(&window);
    QLabel* label = new QLabel(QStringLiteral("&Colors:"), &window);
    QLabel* other = new QLabel(QStringLiteral("Other"), &window);

    LabelledList()
    {
        box->addItems({"one", "two"});
        box->setCurrentIndex(1);
        labelField(label, box);
        other->move(0, 40);
    }
};

TEST(ColorDescription, SaysTheComponentsAndTheirHexOrThatThereIsNoColour)
{
    const std::pair<WinColor, const char*> cases[] = {
        {kBlack, "red 0, green 0, blue 0 (#000000)"},
        {kWhite, "red 255, green 255, blue 255 (#FFFFFF)"},
        {0x80FF01, "red 1, green 255, blue 128 (#01FF80)"},
        {0x1000000, "no valid color"},
        {kNoColor, "no valid color"},
    };
    for (const auto& [color, told] : cases)
        EXPECT_EQ(colorDescription(color).toStdString(), told) << std::hex << color;
}

// A labelled list as a screen reader meets it: the label's text as its name,
// the choice as its value, the list of choices as its one child, whether
// that list is open, and the opening of it as its actions.
TEST(ChoiceListAccess, TellsItsNameChoiceAndListOfChoices)
{
    LabelledList form;
    form.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
    ChoiceList* box = form.box;

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::ComboBox);
    EXPECT_EQ(element->text(QAccessible::Name), "Colors");
    EXPECT_EQ(element->text(QAccessible::Value), "two");

    ASSERT_EQ(element->childCount(), 1);
    QAccessibleInterface* choices = element->child(0);
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->object(), box->view());
    EXPECT_EQ(element->child(1), nullptr);
    EXPECT_EQ(element->indexOfChild(choices), 0);
    EXPECT_EQ(element->indexOfChild(QAccessible::queryAccessibleInterface(form.other)), -1);
    EXPECT_EQ(element->indexOfChild(nullptr), -1);

    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_EQ(element->actionInterface()->actionNames(), QStringList({kShowMenu, kPress}));
    for (const bool open : {false, true, false}) {
        if (open)
            box->showPopup();
        else
            box->hidePopup();
        const QAccessible::State state = element->state();
        EXPECT_TRUE(state.expandable) << open;
        EXPECT_EQ(bool(state.expanded), open);
        EXPECT_EQ(bool(state.collapsed), !open);
    }

    // Unnamed and unlabelled, it says its choice.
    auto* plain = new ChoiceList(&form.window);
    plain->addItems({"three", "four"});
    QAccessibleInterface* unnamed = QAccessible::queryAccessibleInterface(plain);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->text(QAccessible::Name), "three");
    EXPECT_EQ(unnamed->text(QAccessible::Value), "three");
    EXPECT_EQ(unnamed->text(QAccessible::Description), "");
}

} // namespace
