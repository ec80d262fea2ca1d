// Counts heap allocations made while running tweens advance; this program's operator new counts.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
long g_Allocations = 0;
// Gates the count so that setup, warm-up and the test framework's own allocations stay out of it.
bool g_Counting = false;
} // namespace

void* operator new(std::size_t size) {
    if (g_Counting)
        ++g_Allocations;
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The other forms must pair with the same free: library code (a stable sort's buffer) uses them.
// The deletes stay out of line: inlined, the compiler sees free() given what operator new returned.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_Counting)
        ++g_Allocations;
    return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Kelvo::Platform;

namespace {

TEST(TweenAllocation, RunningTweensAdvanceWithoutAllocating) {
    Engine engine;
    float value = 0.0f;
    int updates = 0;
    for (int i = 0; i < 100; ++i) {
        Transform* t = GameObject::Create("Tile")->transform();
        Tweens::DoMove(t, {1, 2, 3}, 0.7f)->SetLoops(-1, LoopType::Yoyo)->OnUpdate([&updates] { ++updates; });
        Tweens::DoRotate(t, {0, 90, 0}, 0.4f)->SetLoops(-1, LoopType::Incremental);
        Tweens::DoShakeScale(t, 0.3f, 0.2f)->SetLoops(-1);
        auto seq = Tweens::Sequence();
        seq->Append(Tweens::DoLocalMoveY(t, 0.2f, 0.1f)->SetLoops(2, LoopType::Yoyo))
            ->Join(Tweens::Value(0, 1, 0.3f, [&value](float v) { value = v; }))
            ->AppendCallback([&updates] { ++updates; })
            ->AppendInterval(0.1f);
        seq->SetLoops(-1, i % 2 == 0 ? LoopType::Yoyo : LoopType::Restart);
    }
    TweenManager& tweens = engine.tweens();
    for (int i = 0; i < 10; ++i)
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f); // warm up: start values, first loops
    // The 300 updates that follow cover 5 seconds, so even the 0.7 second move wraps around
    // several times while counting is on.
    g_Allocations = 0;
    g_Counting = true;
    for (int i = 0; i < 300; ++i)
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    // Counting stops before the assertions, since they may allocate themselves.
    g_Counting = false;
    EXPECT_EQ(g_Allocations, 0);
    // Each of the 100 tiles has four top-level tweens: move, rotate, shake and sequence. The
    // tweens inside a sequence are not counted separately.
    EXPECT_EQ(tweens.ActiveCount(), 400);
    // Shows that the tweens really ran, because an idle manager would also allocate nothing.
    EXPECT_GT(updates, 300 * 100);
}

} // namespace
