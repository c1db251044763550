// SPDX-License-Identifier: MIT
#include "ui/ThemeEdits.h"

#include "document/ThemeDocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

#include <stdexcept>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace vk;

namespace
{

// A window with a field whose typing is recorded, as the theme's name field
// is, and a button the focus can go to.
struct UndoStepsTest : ::testing::Test {
    TThemeDocument doc;
    ThemeEdits edits{doc};
    QWidget window;
    QLineEdit* name = new QLineEdit(&window);
    QPushButton* other = new QPushButton(QStringLiteral("Other"), &window);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(name);
        layout->addWidget(other);
        QObject::connect(name, &QLineEdit::textEdited, &window, [this](const QString& text) {
            edits.recordTyping(name, QStringLiteral("Change name"), [&] { doc.Name = text; });
        });
        edits.showDocument = [this] { name->setText(doc.Name); };
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        name->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(name->hasFocus());
    }

    QUndoStack& stack() { return edits.stack(); }
};

TEST_F(UndoStepsTest, TypingEndsAsTheFocusLeavesTheFieldOrTheWindow)
{
    QTest::keyClicks(name, "Harb");
    QTest::keyClicks(name, "our");
    EXPECT_EQ(stack().count(), 1);

    // To another control and back: the next typing is a step of its own.
    other->setFocus(Qt::TabFocusReason);
    name->setFocus(Qt::MouseFocusReason); // a click, which keeps the text unselected
    QTest::keyClicks(name, " Sea");
    EXPECT_EQ(stack().count(), 2);

    // To another window that takes no focus, and back.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClicks(name, "s");
    EXPECT_EQ(stack().count(), 3);

    stack().undo();
    EXPECT_EQ(doc.Name, "Harbour Sea");
    stack().undo();
    EXPECT_EQ(doc.Name, "Harbour");
    EXPECT_EQ(name->text(), "Harbour");
    stack().undo();
    EXPECT_EQ(doc.Name, "");
}

// A change from anywhere else ends the typing too, even one that changed
// nothing (a picture dropped on the window that the theme has already).
TEST_F(UndoStepsTest, AnyOtherChangeEndsTheTyping)
{
    QTest::keyClicks(name, "Harb");
    edits.record(QStringLiteral("Load symbols"), [] {});
    EXPECT_EQ(stack().count(), 1);
    QTest::keyClicks(name, "our");
    EXPECT_EQ(stack().count(), 2);
    stack().undo();
    EXPECT_EQ(doc.Name, "Harb");
}

TEST_F(UndoStepsTest, AChangeMadeInsideAnotherIsPartOfIt)
{
    edits.record(QStringLiteral("Outer"), [this] {
        doc.Name = "Harbour";
        edits.record(QStringLiteral("Inner"), [this] { doc.Description = "Night"; });
    });
    ASSERT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), "Outer");
    stack().undo();
    EXPECT_EQ(doc.Name, "");
    EXPECT_EQ(doc.Description, "");
    stack().redo();
    EXPECT_EQ(doc.Name, "Harbour");
    EXPECT_EQ(doc.Description, "Night");
}

TEST_F(UndoStepsTest, AChangeMadeWhileAStepIsPutBackIsPartOfThatStep)
{
    // Showing the theme again changes it, as a control that holds fewer
    // values than the theme may: that is part of the undo or redo, no step.
    edits.showDocument = [this] {
        name->setText(doc.Name);
        edits.record(QStringLiteral("Shown"), [this] { doc.Description = doc.Name; });
    };
    edits.record(QStringLiteral("Change name"), [this] { doc.Name = "Harbour"; });
    ASSERT_EQ(stack().count(), 1);
    stack().undo();
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().index(), 0);
    EXPECT_TRUE(stack().canRedo());
    EXPECT_EQ(doc.Name, "");
    stack().redo();
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(doc.Name, "Harbour");
    EXPECT_EQ(doc.Description, "Harbour");
}

// Typing that ends where it began is no step at all.
TEST_F(UndoStepsTest, TypingTakenBackIsNoStep)
{
    QTest::keyClicks(name, "ab");
    ASSERT_EQ(stack().count(), 1);
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(doc.Name, "");
    EXPECT_EQ(stack().count(), 0);
    EXPECT_FALSE(stack().canUndo());
}

// What a change did before it failed is a step, and the failure goes on to
// the caller; the next change is a step of its own.
TEST_F(UndoStepsTest, WhatAFailedChangeDidIsAStep)
{
    EXPECT_THROW(edits.record(QStringLiteral("Load symbols"),
                              [this] {
                                  doc.Name = "Harbour";
                                  throw std::runtime_error("cannot read");
                              }),
                 std::runtime_error);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), "Load symbols");
    edits.record(QStringLiteral("Change info"), [this] { doc.Description = "Night"; });
    EXPECT_EQ(stack().count(), 2);
    stack().undo();
    EXPECT_EQ(doc.Description, "");
    EXPECT_EQ(doc.Name, "Harbour");
    stack().undo();
    EXPECT_EQ(doc.Name, "");
}

// The history keeps the last hundred steps.
TEST_F(UndoStepsTest, TheHistoryKeepsTheLastHundredSteps)
{
    for (int i = 1; i <= 101; ++i)
        edits.record(QStringLiteral("Change name"), [this, i] { doc.Name = QString::number(i); });
    EXPECT_EQ(stack().count(), 100);
    while (stack().canUndo())
        stack().undo();
    EXPECT_EQ(doc.Name, "1");
}

} // namespace
