// Generated levels per board size class: the stored designs of one Cols x Rows class (or a full
// rectangle, every cell playable, the source and the finish on a row above its top corners), one
// level after the other, as `pipeflow-levels generate` makes them.
#include "generation/DesignFixtures.h"
#include "generation/RandomLevelMaker.h"
#include "platform/engine/Resources.h"
#include "puzzle/LevelLoader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

std::vector<LevelScriptableObject> StoredDesigns(int cols, int rows) {
    std::vector<LevelScriptableObject> designs;
    for (auto& [file, d] : Testing::ParseDesignFolder(Platform::Resources::Root() + "/levels"))
        if (d && d->Cols == cols && d->Rows == rows)
            designs.push_back(std::move(*d));
    return designs;
}

// Args: cols, rows, and 1 for the full rectangle instead of the stored designs.
void BM_GenerateLevel(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    const auto designs =
        state.range(2) != 0 ? std::vector{Testing::OpenRectangle(cols, rows)} : StoredDesigns(cols, rows);
    if (designs.empty()) {
        state.SkipWithError("no design of this size");
        return;
    }
    AutoLevelDesign settings;
    settings.isRenewLevel = false;
    RandomLevelMaker maker;
    int level = 1;
    std::size_t design = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(maker.MakeRandomLevel(designs[design], level, settings, AutoLevelConfig{}));
        if (++design == designs.size()) {
            design = 0;
            ++level;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateLevel)
    ->Args({5, 5, 0})
    ->Args({7, 7, 0})
    ->Args({8, 8, 0})
    ->Args({7, 9, 0})
    ->Args({11, 11, 1})
    ->Args({13, 11, 1})
    ->ArgNames({"cols", "rows", "full"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
