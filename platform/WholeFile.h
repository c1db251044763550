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
// - "Cannot open file <path>: <the system's reason>" when it is missing or
//   cannot be read;
// - "<path> is not a regular file" for anything else than a regular file;
// - `tooLarge` with the path as %1 and the limit in MB as %2 when it holds
//   more than `limit` bytes.
QByteArray readWholeFile(const QString& path, qint64 limit, const QString& tooLarge);

// Opens such a file for reading, with the same checks and errors, and leaves
// the reading to the caller (which must expect fewer bytes than the size
// checked here, should the file shrink meanwhile).
std::unique_ptr<QFile> openInputFile(const QString& path, qint64 limit, const QString& tooLarge);

// "Cannot open file <path>: <the system's reason>", the reason taken from
// the system now (a file that is missing: "No such file or directory").
QString cannotOpenText(const QString& path);

// Reads what is left of an open file (a regular file, a pipe) to its end, at
// most `limit` bytes, with the same errors, `path` naming it; memory grows
// with what is read, not with what a size says.
QByteArray readWholeStream(QFile& file, const QString& path, qint64 limit, const QString& tooLarge);

// Reads standard input to its end in the same way (a pipe, a file given
// with "<"), called `name` in messages.
QByteArray readStandardInput(const QString& name, qint64 limit, const QString& tooLarge);

} // namespace vk
