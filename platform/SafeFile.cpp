// SPDX-License-Identifier: MIT
#include "platform/SafeFile.h"

#include "platform/UserError.h"

#include <QCoreApplication>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace vk
{

TSafeFile::TSafeFile(const QString& path) : m_path(path), m_file(path) {}

bool TSafeFile::open()
{
    return m_file.open(QIODevice::WriteOnly);
}

bool TSafeFile::startWriteBack()
{
    if (!m_file.flush())
        return false;
#ifdef Q_OS_LINUX
    // Only a hint: a system that cannot do it writes the bytes in commit().
    ::sync_file_range(int(m_file.handle()), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return true;
}

void TSafeFile::commit(bool written)
{
    // commit() does not notice a write that the system cut short when the
    // buffer is emptied (a full disk, a file-size limit) and would put the
    // short file in place; flushing first reports it. Leaving without
    // commit() discards the temporary file.
    if (!written || !m_file.isOpen() || !m_file.flush() || !m_file.commit())
        throw UserError(
            QCoreApplication::translate("vk::SafeFile", "Cannot create file %1").arg(m_path));
}

void WriteFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    TSafeFile file(path);
    const bool opened = file.open();
    file.commit(opened && write(file.device()));
}

} // namespace vk
