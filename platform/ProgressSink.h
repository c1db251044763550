// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace vk
{

// Where a long command reports what it is doing: the build tells it its
// steps, the progress window shows them in the editor and standard error in
// the command-line compiler. It lives down here so that the build and the
// window both see it without the one depending on the other.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void SetText(const QString& text) = 0;
};

} // namespace vk
