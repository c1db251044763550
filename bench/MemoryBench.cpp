// SPDX-License-Identifier: MIT
// Peak memory of the largest theme: 10,922 backgrounds, each its own picture
// file, with digits and symbols, at each background depth. The figure is the
// process's own peak resident size during the build (Linux: VmHWM, reset
// before each build), beside its size before the build; and the same for a
// theme of a few large photographs.

#include "LargestTheme.h"
#include "ProcessMemory.h"

#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

using namespace vk;

using bench::resetPeak;
using bench::statusKilobytes;

// Runs `work` once per iteration and reports the resident size before it
// and the peak during it.
template <typename Work> void measurePeakOf(benchmark::State& state, const Work& work)
{
    double before = 0, peak = 0;
    for (auto _ : state) {
        before = statusKilobytes("VmRSS:");
        if (!resetPeak()) {
            state.SkipWithError("the peak resident size cannot be reset here");
            break;
        }
        work();
        peak = statusKilobytes("VmHWM:");
    }
    state.counters["rss_before_MB"] = before / 1024;
    state.counters["peak_MB"] = peak / 1024;
}

// Builds the theme into `output` once per iteration.
void measurePeak(benchmark::State& state, const TThemeDocument& doc, const QString& output,
                 const BuildOptions& options = {})
{
    measurePeakOf(state, [&] { CreateThemeDatabase(doc, output, nullptr, options); });
}

// Argument: the background depth index (0 = 4 grays .. 3 = 65k colours).
void BM_PeakMemoryOfLargestBuild(benchmark::State& state)
{
    bench::LargestTheme& f = bench::largestTheme();
    f.doc.BackDepth = int(state.range(0));
    measurePeak(state, f.doc, f.output);
    state.counters["file_MB"] = double(QFileInfo(f.output).size()) / (1024 * 1024);
}
BENCHMARK(BM_PeakMemoryOfLargestBuild)
    ->DenseRange(0, 3)
    ->ArgName("depth")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Reading back the largest theme at 256 colours (207 MB) as the inspector
// does. Argument: 0 describes it (each record read from the file when it is
// decoded, each background let go), 1 reads it for an extraction (the whole
// file and every picture held).
void BM_PeakMemoryOfReadingTheLargestDatabase(benchmark::State& state)
{
    bench::LargestTheme& f = bench::largestTheme();
    f.doc.BackDepth = kDepth256;
    CreateThemeDatabase(f.doc, f.output, nullptr);
    const bool whole = state.range(0) == 1;
    measurePeakOf(state, [&] {
        const ThemeDatabase theme = readThemeDatabaseFile(f.output, whole);
        benchmark::DoNotOptimize(makeThemeProject(theme, QString()).Notes.size());
    });
    state.counters["file_MB"] = double(QFileInfo(f.output).size()) / (1024 * 1024);
}
BENCHMARK(BM_PeakMemoryOfReadingTheLargestDatabase)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("whole")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Sixteen photographs far larger than a background (2000 x 1500 pixels, 9 MB
// each as 24-bit bitmaps): the workers decode only as many at once as the
// decoding budget allows. Argument: build threads, 0 for one per core.
struct LargePhotos {
    QTemporaryDir dir;
    TThemeDocument doc;
    QString output;

    LargePhotos()
    {
        QImage photo(2000, 1500, QImage::Format_RGB888);
        for (int i = 0; i < 16; ++i) {
            photo.fill(QColor::fromHsv(i * 20, 200, 200));
            const QString path = dir.filePath(QStringLiteral("photo%1.bmp").arg(i));
            photo.save(path, "BMP");
            BackgroundData entry;
            entry.ImageFile = path;
            doc.Backgrounds.append(entry);
        }
        output = dir.filePath("photos.pdb");
    }
};

void BM_PeakMemoryOfLargePhotos(benchmark::State& state)
{
    static LargePhotos f;
    measurePeak(state, f.doc, f.output, BuildOptions{int(state.range(0))});
}
BENCHMARK(BM_PeakMemoryOfLargePhotos)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("threads")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
