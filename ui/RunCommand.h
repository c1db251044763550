// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

namespace vk
{

class Dialogs;

// Runs one command of the editor. An error it raises ends the command and is
// shown in the editor's error box; the window then takes input again.
// Returns false when the command failed.
bool runCommand(Dialogs& dialogs, QWidget* parent, const std::function<void()>& command);

} // namespace vk
