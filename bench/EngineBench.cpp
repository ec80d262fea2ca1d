/*
 * Measures the engine without the game: the time of one frame over a scene of tile-like objects,
 * and the time to copy one such tile and destroy it again. Both benchmarks copy the same template,
 * a seven-object tree with a collider and a component that refers to objects inside that tree.
 */
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

using namespace Kelvo::Platform;

namespace {

struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += Time::deltaTime(); }
};

struct Linked : Component {
    Ref<GameObject> child;
    Ref<Transform> water;
};

GameObject* MakeTileTemplate() {
    auto* tile = GameObject::Create("tile");
    tile->AddComponent<BoxCollider>();
    auto* container = GameObject::Create("container", tile->transform());
    auto* water = GameObject::Create("water", container->transform());
    for (int i = 0; i < 4; ++i)
        GameObject::Create("connector", water->transform());
    auto* l = tile->AddComponent<Linked>();
    l->child = container;
    l->water = water->transform();
    return tile;
}

// A board-sized scene doing nothing new: the cost of the frame loop itself.
void BM_IdleFrame(benchmark::State& state) {
    Engine engine;
    GameObject* tmpl = MakeTileTemplate();
    for (int i = 0; i < state.range(0); ++i)
        GameObject::Instantiate(tmpl)->AddComponent<Spinner>();
    // One frame runs before timing starts, so the work of a new object's first frame is kept out
    // of the measured steps.
    engine.Step(1.0f / 60);
    for (auto _ : state)
        engine.Step(1.0f / 60);
    state.SetLabel(std::to_string(engine.world().objectCount()) + " objects");
}
BENCHMARK(BM_IdleFrame)->Arg(63)->Arg(300);

void BM_InstantiateTile(benchmark::State& state) {
    Engine engine;
    GameObject* tmpl = MakeTileTemplate();
    for (auto _ : state) {
        GameObject* copy = GameObject::Instantiate(tmpl);
        benchmark::DoNotOptimize(copy);
        // Destroyed at once inside the timed loop, so copies do not pile up from one iteration to
        // the next; the result covers both copying and destroying.
        GameObject::DestroyImmediate(copy);
    }
}
BENCHMARK(BM_InstantiateTile);

} // namespace
