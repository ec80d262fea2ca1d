// A long tester's run in one process: generated levels played one after another the way a player
// plays them. At a few points along the run the same probe level is replayed, so the figures at each
// point compare like with like: live objects while it is shown, heap in use and resident memory, and
// the processor time one play of it takes (the median of several plays: the machine may be busy, and
// processor time does not count the waits). Nothing a level leaves behind may make later levels
// heavier or slower. The played levels' own median time over the last ones before each point is
// reported too; it depends on the stage the level number falls in, so it compares only points of
// one stage (1000 and 2000 with the shipped table).
#include "BenchScene.h"
#include "app/Autoplay.h"
#include "generation/GamePlayGroup.h"
#include "persistence/PlayerSecret.h"
#include "platform/Platform.h"
#include "puzzle/Game.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelObject.h"
#include "ui/UIController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Kelvo;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kProbeLevel = 10;
constexpr int kProbePlays = 15;
constexpr int kPlayedWindow = 50;
constexpr double kMiB = 1024.0 * 1024.0;

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

double HeapMiB() {
    return static_cast<double>(mallinfo2().uordblks) / kMiB;
}

// One "Name:   N kB" line of /proc/self/status, in MiB.
double StatusMiB(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0)
            return std::stod(line.substr(name.size() + 1)) / 1024.0;
    return 0.0;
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
            // The loader keeps each design's solution once read, for the whole run: a store bounded
            // by the shipped designs that the first few hundred levels fill. Read them all up front,
            // so the figures compare the run's own growth.
            for (const LevelConfig& entry : LoadListLevelConfig().listLevelConfig)
                if (entry.levelData)
                    (void)LevelLoader::LoadLevelSolution(entry.levelData->name);
            // Boards grow with the stages, and freed memory is not all handed back: the resident size
            // keeps the high-water mark of the largest board so far. One level of the last stage
            // played first reaches it before the first figures.
            RestartAt(engine, levels);
            RunAutoplay(engine, 1, 0, 0, discard);
            RestartAt(engine, 1);

            std::vector<double> playedMs;
            for (const int checkpoint : checkpoints) {
                while (static_cast<int>(playedMs.size()) < checkpoint) {
                    const double start = CpuMs();
                    if (RunAutoplay(engine, 1, 0, 0, discard).won != 1) {
                        state.SkipWithError("a level of the run was not won");
                        return;
                    }
                    playedMs.push_back(CpuMs() - start);
                }
                const int resume = Pool::Get<PlayerSecret>()->level;
                const std::string at = "@" + std::to_string(checkpoint);
                std::vector<double> probeMs;
                for (int play = 0; play < kProbePlays; ++play) {
                    RestartAt(engine, kProbeLevel);
                    if (play == 0)
                        state.counters["objects" + at] = Object::LiveCount();
                    const double start = CpuMs();
                    RunAutoplay(engine, 1, 0, 0, discard);
                    probeMs.push_back(CpuMs() - start);
                }
                state.counters["ms" + at] = Median(probeMs);
                state.counters["heapMiB" + at] = HeapMiB();
                state.counters["MiB" + at] = StatusMiB("VmRSS");
                state.counters["anonMiB" + at] = StatusMiB("RssAnon");
                state.counters["fileMiB" + at] = StatusMiB("RssFile");
                const auto window = std::min<std::ptrdiff_t>(kPlayedWindow, checkpoint);
                state.counters["playedMs" + at] = Median({playedMs.end() - window, playedMs.end()});
                RestartAt(engine, resume);
            }
        }
        Bench::EndGame();
    }
}
BENCHMARK(BM_GeneratedLevelRun)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
