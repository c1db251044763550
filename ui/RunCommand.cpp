// SPDX-License-Identifier: MIT
#include "ui/RunCommand.h"

#include "platform/UserError.h"
#include "ui/TDialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <exception>

namespace vk
{

bool RunCommand(TDialogs& dialogs, QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const UserError& e) {
        QGuiApplication::restoreOverrideCursor();
        dialogs.error(parent, e.text());
    } catch (const std::bad_alloc&) {
        QGuiApplication::restoreOverrideCursor();
        dialogs.error(parent, QCoreApplication::translate("vk", "Out of memory"));
    } catch (const std::exception& e) {
        QGuiApplication::restoreOverrideCursor();
        dialogs.error(parent, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace vk
