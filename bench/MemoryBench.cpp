// SPDX-License-Identifier: MIT
// Peak memory of the largest theme: 10,922 backgrounds, each its own picture
// file, with digits and symbols, at each background depth. The figure is the
// process's own peak resident size during the build (Linux: VmHWM, reset
// before each build), beside its size before the build.

#include "database/ThemeBuild.h"
#include "document/ThemeDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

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

struct Fixture {
    QTemporaryDir dir;
    TThemeDocument doc;
    QString output;

    Fixture()
    {
        // One-bit pictures keep the 10,922 files small on disk (2.5 kB each);
        // every one differs, and each is read and encoded whole.
        std::mt19937 random(1);
        QImage picture(doc.BackgroundSize(), QImage::Format_Mono);
        for (int i = 0; i < kMaxBackgrounds; ++i) {
            for (int y = 0; y < picture.height(); ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
                for (int w = 0; w < picture.bytesPerLine() / 4; ++w)
                    line[w] = std::uint32_t(random());
            }
            const QString path = dir.filePath(QStringLiteral("p%1.bmp").arg(i));
            picture.save(path, "BMP");
            BackgroundData entry;
            entry.ImageFile = path;
            entry.StartHour = std::uint8_t(i % 24);
            doc.Backgrounds.append(entry);
        }
        doc.NumbersImage = QImage(doc.NumbersStripSize(), QImage::Format_RGB32);
        doc.NumbersImage.fill(Qt::darkBlue);
        doc.NumbersImagePresent = true;
        doc.HasNumbers = true;
        doc.SymbolsImage = QImage(doc.SymbolsStripSize(), QImage::Format_RGB32);
        doc.SymbolsImage.fill(Qt::darkRed);
        doc.HasSymbols = true;
        output = dir.filePath("largest.pdb");
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Argument: the background depth index (0 = 4 grays .. 3 = 65k colours).
void BM_PeakMemoryOfLargestBuild(benchmark::State& state)
{
    Fixture& f = fixture();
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
