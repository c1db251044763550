// SPDX-License-Identifier: MIT
#include "ui/RunCommand.h"

#include "support/FakeDialogs.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using namespace vk;

namespace
{

// Notes the pointer shown while the error box is up.
struct PointerDialogs : test::FakeDialogs {
    std::optional<Qt::CursorShape> pointer;
    void error(QWidget* parent, const QString& text) override
    {
        const QCursor* set = QGuiApplication::overrideCursor();
        pointer = set ? set->shape() : Qt::ArrowCursor;
        FakeDialogs::error(parent, text);
    }
};

} // namespace

// A command that fails ends with its message in the error box, shown with
// the ordinary pointer rather than the wait cursor the command had set; one
// that succeeds leaves the cursor to the command.
TEST(RunCommand, AFailureIsShownWithTheOrdinaryPointer)
{
    PointerDialogs dialogs;
    EXPECT_FALSE(runCommand(dialogs, nullptr, [] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        throw std::runtime_error("The disk is full");
    }));
    EXPECT_EQ(dialogs.errors, QStringList{"The disk is full"});
    EXPECT_EQ(dialogs.pointer, std::optional<Qt::CursorShape>(Qt::ArrowCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_TRUE(
        runCommand(dialogs, nullptr, [] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(dialogs.errors.size(), 1);
}
