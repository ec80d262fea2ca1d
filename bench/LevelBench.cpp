// Level cost on the shipped designs: building a level (board, tiles, solved copy, fixed tiles,
// orientation and camera fit) and one frame of game logic while water runs through the board.
#include "AllocationCounter.h"
#include "BenchScene.h"
#include "generation/GamePlayGroup.h"
#include "persistence/PlayerSecret.h"
#include "platform/Platform.h"
#include "presentation/SceneTemplates.h"
#include "presentation/Scenery.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/GameHelper.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game scene on the shipped configuration, started, with logging silenced.
class GameRun {
public:
    GameRun() {
        Bench::BeginGame();
        m_Engine = std::make_unique<Engine>();
        Bench::LoadGameScene(*m_Engine);
        m_Engine->Step(kDt);
    }
    ~GameRun() {
        m_Engine.reset();
        Bench::EndGame();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    Engine& engine() { return *m_Engine; }
    GamePlayGroup& group() { return *Pool::Get<GamePlayGroup>(); }

    // The level number whose design has the most (or fewest) pipes.
    int LevelByPipes(bool largest) {
        const ListLevelConfig& list = Pool::Get<GameConfig>()->levelConfig;
        int best = 1;
        int bestPipes = -1;
        for (int level = 1; level <= static_cast<int>(list.listLevelConfig.size()); ++level) {
            const int pipes = list.GetLevelConfig(level).levelData->TotalGrid();
            if (bestPipes < 0 || (largest ? pipes > bestPipes : pipes < bestPipes)) {
                best = level;
                bestPipes = pipes;
            }
        }
        return best;
    }

    // The old level gone (destroyed at the end of a frame), ready to build `level`.
    void ClearFor(int level) {
        group().ClearOldLevel();
        m_Engine->Step(kDt);
        Pool::Get<PlayerSecret>()->level = level;
    }

    void Build() {
        group().CreateLevel();
        group().RotateLevel();
    }

    // Every tile of the solution path turned into place but the last one that needs a turn, so the
    // water runs most of the way and the level stays open.
    void SolveAllButOne() {
        LevelObject& board = *group().curLevelObj;
        LevelObject& solved = *group().levelSolution;
        std::vector<ScriptableObjStruct> cells = group().LevelSolution();
        BaseGrid* heldBack = nullptr;
        for (const auto& s : solved.listGridHaveWater) {
            BaseGrid* tile = board.GetGrid(s->boardId);
            if (tile && GameHelper::GetTapCount(tile->shapeType, tile->transform()->localEulerAngles().y,
                                                s->transform()->localEulerAngles().y) > 0)
                heldBack = tile;
        }
        for (ScriptableObjStruct& cell : cells)
            if (heldBack && cell.BoardId() == heldBack->boardId)
                cell.Rotation = heldBack->transform()->localEulerAngles();
        board.StartCoroutine(board.IEAutoPlaySolve(cells, true, {}));
    }

private:
    std::unique_ptr<Engine> m_Engine;
};

void Label(benchmark::State& state, GameRun& run) {
    const LevelScriptableObject& design = run.group().LevelData();
    state.SetLabel(design.name + ", " + std::to_string(design.TotalGrid()) + " pipes");
}

void BM_CreateLevel(benchmark::State& state, bool largest) {
    GameRun run;
    const int level = run.LevelByPipes(largest);
    for (auto _ : state) {
        state.PauseTiming();
        run.ClearFor(level);
        state.ResumeTiming();
        run.Build();
    }
    Label(state, run);
}
BENCHMARK_CAPTURE(BM_CreateLevel, largest, true)->Unit(benchmark::kMicrosecond);

// The largest design standing on the plain ground instead of its scene: what the scenery adds.
void BM_CreateLevelOnPlainGround(benchmark::State& state) {
    GameRun run;
    const int level = run.LevelByPipes(true);
    run.ClearFor(level);
    run.Build();
    std::string name = run.group().LevelData().name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Templates outlive the engine: the factory asks for the ground each time instead of holding
    // this engine's object, and the scene is put back afterwards.
    const std::string path = "levels_environments/" + name;
    Resources::RegisterTemplate(path, [] {
        return GameObject::Instantiate(Resources::LoadTemplate(SceneTemplates::kGround), nullptr);
    });
    for (auto _ : state) {
        state.PauseTiming();
        run.ClearFor(level);
        state.ResumeTiming();
        run.Build();
    }
    Label(state, run);
    const std::string designName = run.group().LevelData().name;
    Resources::RegisterTemplate(path, [designName] {
        return Scenery::Build(Scenery::ThemeFor(designName), LevelLoader::LoadLevelDesign(designName).get());
    });
}
BENCHMARK(BM_CreateLevelOnPlainGround)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CreateLevel, smallest, false)->Unit(benchmark::kMicrosecond);

// Starting a generated level on an 8 by 8 class design: the generator run inside the start, or the
// level made ahead while the win screen showed (the start then only builds the board).
void BM_StartGeneratedLevel(benchmark::State& state, bool madeAhead) {
    GameRun run;
    Pool::Get<Kelvo::Game>()->isAutoLevel = true;
    GameConfig& config = *Pool::Get<GameConfig>();
    // The level whose start takes longest among the generated ones on 8 by 8 designs (least of three
    // tries each); chosen once, so every run measures the same level.
    static const int level = [&] {
        int slowestLevel = 0;
        double slowest = -1.0;
        for (int l = 1; l <= static_cast<int>(config.levelConfig.listLevelConfig.size()); ++l) {
            const LevelScriptableObject& d = *config.levelConfig.GetLevelConfig(l).levelData;
            if (!config.autoLevelSheet.GetStage(l) || d.Cols != 8 || d.Rows != 8)
                continue;
            double best = -1.0;
            for (int k = 0; k < 3; ++k) {
                run.ClearFor(l);
                const auto t0 = std::chrono::steady_clock::now();
                run.Build();
                const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                best = best < 0.0 ? t : std::min(best, t);
            }
            if (best > slowest) {
                slowest = best;
                slowestLevel = l;
            }
        }
        return slowestLevel;
    }();
    if (!level) {
        state.SkipWithError("no generated level on an 8 by 8 design");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        run.ClearFor(level);
        if (madeAhead) {
            run.group().PrepareNextLevel();
            run.group().FinishPreparingNextLevel();
        }
        state.ResumeTiming();
        run.Build();
    }
    const LevelScriptableObject& design = run.group().LevelData();
    state.SetLabel("level " + std::to_string(level) + ", " + design.name + " " + std::to_string(design.Cols) +
                   "x" + std::to_string(design.Rows));
}
BENCHMARK_CAPTURE(BM_StartGeneratedLevel, madeAtStart, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StartGeneratedLevel, madeAhead, true)->Unit(benchmark::kMicrosecond);

// Water keeps moving for the whole of each 4-second stretch on the largest design.
void BM_FrameWhileWaterFlows(benchmark::State& state) {
    constexpr int kStretch = 240;
    GameRun run;
    const int level = run.LevelByPipes(true);
    int frame = kStretch;
    // Allocations in steady frames: the first few frames of each stretch (turns starting, water
    // setting off) are left out.
    constexpr int kSettle = 30;
    std::uint64_t steadyAllocations = 0;
    std::int64_t steadyFrames = 0;
    for (auto _ : state) {
        if (frame == kStretch) {
            state.PauseTiming();
            run.ClearFor(level);
            run.Build();
            run.SolveAllButOne();
            frame = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = Bench::AllocationCount();
        run.engine().Step(kDt);
        if (frame >= kSettle) {
            steadyAllocations += Bench::AllocationCount() - before;
            ++steadyFrames;
        }
        ++frame;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/steady frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(std::max<std::int64_t>(steadyFrames, 1));
    Label(state, run);
}
BENCHMARK(BM_FrameWhileWaterFlows)->Unit(benchmark::kMicrosecond);

// The same with the level's scenery animating at the win's speed the whole time.
void BM_FrameWhileWaterFlowsAndSceneryPlays(benchmark::State& state) {
    constexpr int kStretch = 240;
    GameRun run;
    const int level = run.LevelByPipes(true);
    int frame = kStretch;
    int animations = 0;
    constexpr int kSettle = 30;
    std::uint64_t steadyAllocations = 0;
    std::int64_t steadyFrames = 0;
    for (auto _ : state) {
        if (frame == kStretch) {
            state.PauseTiming();
            run.ClearFor(level);
            run.Build();
            run.SolveAllButOne();
            animations = 0;
            if (GameObject* bg = run.group().bgObj.Get())
                for (Animation* anim : bg->GetComponentsInChildren<Animation>()) {
                    for (AnimState& s : anim->states())
                        s.speed = 3.0f;
                    anim->Play();
                    ++animations;
                }
            frame = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = Bench::AllocationCount();
        run.engine().Step(kDt);
        if (frame >= kSettle) {
            steadyAllocations += Bench::AllocationCount() - before;
            ++steadyFrames;
        }
        ++frame;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["animations"] = animations;
    state.counters["allocs/steady frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(std::max<std::int64_t>(steadyFrames, 1));
    Label(state, run);
}
BENCHMARK(BM_FrameWhileWaterFlowsAndSceneryPlays)->Unit(benchmark::kMicrosecond);

} // namespace
