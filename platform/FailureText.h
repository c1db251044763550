// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace vk
{

// The text for the user of the exception now being handled: a UserError's
// own text, "Out of memory" for std::bad_alloc, what() of any other
// std::exception. Call it only inside a catch block that caught a
// std::exception; the editor's commands and the command-line tools share it,
// so that every failure reads the same wherever it ends.
QString currentFailureText();

} // namespace vk
