/*
 * Plays tweens and sequences of tweens along a timeline. TweenManager::Update advances each
 * top-level tween, whose Forward walks loop by loop, calls Render for the values and fires
 * callbacks; a Sequence renders by driving its children to the matching time through DriveNested.
 * m_Position runs across all loops, m_CompletedLoops counts the finished ones, and both change
 * together. Callbacks may move or kill the very tween that fires them, so the moving methods raise
 * m_Version and their callers ask Stale after foreign code has run. Killing only marks a tween
 * dead; the manager releases it later.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Kelvo::Platform {
namespace {
// Frame steps add up with rounding; an end this close counts as reached.
constexpr double kEps = 1e-5;
// Loops far shorter than a frame are skipped past (without their callbacks) after this many.
constexpr int kMaxLoopsPerAdvance = 1000;

// Finds the loop a position falls in. With duration 1 and 3 loops, 2.5 gives loop 2, and the very
// end, 3.0, gives 2 as well instead of a fourth loop. The clamp comes before the cast because
// converting a too large double to int is undefined.
int LoopAt(double position, double duration, int loops) {
    double k = duration > 0.0 ? std::floor(position / duration) : 0.0;
    k = std::clamp(k, 0.0, 1e9);
    int loop = static_cast<int>(k);
    if (loops > 0)
        loop = std::min(loop, loops - 1);
    return loop;
}
} // namespace

// ---- Tween: settings --------------------------------------------------------------------------

Tween::Tween(float duration) : m_Duration(std::max(0.0, static_cast<double>(duration))) {}
Tween::~Tween() = default;

// Sequence::Place stores a child's span from its delay, duration and loop count, so a later change
// to these would no longer fit the timeline.
bool Tween::TimingLocked(const char* what) const {
    if (!m_Started && !m_Parent)
        return false;
    Debug::LogWarning(std::string("Tween: ") + what +
                      " is fixed once a tween has started or is in a sequence");
    return true;
}

// A dead tween refuses silently, as a handle often outlives its tween. A nested one warns, because
// only its sequence may move it.
bool Tween::ControlRefused(const char* what) const {
    if (!m_Active)
        return true;
    if (m_Parent) {
        Debug::LogWarning(std::string("Tween: ") + what + " ignored on a tween inside a sequence");
        return true;
    }
    return false;
}

TweenHandle Tween::SetEase(Ease ease) {
    m_Ease = ease;
    m_EaseParams = {};
    return Self();
}

TweenHandle Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    m_Ease = ease;
    m_EaseParams = {overshootOrAmplitude, period};
    return Self();
}

TweenHandle Tween::SetDelay(float seconds) {
    if (!TimingLocked("the delay"))
        m_Delay = std::max(0.0f, seconds);
    return Self();
}

TweenHandle Tween::SetLoops(int loops, LoopType type) {
    if (!TimingLocked("the loop count")) {
        // Any negative count means endless and is stored as -1; 0 becomes 1.
        m_Loops = loops < 0 ? -1 : std::max(1, loops);
        m_LoopType = type;
    }
    return Self();
}

TweenHandle Tween::SetId(std::string id) {
    m_Id = std::move(id);
    return Self();
}

TweenHandle Tween::SetTarget(Object* target) {
    m_Target = target;
    // Kept apart from m_Target so that a tween without a target is not taken for one whose target
    // has died.
    m_HasTarget = target != nullptr;
    return Self();
}

TweenHandle Tween::SetUpdate(bool independentOfTimeScale) {
    m_RealTime = independentOfTimeScale;
    return Self();
}

TweenHandle Tween::SetAutoKill(bool autoKill) {
    m_AutoKill = autoKill;
    return Self();
}

TweenHandle Tween::SetRelative(bool relative) {
    if (!TimingLocked("relative mode"))
        m_Relative = relative;
    return Self();
}

TweenHandle Tween::OnStart(TweenCallback fn) {
    Assign(m_OnStart, std::move(fn));
    return Self();
}
TweenHandle Tween::OnUpdate(TweenCallback fn) {
    Assign(m_OnUpdate, std::move(fn));
    return Self();
}
TweenHandle Tween::OnStepComplete(TweenCallback fn) {
    Assign(m_OnStepComplete, std::move(fn));
    return Self();
}
TweenHandle Tween::OnComplete(TweenCallback fn) {
    Assign(m_OnComplete, std::move(fn));
    return Self();
}
TweenHandle Tween::OnKill(TweenCallback fn) {
    Assign(m_OnKill, std::move(fn));
    return Self();
}

// ---- Tween: control ---------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    if (ControlRefused("Kill"))
        return;
    // This handle keeps the object alive if a callback drops the last outside reference.
    const TweenHandle keep = Self();
    // An endless tween has no end to jump to, so it is killed where it stands.
    if (complete && m_Loops > 0 && !m_Complete) {
        Complete();
        // With auto-kill, Complete has already killed the tween and run its callbacks.
        if (!m_Active)
            return;
    }
    KillNow();
}

// Skips the delay and plays the remaining loops with their callbacks. With 1 of 3 loops done,
// OnStepComplete fires twice more, then OnComplete once.
void Tween::Complete() {
    if (ControlRefused("Complete") || m_Complete)
        return;
    if (m_Loops < 0) {
        Debug::LogWarning("Tween: an endless tween cannot be completed");
        return;
    }
    const TweenHandle keep = Self();
    const unsigned v = ++m_Version;
    m_DelayElapsed = m_Delay;
    if (!m_Started && (!Begin(true) || Stale(v)))
        return;
    Forward(Total(), true);
}

void Tween::Pause() {
    if (!ControlRefused("Pause"))
        m_Playing = false;
}

void Tween::Play() {
    if (!ControlRefused("Play"))
        m_Playing = true;
}

void Tween::TogglePause() {
    if (!ControlRefused("TogglePause"))
        m_Playing = !m_Playing;
}

// The delay has to run again after this. ResetToStart leaves m_Started set, so playing on does not
// call Begin or fire OnStart a second time.
void Tween::Rewind() {
    if (ControlRefused("Rewind"))
        return;
    const TweenHandle keep = Self();
    ++m_Version;
    m_Playing = false;
    m_DelayElapsed = 0.0;
    ResetToStart();
}

void Tween::Restart() {
    if (ControlRefused("Restart"))
        return;
    const TweenHandle keep = Self();
    ++m_Version;
    m_Playing = true;
    m_DelayElapsed = 0.0;
    ResetToStart();
}

void Tween::Goto(float position, bool andPlay) {
    if (ControlRefused("Goto"))
        return;
    const TweenHandle keep = Self();
    const unsigned v = ++m_Version;
    m_DelayElapsed = m_Delay;
    // Starts without OnStart, which then no longer fires later either, since m_Started is set.
    if (!m_Started && (!Begin(false) || Stale(v)))
        return;
    // Set before the move: reaching the end may kill the tween, and MarkDead must have the last
    // word on m_Playing.
    m_Playing = andPlay;
    MoveTo(std::min(std::max(0.0, static_cast<double>(position)), Total()), false);
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops)
        return static_cast<float>(m_Position);
    // On completion the count is already one past the last loop. After 3 loops of 2 s, 6 - 2 * 2
    // gives 2, the full loop, where the plain count would give 0.
    const int loop = m_Complete ? m_CompletedLoops - 1 : m_CompletedLoops;
    return static_cast<float>(m_Position - m_Duration * loop);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops)
        return static_cast<float>(m_Duration);
    if (m_Loops < 0)
        return std::numeric_limits<float>::infinity();
    return static_cast<float>(Total());
}

double Tween::Total() const {
    return m_Loops < 0 ? std::numeric_limits<double>::infinity() : m_Duration * m_Loops;
}

// ---- Tween: playback --------------------------------------------------------------------------

float Tween::EasedProgress(int loop, double local) const {
    // A tween of no length goes straight to its end value. Odd yoyo loops are mirrored before
    // easing, so the way back retraces the same curve: a quarter into the loop shows the value for
    // 0.75.
    double u = m_Duration > 0.0 ? local / m_Duration : 1.0;
    if (m_LoopType == LoopType::Yoyo && loop % 2 == 1)
        u = 1.0 - u;
    return EaseValue(m_Ease, static_cast<float>(u), m_EaseParams);
}

bool Tween::TargetLive() {
    if (!m_HasTarget || m_Target.Alive())
        return true;
    // One lost target ends the whole outermost sequence, since a child has no life of its own. No
    // kill callbacks run on this path.
    Tween* root = this;
    while (root->m_Parent)
        root = root->m_Parent;
    root->MarkDead();
    return false;
}

bool Tween::TargetsLost() const {
    return m_HasTarget && !m_Target.Alive();
}

// The slot is empty while its callback runs, so the callback may replace or clear it safely.
bool Tween::Fire(TweenCallback& slot, unsigned version) {
    if (slot) {
        TweenCallback fn = std::move(slot);
        slot = nullptr;
        // Tells Assign which slot is firing, so that a callback clearing its own slot can be told
        // from one that left it alone; only in the second case is the function put back. The outer
        // values are saved because a callback may trigger another one on the same tween.
        TweenCallback* const outer = std::exchange(m_Firing, &slot);
        const bool outerSet = std::exchange(m_FiringSlotSet, false);
        fn();
        if (!slot && !m_FiringSlotSet)
            slot = std::move(fn);
        m_Firing = outer;
        m_FiringSlotSet = outerSet;
    }
    return !Stale(version);
}

void Tween::Assign(TweenCallback& slot, TweenCallback fn) {
    if (&slot == m_Firing)
        m_FiringSlotSet = true;
    slot = std::move(fn);
}

// Returns false if Startup fails or OnStart changed the tween; the caller must then leave it
// alone.
bool Tween::Begin(bool callbacks) {
    const unsigned v = m_Version;
    m_Started = true;
    if (!Startup())
        return false;
    return !callbacks || Fire(m_OnStart, v);
}

// Returns false when the tween was killed, restarted or otherwise moved by foreign code during the
// step.
bool Tween::Advance(double dt) {
    if (!m_Active || !m_Playing || m_Complete)
        return true;
    if (m_DelayElapsed < m_Delay) {
        m_DelayElapsed += dt;
        if (m_DelayElapsed + kEps < m_Delay)
            return true;
        // Time beyond the delay counts at once: with a delay of 1, 0.9 elapsed and a step of 0.3,
        // the tween starts 0.2 in.
        dt = std::max(0.0, m_DelayElapsed - m_Delay);
        m_DelayElapsed = m_Delay;
    } else if (dt <= 0.0 && m_Started) {
        return true; // nothing moves while time stands still
    }
    const unsigned v = ++m_Version;
    if (!m_Started && (!Begin(true) || Stale(v)))
        return false;
    return Forward(m_Position + dt, true);
}

// Takes the time since the child's place in the sequence, with its delay included. Returns true
// while the child only waits for its start.
bool Tween::DriveNested(double time, bool callbacks) {
    if (!m_Active)
        return false;
    const double position = time - m_Delay;
    if (position + kEps < 0.0) {
        // Before its start: show the start values if it had moved on.
        if (m_Started && (m_Position > 0.0 || m_CompletedLoops > 0 || m_Complete))
            return Backward(0.0);
        return true;
    }
    if (!m_Started) {
        const unsigned v = m_Version;
        if (!Begin(callbacks) || Stale(v))
            return false;
    }
    return MoveTo(std::max(0.0, position), callbacks);
}

// Going back passes no callbacks on: Backward renders silently.
bool Tween::MoveTo(double position, bool callbacks) {
    return position >= m_Position ? Forward(position, callbacks) : Backward(position);
}

bool Tween::Forward(double position, bool callbacks) {
    const unsigned v = ++m_Version;
    if (m_Complete)
        return true;
    const bool endless = m_Loops < 0;
    const double dur = m_Duration;
    position = std::min(position, Total());
    int loopsDone = 0;
    for (;;) {
        const double loopStart = dur * m_CompletedLoops;
        const double loopEnd = loopStart + dur;
        // An endless loop of no length completes once per advance.
        const bool zeroEndless = endless && dur <= 0.0 && loopsDone > 0;
        if (position + kEps < loopEnd || zeroEndless) {
            // A loop may have been closed up to kEps early, which leaves position just below the
            // new loopStart; the local time must not become negative.
            m_Position = std::max(position, loopStart);
            if (!Render(m_CompletedLoops, m_Position - loopStart, callbacks) || Stale(v))
                return false;
            return !callbacks || Fire(m_OnUpdate, v);
        }
        m_Position = loopEnd;
        if (!Render(m_CompletedLoops, dur, callbacks) || Stale(v))
            return false;
        ++m_CompletedLoops;
        if (!endless && m_CompletedLoops >= m_Loops) {
            // Set before the callbacks, so they already see a complete tween.
            m_Complete = true;
            if (callbacks && !(Fire(m_OnUpdate, v) && Fire(m_OnStepComplete, v)))
                return false;
            return Finish(callbacks, v);
        }
        if (callbacks && !Fire(m_OnStepComplete, v))
            return false;
        BeginLoop();
        if (Stale(v))
            return false;
        if (++loopsDone >= kMaxLoopsPerAdvance && dur > 0.0) {
            // LoopAt stops at the last loop of a finite tween, so its end is still rendered and
            // Finish is still reached.
            const int skipTo = LoopAt(position, dur, m_Loops);
            if (skipTo > m_CompletedLoops)
                m_CompletedLoops = skipTo;
        }
    }
}

// A top-level tween fires OnComplete even on a silent Goto to its end. A nested one is never
// auto-killed, because its sequence may play it again or move it back. Returns false after a kill.
bool Tween::Finish(bool callbacks, unsigned version) {
    const bool root = m_Parent == nullptr;
    if ((callbacks || root) && !Fire(m_OnComplete, version))
        return false;
    if (root && m_AutoKill) {
        KillNow();
        return false;
    }
    return true;
}

// Expects a position of at least 0. It also reopens a complete tween, so that it can play forward
// again.
bool Tween::Backward(double position) {
    const unsigned v = ++m_Version;
    const int loop = LoopAt(position, m_Duration, m_Loops);
    const int current = m_Complete ? m_CompletedLoops - 1 : m_CompletedLoops;
    if (loop != current) {
        JumpToLoop();
        if (Stale(v))
            return false;
    }
    m_CompletedLoops = loop;
    m_Complete = false;
    m_Position = position;
    return Render(loop, position - m_Duration * loop, false) && !Stale(v);
}

void Tween::ResetToStart() {
    // A tween that has not moved is not rendered, so it does not overwrite values it never
    // touched.
    if (m_Started && (m_Position > 0.0 || m_CompletedLoops > 0 || m_Complete))
        Backward(0.0);
    m_Position = 0.0;
    m_CompletedLoops = 0;
    m_Complete = false;
}

// Ends the tween without any callback. The raised version makes the Forward or Backward calls
// still on the stack give up.
void Tween::MarkDead() {
    m_Active = false;
    m_Playing = false;
    ++m_Version;
}

void Tween::RunKillCallbacks() {
    // The slot is emptied before the call, so the callback runs at most once.
    if (m_OnKill) {
        TweenCallback fn = std::move(m_OnKill);
        m_OnKill = nullptr;
        fn();
    }
}

void Tween::KillNow() {
    const TweenHandle keep = Self();
    // Dead before the callbacks run: a Kill from inside OnKill is then refused instead of
    // recursing.
    MarkDead();
    RunKillCallbacks();
}

// ---- Sequence ---------------------------------------------------------------------------------

Sequence::Sequence() : Tween(0.0f) {
    m_Ease = Ease::Linear;
}

Sequence::~Sequence() {
    // Others may still hold handles to the children, whose m_Parent is a plain pointer and would
    // dangle.
    for (Item& item : m_Items)
        if (item.tween) {
            item.tween->m_Parent = nullptr;
            item.tween->MarkDead();
        }
}

SequenceHandle Sequence::SelfSequence() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

bool Sequence::Locked() const {
    if (m_Active && !m_Started && !m_Parent)
        return false;
    Debug::LogWarning("Sequence: cannot be changed once it has started, is nested or was killed");
    return true;
}

// Checks a tween and ties it to this sequence. From then on TweenManager skips it and Compact
// drops it from its list, while the sequence's item keeps it alive.
bool Sequence::Adopt(const TweenHandle& tween) {
    if (Locked())
        return false;
    if (!tween || tween.get() == this || tween->m_Parent || tween->m_Started || !tween->m_Active) {
        Debug::LogWarning("Sequence: only a fresh top-level tween can be added");
        return false;
    }
    if (tween->m_Loops < 0) {
        Debug::LogWarning("Sequence: endless loops are played once inside a sequence");
        // A loop count of -1 would also give Place a negative span.
        tween->m_Loops = 1;
    }
    tween->m_Parent = this;
    return true;
}

// Keeps the items sorted by start, on which DriveChildren relies to stop early; upper_bound puts
// equal starts in the order they were added. The sequence grows to fit: a 3 s tween inserted at 1
// into a 2 s sequence makes it 4 s long.
void Sequence::Place(double start, TweenHandle tween, TweenCallback callback, bool first) {
    Item item;
    item.start = start;
    item.span = tween ? tween->m_Delay + tween->m_Duration * tween->m_Loops : 0.0;
    item.tween = std::move(tween);
    item.callback = std::move(callback);
    const auto at = first ? m_Items.begin()
                          : std::upper_bound(m_Items.begin(), m_Items.end(), start,
                                             [](double s, const Item& i) { return s < i.start; });
    m_Duration = std::max(m_Duration, start + item.span);
    m_Items.insert(at, std::move(item));
    m_LastPlaced = start;
}

void Sequence::Shift(double seconds) {
    for (Item& item : m_Items)
        item.start += seconds;
    m_Duration += seconds;
}

SequenceHandle Sequence::Append(TweenHandle tween) {
    if (Adopt(tween))
        Place(m_Duration, std::move(tween), {});
    return SelfSequence();
}

SequenceHandle Sequence::Join(TweenHandle tween) {
    if (Adopt(tween))
        Place(m_LastPlaced, std::move(tween), {});
    return SelfSequence();
}

SequenceHandle Sequence::Insert(float atTime, TweenHandle tween) {
    if (Adopt(tween))
        Place(std::max(0.0f, atTime), std::move(tween), {});
    return SelfSequence();
}

SequenceHandle Sequence::Prepend(TweenHandle tween) {
    if (Adopt(tween)) {
        // Makes room first; shifting after the placement would move the new tween as well.
        Shift(tween->m_Delay + tween->m_Duration * tween->m_Loops);
        Place(0.0, std::move(tween), {}, true);
    }
    return SelfSequence();
}

SequenceHandle Sequence::AppendInterval(float seconds) {
    if (!Locked()) {
        // A Join after the interval starts with it, not behind it: after 2 s of tweens and an
        // interval of 1, Join places at 2 and Append at 3.
        m_LastPlaced = m_Duration;
        m_Duration += std::max(0.0f, seconds);
    }
    return SelfSequence();
}

SequenceHandle Sequence::PrependInterval(float seconds) {
    if (!Locked()) {
        Shift(std::max(0.0f, seconds));
        m_LastPlaced = 0.0;
    }
    return SelfSequence();
}

SequenceHandle Sequence::AppendCallback(TweenCallback fn) {
    if (!Locked())
        Place(m_Duration, nullptr, std::move(fn));
    return SelfSequence();
}

SequenceHandle Sequence::InsertCallback(float atTime, TweenCallback fn) {
    if (!Locked())
        Place(std::max(0.0f, atTime), nullptr, std::move(fn));
    return SelfSequence();
}

SequenceHandle Sequence::PrependCallback(TweenCallback fn) {
    if (!Locked())
        Place(0.0, nullptr, std::move(fn), true);
    return SelfSequence();
}

// Turns the loop's local time into a time on the children's timeline. On odd yoyo loops it runs
// backwards, which makes DriveChildren take its reverse branch.
bool Sequence::Render(int loop, double local, bool callbacks) {
    const double d = m_Duration;
    double inner = local;
    if (m_LoopType == LoopType::Yoyo && loop % 2 == 1)
        inner = d - local;
    if (m_Ease != Ease::Linear && m_Ease != Ease::Unset && d > 0.0)
        inner = std::clamp(d * EaseValue(m_Ease, static_cast<float>(inner / d), m_EaseParams), 0.0, d);
    return DriveChildren(inner, callbacks);
}

// Moves the timeline from the time last shown to `to`, in time order (reverse order going back,
// so that the earliest tween of a property has the last word at the start).
bool Sequence::DriveChildren(double to, bool callbacks) {
    const unsigned v = m_Version;
    const double from = m_Inner;
    if (to >= from) {
        for (std::size_t i = 0; i < m_Items.size(); ++i) {
            Item& item = m_Items[i];
            if (item.start > to + kEps)
                break;
            if (item.tween) {
                if (item.start + item.span + kEps < from)
                    continue; // finished on an earlier pass
                // The clamp brings a child that ended within this step exactly to its end, however
                // far the step went past it.
                if (!item.tween->DriveNested(std::clamp(to - item.start, 0.0, item.span), callbacks) ||
                    Stale(v))
                    return false;
            } else if (from + kEps < item.start) {
                // Recorded before the call, so that a callback that moves the sequence starts from
                // its own time and is not fired again for the same crossing.
                m_Inner = item.start;
                if (callbacks && !Fire(item.callback, v))
                    return false;
            }
        }
    } else {
        for (std::size_t i = m_Items.size(); i-- > 0;) {
            Item& item = m_Items[i];
            if (item.start > from + kEps)
                continue; // not reached on this pass
            if (item.tween) {
                if (item.start + item.span + kEps < to)
                    continue; // stays finished
                if (!item.tween->DriveNested(std::clamp(to - item.start, 0.0, item.span), callbacks) ||
                    Stale(v))
                    return false;
            } else if (item.start + kEps < from && to - kEps <= item.start) {
                m_Inner = item.start;
                if (callbacks && !Fire(item.callback, v))
                    return false;
            }
        }
    }
    m_Inner = to;
    return true;
}

void Sequence::RewindChildren() {
    for (std::size_t i = m_Items.size(); i-- > 0;)
        if (m_Items[i].tween)
            m_Items[i].tween->ResetToStart();
    // A time before 0, so that callbacks placed at 0 count as crossed on the next run.
    m_Inner = -1.0;
}

void Sequence::BeginLoop() {
    // Without this the children would stay complete in the next loop, and Forward returns at once
    // for a complete tween.
    if (m_LoopType != LoopType::Yoyo)
        RewindChildren();
}

void Sequence::JumpToLoop() {
    // A yoyo timeline is continuous across loops; a restarting one begins afresh.
    if (m_LoopType != LoopType::Yoyo)
        RewindChildren();
}

void Sequence::ResetToStart() {
    RewindChildren();
    m_Position = 0.0;
    m_CompletedLoops = 0;
    m_Complete = false;
}

// Asks nested sequences too, so one dead target anywhere below ends the whole top-level tween in
// TweenManager::Update.
bool Sequence::TargetsLost() const {
    if (Tween::TargetsLost())
        return true;
    for (const Item& item : m_Items)
        if (item.tween && item.tween->TargetsLost())
            return true;
    return false;
}

void Sequence::MarkDead() {
    Tween::MarkDead();
    for (Item& item : m_Items)
        if (item.tween)
            item.tween->MarkDead();
}

// Children come before the sequence itself. MarkDead has already run by then, so Locked refuses
// any callback that tries to add items during this walk.
void Sequence::RunKillCallbacks() {
    for (Item& item : m_Items)
        if (item.tween)
            item.tween->RunKillCallbacks();
    Tween::RunKillCallbacks();
}

// ---- TweenManager -----------------------------------------------------------------------------

TweenManager::~TweenManager() {
    Clear();
}

void TweenManager::Add(const TweenHandle& tween) {
    if (!tween || tween->m_Registered)
        return;
    tween->m_Registered = true;
    m_Tweens.push_back(tween);
}

void TweenManager::Update(float dt, float unscaledDt) {
    // While m_Depth is above 0 nothing is removed from m_Tweens, so the index and the raw pointer
    // stay usable even if a callback calls Clear or Update.
    ++m_Depth;
    // Tweens made by callbacks during this pass start with the next one.
    const std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = m_Tweens[i].get();
        if (!t->m_Active || t->m_Parent)
            continue;
        if (t->TargetsLost()) {
            // Values of a dead target cannot be written, so the tween ends quietly, without OnKill
            // or OnComplete.
            t->MarkDead();
            continue;
        }
        t->Advance(t->m_RealTime ? unscaledDt : dt);
    }
    --m_Depth;
    if (m_Depth == 0)
        Compact();
}

// Drops dead tweens and those adopted by a sequence, keeping the others in order. The handles are
// parked in m_Dead and released only when m_Tweens is consistent again, as a destructor may call
// Add.
void TweenManager::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Tweens.size(); ++i) {
        TweenHandle& t = m_Tweens[i];
        if (t->m_Active && !t->m_Parent) {
            if (kept != i)
                m_Tweens[kept] = std::move(t);
            ++kept;
        } else {
            m_Dead.push_back(std::move(t));
        }
    }
    m_Tweens.erase(m_Tweens.begin() + static_cast<std::ptrdiff_t>(kept), m_Tweens.end());
    // Releasing may run destructors of captured state, which may make new tweens.
    m_Dead.clear();
}

// Marks all tweens dead without running kill callbacks.
void TweenManager::Clear() {
    for (std::size_t i = 0; i < m_Tweens.size(); ++i)
        m_Tweens[i]->MarkDead();
    if (m_Depth > 0)
        return; // dropped when the running pass ends
    std::vector<TweenHandle> dropped;
    // Swapped out first, so that tweens added by destructors go into the emptied list and not into
    // the one being cleared.
    dropped.swap(m_Tweens);
    dropped.clear();
}

// Tests top-level tweens only, and only those present at the call, not ones created by kill
// callbacks. The dead ones stay in the list until the next Update compacts it.
template <class Match> int TweenManager::KillWhere(const Match& match, bool complete) {
    ++m_Depth;
    int killed = 0;
    const std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = m_Tweens[i].get();
        if (t->m_Active && !t->m_Parent && match(*t)) {
            t->Kill(complete);
            ++killed;
        }
    }
    --m_Depth;
    return killed;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    if (id.empty())
        return 0;
    return KillWhere([id](const Tween& t) { return t.m_Id == id; }, complete);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target)
        return 0;
    const int targetId = target->GetInstanceID();
    // Looks at a sequence's own target, not at those of its children.
    return KillWhere(
        [targetId](const Tween& t) { return t.m_HasTarget && t.m_Target.TargetId() == targetId; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

int TweenManager::Complete(std::string_view id) {
    if (id.empty())
        return 0;
    ++m_Depth;
    int completed = 0;
    const std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = m_Tweens[i].get();
        // Endless tweens are left out here, so they neither log a warning nor count as completed.
        if (t->m_Active && !t->m_Parent && !t->m_Complete && t->m_Loops > 0 && t->m_Id == id) {
            t->Complete();
            ++completed;
        }
    }
    --m_Depth;
    return completed;
}

// Paused and delayed tweens count as tweening; complete ones that were kept do not.
bool TweenManager::IsTweening(std::string_view id) const {
    if (id.empty())
        return false;
    for (const TweenHandle& t : m_Tweens)
        if (t->m_Active && !t->m_Parent && !t->m_Complete && t->m_Id == id)
            return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const TweenHandle& t : m_Tweens)
        if (t->m_Active && !t->m_Parent)
            ++n;
    return n;
}

// At time scale 0 only tweens on real time can move. A tween still in its delay counts as playing.
bool TweenManager::AnyPlaying() const {
    const bool scaledRuns = Time::timeScale() > 0.0f;
    return std::any_of(m_Tweens.begin(), m_Tweens.end(), [scaledRuns](const TweenHandle& t) {
        return t->m_Active && !t->m_Parent && t->m_Playing && !t->m_Complete && (scaledRuns || t->m_RealTime);
    });
}

// The state must not be 0, or it would stay 0 for good.
float TweenManager::NextRandom() {
    // xorshift32: small, fast and the same on every platform.
    std::uint32_t x = m_Random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_Random = x;
    // Keeps the upper 24 bits, which a float holds exactly, so the result lies in [0, 1) and
    // cannot round up to 1. State 1 becomes 270369, which gives 1056 / 16777216, about 0.00006.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

} // namespace Kelvo::Platform
