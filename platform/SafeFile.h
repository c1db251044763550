// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

namespace vk
{

// Writes a file in one step: `write` fills a temporary file beside `path`,
// which replaces `path` only when every byte has reached the disk. On any
// failure the old file stays exactly as it was and UserError
// "Cannot create file <path>" is thrown. `write` returns false when a write
// was refused.
void WriteFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace vk
