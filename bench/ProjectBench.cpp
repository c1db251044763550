// SPDX-License-Identifier: MIT
// Saving and loading a project with the most backgrounds a theme can hold.
#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

using namespace vk;

// Times SaveProject and LoadProject on a document with kMaxBackgrounds entries. Both benchmarks
// share one Fixture, built at first use outside the timed loops. Its constructor already saves the
// project, so loading works even when the save benchmark is filtered out.
struct Fixture {
    QTemporaryDir dir;
    TThemeDocument doc;
    QString project;
    Fixture()
    {
        project = dir.filePath("many.ovt");
        for (int i = 0; i < kMaxBackgrounds; ++i) {
            BackgroundData entry;
            // Names repeat after 500 entries: 0 and 500 both get picture0.bmp. No picture is
            // written here; the entries hold paths alone.
            entry.ImageFile = dir.filePath(QStringLiteral("picture%1.bmp").arg(i % 500));
            entry.StartHour = std::uint8_t(i % 25);
            doc.Backgrounds.append(entry);
        }
        SaveProject(doc, project);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_SaveManyBackgrounds(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        SaveProject(f.doc, f.project);
    state.SetItemsProcessed(state.iterations() * kMaxBackgrounds);
}
BENCHMARK(BM_SaveManyBackgrounds)->Unit(benchmark::kMillisecond);

void BM_LoadManyBackgrounds(benchmark::State& state)
{
    Fixture& f = fixture();
    // One document takes every load, so later iterations load into an already filled one.
    TThemeDocument loaded;
    for (auto _ : state) {
        LoadProject(loaded, f.project);
        benchmark::DoNotOptimize(loaded.Backgrounds.size());
    }
    state.SetItemsProcessed(state.iterations() * kMaxBackgrounds);
}
BENCHMARK(BM_LoadManyBackgrounds)->Unit(benchmark::kMillisecond);

} // namespace
