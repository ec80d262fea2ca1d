/*
 * Runs C++20 coroutines as cooperative routines and recycles their frames through a thread-local
 * pool. RoutineScheduler::Start runs the first segment at once, and each Pass then calls Drive,
 * which resumes the innermost frame whose wait is over and hands control back to its parent when
 * it finishes. BeginWait writes the wait into the promise, where WaitOver and NextDemand read it.
 * Coroutine code can call back into the scheduler at nearly any point, so a running routine is
 * only marked as stopped, and Sweep leaves the entry list alone while m_Ticking or m_Walking is
 * set.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace Kelvo::Platform {
namespace detail {

namespace {
// Free frames by size in 64-byte steps up to 4 KiB, each list threaded through the free blocks.
// Sanitizer builds take every frame from the heap so that a use after the end is still caught.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 64;
constexpr int kFramesKept = 64;

// While a block is free, its first bytes hold the link to the next one, so the lists need no
// memory of their own. counts[k] is the length of lists[k].
struct FramePool {
    struct Free {
        Free* next;
    };
    Free* lists[kFrameClasses] = {};
    int counts[kFrameClasses] = {};
    ~FramePool();
};
// A plain bool has no destructor, so it can still be read at thread exit after t_Pool is gone. A
// frame freed that late then goes to the heap instead of into a dead pool.
thread_local bool t_PoolGone = false;
thread_local FramePool t_Pool;

FramePool::~FramePool() {
    t_PoolGone = true;
    for (Free*& list : lists)
        while (list)
            ::operator delete(std::exchange(list, list->next));
}

// Rounds up to whole steps: 64 bytes give class 1, 65 give class 2. The largest pooled size is
// 4032 bytes (class 63), since class 64 already fails the k >= kFrameClasses test.
std::size_t FrameClass(std::size_t size) {
    return (size + kFrameStep - 1) / kFrameStep;
}
} // namespace

void* RoutinePromise::operator new(std::size_t size) {
    const std::size_t k = FrameClass(size);
    if (!kPoolFrames || k >= kFrameClasses || t_PoolGone)
        return ::operator new(size);
    if (FramePool::Free* block = t_Pool.lists[k]) {
        t_Pool.lists[k] = block->next;
        --t_Pool.counts[k];
        return block;
    }
    // Allocates the full class size, not the requested one, because the block may later serve any
    // frame of class k. A 70-byte frame gets 128 bytes and can be reused for one of 120.
    return ::operator new(k* kFrameStep);
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t k = FrameClass(size);
    // Must send the same sizes to the heap as operator new does, as both work out the class from
    // the size alone. A full list (64 blocks) also releases to the heap, which bounds what a burst
    // of routines leaves behind.
    if (!kPoolFrames || k >= kFrameClasses || t_PoolGone || t_Pool.counts[k] >= kFramesKept) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FramePool::Free*>(frame);
    block->next = t_Pool.lists[k];
    t_Pool.lists[k] = block;
    ++t_Pool.counts[k];
}

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Takes the child's frame over from the Routine. If the child finishes in its first segment, its
// frame is freed here and the empty handle makes await_ready true, so the parent goes on without
// suspending; a saved error is rethrown in the parent by await_resume. Otherwise await_suspend
// links the child to the parent and Drive takes over.
RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine&& nested) noexcept {
    ChildAwaiter a{nested.Release(), nullptr};
    if (a.handle) {
        // The child's first segment runs right away, as if it had been started here.
        a.handle.resume();
        if (a.handle.done()) {
            a.error = a.handle.promise().error;
            a.handle.destroy();
            a.handle = {};
        }
    }
    return a;
}

void RoutinePromise::ChildAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = handle;
}

// Only timed kinds set waitUntil, each from its own clock; a 2 s scaled wait begun at scaled time
// 10 ends at 12. The seconds are ignored for the other kinds.
void BeginWait(RoutinePromise& p, WaitKind kind, double seconds, std::function<bool()> predicate) {
    p.wait = kind;
    p.waitFrame = Time::frameCount();
    p.predicate = std::move(predicate);
    if (kind == WaitKind::ScaledTime)
        p.waitUntil = Time::timeAsDouble() + seconds;
    else if (kind == WaitKind::RealTime || kind == WaitKind::Background)
        p.waitUntil = Time::realtimeAsDouble() + seconds;
    p.waitBegan = Time::realtimeAsDouble();
}

namespace {
bool WaitOver(const RoutinePromise& p) {
    if (p.wait == WaitKind::None)
        return true;
    // A parent never wakes by itself: Drive sets its wait to None once the child is done.
    if (p.wait == WaitKind::Child)
        return false;
    // A background wait also ends between frames, once any real time has passed since it began (so a
    // segment that waits again is not resumed twice in one pass).
    if (p.wait == WaitKind::Background)
        return (Time::frameCount() > p.waitFrame || Time::realtimeAsDouble() > p.waitBegan) &&
               Time::realtimeAsDouble() >= p.waitUntil - 1e-7;
    // Keeps a routine from running twice in one frame, even with a wait of 0 seconds or a
    // condition that already holds.
    if (Time::frameCount() <= p.waitFrame)
        return false;
    switch (p.wait) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledTime:
        return Time::timeAsDouble() >= p.waitUntil - 1e-7;
    case WaitKind::RealTime:
        return Time::realtimeAsDouble() >= p.waitUntil - 1e-7;
    case WaitKind::Until:
        return !p.predicate || p.predicate();
    default:
        return false;
    }
}

// The child handle is read before its parent is destroyed, because it lives in the parent's
// promise. Destroying a parent does not destroy its child, so each frame has to be freed here.
void DestroyChain(Routine::Handle h) {
    while (h) {
        Routine::Handle next = h.promise().child;
        h.destroy();
        h = next;
    }
}

void ReportError(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Debug::LogException(std::string("Routine failed: ") + ex.what());
    } catch (...) {
        Debug::LogException("Routine failed with an unknown error");
    }
}
} // namespace
} // namespace detail

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

// The size is read again on each turn, so routines started by the destructors of dying ones are
// stopped too. The raised m_Walking stops a nested Sweep from moving entries under the index.
void RoutineScheduler::Clear() {
    ++m_Walking;
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
        StopEntry(*m_Entries[i]);
    --m_Walking;
    Sweep(true);
}

// An empty Routine gives a handle with id 0. New ids only grow and entries are appended, which
// keeps m_Entries sorted for Find.
RoutineHandle RoutineScheduler::Start(int ownerId, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    std::unique_ptr<Entry> entry;
    if (m_Spare.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(m_Spare.back());
        m_Spare.pop_back();
        *entry = Entry{};
    }
    entry->id = m_NextId++;
    entry->ownerId = ownerId;
    entry->root = h;
    Entry* e = entry.get();
    m_Entries.push_back(std::move(entry));
    // This reference points into m_Owners and holds only until an owner is added or removed, so
    // the linking is finished before Drive runs routine code.
    Entry*& head = *OwnerHead(ownerId);
    e->ownerNext = head;
    if (head)
        head->ownerPrev = e;
    head = e;
    // Copied before Drive, since the entry may already be recycled by the Sweep below when the
    // routine ends in its first segment.
    const RoutineHandle handle{e->id};
    // The first segment runs now; nothing waits before it.
    h.promise().wait = detail::WaitKind::None;
    if (!Drive(*e))
        Destroy(*e);
    Sweep(false);
    return handle;
}

// Frees the frames and unlinks the entry from its owner, but leaves it in m_Entries with an empty
// root until Sweep. A second call on an ended entry does nothing.
void RoutineScheduler::Destroy(Entry& e) {
    if (!e.root)
        return;
    detail::DestroyChain(e.root);
    e.root = {};
    ++m_Ended;
    if (e.ownerPrev) {
        e.ownerPrev->ownerNext = e.ownerNext;
    } else {
        const auto it = std::lower_bound(m_Owners.begin(), m_Owners.end(), e.ownerId,
                                         [](const auto& o, int id) { return o.first < id; });
        if (it != m_Owners.end() && it->first == e.ownerId && it->second == &e) {
            if (e.ownerNext)
                it->second = e.ownerNext;
            else
                m_Owners.erase(it);
        }
    }
    if (e.ownerNext)
        e.ownerNext->ownerPrev = e.ownerPrev;
    e.ownerPrev = e.ownerNext = nullptr;
}

RoutineScheduler::Entry** RoutineScheduler::OwnerHead(int ownerId) {
    auto it = std::lower_bound(m_Owners.begin(), m_Owners.end(), ownerId,
                               [](const auto& o, int id) { return o.first < id; });
    if (it == m_Owners.end() || it->first != ownerId)
        it = m_Owners.insert(it, {ownerId, nullptr});
    return &it->second;
}

// Unless forced, waits until half of the entries have ended: with 10 entries it acts from the
// fifth. Survivors move forward in order, so the ids stay ascending. Dropped entries have no root,
// so no routine code runs in here.
void RoutineScheduler::Sweep(bool always) {
    constexpr std::size_t kSpareKept = 256;
    if (m_Ticking || m_Walking > 0 || m_Ended == 0 || (!always && m_Ended * 2 < m_Entries.size()))
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i]->root)
            m_Entries[kept++] = std::move(m_Entries[i]);
        else if (m_Spare.size() < kSpareKept)
            m_Spare.push_back(std::move(m_Entries[i]));
    }
    m_Entries.resize(kept);
    m_Ended = 0;
}

// May return an entry that has ended but is not swept yet; callers have to look at its root.
RoutineScheduler::Entry* RoutineScheduler::Find(int id) const {
    const auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), id,
                                     [](const auto& e, int value) { return e->id < value; });
    return it != m_Entries.end() && (*it)->id == id ? it->get() : nullptr;
}

// Loops because one wake-up can carry through several levels: a finished child frees its parent,
// which resumes in the same call. While running is set, StopEntry only marks the entry, as
// destroying a frame that is executing would be undefined behaviour.
bool RoutineScheduler::Drive(Entry& e) {
    e.running = true;
    bool alive = true;
    while (true) {
        if (e.stopped) {
            alive = false;
            break;
        }
        // Find the innermost frame and its parent.
        Routine::Handle parent{};
        Routine::Handle leaf = e.root;
        while (leaf.promise().child) {
            parent = leaf;
            leaf = leaf.promise().child;
        }
        if (leaf.done()) {
            // Copied out because the promise holding it goes away with the frame.
            auto error = leaf.promise().error;
            if (!parent) {
                if (error)
                    detail::ReportError(error);
                alive = false;
                break;
            }
            leaf.destroy();
            parent.promise().child = {};
            // An error from a child's later segment is reported and ends the whole routine; the
            // parent is not resumed and so cannot catch it.
            if (error) {
                detail::ReportError(error);
                alive = false;
                break;
            }
            parent.promise().wait = detail::WaitKind::None;
            continue;
        }
        if (!detail::WaitOver(leaf.promise()))
            break;
        // Default for an awaitable that does not call BeginWait, such as std::suspend_always: the
        // routine goes on in the next frame. BeginWait overwrites it for the others.
        leaf.promise().wait = detail::WaitKind::NextFrame;
        leaf.promise().waitFrame = Time::frameCount();
        leaf.resume();
        if (leaf.promise().error && leaf.done() && !parent) {
            detail::ReportError(leaf.promise().error);
            leaf.promise().error = nullptr;
            alive = false;
            break;
        }
    }
    e.running = false;
    return alive;
}

void RoutineScheduler::Tick() {
    Pass(false);
}

void RoutineScheduler::TickBackground() {
    Pass(true);
}

// m_Ticking keeps the indices fixed while routines start and stop others. The Entry pointer stays
// good even if m_Entries reallocates, because the entries are held by unique_ptr.
void RoutineScheduler::Pass(bool backgroundOnly) {
    m_Ticking = true;
    // Routines started during this pass wait for the next one.
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = m_Entries[i].get();
        if (!e->root)
            continue;
        if (backgroundOnly && !e->stopped && Leaf(e->root).promise().wait != detail::WaitKind::Background)
            continue;
        // An entry can still be marked here when its own wait condition stopped it and returned
        // false: Drive had then already passed its stopped test.
        if (e->stopped || !Drive(*e))
            Destroy(*e);
    }
    m_Ticking = false;
    Sweep(true);
}

void RoutineScheduler::StopEntry(Entry& e) {
    if (!e.root)
        return;
    if (e.running)
        e.stopped = true;
    else
        Destroy(e);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id))
        StopEntry(*e);
    Sweep(false);
}

void RoutineScheduler::StopOwner(int ownerId) {
    const auto it = std::lower_bound(m_Owners.begin(), m_Owners.end(), ownerId,
                                     [](const auto& o, int id) { return o.first < id; });
    if (it == m_Owners.end() || it->first != ownerId)
        return;
    // Entries stay in memory during the walk, whatever a dying routine's locals do.
    ++m_Walking;
    for (Entry* e = it->second; e;) {
        // Read first, because Destroy clears the links of the entry.
        Entry* next = e->ownerNext;
        StopEntry(*e);
        e = next;
    }
    --m_Walking;
    Sweep(false);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e && e->root && !e->stopped;
}

RoutineScheduler::Demand RoutineScheduler::NextDemand() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    Demand d{false, never, never, never};
    for (const auto& e : m_Entries) {
        if (!e->root || e->stopped)
            continue;
        // Only the innermost frame has a wait of its own; its parents are all in a Child wait,
        // which would wrongly ask for every frame.
        const detail::RoutinePromise& p = Leaf(e->root).promise();
        if (p.wait == detail::WaitKind::ScaledTime)
            d.scaledAt = std::min(d.scaledAt, p.waitUntil);
        else if (p.wait == detail::WaitKind::RealTime)
            d.realAt = std::min(d.realAt, p.waitUntil);
        else if (p.wait == detail::WaitKind::Background)
            d.backgroundAt = std::min(d.backgroundAt, p.waitUntil);
        else
            d.everyFrame = true;
    }
    return d;
}

int RoutineScheduler::Count() const {
    return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                          [](const auto& e) { return e->root && !e->stopped; }));
}

} // namespace Kelvo::Platform
