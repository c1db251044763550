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
    // One text of a run of many that follow each other quickly (one per
    // picture of a build). A sink that draws its texts may leave some of these
    // undrawn, never one given through SetText.
    virtual void SetItemText(const QString& text) { SetText(text); }
};

} // namespace vk
