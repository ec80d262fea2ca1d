// The OpenGL back end drawing the game's first board: the CPU cost of one frame's draw calls, and
// with the frame finished (on Mesa's software rasteriser that is the whole cost). Needs an X
// display (xvfb-run) or SDL_VIDEODRIVER=offscreen; skipped without either.
#include "BenchScene.h"
#include "platform/Platform.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Kelvo;

namespace {

// The game scene in a 450x800 window, two seconds in: the board built, its water filled.
class WindowedGame {
public:
    bool Open(std::string& error) {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            error = "no DISPLAY (run under xvfb-run, or with SDL_VIDEODRIVER=offscreen)";
            return false;
        }
        Bench::BeginGame();
        m_Engine = std::make_unique<Engine>();
        WindowOptions options;
        options.vsync = false;
        m_Window = Window::Create(options, error);
        if (!m_Window)
            return false;
        m_Window->UpdateScreen();
        auto backend = std::make_unique<GlRenderBackend>(m_Window);
        m_Gl = backend.get();
        m_Engine->SetRenderer(std::move(backend));
        Bench::LoadGameScene(*m_Engine);
        m_Engine->StepFrames(120);
        GlRenderBackend::Finish();
        return true;
    }
    ~WindowedGame() {
        m_Engine.reset();
        m_Window.reset();
        Bench::EndGame();
    }

    void Render() { m_Gl->Render(m_Engine->world()); }
    void TouchEveryMesh() {
        for (MeshRenderer* r : m_Engine->world().FindObjectsOfType<MeshRenderer>())
            if (r->mesh)
                r->mesh->MarkChanged();
    }
    const GlRenderBackend::Stats& stats() const { return m_Gl->stats(); }

private:
    std::unique_ptr<Engine> m_Engine;
    std::shared_ptr<Window> m_Window;
    GlRenderBackend* m_Gl = nullptr;
};

// One window and game for every run and repetition: opening a window and a GL context for each run
// failed now and then on a virtual X server, and a repetition that fails has no iterations, which
// the statistics over repetitions cannot take.
struct SharedGame {
    std::unique_ptr<WindowedGame> game;
    std::string error;
};

// Never destroyed at exit: the window outlives the benchmarks, and the system closes it.
SharedGame& OpenSharedGame() {
    static SharedGame& shared = *new SharedGame;
    if (!shared.game && shared.error.empty()) {
        auto game = std::make_unique<WindowedGame>();
        if (game->Open(shared.error)) {
            shared.game = std::move(game);
            Bench::SharedSceneTeardown() = [] {
                shared.game.reset();
                shared.error.clear();
            };
        } else if (shared.error.empty()) {
            shared.error = "the window could not be opened";
        }
    }
    return shared;
}

// Arg 0: the draw calls only; 1: waits for the frame to be finished. Arg 1 of the second
// dimension: every mesh changed before each frame (water moving everywhere).
void BM_RenderBoard(benchmark::State& state) {
    SharedGame& shared = OpenSharedGame();
    if (!shared.game) {
        state.SkipWithError(shared.error.c_str());
        return;
    }
    WindowedGame& game = *shared.game;
    const bool finish = state.range(0) != 0;
    const bool changed = state.range(1) != 0;
    const long uploadsBefore = game.stats().meshUploads;
    for (auto _ : state) {
        if (changed)
            game.TouchEveryMesh();
        game.Render();
        if (finish)
            GlRenderBackend::Finish();
    }
    state.counters["draws"] = game.stats().drawCalls;
    state.counters["uploads/frame"] =
        static_cast<double>(game.stats().meshUploads - uploadsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_RenderBoard)
    ->ArgNames({"finished", "allMeshesChanged"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
