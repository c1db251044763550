// SPDX-License-Identifier: MIT
#include "platform/FailureText.h"

#include "platform/UserError.h"

#include <QCoreApplication>

#include <exception>
#include <new>

namespace vk
{

// Rethrows the exception being handled to sort it by type; bad_alloc must be caught before its
// base std::exception, and any other type escapes to the caller.
QString currentFailureText()
{
    try {
        throw;
    } catch (const UserError& e) {
        return e.text();
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("vk::FailureText", "Out of memory");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

} // namespace vk
