// SPDX-License-Identifier: MIT
// The cost of a whole theme build beside the cost of only reading its
// background pictures: 50 distinct high-resolution backgrounds at 256 colours,
// with digits and symbols.

#include "database/PDBFile.h"
#include "database/ThemeBuild.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/PictureFile.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

using namespace vk;

constexpr int kPictures = 50;

// Smooth gradients and shapes with sensor-like noise on top, so that nearly
// every pixel has a colour of its own, as in a photograph.
QImage photoLike(QSize size, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, 6.283);
    std::normal_distribution<double> noise(0.0, 6.0);
    const double pr = phase(random), pg = phase(random), pb = phase(random);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const auto channel = [&](double p, double fx, double fy) {
                const double v = 128 + 90 * std::sin(p + x * fx) * std::cos(p + y * fy) +
                                 30 * std::sin((x + y) * 0.05 + p) + noise(random);
                return std::clamp(int(v), 0, 255);
            };
            line[x] = qRgb(channel(pr, 0.021, 0.017), channel(pg, 0.013, 0.029),
                           channel(pb, 0.031, 0.011));
        }
    }
    return image;
}

struct Fixture {
    QTemporaryDir dir;
    QStringList paths;
    TThemeDocument doc;
    QString output;

    Fixture()
    {
        doc.HighResolution = true;
        doc.Name = "Benchmark";
        doc.Description = "Fifty photographs";
        doc.BackDepth = kDepth256;
        doc.NumbersDepth = kDepth256;
        doc.SymbolsDepth = kDepth256;
        for (int i = 0; i < kPictures; ++i) {
            const QString path = dir.filePath(QStringLiteral("Photo%1.bmp").arg(i));
            photoLike(doc.BackgroundSize(), unsigned(i + 1)).save(path, "BMP");
            paths.append(path);
            BackgroundData entry;
            entry.ImageFile = path;
            entry.StartHour = std::uint8_t(i % 24);
            doc.Backgrounds.append(entry);
        }
        doc.NumbersImage = photoLike(doc.NumbersStripSize(), 100);
        doc.NumbersImagePresent = true;
        doc.HasNumbers = true;
        doc.SymbolsImage = photoLike(doc.SymbolsStripSize(), 101);
        doc.HasSymbols = true;
        output = dir.filePath("bench.pdb");
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_LoadPicturesOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const QString& path : f.paths) {
            QImage image = LoadPictureFile(path);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_LoadPicturesOnly)->Unit(benchmark::kMillisecond);

// The pictures already in memory: what encoding alone costs.
void BM_EncodeBackgroundsOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<QImage> images;
    for (const QString& path : f.paths)
        images.push_back(LoadPictureFile(path));
    TPalmPalette palette;
    for (auto _ : state) {
        for (const QImage& image : images) {
            QByteArray record = EncodePalmBitmap(palette, image, 0, 240, 186, kDepth256, false, 0);
            benchmark::DoNotOptimize(record.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_EncodeBackgroundsOnly)->Unit(benchmark::kMillisecond);

// Writing a database of the build's size: the records of the whole build
// (2.2 MB), saved through the atomic replace, which flushes to the disk.
void BM_SaveOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray picture(PalmBitmapSize(240, 186, kDepth256), 'p');
    const QByteArray cell(PalmBitmapSize(36, 60, kDepth256), 'c');
    TPDBFile db;
    for (int i = 0; i < kPictures; ++i)
        db.AddRecord(picture.constData(), std::uint32_t(picture.size()));
    for (int i = 0; i < 16; ++i)
        db.AddRecord(cell.constData(), std::uint32_t(cell.size()));
    for (auto _ : state)
        db.SaveToFile(f.output);
}
BENCHMARK(BM_SaveOnly)->Unit(benchmark::kMillisecond);

void BM_WholeBuild(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        CreateThemeDatabase(f.doc, f.output, nullptr);
    state.SetItemsProcessed(state.iterations() * kPictures);
    state.counters["file_bytes"] = double(QFileInfo(f.output).size());
}
BENCHMARK(BM_WholeBuild)->Unit(benchmark::kMillisecond);

} // namespace
