// SPDX-License-Identifier: MIT
// Peak memory of the largest theme: 10,922 backgrounds, each its own picture
// file, with digits and symbols, at each background depth. The figure is the
// process's own peak resident size during the build (Linux: VmHWM, reset
// before each build), beside its size before the build.

#include "LargestTheme.h"

#include "database/ThemeBuild.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace
{

using namespace vk;

// Resident size in kB from /proc/self/status: "VmHWM" (the peak) or "VmRSS".
double statusKilobytes(const char* field)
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
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Argument: the background depth index (0 = 4 grays .. 3 = 65k colours).
void BM_PeakMemoryOfLargestBuild(benchmark::State& state)
{
    bench::LargestTheme& f = bench::largestTheme();
    f.doc.BackDepth = int(state.range(0));
    double before = 0, peak = 0;
    for (auto _ : state) {
        before = statusKilobytes("VmRSS:");
        if (!resetPeak()) {
            state.SkipWithError("the peak resident size cannot be reset here");
            break;
        }
        CreateThemeDatabase(f.doc, f.output, nullptr);
        peak = statusKilobytes("VmHWM:");
    }
    state.counters["rss_before_MB"] = before / 1024;
    state.counters["peak_MB"] = peak / 1024;
    state.counters["file_MB"] = double(QFileInfo(f.output).size()) / (1024 * 1024);
}
BENCHMARK(BM_PeakMemoryOfLargestBuild)
    ->DenseRange(0, 3)
    ->ArgName("depth")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
