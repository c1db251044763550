// SPDX-License-Identifier: MIT
#include "platform/SafeFile.h"

#include "platform/UserError.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace vk
{

void WriteFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const QString failed = QCoreApplication::translate("vk", "Cannot create file %1").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw UserError(failed);
    // commit() does not notice a write that the system cut short when the
    // buffer is emptied (a full disk, a file-size limit) and would put the
    // short file in place; flushing first reports it. Leaving without
    // commit() discards the temporary file.
    if (!write(file) || !file.flush() || !file.commit())
        throw UserError(failed);
}

} // namespace vk
