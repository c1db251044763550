// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"
#include "ui/BackgroundsPage.h"
#include "ui/FieldLabels.h"
#include "ui/Tbackdialog.h"
#include "ui/Tprogress.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vk;

namespace
{

// Checks the main form for keyboard and screen reader users, working on the live window through
// Qt's accessibility tree and simulated keys. The fixture fills a document and shows the form; its
// tests then walk the tree for elements without a name, read the descriptions of swatches and
// strips, follow the Tab key round each page and press the labels' mnemonics. Hidden elements are
// passed over and mnemonics answer only on the shown page, so the tests switch to a page before
// looking at it. Two tests without the fixture cover the drop-down list's actions and the text
// made from a label.
const QString kFont = QStringLiteral("DejaVu Sans");

// Elements a user works with, as a screen reader reports their kind.
bool isInteractive(const QAccessibleInterface* element)
{
    // The listed roles count whether or not they take the focus, so a control that lost its
    // focusability still needs a name. Any other role counts only while it is focusable.
    switch (element->role()) {
    case QAccessible::Button:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::MenuItem:
        return true;
    default:
        return element->state().focusable;
    }
}

// Where an element lies, for the failure message: the object names from
// the window down.
QString placeOf(QAccessibleInterface* element)
{
    // Names are prepended because the walk goes from the element upwards. An element without an
    // object, or with an unnamed one, shows its role number instead: a plain button gives "(43)".
    // The walk stops at the first window, so a dialog's path does not run on into the form that
    // owns it.
    QStringList names;
    for (QAccessibleInterface* e = element; e; e = e->parent()) {
        const QObject* object = e->object();
        names.prepend(object && !object->objectName().isEmpty()
                          ? object->objectName()
                          : QStringLiteral("(%1)").arg(int(e->role())));
        if (object && object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow())
            break;
    }
    return names.join('/');
}

// Every shown interactive element below `element` that has no name; counts
// the ones seen in `checked`.
void findNameless(QAccessibleInterface* element, QStringList& nameless, int& checked, int depth = 0)
{
    // Bounds the recursion should the tree ever lead back into itself. The assertion leaves only
    // this call; the callers go on with the next child.
    ASSERT_LT(depth, 40) << placeOf(element).toStdString();
    // Skips the whole subtree, which is why pages that are not current add nothing to the count.
    if (element->state().invisible)
        return;
    if (isInteractive(element)) {
        ++checked;
        // A name of nothing but spaces is as useless to a listener as none, so it is reported too.
        if (element->text(QAccessible::Name).trimmed().isEmpty())
            nameless << placeOf(element);
    }
    for (int i = 0; i < element->childCount(); ++i)
        if (QAccessibleInterface* child = element->child(i))
            findNameless(child, nameless, checked, depth + 1);
}

// Every test gets its own form. The members' order matters: the form is built with a reference to
// the dialogs and must go before them, and doc refers into the form.
class AccessibilityTest : public ::testing::Test
{
protected:
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
    TThemeDocument& doc = form.document();

    void SetUp() override
    {
        // Every control shown: a background, digits and symbols.
        doc.Backgrounds = {BackgroundData{.SetIndex = 2,
                                          .PageIndex = 4,
                                          .StartHour = 0,
                                          .EndHour = 24,
                                          .ImageFile = QStringLiteral("/pictures/day.bmp")}};
        // The font has to be set before the digits are rendered with it, and the document must be
        // complete before showDocument() brings it to the controls.
        doc.NumbersFont = kFont;
        doc.RenderNumbersImage();
        doc.SetDefaultSymbols();
        form.showDocument();
        form.show();
        form.activateWindow();
        // Focus and shortcuts work only in the active window. When this fails, the test body is
        // not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QTabWidget* pages() { return test::namedChild<QTabWidget>(form, "PageControl1"); }

    // Names nameless elements of `window`; at least `least` are looked at.
    void expectAllNamed(QWidget* window, int least)
    {
        // An assertion in here ends this helper alone; the calling test carries on with its next
        // window.
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(root, nullptr);
        QStringList nameless;
        int checked = 0;
        findNameless(root, nameless, checked);
        EXPECT_TRUE(nameless.isEmpty()) << nameless.join(", ").toStdString();
        // Without a minimum, a window whose elements were all hidden would pass with nothing
        // examined.
        EXPECT_GE(checked, least);
    }
};

TEST_F(AccessibilityTest, EveryInteractiveElementOfEveryPageAndDialogHasAName)
{
    // The least each page has of its own, beyond the window's menu and tabs.
    const int least[] = {7, 6, 13, 8};
    for (int page = 0; page < pages()->count(); ++page) {
        SCOPED_TRACE(pages()->tabText(page).toStdString());
        pages()->setCurrentIndex(page);
        expectAllNamed(&form, least[page]);
    }

    // The background dialog, as Add shows it.
    dialogs.modal = [this](QDialog& dialog) {
        dialog.show();
        // An expectation, not an assertion: ASSERT_TRUE returns without a value, which a function
        // returning int cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        expectAllNamed(&dialog, 9);
        dialog.hide();
        return int(QDialog::Rejected);
    };
    pages()->setCurrentIndex(1);
    // The hook above has to be set before this click, which leads to the dialog.
    form.backgroundsPage().Button2Click();

    // The menu of a strip's colours.
    pages()->setCurrentIndex(2);
    QMenu* colors = test::namedChild<QToolButton>(form, "numberspick")->menu();
    emit colors->aboutToShow();
    // popup() returns at once, unlike exec(), so the open menu can be examined here.
    colors->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(colors));
    expectAllNamed(colors, 2);
    colors->hide();

    expectAllNamed(&form.progress(), 0);
}

TEST_F(AccessibilityTest, SwatchesAndStripsDescribeWhatTheyShow)
{
    QAccessibleInterface* normalBack =
        QAccessible::queryAccessibleInterface(test::namedChild<QWidget>(form, "Panel5"));
    EXPECT_EQ(normalBack->role(), QAccessible::Button);
    EXPECT_EQ(normalBack->text(QAccessible::Name), "Normal back color");
    EXPECT_EQ(normalBack->text(QAccessible::Description), "red 255, green 255, blue 255 (#FFFFFF)");

    QAccessibleInterface* digitsColor =
        QAccessible::queryAccessibleInterface(test::namedChild<QWidget>(form, "Panel2"));
    EXPECT_EQ(digitsColor->text(QAccessible::Name), "Digit color");
    EXPECT_EQ(digitsColor->text(QAccessible::Description), "red 0, green 0, blue 0 (#000000)");

    // The transparent colour only shows; the button beside it chooses.
    QAccessibleInterface* transparent =
        QAccessible::queryAccessibleInterface(test::namedChild<QWidget>(form, "Panel1"));
    EXPECT_EQ(transparent->text(QAccessible::Name), "Transparent color");
    EXPECT_FALSE(transparent->state().focusable);

    QAccessibleInterface* strip =
        QAccessible::queryAccessibleInterface(test::namedChild<QLabel>(form, "Image1"));
    EXPECT_EQ(strip->text(QAccessible::Name), "Preview");
    // Only the beginning is compared; what the description says after the size is left open.
    EXPECT_TRUE(strip->text(QAccessible::Description).startsWith("The strip, 240 by 40 pixels"));

    // Labelled fields are named after their labels, without mnemonic and
    // colon.
    for (const auto& [field, name] : {std::pair{"Edit1", "Name"},
                                      {"Edit2", "Info"},
                                      {"ComboBox2", "Colors"},
                                      {"FontComboBox1", "Font"},
                                      {"SpinEdit1", "Size"},
                                      {"SpinEdit2", "Move left or right"}})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(test::namedChild<QWidget>(form, field))
                      ->text(QAccessible::Name),
                  name)
            << field;

    // The press action of a swatch is its click.
    dialogs.colorReplies = {0x102030};
    QAccessibleActionInterface* press = normalBack->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    // Colours are stored with red in the low byte: 0x102030 holds blue 0x10 = 16, green 0x20 = 32
    // and red 0x30 = 48, hence "#302010" below. The same interface is asked again, so the
    // description must follow the colour.
    EXPECT_EQ(doc.ColorB, 0x102030u);
    EXPECT_EQ(normalBack->text(QAccessible::Description), "red 48, green 32, blue 16 (#302010)");
}

TEST_F(AccessibilityTest, TabReachesEveryControlOfEachPageInReadingOrder)
{
    const QStringList orders[] = {
        {"Edit1", "Edit2", "Panel5", "Panel6", "Panel7", "Panel8", "CheckBox3"},
        {"ComboBox1", "backdither", "backGrid", "Button2", "Button3", "Button4"},
        {"ComboBox2", "Panel2", "Panel3", "FontComboBox1", "SpinEdit1", "SpinEdit2", "SpinEdit3",
         "usetrans", "numberspick", "numbershandheld", "loadbutton", "Button10", "Button1"},
        {"ComboBox3", "symtrans", "symbolspick", "Button8", "symbolshandheld", "Button5", "Button6",
         "Button7"},
    };
    for (int page = 0; page < pages()->count(); ++page) {
        SCOPED_TRACE(pages()->tabText(page).toStdString());
        pages()->setCurrentIndex(page);
        QWidget* shown = pages()->currentWidget();

        // Every control of the page that Tab can reach at all.
        QStringList reachable;
        // A widget with a focus proxy passes the focus on, so focusWidget() reports the proxy
        // instead and the widget would be missing from the walk.
        for (QWidget* w : shown->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
                !w->focusProxy())
                reachable << w->objectName();

        QWidget* first = test::namedChild<QWidget>(*shown, qPrintable(orders[page][0]));
        first->setFocus(Qt::TabFocusReason);
        QStringList order;
        // The limit ends the walk when the focus gets stuck or circles without coming back to the
        // first control.
        for (int i = 0; i < 40; ++i) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            // Tab also visits controls outside the page, such as the tab bar; they are passed
            // through but not recorded.
            if (shown->isAncestorOf(at))
                order << at->objectName();
            QTest::keyClick(at, Qt::Key_Tab);
            if (QApplication::focusWidget() == first)
                break;
        }
        EXPECT_EQ(QApplication::focusWidget(), first) << "Tab comes round again";
        EXPECT_EQ(order, orders[page]);
        // Sorted, the two lists must agree whatever the expected order says, which catches a
        // control that accepts Tab but is left out of the chain.
        reachable.sort();
        QStringList reached = order;
        reached.sort();
        EXPECT_EQ(reached, reachable);
    }
}

TEST_F(AccessibilityTest, LabelsLeadToTheirFieldsByTheirMnemonics)
{
    // The same letter may serve several pages: N leads to Edit1 on page 0 and to FontComboBox1 on
    // page 2.
    const struct {
        int page;
        Qt::Key key;
        const char* field;
    } mnemonics[] = {
        {0, Qt::Key_I, "Edit2"},         {0, Qt::Key_N, "Edit1"},     {1, Qt::Key_C, "ComboBox1"},
        {2, Qt::Key_N, "FontComboBox1"}, {2, Qt::Key_S, "SpinEdit1"}, {2, Qt::Key_M, "SpinEdit2"},
        {2, Qt::Key_T, "Panel2"},        {2, Qt::Key_B, "Panel3"},    {3, Qt::Key_C, "ComboBox3"},
    };
    for (const auto& m : mnemonics) {
        SCOPED_TRACE(m.field);
        pages()->setCurrentIndex(m.page);
        // The key goes to the form, not to the field, so only the label's shortcut can move the
        // focus there.
        QTest::keyClick(&form, m.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), test::namedChild<QWidget>(form, m.field));
    }
}

} // namespace

TEST(ChoiceListAccess, PressAndShowMenuOpenTheListOtherActionsDoNot)
{
    QWidget window;
    auto* box = new ChoiceList(&window);
    box->addItems({"one", "two"});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(element, nullptr);
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    for (const QString& action : {QAccessibleActionInterface::pressAction(),
                                  QAccessibleActionInterface::showMenuAction()}) {
        actions->doAction(action);
        EXPECT_TRUE(box->view()->isVisible()) << action.toStdString();
        box->hidePopup();
        // The list must be closed again, or the next action would seem to have opened it.
        ASSERT_FALSE(box->view()->isVisible());
    }
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_FALSE(box->view()->isVisible());
}

TEST(SpokenLabel, DropsTheMnemonicAndTheColonOnly)
{
    // A doubled "&" stands for a real one and becomes single, while an "&" at the very end marks
    // no letter and stays.
    const std::pair<QString, QString> cases[] = {
        {"&Name:", "Name"}, {"Fish && chips", "Fish & chips"}, {"a&nd", "and"}, {"Odd&", "Odd&"}};
    for (const auto& [text, spoken] : cases)
        EXPECT_EQ(spokenLabel(text).toStdString(), spoken.toStdString()) << text.toStdString();
}
