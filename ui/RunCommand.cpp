// SPDX-License-Identifier: MIT
#include "ui/RunCommand.h"

#include "platform/FailureText.h"
#include "ui/Dialogs.h"

#include <QGuiApplication>
#include <exception>

namespace vk
{

bool runCommand(Dialogs& dialogs, QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::exception&) {
        // A command may throw with a wait cursor still set; without this it would stay over the
        // error box. With none set, Qt ignores the call.
        QGuiApplication::restoreOverrideCursor();
        dialogs.error(parent, currentFailureText());
    }
    return false;
}

} // namespace vk
