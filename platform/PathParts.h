// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace vk
{

// The folder part of a path: everything up to and including the last
// separator ('/' here; '\\', '/' and ':' on Windows). Empty for a bare name.
QString folderPart(const QString& path);

// The file name after the folder part.
QString fileNamePart(const QString& path);

// The path with its extension (from the last '.' of the file name part on)
// replaced by newExtension, which includes its dot; a name without an
// extension gets newExtension added.
QString replaceExtension(const QString& path, const QString& newExtension);

} // namespace vk
