// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace vk
{

// Reads the whole of a file that the program takes as input (a project, a
// picture), which must be a regular file: a folder, a FIFO or a device would
// fail to read, block the program forever or never end. At most `limit`
// bytes are read. Throws UserError:
// - "Cannot open file <path>" when it is missing or cannot be read;
// - "<path> is not a regular file" for anything else than a regular file;
// - `tooLarge` with the path as %1 and the limit in MB as %2 when it holds
//   more than `limit` bytes.
QByteArray readWholeFile(const QString& path, qint64 limit, const QString& tooLarge);

// Opens such a file for reading, with the same checks and errors, and leaves
// the reading to the caller (which must expect fewer bytes than the size
// checked here, should the file shrink meanwhile).
std::unique_ptr<QFile> openInputFile(const QString& path, qint64 limit, const QString& tooLarge);

} // namespace vk
