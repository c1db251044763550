// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace vk
{

// What names one file whatever the spelling of its path (a parent-folder step,
// a link, a second hard link): the device and file serial number where the
// system has them, else the canonical path. Empty when the file cannot be
// reached; two paths with the same non-empty identity name the same file.
QByteArray fileIdentity(const QString& path);

} // namespace vk
