#pragma once
// Tweens: values animated over time, driven by the frame loop after the routines.
//
//   Tweens::DoMove(transform, target, 0.5f)->SetEase(Ease::OutBack)->SetId("Intro")->OnComplete(done);
//
//   auto turn = Tweens::Sequence();
//   turn->Append(Tweens::DoLocalMoveY(box, 0.2f, 0.075f)->SetRelative()->SetLoops(2, LoopType::Yoyo))
//       ->Join(Tweens::DoRotate(box, box->eulerAngles() + Vector3(0, 90, 0), 0.15f));
//   turn->SetId("Rotate")->OnComplete(done);
//
// A tween plays from the first tween phase after it is made (the same frame when made before
// it), takes its start value once its delay has run out, and is killed when it completes unless
// SetAutoKill(false). A tween whose target (or any target inside a sequence) is destroyed is
// dropped without running any callback: callbacks usually reach into the target. Tweens put into
// a sequence are driven by that sequence only and cannot be controlled on their own.
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo::Platform {

class Camera;
class Transform;
class Tween;
class Sequence;
class TweenManager;

using TweenHandle = std::shared_ptr<Tween>;
using SequenceHandle = std::shared_ptr<Sequence>;
using TweenCallback = std::function<void()>;

enum class LoopType {
    Restart,     // every loop plays from the start again
    Yoyo,        // odd loops play backwards
    Incremental, // every loop goes on from where the last ended (sequences: as Restart)
};

enum class RotateMode {
    Fast,          // each Euler angle turns the shortest way, at most 180 degrees
    FastBeyond360, // each Euler angle turns by the plain difference, whole turns included
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // Settings return the tween for chaining. Delay and loops are fixed once the tween has
    // started or is in a sequence.
    TweenHandle SetEase(Ease ease);
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    TweenHandle SetDelay(float seconds);
    // loops = -1 repeats without end (played once inside a sequence).
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle SetId(std::string id);
    // Ties the tween to the object's life (kept as a weak handle).
    TweenHandle SetTarget(Object* target);
    // true: advances with real time, also while the time scale is 0. Ignored inside sequences.
    TweenHandle SetUpdate(bool independentOfTimeScale);
    TweenHandle SetAutoKill(bool autoKill = true);
    // The end value is an offset from the start value.
    TweenHandle SetRelative(bool relative = true);

    TweenHandle OnStart(TweenCallback fn);        // once, when the delay has run out
    TweenHandle OnUpdate(TweenCallback fn);       // every advance, after the value is written
    TweenHandle OnStepComplete(TweenCallback fn); // at the end of every loop
    TweenHandle OnComplete(TweenCallback fn);     // at the end of the last loop
    TweenHandle OnKill(TweenCallback fn);         // when killed, not when dropped with its target

    // Control; safe from inside the tween's own callbacks.
    void Kill(bool complete = false);
    // Runs to the end now, with every callback due on the way. Not for endless loops.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start values and before the delay; Rewind pauses, Restart plays.
    void Rewind();
    void Restart();
    // Jumps to a position (seconds past the delay, loops included) without running callbacks,
    // except OnComplete when it lands on the end.
    void Goto(float position, bool andPlay = false);

    bool IsActive() const { return m_Active; }
    bool IsPlaying() const { return m_Active && m_Playing && !m_Complete; }
    bool IsComplete() const { return m_Complete; }
    bool IsNested() const { return m_Parent != nullptr; }
    // Seconds played past the delay.
    float Elapsed(bool includeLoops = true) const;
    // Delay excluded; infinite for endless loops when loops are included.
    float Duration(bool includeLoops = true) const;
    float Delay() const { return static_cast<float>(m_Delay); }
    int Loops() const { return m_Loops; }
    int CompletedLoops() const { return m_CompletedLoops; }
    const std::string& id() const { return m_Id; }
    Object* target() const { return m_Target.Get(); }

protected:
    explicit Tween(float duration);

    // Takes the start values; false when the target is gone (the tween has then been dropped).
    virtual bool Startup() { return true; }
    // Shows loop `loop` at `local` seconds into it; false when processing must stop (the tween
    // was killed, dropped or moved by a callback).
    virtual bool Render(int loop, double local, bool callbacks) = 0;
    // A Restart loop begins (sequences put their children back).
    virtual void BeginLoop() {}
    // A seek lands in another loop than the current one.
    virtual void JumpToLoop() {}
    virtual void ResetToStart();
    virtual bool TargetsLost() const;
    virtual void MarkDead();
    virtual void RunKillCallbacks();

    // Eased progress of a loop, reversed on the backward loops of a yoyo.
    float EasedProgress(int loop, double local) const;
    // Whole loops to add on top of the change (Incremental loops).
    int LoopOffset(int loop) const { return m_LoopType == LoopType::Incremental ? loop : 0; }
    bool relative() const { return m_Relative; }
    // Drops the outermost tween when the target has gone; false then.
    bool TargetLive();

    double m_Duration;
    Ease m_Ease = kDefaultEase;
    EaseParams m_EaseParams;
    LoopType m_LoopType = LoopType::Restart;

private:
    friend class Sequence;
    friend class TweenManager;

    TweenHandle Self() { return shared_from_this(); }
    bool TimingLocked(const char* what) const;
    bool ControlRefused(const char* what) const;
    bool Stale(unsigned version) const { return version != m_Version || !m_Active; }
    bool Fire(TweenCallback& slot, unsigned version);
    void Assign(TweenCallback& slot, TweenCallback fn);
    bool Begin(bool callbacks);
    bool Advance(double dt);
    bool DriveNested(double time, bool callbacks);
    bool MoveTo(double position, bool callbacks);
    bool Forward(double position, bool callbacks);
    bool Backward(double position);
    bool Finish(bool callbacks, unsigned version);
    void KillNow();
    double Total() const;

    std::string m_Id;
    Ref<Object> m_Target;
    bool m_HasTarget = false;
    TweenCallback m_OnStart, m_OnUpdate, m_OnStepComplete, m_OnComplete, m_OnKill;
    TweenCallback* m_Firing = nullptr; // the slot whose callback is running
    bool m_FiringSlotSet = false;      // ... and whether it was set meanwhile
    Sequence* m_Parent = nullptr;
    double m_Delay = 0.0;
    double m_DelayElapsed = 0.0;
    double m_Position = 0.0;
    int m_Loops = 1;
    int m_CompletedLoops = 0;
    // Bumped by every change of playback state, so that a callback that moves or kills the tween
    // stops the pass that ran it.
    unsigned m_Version = 0;
    bool m_Active = true;
    bool m_Playing = true;
    bool m_Started = false;
    bool m_Complete = false;
    bool m_RealTime = false;
    bool m_AutoKill = true;
    bool m_Relative = false;
    bool m_Registered = false;
};

// Tweens and callbacks on one timeline. Plays linearly unless given an ease; can be changed
// only until it starts. Killing a sequence kills the tweens in it: their OnKill runs, their
// OnComplete does not.
class Sequence final : public Tween {
public:
    Sequence();
    ~Sequence() override;

    SequenceHandle Append(TweenHandle tween);
    // At the start time of the tween, callback or interval added last.
    SequenceHandle Join(TweenHandle tween);
    SequenceHandle Insert(float atTime, TweenHandle tween);
    // Before everything already in the sequence, which moves later by the tween's length.
    SequenceHandle Prepend(TweenHandle tween);
    SequenceHandle AppendInterval(float seconds);
    SequenceHandle PrependInterval(float seconds);
    SequenceHandle AppendCallback(TweenCallback fn);
    SequenceHandle InsertCallback(float atTime, TweenCallback fn);
    SequenceHandle PrependCallback(TweenCallback fn);

private:
    struct Item {
        double start = 0.0;
        double span = 0.0; // delay and every loop of the tween
        TweenHandle tween; // or else a callback
        TweenCallback callback;
    };

    SequenceHandle SelfSequence();
    bool Locked() const;
    bool Adopt(const TweenHandle& tween);
    void Place(double start, TweenHandle tween, TweenCallback callback, bool first = false);
    void Shift(double seconds);
    bool DriveChildren(double to, bool callbacks);
    void RewindChildren();

    bool Render(int loop, double local, bool callbacks) override;
    void BeginLoop() override;
    void JumpToLoop() override;
    void ResetToStart() override;
    bool TargetsLost() const override;
    void MarkDead() override;
    void RunKillCallbacks() override;

    std::vector<Item> m_Items; // by start time, then in the order added
    double m_Inner = -1.0;     // timeline time last shown; below 0 before the first pass
    double m_LastPlaced = 0.0;
};

// Owns the top-level tweens of one engine; Engine::tweens().
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween: scaled ones by dt, real-time ones by unscaledDt.
    void Update(float dt, float unscaledDt);
    // Drops every tween without running callbacks (engine teardown).
    void Clear();
    void Add(const TweenHandle& tween);

    // Top-level tweens and sequences only; an empty id names none. Each returns how many it
    // affected.
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(std::string_view id);
    bool IsTweening(std::string_view id) const;
    int ActiveCount() const;
    // Whether a frame would move one: a tween or sequence playing, on real time or while scaled time runs.
    bool AnyPlaying() const;

    // Source of the shake directions, reproducible from the seed.
    void SetRandomSeed(std::uint32_t seed) { m_Random = seed != 0 ? seed : 1u; }
    float NextRandom();

private:
    template <class Match> int KillWhere(const Match& match, bool complete);
    void Compact();

    std::vector<TweenHandle> m_Tweens;
    std::vector<TweenHandle> m_Dead; // kept to reuse its storage
    std::uint32_t m_Random = 0x2545F491u;
    int m_Depth = 0;
};

// Entry points acting on the running engine's tweens.
class Tweens {
public:
    static TweenManager& Manager();

    static SequenceHandle Sequence();
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                          const Vector3& endValue, float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(const Color&)> setter,
                          const Color& endValue, float duration);
    // A value from `from` to `to`, handed to the setter at every step.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
    // Calls fn once after the delay (at the end of every loop when given loops).
    static TweenHandle DelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale = true);

    static int Kill(std::string_view id, bool complete = false);
    static int KillTarget(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(std::string_view id);
    static bool IsTweening(std::string_view id);

    // Transform shortcuts; the transform is the target.
    static TweenHandle DoMove(Transform* t, const Vector3& endValue, float duration);
    static TweenHandle DoMoveX(Transform* t, float endValue, float duration);
    static TweenHandle DoMoveY(Transform* t, float endValue, float duration);
    static TweenHandle DoMoveZ(Transform* t, float endValue, float duration);
    static TweenHandle DoLocalMove(Transform* t, const Vector3& endValue, float duration);
    static TweenHandle DoLocalMoveX(Transform* t, float endValue, float duration);
    static TweenHandle DoLocalMoveY(Transform* t, float endValue, float duration);
    static TweenHandle DoLocalMoveZ(Transform* t, float endValue, float duration);
    // Euler angles in degrees.
    static TweenHandle DoRotate(Transform* t, const Vector3& endValue, float duration,
                                RotateMode mode = RotateMode::Fast);
    static TweenHandle DoLocalRotate(Transform* t, const Vector3& endValue, float duration,
                                     RotateMode mode = RotateMode::Fast);
    // The shorter arc between the two rotations.
    static TweenHandle DoRotateQuaternion(Transform* t, const Quaternion& endValue, float duration);
    static TweenHandle DoLocalRotateQuaternion(Transform* t, const Quaternion& endValue, float duration);
    static TweenHandle DoScale(Transform* t, const Vector3& endValue, float duration);
    static TweenHandle DoScale(Transform* t, float endValue, float duration);
    // Local position, rotation (degrees) or scale shaken around the start and back to it exactly.
    // vibrato: shakes per second; randomness: how far (degrees) each shake may turn away from
    // the reverse of the last; fadeOut: the strength falls to 0 over the duration. Linear ease.
    static TweenHandle DoShakePosition(Transform* t, float duration, const Vector3& strength,
                                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DoShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                                       float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DoShakeRotation(Transform* t, float duration, const Vector3& strength,
                                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DoShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                                       float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DoShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                                    float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DoShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                                    float randomness = 90.0f, bool fadeOut = true);
    // A push by `punch` that springs back and forth to the start; elasticity in [0, 1] scales
    // the swings past the start. Linear ease.
    static TweenHandle DoPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                       float elasticity = 1.0f);
    static TweenHandle DoPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                       float elasticity = 1.0f);
    static TweenHandle DoPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                    float elasticity = 1.0f);

    static TweenHandle DoOrthoSize(Camera* camera, float endValue, float duration);
};

} // namespace Kelvo::Platform
