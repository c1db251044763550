// SPDX-License-Identifier: MIT
#include "ui/RunCommand.h"

#include "platform/FailureText.h"
#include "ui/TDialogs.h"

#include <QGuiApplication>
#include <exception>

namespace vk
{

bool RunCommand(TDialogs& dialogs, QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::exception&) {
        QGuiApplication::restoreOverrideCursor();
        dialogs.error(parent, currentFailureText());
    }
    return false;
}

} // namespace vk
