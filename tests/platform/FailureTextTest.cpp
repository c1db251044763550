// SPDX-License-Identifier: MIT
#include "platform/FailureText.h"

#include "platform/UserError.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace vk
{
namespace
{

// Throws one exception of each kind, catches it as std::exception and compares the text reported
// for it with the expected wording.
QString textOf(const std::function<void()>& fail)
{
    try {
        fail();
    } catch (const std::exception&) {
        // The call passes no exception, so it has to stay inside the handler, where the current
        // one can still be found.
        return currentFailureText();
    }
    // Equals none of the expected texts, so a callable that returns normally fails its comparison.
    return QStringLiteral("(nothing thrown)");
}

TEST(FailureText, EveryKindOfFailureReadsForTheUser)
{
    EXPECT_EQ(textOf([] { throw UserError(QStringLiteral("Cannot open file ä.bmp")); }),
              QStringLiteral("Cannot open file ä.bmp"));
    EXPECT_EQ(textOf([] { throw RangeError(QStringLiteral("Invalid color")); }), "Invalid color");
    EXPECT_EQ(textOf([] { throw std::bad_alloc(); }), "Out of memory");
    EXPECT_EQ(textOf([] { throw std::runtime_error("disk on fire"); }), "disk on fire");
}

} // namespace
} // namespace vk
