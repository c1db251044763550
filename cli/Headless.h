// SPDX-License-Identifier: MIT
#pragma once

namespace vk
{

// Prepares Qt for a tool that runs without a window: the offscreen platform
// when none is chosen, and no chatter from Qt about the desktop session (a
// missing runtime folder, say) among the tool's own output. Call before the
// application object is created.
void PrepareHeadlessQt();

} // namespace vk
