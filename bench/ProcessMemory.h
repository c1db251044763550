// SPDX-License-Identifier: MIT
#pragma once
// The process's own resident size, for the benchmarks that report memory.

#include <QByteArray>
#include <QFile>

namespace vk::bench
{

// Resident size in kB from /proc/self/status: "VmHWM" (the peak) or "VmRSS".
inline double statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').front().toDouble();
    return -1;
}

// Makes the peak start again from the present size.
inline bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace vk::bench
