#pragma once
// Waiting routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Blink() { co_await WaitForSeconds(0.5f); ...; co_await NextFrame(); }
//   StartCoroutine(Blink());
//
// The first segment runs at once inside StartCoroutine; later segments run in the routine phase of
// a later frame, once the awaited condition holds. A routine stops with its owner (destroyed or
// deactivated) and can be stopped by handle.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Kelvo::Platform {

class Routine;

namespace detail {
enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Background, Until, Child };

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    int waitFrame = 0;      // frame in which the wait began; waits end in a later frame
    double waitUntil = 0.0; // clock value at which a timed wait ends
    double waitBegan = 0.0; // real time at which the wait began
    std::function<bool()> predicate;
    std::coroutine_handle<RoutinePromise> child;
    std::exception_ptr error;

    // Frames come from a per-thread free list by size, so starting a routine in a running game does
    // not reach the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Nested routines: `co_await Child();` runs the child to completion before going on.
    struct ChildAwaiter {
        std::coroutine_handle<RoutinePromise> handle;
        std::exception_ptr error; // a child that failed in its first segment fails the parent
        bool await_ready() const noexcept { return !handle || handle.done(); }
        void await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept;
        void await_resume() const {
            if (error)
                std::rethrow_exception(error);
        }
    };
    ChildAwaiter await_transform(Routine&& nested) noexcept;
    template <class A> A&& await_transform(A&& awaitable) noexcept { return std::forward<A>(awaitable); }
};

void BeginWait(RoutinePromise& p, WaitKind kind, double seconds, std::function<bool()> predicate = {});
} // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(m_Handle, {}); }
    explicit operator bool() const { return static_cast<bool>(m_Handle); }

private:
    void Reset() {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

namespace detail {
template <WaitKind K> struct TimedWait {
    // Spelled out so WaitForSeconds(x) also builds on compilers without parenthesised aggregate init.
    constexpr TimedWait(float s) noexcept : seconds(s) {} // NOLINT(google-explicit-constructor)
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const { BeginWait(h.promise(), K, seconds); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits the given seconds of scaled game time (frozen while the time scale is 0).
using WaitForSeconds = detail::TimedWait<detail::WaitKind::ScaledTime>;
// Waits the given seconds of real time, whatever the time scale.
using WaitForSecondsRealtime = detail::TimedWait<detail::WaitKind::RealTime>;
// As WaitForSecondsRealtime, for a routine whose next segment changes nothing on screen (it only
// talks to services): a window at rest resumes it without drawing a frame (RoutineScheduler::
// TickBackground). A segment that does start something visible makes the next frame come by itself.
using WaitForSecondsInBackground = detail::TimedWait<detail::WaitKind::Background>;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
        detail::BeginWait(h.promise(), detail::WaitKind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
        detail::BeginWait(h.promise(), detail::WaitKind::Until, 0.0, std::move(condition));
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
        auto c = std::move(condition);
        detail::BeginWait(h.promise(), detail::WaitKind::Until, 0.0, [c] { return !c(); });
    }
    void await_resume() const noexcept {}
};

// A started routine, for stopping it. Stays valid (and harmless) after the routine ends.
struct RoutineHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class Component;

// Owns the running routines; driven by the engine's frame loop.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(int ownerId, Routine routine);
    void Stop(RoutineHandle handle);
    void StopOwner(int ownerId);
    bool IsRunning(RoutineHandle handle) const;
    int Count() const;
    // What the waiting routines need from the frame loop: whether one looks again every frame (a
    // next-frame or condition wait), else the earliest clock values at which a timed wait ends
    // (infinity for none); background waits apart.
    struct Demand {
        bool everyFrame = false;
        double scaledAt;
        double realAt;
        double backgroundAt;
    };
    Demand NextDemand() const;
    // Resumes every routine whose wait has ended.
    void Tick();
    // Resumes only the routines whose background wait has ended, outside a frame.
    void TickBackground();
    void Clear();

private:
    struct Entry {
        int id = 0;
        int ownerId = 0;
        Routine::Handle root;
        bool stopped = false;
        bool running = false;
        // The owner's routines form a list, so stopping them never walks the others.
        Entry* ownerPrev = nullptr;
        Entry* ownerNext = nullptr;
    };
    // Runs the routine's innermost active frame while its wait holds. Returns false when it ended.
    bool Drive(Entry& e);
    // One pass over the routines started before it; with `backgroundOnly`, only those in a
    // background wait (and stopped ones, which it ends).
    void Pass(bool backgroundOnly);
    // The innermost running frame of a routine and its nested ones.
    static Routine::Handle Leaf(Routine::Handle root) {
        while (root.promise().child)
            root = root.promise().child;
        return root;
    }
    void Destroy(Entry& e);
    void StopEntry(Entry& e);
    Entry* Find(int id) const;
    // Drops ended entries: always after a pass, otherwise once they are half of the list, so a
    // start or stop costs O(1) amortised.
    void Sweep(bool always);

    // In start order (ids ascending): a pass resumes routines in the order they were started.
    std::vector<std::unique_ptr<Entry>> m_Entries;
    // Ended entries kept for reuse.
    std::vector<std::unique_ptr<Entry>> m_Spare;
    // Owner id and the head of its list, by id; a flat list keeps its storage when owners come and go.
    std::vector<std::pair<int, Entry*>> m_Owners;
    Entry** OwnerHead(int ownerId);
    std::size_t m_Ended = 0;
    int m_Walking = 0;
    int m_NextId = 1;
    bool m_Ticking = false;
};

} // namespace Kelvo::Platform
