// SPDX-License-Identifier: MIT
// The cost of a whole theme build beside the cost of only reading its
// background pictures: 50 distinct high-resolution backgrounds at 256 colours,
// with digits and symbols, on one thread and on one per core; and entries
// that name one large picture in many spellings beside entries that name it
// in one.

#include "database/PDBFile.h"
#include "database/ThemeBuild.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/PictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
            photoLike(doc.backgroundSize(), unsigned(i + 1)).save(path, "BMP");
            paths.append(path);
            BackgroundData entry;
            entry.ImageFile = path;
            entry.StartHour = std::uint8_t(i % 24);
            doc.Backgrounds.append(entry);
        }
        doc.NumbersImage = photoLike(doc.numbersStripSize(), 100);
        doc.NumbersImagePresent = true;
        doc.HasNumbers = true;
        doc.SymbolsImage = photoLike(doc.symbolsStripSize(), 101);
        doc.HasSymbols = true;
        output = dir.filePath("bench.pdb");
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The pictures read one after the other, as a one-thread build reads them.
void BM_LoadPicturesOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const QString& path : f.paths) {
            QImage image = loadPictureFile(path);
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
        images.push_back(loadPictureFile(path));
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
    const QByteArray picture(palmBitmapSize(240, 186, kDepth256), 'p');
    const QByteArray cell(palmBitmapSize(36, 60, kDepth256), 'c');
    TPDBFile db;
    for (int i = 0; i < kPictures; ++i)
        db.AddRecord(picture.constData(), std::uint32_t(picture.size()));
    for (int i = 0; i < 16; ++i)
        db.AddRecord(cell.constData(), std::uint32_t(cell.size()));
    for (auto _ : state)
        db.SaveToFile(f.output);
}
BENCHMARK(BM_SaveOnly)->Unit(benchmark::kMillisecond);

// Argument: worker threads, 0 for one per core.
void BM_WholeBuild(benchmark::State& state)
{
    Fixture& f = fixture();
    const BuildOptions options{int(state.range(0))};
    for (auto _ : state)
        CreateThemeDatabase(f.doc, f.output, nullptr, options);
    state.SetItemsProcessed(state.iterations() * kPictures);
    state.counters["file_bytes"] = double(QFileInfo(f.output).size());
    state.counters["threads"] =
        double(options.threads > 0 ? options.threads : QThread::idealThreadCount());
}
BENCHMARK(BM_WholeBuild)->Arg(1)->Arg(0)->ArgName("threads")->Unit(benchmark::kMillisecond);

// The goal's ratio measured in one run: each iteration reads the 50 pictures
// alone on one thread, then builds the theme into its file; the counters give
// the fastest of each and their ratio, so that a burst of load from other
// programs on the machine does not decide it. Argument: build threads, 0 for
// one per core.
void BM_BuildOverLoad(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Fixture& f = fixture();
    const BuildOptions options{int(state.range(0))};
    double fastestLoad = 1e9, fastestBuild = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const QString& path : f.paths) {
            QImage image = loadPictureFile(path);
            benchmark::DoNotOptimize(image.constBits());
        }
        const auto loaded = Clock::now();
        CreateThemeDatabase(f.doc, f.output, nullptr, options);
        const auto built = Clock::now();
        fastestLoad = std::min(fastestLoad,
                               std::chrono::duration<double, std::milli>(loaded - start).count());
        fastestBuild = std::min(fastestBuild,
                                std::chrono::duration<double, std::milli>(built - loaded).count());
    }
    state.counters["load_ms"] = fastestLoad;
    state.counters["build_ms"] = fastestBuild;
    state.counters["build_over_load"] = fastestBuild / fastestLoad;
}
BENCHMARK(BM_BuildOverLoad)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The same into memory: the build without the file and its flush to disk.
void BM_WholeBuildInMemory(benchmark::State& state)
{
    Fixture& f = fixture();
    const BuildOptions options{int(state.range(0))};
    for (auto _ : state) {
        QByteArray bytes = buildThemeInMemory(f.doc, nullptr, options);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_WholeBuildInMemory)->Arg(1)->Arg(0)->ArgName("threads")->Unit(benchmark::kMillisecond);

// One photograph far larger than a background (3000 x 2000 pixels, 18 MB as a
// 24-bit bitmap), named by 1,000 entries: in 1,000 spellings of its path
// (through a folder of its own and back: <dir>/d<i>/../photo.bmp) or all in
// one. The database keeps one record per spelling, so the
// first writes 1,000 records and the second one.
constexpr int kEntries = 1000;

struct SpellingsFixture {
    QTemporaryDir dir;
    TThemeDocument oneSpelling, manySpellings;
    QString output;

    SpellingsFixture()
    {
        const QString path = dir.filePath("photo.bmp");
        photoLike({3000, 2000}, 7).convertToFormat(QImage::Format_RGB888).save(path, "BMP");
        output = dir.filePath("spellings.pdb");
        for (TThemeDocument* doc : {&oneSpelling, &manySpellings})
            doc->BackDepth = kDepth256;
        for (int i = 0; i < kEntries; ++i) {
            BackgroundData entry;
            entry.StartHour = std::uint8_t(i % 24);
            entry.ImageFile = path;
            oneSpelling.Backgrounds.append(entry);
            const QString folder = QStringLiteral("d%1").arg(i);
            QDir(dir.path()).mkdir(folder);
            entry.ImageFile = dir.filePath(folder + "/../photo.bmp");
            manySpellings.Backgrounds.append(entry);
        }
    }
};

SpellingsFixture& spellings()
{
    static SpellingsFixture f;
    return f;
}

// Arguments: 1 for 1,000 spellings, 0 for one; 1 to build into memory, 0
// into the file (whose flush to disk grows with the 1,000 records).
void BM_OnePicture1000Entries(benchmark::State& state)
{
    SpellingsFixture& f = spellings();
    const TThemeDocument& doc = state.range(0) ? f.manySpellings : f.oneSpelling;
    const bool inMemory = state.range(1) != 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        if (inMemory) {
            bytes = buildThemeInMemory(doc).size();
        } else {
            CreateThemeDatabase(doc, f.output, nullptr);
            bytes = QFileInfo(f.output).size();
        }
    }
    state.counters["database_bytes"] = double(bytes);
}
BENCHMARK(BM_OnePicture1000Entries)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"spellings", "memory"})
    ->Unit(benchmark::kMillisecond);

// Loading the photograph once, for scale.
void BM_LoadLargePictureOnce(benchmark::State& state)
{
    SpellingsFixture& f = spellings();
    for (auto _ : state) {
        QImage image = loadPictureFile(f.oneSpelling.Backgrounds[0].ImageFile);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LoadLargePictureOnce)->Unit(benchmark::kMillisecond);

} // namespace
