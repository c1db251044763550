// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <stdexcept>

namespace vk
{

// The one exception type a failed command throws. It carries the text shown to
// the user; only the window boundary and main() of the tools catch it.
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

// A value outside the range an operation accepts (a colour above 0xFFFFFF,
// a pixel outside its picture).
class RangeError : public UserError
{
public:
    using UserError::UserError;
};

// A text that should hold a number but does not.
class ConvertError : public UserError
{
public:
    using UserError::UserError;
};

} // namespace vk
