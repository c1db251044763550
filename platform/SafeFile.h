// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <functional>

namespace vk
{

// A file written in one step: bytes go to a temporary file beside `path`,
// which replaces `path` only in commit(), once every byte has reached the
// disk. Until then, and whenever the object goes away without a successful
// commit(), the old file stays exactly as it was and the temporary file is
// removed.
class SafeFile
{
public:
    explicit SafeFile(const QString& path);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Creates the temporary file; false when it cannot be created.
    [[nodiscard]] bool open();
    // The temporary file, to write to after a successful open().
    QIODevice& device() { return m_file; }
    // Puts the new file in place. `written` says whether every write was
    // accepted; when it was not, or the file was never opened, or the bytes
    // cannot be made final, throws UserError "Cannot create file <path>".
    void commit(bool written);

private:
    QString m_path;
    QSaveFile m_file;
};

// Writes a file in one step through SafeFile: `write` fills the temporary
// file and returns false when a write was refused. On any failure the old file
// stays exactly as it was and UserError "Cannot create file <path>" is thrown.
void writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace vk
