// A long tester's run in one process: generated levels played one after another the way a player
// plays them. At a few points along the run the same probe level is played once, so the figures at
// each point compare like with like: live objects while it is shown, resident memory, and the time
// it takes to play. Nothing a level leaves behind may make later levels heavier or slower.
#include "BenchScene.h"
#include "app/Autoplay.h"
#include "generation/GamePlayGroup.h"
#include "persistence/PlayerSecret.h"
#include "platform/Platform.h"
#include "puzzle/Game.h"
#include "puzzle/LevelObject.h"
#include "ui/UIController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

using namespace Kelvo;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kProbeLevel = 10;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool LevelShown() {
    GamePlayGroup* g = Pool::Get<GamePlayGroup>();
    return g && g->curLevelObj && g->levelSolution && Pool::Get<Game>()->IsInGame();
}

// Starts `level` over the shown one, as the restart button does.
void RestartAt(Engine& engine, int level) {
    engine.StepUntil(LevelShown, 600, kDt);
    const Ref<LevelObject> old(Pool::Get<GamePlayGroup>()->curLevelObj.Get());
    Pool::Get<PlayerSecret>()->level = level;
    Controllers::Get<UIController>()->OnClickRestart();
    engine.StepUntil([&] { return !old && LevelShown(); }, 600, kDt);
}

void BM_GeneratedLevelRun(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const int checkpoints[] = {10, levels / 2, levels};
    std::ostream discard(nullptr);
    for (auto _ : state) {
        Bench::BeginGame();
        {
            Engine engine;
            Options options;
            options.set.emplace_back("isAutoLevel", "true");
            options.level = 1;
            TileTemplates::RegisterAll();
            SceneTemplates::RegisterAll();
            SoundTemplates::RegisterAll();
            std::vector<std::string> errors;
            auto config = LoadGameConfig(errors);
            engine.world().LoadScene("Game", [&] { BuildGameScene(options, config); });
            engine.Step(kDt);

            int played = 0;
            for (const int checkpoint : checkpoints) {
                while (played < checkpoint) {
                    if (RunAutoplay(engine, 1, 0, 0, discard).won != 1) {
                        state.SkipWithError("a level of the run was not won");
                        return;
                    }
                    ++played;
                }
                const int resume = Pool::Get<PlayerSecret>()->level;
                RestartAt(engine, kProbeLevel);
                const std::string at = "@" + std::to_string(checkpoint);
                state.counters["objects" + at] = Object::LiveCount();
                const auto start = std::chrono::steady_clock::now();
                RunAutoplay(engine, 1, 0, 0, discard);
                state.counters["ms" + at] =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                state.counters["MiB" + at] = ResidentMiB();
                RestartAt(engine, resume);
            }
        }
        Bench::EndGame();
    }
}
BENCHMARK(BM_GeneratedLevelRun)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
