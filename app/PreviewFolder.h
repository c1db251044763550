// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace vk
{

// The theme preview builds into a folder of its own in the temporary folder,
// "vesterkit-preview-<process id>-XXXXXX", removed when the preview closes.
// An editor that crashed leaves its folder behind (hundreds of megabytes for
// a large theme), so making a new one first removes every such folder of
// this user whose process no longer runs. A folder of a running process, a
// folder named otherwise (an older one without a process id included), a
// file or a symbolic link of that name and anything of another user are left
// as they are.
std::unique_ptr<QTemporaryDir> makePreviewFolder(const QString& parent);

// The cleaning alone: removes the abandoned preview folders in `parent` and
// tells how many it removed.
int removeAbandonedPreviewFolders(const QString& parent);

} // namespace vk
