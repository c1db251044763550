// SPDX-License-Identifier: MIT
#include "platform/SafeFile.h"

#include "platform/UserError.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace vk
{

SafeFile::SafeFile(const QString& path) : m_path(path), m_file(path) {}

bool SafeFile::open()
{
    return m_file.open(QIODevice::WriteOnly);
}

void SafeFile::commit(bool written)
{
    // commit() does not notice a write that the system cut short when the
    // buffer is emptied (a full disk, a file-size limit) and would put the
    // short file in place; flushing first reports it. Leaving without
    // commit() discards the temporary file.
    if (!written || !m_file.isOpen() || !m_file.flush() || !m_file.commit())
        throw UserError(
            QCoreApplication::translate("vk::SafeFile", "Cannot create file %1").arg(m_path));
}

void writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    SafeFile file(path);
    const bool opened = file.open();
    file.commit(opened && write(file.device()));
}

void writeFilesSafely(const QList<FileWrite>& files)
{
    std::vector<std::unique_ptr<SafeFile>> written;
    written.reserve(std::size_t(files.size()));
    for (const FileWrite& file : files) {
        auto safe = std::make_unique<SafeFile>(file.path);
        // Leaving here drops every temporary file written so far.
        if (!safe->open() || !file.write(safe->device()) || !safe->flush())
            throw UserError(QCoreApplication::translate("vk::SafeFile", "Cannot create file %1")
                                .arg(file.path));
        written.push_back(std::move(safe));
    }
    for (const auto& safe : written)
        safe->commit(true);
}

} // namespace vk
