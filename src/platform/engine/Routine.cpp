#include "platform/engine/Routine.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Kelvo::Platform {
namespace detail {

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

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

void BeginWait(RoutinePromise& p, WaitKind kind, double seconds, std::function<bool()> predicate) {
    p.wait = kind;
    p.waitFrame = Time::frameCount();
    p.predicate = std::move(predicate);
    if (kind == WaitKind::ScaledTime)
        p.waitUntil = Time::timeAsDouble() + seconds;
    else if (kind == WaitKind::RealTime)
        p.waitUntil = Time::realtimeAsDouble() + seconds;
}

namespace {
bool WaitOver(const RoutinePromise& p) {
    if (p.wait == WaitKind::None)
        return true;
    if (p.wait == WaitKind::Child)
        return false;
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

void RoutineScheduler::Clear() {
    for (auto& e : m_Entries)
        if (!e->running)
            Destroy(*e);
        else
            e->stopped = true;
    std::erase_if(m_Entries, [](const auto& e) { return !e->root; });
}

RoutineHandle RoutineScheduler::Start(int ownerId, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    auto entry = std::make_unique<Entry>();
    entry->id = m_NextId++;
    entry->ownerId = ownerId;
    entry->root = h;
    Entry& e = *entry;
    m_Entries.push_back(std::move(entry));
    const RoutineHandle handle{e.id};
    // The first segment runs now; nothing waits before it.
    h.promise().wait = detail::WaitKind::None;
    Entry* stable = m_Entries.back().get();
    if (!Drive(*stable))
        Destroy(*stable);
    if (!m_Ticking)
        std::erase_if(m_Entries, [](const auto& x) { return !x->root; });
    return handle;
}

void RoutineScheduler::Destroy(Entry& e) {
    if (e.root) {
        detail::DestroyChain(e.root);
        e.root = {};
    }
}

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
            auto error = leaf.promise().error;
            if (!parent) {
                if (error)
                    detail::ReportError(error);
                alive = false;
                break;
            }
            leaf.destroy();
            parent.promise().child = {};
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
    m_Ticking = true;
    // Routines started during this pass wait for the next one.
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = m_Entries[i].get();
        if (!e->root)
            continue;
        if (e->stopped || !Drive(*e))
            Destroy(*e);
    }
    m_Ticking = false;
    std::erase_if(m_Entries, [](const auto& x) { return !x->root; });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : m_Entries) {
        if (e->id == handle.id && e->root) {
            if (e->running)
                e->stopped = true;
            else
                Destroy(*e);
        }
    }
    if (!m_Ticking)
        std::erase_if(m_Entries, [](const auto& x) { return !x->root && !x->running; });
}

void RoutineScheduler::StopOwner(int ownerId) {
    for (auto& e : m_Entries) {
        if (e->ownerId == ownerId && e->root) {
            if (e->running)
                e->stopped = true;
            else
                Destroy(*e);
        }
    }
    if (!m_Ticking)
        std::erase_if(m_Entries, [](const auto& x) { return !x->root && !x->running; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&](const auto& e) { return e->id == handle.id && e->root && !e->stopped; });
}

RoutineScheduler::Demand RoutineScheduler::NextDemand() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    Demand d{false, never, never};
    for (const auto& e : m_Entries) {
        if (!e->root || e->stopped)
            continue;
        Routine::Handle leaf = e->root;
        while (leaf.promise().child)
            leaf = leaf.promise().child;
        const detail::RoutinePromise& p = leaf.promise();
        if (p.wait == detail::WaitKind::ScaledTime)
            d.scaledAt = std::min(d.scaledAt, p.waitUntil);
        else if (p.wait == detail::WaitKind::RealTime)
            d.realAt = std::min(d.realAt, p.waitUntil);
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
