// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a Qt application on the offscreen platform
// (fonts and pictures need one) and a folder of its own for the files an
// input becomes.
namespace vk::fuzz
{

// Starts the application once; later calls do nothing.
void startQt();

// A folder of the process's own, removed with what it holds when the
// process exits normally.
const QString& scratchFolder();
QString scratchPath(const QString& name);

// Writes the bytes as they are, without the flush to disk a safe save
// makes; false when the file cannot be written.
bool writePlainFile(const QString& path, const QByteArray& bytes);

inline QByteArray inputBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Stops the run with a message when a promise of the program is broken; the
// fuzzer keeps the input that did it.
[[noreturn]] void Broken(const char* promise);

} // namespace vk::fuzz
