// The kinds of tween (values through getter and setter, rotations, shakes, timers) and the
// entry points that make them.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace Kelvo::Platform {
namespace {

// ---- arithmetic over the tweened types --------------------------------------------------------

template <class T> struct Arith {
    // The general case leans on the type's own operators, which serve float and Vector3 here.
    // ValueTween does its arithmetic through these three calls, so a new tweened type needs either
    // the operators or a specialization.
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float k) { return a * k; }
};

// Works channel by channel, alpha included, and clamps nothing. A change has to be able to go
// negative: fading a channel from 1 to 0.25 gives -0.75, which Scale and Add then bring back into
// the start colour.
template <> struct Arith<Color> {
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
};

// Numbers go to the setter by value and larger types by const reference. This matches the setter
// types that the Tweens::To overloads accept, so their functions can be moved straight in without
// a wrapper.
template <class T>
using SetterOf =
    std::conditional_t<std::is_arithmetic_v<T>, std::function<void(T)>, std::function<void(const T&)>>;

// ---- tween kinds ------------------------------------------------------------------------------

// Plays nothing; a timer for callbacks.
class IntervalTween final : public Tween {
public:
    explicit IntervalTween(float duration) : Tween(duration) { m_Ease = Ease::Linear; }

protected:
    // Writes nothing, so the arguments are ignored. The result only passes on whether the target
    // is still live.
    bool Render(int, double, bool) override { return TargetLive(); }
};

// Startup turns the start value and the end value into a start plus a change, and Render writes
// points along that line through the setter. The getter is read only in Startup, so whatever else
// writes the value during play is overwritten by the next Render.
template <class T> class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, SetterOf<T> setter, const T& end, float duration)
        : Tween(duration), m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_End(end) {}

    // Has to come before Startup, which picks the start value. The separate flag is needed because
    // any value of T, zero included, is a valid start.
    void SetFrom(const T& from) {
        m_From = from;
        m_HasFrom = true;
    }
    // Euler angles that turn the shortest way on each axis.
    void SetShortestAngles() { m_ShortestAngles = true; }

protected:
    bool Startup() override {
        if (!TargetLive())
            return false;
        // Read at startup and not at construction, so the tween sets out from the value as it
        // stands when playing begins.
        m_Start = m_HasFrom ? m_From : m_Getter();
        // In a relative tween the end value is itself the amount to add. With a start of 3 and an
        // end of 5 the change is 2 when absolute and 5 when relative, which then ends at 8.
        m_Change = relative() ? m_End : Arith<T>::Sub(m_End, m_Start);
        // Only Vector3 is indexed by axis, so the block must not be compiled for other types.
        // Going from 350 to 10 degrees the change becomes 20 instead of -340, and the final value
        // is then 370, not 10. A relative end is already an amount of turn and is left as given.
        if constexpr (std::is_same_v<T, Vector3>)
            if (m_ShortestAngles && !relative())
                for (int i = 0; i < 3; ++i)
                    m_Change[i] = MathF::DeltaAngle(m_Start[i], m_End[i]);
        // The plain end value where it is the tween's end, so that it is met to the bit.
        m_Final = relative() || m_ShortestAngles ? Arith<T>::Add(m_Start, m_Change) : m_End;
        return true;
    }

    bool Render(int loop, double local, bool) override {
        if (!TargetLive())
            return false;
        const float e = EasedProgress(loop, local);
        // Whole changes carried over from earlier loops. With start 2, change 3, offset 1 and
        // eased progress 0.5 the value written is 2 + 3 * 1.5 = 6.5.
        const int offset = LoopOffset(loop);
        // The exact comparisons are meant: at either end the stored value is written as it is,
        // since start plus scaled change could differ by a rounding error. With an offset the ends
        // lie elsewhere, so the sum is used.
        if (offset == 0 && e == 1.0f)
            m_Setter(m_Final);
        else if (offset == 0 && e == 0.0f)
            m_Setter(m_Start);
        else
            m_Setter(Arith<T>::Add(m_Start, Arith<T>::Scale(m_Change, static_cast<float>(offset) + e)));
        return true;
    }

private:
    std::function<T()> m_Getter;
    SetterOf<T> m_Setter;
    // The value to reach, or the amount to add when the tween is relative.
    T m_End;
    // Means something only while m_HasFrom is set.
    T m_From{};
    T m_Start{};
    // The distance covered by one pass from progress 0 to 1; loop offsets count in multiples of
    // it.
    T m_Change{};
    T m_Final{};
    bool m_HasFrom = false;
    bool m_ShortestAngles = false;
};

// Turns along one arc between two rotations instead of moving three angles separately. It keeps a
// bare pointer, so SetTarget must be given the same transform for TargetLive to stand guard over
// each use.
class QuaternionTween final : public Tween {
public:
    QuaternionTween(Transform* t, bool local, const Quaternion& end, float duration)
        : Tween(duration), m_Transform(t), m_Local(local), m_End(end) {}

protected:
    bool Startup() override {
        if (!TargetLive())
            return false;
        // Start value and later writes must be in the same space, hence the same m_Local test here
        // and in Render.
        m_Start = m_Local ? m_Transform->localRotation() : m_Transform->rotation();
        // With the start on the left, a relative end turns the object about its own axes as they
        // stand at the start.
        m_Final = relative() ? m_Start * m_End : m_End;
        return true;
    }

    bool Render(int loop, double local, bool) override {
        if (!TargetLive())
            return false;
        const float e = EasedProgress(loop, local);
        // The ends are written unchanged, without going through slerp. In between, glm::slerp
        // takes the shorter arc, so an end 270 degrees away is reached by turning 90 degrees the
        // other way.
        const Quaternion q = e == 1.0f ? m_Final : e == 0.0f ? m_Start : glm::slerp(m_Start, m_Final, e);
        if (m_Local)
            m_Transform->SetLocalRotation(q);
        else
            m_Transform->SetRotation(q);
        return true;
    }

private:
    // Not owned; used only after TargetLive has said yes.
    Transform* m_Transform;
    bool m_Local;
    Quaternion m_End;
    Quaternion m_Start = QuaternionIdentity();
    Quaternion m_Final = QuaternionIdentity();
};

// Picks which local property of the transform an offset path moves. Position and Scale add the
// offset, while Rotation applies it as Euler angles.
enum class Channel { Position, Rotation, Scale };

// Runs through a fixed path of offsets from the start value that begins and ends at zero.
class OffsetPathTween final : public Tween {
public:
    OffsetPathTween(Transform* t, Channel channel, std::vector<Vector3> path, float duration)
        : Tween(duration), m_Transform(t), m_Channel(channel), m_Path(std::move(path)) {
        // The swings and their fading are already in the path points, so even progress gives each
        // segment the same share of the time.
        m_Ease = Ease::Linear;
    }

protected:
    bool Startup() override {
        if (!TargetLive())
            return false;
        // Shared by two channels. For Rotation it holds the position, which Render then does not
        // read.
        m_StartVector =
            m_Channel == Channel::Scale ? m_Transform->localScale() : m_Transform->localPosition();
        m_StartRotation = m_Transform->localRotation();
        return true;
    }

    bool Render(int loop, double local, bool) override {
        if (!TargetLive())
            return false;
        const Vector3 offset = OffsetAt(EasedProgress(loop, local));
        // OffsetAt gives exact zeros at both ends, so the comparison is reliable there. The stored
        // start value is then written back untouched, and the transform ends where it began
        // without rounding drift.
        const bool atRest = offset == Vector3(0.0f);
        switch (m_Channel) {
        case Channel::Position:
            m_Transform->SetLocalPosition(atRest ? m_StartVector : m_StartVector + offset);
            break;
        case Channel::Scale:
            m_Transform->SetLocalScale(atRest ? m_StartVector : m_StartVector + offset);
            break;
        case Channel::Rotation:
            // The offset stands on the right, so the shake is about the object's own axes, on top
            // of its starting rotation.
            m_Transform->SetLocalRotation(atRest ? m_StartRotation : m_StartRotation * Euler(offset));
            break;
        }
        return true;
    }

private:
    // Finds the segment that holds the progress and interpolates within it. With 5 points there
    // are 4 segments: progress 0.625 gives x = 2.5, so k = 2 and f = 0.5, halfway between points 2
    // and 3.
    Vector3 OffsetAt(float e) const {
        const int segments = static_cast<int>(m_Path.size()) - 1;
        // An empty path gives -1 segments and a single point gives 0, and both mean no offset. An
        // ease that overshoots below 0 or above 1 also yields zero instead of reading outside the
        // path.
        if (segments <= 0 || e <= 0.0f || e >= 1.0f)
            return Vector3(0.0f);
        const float x = e * static_cast<float>(segments);
        // Progress just under 1 can round up to the full segment count when multiplied; without
        // the limit, the read of point i + 1 would pass the end of the path.
        const int k = std::min(static_cast<int>(x), segments - 1);
        const float f = x - static_cast<float>(k);
        const auto i = static_cast<std::size_t>(k);
        return m_Path[i] + (m_Path[i + 1] - m_Path[i]) * f;
    }

    Transform* m_Transform;
    Channel m_Channel;
    std::vector<Vector3> m_Path;
    Vector3 m_StartVector{0.0f};
    Quaternion m_StartRotation = QuaternionIdentity();
};

// ---- helpers ----------------------------------------------------------------------------------

template <class T> std::shared_ptr<T> Register(std::shared_ptr<T> tween) {
    // The manager is given the tween while the caller's pointer stays valid for the return. The
    // concrete type is kept, so a caller can go on configuring it.
    Tweens::Manager().Add(tween);
    return tween;
}

// A killed stand-in, so that chained settings on a refused tween stay harmless.
TweenHandle Refused(const char* what) {
    Debug::LogError(std::string("Tweens::") + what + ": no target given");
    // Handed out without Register, so the manager is never given this tween.
    auto t = std::make_shared<IntervalTween>(0.0f);
    t->Kill();
    return t;
}

// T is named at each call because a lambda cannot be deduced as a std::function. Without a target,
// nothing ties the tween to the life of an object, so what the two functions capture is the
// caller's concern.
template <class T>
TweenHandle MakeValue(std::function<T()> getter, SetterOf<T> setter, const T& end, float duration,
                      Object* target = nullptr) {
    auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    if (target)
        t->SetTarget(target);
    return Register(std::move(t));
}

// Tweens the Euler angles as plain numbers. Outside Fast mode the numeric difference is kept, so
// going from 0 to 720 on an axis makes two full turns, where the shortest way would be no turn at
// all.
TweenHandle MakeRotate(Transform* t, const Vector3& end, float duration, RotateMode mode, bool local) {
    std::function<Vector3()> get;
    SetterOf<Vector3> set;
    if (local) {
        get = [t] { return t->localEulerAngles(); };
        set = [t](const Vector3& e) { t->SetLocalEulerAngles(e); };
    } else {
        get = [t] { return t->eulerAngles(); };
        set = [t](const Vector3& e) { t->SetEulerAngles(e); };
    }
    // Built here and not through MakeValue because SetShortestAngles belongs to the concrete type
    // and must be set before Startup works out the change.
    auto tween = std::make_shared<ValueTween<Vector3>>(std::move(get), std::move(set), end, duration);
    if (mode == RotateMode::Fast)
        tween->SetShortestAngles();
    tween->SetTarget(t);
    return Register(std::move(tween));
}

// Marks the axes that take part: a strength of (5, 0, -2) gives (1, 0, 1). A negative strength
// counts as taking part.
Vector3 AxisMask(const Vector3& strength) {
    return {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
            strength.z != 0.0f ? 1.0f : 0.0f};
}

// A unit direction within the axes the mask keeps; zero when it keeps none.
Vector3 Within(Vector3 v, const Vector3& mask, const Vector3& fallback) {
    // What is left after masking may be almost nothing, as with (0, 0, 1) under a mask of (1, 1,
    // 0). Dividing by that length would blow up, so the fallback is returned as given; it has to
    // be a unit vector or zero already.
    v *= mask;
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : fallback;
}

// An even spread over the sphere, taking NextRandom as 0 to 1: an even height z and an even angle
// around the axis do this, whereas two even angles would crowd the poles.
Vector3 RandomDirection(TweenManager& rng, const Vector3& mask) {
    const float z = rng.NextRandom() * 2.0f - 1.0f;
    const float phi = rng.NextRandom() * 2.0f * 3.14159265f;
    // Rounding could push the difference slightly below zero, and the square root would then be
    // NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vector3 v(r * std::cos(phi), r * std::sin(phi), z);
    const float maskLen = glm::length(mask);
    // The fallback is the diagonal of the kept axes, or zero when the mask keeps none.
    return Within(v, mask, maskLen > 0.0f ? mask / maskLen : Vector3(0.0f));
}

// The reverse of the last direction, turned by up to `randomness` degrees about a random axis.
Vector3 NextShakeDirection(TweenManager& rng, const Vector3& last, float randomness, const Vector3& mask) {
    const Vector3 back = -last;
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    const float angle = (rng.NextRandom() * 2.0f - 1.0f) * spread;
    // The cross product is at right angles to the direction, so turning about it swings the
    // direction by the full angle. It shrinks towards zero when the random direction is nearly
    // parallel, or when the last direction was zero, and normalizing it would then fail; the check
    // below returns the plain reverse instead.
    const Vector3 axis = glm::cross(back, RandomDirection(rng, Vector3(1.0f)));
    if (spread <= 0.0f || glm::length(axis) < 1e-4f)
        return back;
    const Vector3 turned = glm::angleAxis(angle * MathF::Deg2Rad, glm::normalize(axis)) * back;
    // The turn can lead out of the kept axes, so the result is masked and brought back to unit
    // length. With one axis kept only the sign survives: turns under 90 degrees still give a plain
    // reversal, larger ones repeat the last side.
    return Within(turned, mask, back);
}

// Vibrato is swings per second: 10 over 0.5 seconds gives 5 segments. At least 2 are needed so
// that there is a point between the two resting ends, and a vibrato of zero or less counts as 1.
int Segments(float duration, int vibrato) {
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(1, vibrato)) * duration)));
}

std::vector<Vector3> ShakePath(float duration, const Vector3& strength, int vibrato, float randomness,
                               bool fadeOut) {
    TweenManager& rng = Tweens::Manager();
    const int n = Segments(duration, vibrato);
    const Vector3 mask = AxisMask(strength);
    // One point more than there are segments, all zero. The loop fills only the inner ones, which
    // leaves both ends at rest.
    std::vector<Vector3> path(static_cast<std::size_t>(n) + 1, Vector3(0.0f));
    Vector3 dir = RandomDirection(rng, mask);
    for (int i = 1; i < n; ++i) {
        // The first swing keeps the fresh random direction; each later one is derived from the one
        // before.
        if (i > 1)
            dir = NextShakeDirection(rng, dir, randomness, mask);
        // With 5 segments the inner points fade through 0.8, 0.6, 0.4 and 0.2. Without fading, the
        // last segment drops from full strength to rest.
        const float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        path[static_cast<std::size_t>(i)] = dir * strength * fade;
    }
    return path;
}

// Swings forward on odd points and back on even ones, fading as it goes. With 5 segments and an
// elasticity of 0.5 the factors are 1, -0.375, 0.5 and -0.125 between the two zeros. An elasticity
// of 0 returns to rest between forward swings.
std::vector<Vector3> PunchPath(const Vector3& punch, float duration, int vibrato, float elasticity) {
    const int n = Segments(duration, vibrato);
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vector3> path(static_cast<std::size_t>(n) + 1, Vector3(0.0f));
    for (int i = 1; i < n; ++i) {
        // Divided by n - 1 so that the first swing has full strength. Segments never gives less
        // than 2, so the divisor is at least 1.
        const float fade = static_cast<float>(n - i) / static_cast<float>(n - 1);
        const float swing = i % 2 == 1 ? 1.0f : -back;
        path[static_cast<std::size_t>(i)] = punch * (swing * fade);
    }
    return path;
}

// The path is worked out before the tween exists and stays fixed, so every loop replays the same
// swings.
TweenHandle MakePath(Transform* t, Channel channel, std::vector<Vector3> path, float duration) {
    auto tween = std::make_shared<OffsetPathTween>(t, channel, std::move(path), duration);
    tween->SetTarget(t);
    return Register(std::move(tween));
}

} // namespace

// ---- entry points -----------------------------------------------------------------------------

TweenManager& Tweens::Manager() {
    return Engine::Require().tweens();
}

SequenceHandle Tweens::Sequence() {
    // Qualified because inside this method the bare name Sequence means the method itself. The
    // sequence is registered while still empty, before the caller can put anything in it.
    return Register(std::make_shared<Platform::Sequence>());
}

// Sets no target, as do the other two overloads, so whatever the getter and setter refer to must
// outlive the tween.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                       const Vector3& endValue, float duration) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter,
                       const Color& endValue, float duration) {
    return MakeValue<Color>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
    auto t = std::make_shared<ValueTween<float>>([from] { return from; }, std::move(setter), to, duration);
    // Startup now takes this value and skips the getter, which is there only to fill the
    // constructor's parameter.
    t->SetFrom(from);
    return Register(std::move(t));
}

// The interval tween supplies only the elapsed time; the callback is the whole effect.
TweenHandle Tweens::DelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale) {
    auto t = Register(std::make_shared<IntervalTween>(seconds));
    t->SetUpdate(ignoreTimeScale);
    t->OnStepComplete(std::move(fn));
    return t;
}

int Tweens::Kill(std::string_view id, bool complete) {
    return Manager().Kill(id, complete);
}
int Tweens::KillTarget(const Object* target, bool complete) {
    return Manager().KillTarget(target, complete);
}
int Tweens::KillAll(bool complete) {
    return Manager().KillAll(complete);
}
int Tweens::Complete(std::string_view id) {
    return Manager().Complete(id);
}
bool Tweens::IsTweening(std::string_view id) {
    return Manager().IsTweening(id);
}

// Both lambdas hold the bare pointer. Passing the transform as target as well lets the tween check
// that it is live before either of them runs.
TweenHandle Tweens::DoMove(Transform* t, const Vector3& endValue, float duration) {
    if (!t)
        return Refused("DoMove");
    return MakeValue<Vector3>([t] { return t->position(); }, [t](const Vector3& p) { t->SetPosition(p); },
                              endValue, duration, t);
}

TweenHandle Tweens::DoLocalMove(Transform* t, const Vector3& endValue, float duration) {
    if (!t)
        return Refused("DoLocalMove");
    return MakeValue<Vector3>([t] { return t->localPosition(); },
                              [t](const Vector3& p) { t->SetLocalPosition(p); }, endValue, duration, t);
}

namespace {
// The setter reads the current position on each write and replaces a single component. Tweens on X
// and Y of the same transform can therefore run side by side, where DoMove writes all three
// components and would override them.
template <int Axis> TweenHandle MoveAxis(Transform* t, float endValue, float duration, bool local) {
    if (local)
        return MakeValue<float>([t] { return t->localPosition()[Axis]; },
                                [t](float v) {
                                    Vector3 p = t->localPosition();
                                    p[Axis] = v;
                                    t->SetLocalPosition(p);
                                },
                                endValue, duration, t);
    return MakeValue<float>([t] { return t->position()[Axis]; },
                            [t](float v) {
                                Vector3 p = t->position();
                                p[Axis] = v;
                                t->SetPosition(p);
                            },
                            endValue, duration, t);
}
} // namespace

TweenHandle Tweens::DoMoveX(Transform* t, float endValue, float duration) {
    return t ? MoveAxis<0>(t, endValue, duration, false) : Refused("DoMoveX");
}
TweenHandle Tweens::DoMoveY(Transform* t, float endValue, float duration) {
    return t ? MoveAxis<1>(t, endValue, duration, false) : Refused("DoMoveY");
}
TweenHandle Tweens::DoMoveZ(Transform* t, float endValue, float duration) {
    return t ? MoveAxis<2>(t, endValue, duration, false) : Refused("DoMoveZ");
}
TweenHandle Tweens::DoLocalMoveX(Transform* t, float endValue, float duration) {
    return t ? MoveAxis<0>(t, endValue, duration, true) : Refused("DoLocalMoveX");
}
TweenHandle Tweens::DoLocalMoveY(Transform* t, float endValue, float duration) {
    return t ? MoveAxis<1>(t, endValue, duration, true) : Refused("DoLocalMoveY");
}
TweenHandle Tweens::DoLocalMoveZ(Transform* t, float endValue, float duration) {
    return t ? MoveAxis<2>(t, endValue, duration, true) : Refused("DoLocalMoveZ");
}

// Works on world Euler angles, each axis by itself; the quaternion variant below follows one arc
// instead.
TweenHandle Tweens::DoRotate(Transform* t, const Vector3& endValue, float duration, RotateMode mode) {
    return t ? MakeRotate(t, endValue, duration, mode, false) : Refused("DoRotate");
}

TweenHandle Tweens::DoLocalRotate(Transform* t, const Vector3& endValue, float duration, RotateMode mode) {
    return t ? MakeRotate(t, endValue, duration, mode, true) : Refused("DoLocalRotate");
}

TweenHandle Tweens::DoRotateQuaternion(Transform* t, const Quaternion& endValue, float duration) {
    if (!t)
        return Refused("DoRotateQuaternion");
    auto tween = std::make_shared<QuaternionTween>(t, false, endValue, duration);
    tween->SetTarget(t);
    return Register(std::move(tween));
}

TweenHandle Tweens::DoLocalRotateQuaternion(Transform* t, const Quaternion& endValue, float duration) {
    if (!t)
        return Refused("DoLocalRotateQuaternion");
    auto tween = std::make_shared<QuaternionTween>(t, true, endValue, duration);
    tween->SetTarget(t);
    return Register(std::move(tween));
}

TweenHandle Tweens::DoScale(Transform* t, const Vector3& endValue, float duration) {
    if (!t)
        return Refused("DoScale");
    return MakeValue<Vector3>([t] { return t->localScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); },
                              endValue, duration, t);
}

// Same factor on all axes; the null check is left to the overload it calls.
TweenHandle Tweens::DoScale(Transform* t, float endValue, float duration) {
    return DoScale(t, Vector3(endValue), duration);
}

// The offsets are added to the local position, so the shake follows the parent's axes. Axes with
// zero strength stay still.
TweenHandle Tweens::DoShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato,
                                    float randomness, bool fadeOut) {
    if (!t)
        return Refused("DoShakePosition");
    return MakePath(t, Channel::Position, ShakePath(duration, strength, vibrato, randomness, fadeOut),
                    duration);
}

TweenHandle Tweens::DoShakePosition(Transform* t, float duration, float strength, int vibrato,
                                    float randomness, bool fadeOut) {
    return DoShakePosition(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

// Strength is read as Euler angles per axis, applied on top of the starting local rotation.
TweenHandle Tweens::DoShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato,
                                    float randomness, bool fadeOut) {
    if (!t)
        return Refused("DoShakeRotation");
    return MakePath(t, Channel::Rotation, ShakePath(duration, strength, vibrato, randomness, fadeOut),
                    duration);
}

TweenHandle Tweens::DoShakeRotation(Transform* t, float duration, float strength, int vibrato,
                                    float randomness, bool fadeOut) {
    return DoShakeRotation(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

TweenHandle Tweens::DoShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato,
                                 float randomness, bool fadeOut) {
    if (!t)
        return Refused("DoShakeScale");
    return MakePath(t, Channel::Scale, ShakePath(duration, strength, vibrato, randomness, fadeOut), duration);
}

TweenHandle Tweens::DoShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
    return DoShakeScale(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

// The full punch is reached at the first path point, after one segment: with 5 segments, a fifth
// of the way through the duration.
TweenHandle Tweens::DoPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato,
                                    float elasticity) {
    if (!t)
        return Refused("DoPunchPosition");
    return MakePath(t, Channel::Position, PunchPath(punch, duration, vibrato, elasticity), duration);
}

TweenHandle Tweens::DoPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato,
                                    float elasticity) {
    if (!t)
        return Refused("DoPunchRotation");
    return MakePath(t, Channel::Rotation, PunchPath(punch, duration, vibrato, elasticity), duration);
}

TweenHandle Tweens::DoPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                                 float elasticity) {
    if (!t)
        return Refused("DoPunchScale");
    return MakePath(t, Channel::Scale, PunchPath(punch, duration, vibrato, elasticity), duration);
}

// Reads and writes the camera's public field directly. The camera itself is the target, so the
// tween checks it before each access.
TweenHandle Tweens::DoOrthoSize(Camera* camera, float endValue, float duration) {
    if (!camera)
        return Refused("DoOrthoSize");
    return MakeValue<float>([camera] { return camera->orthographicSize; },
                            [camera](float v) { camera->orthographicSize = v; }, endValue, duration, camera);
}

} // namespace Kelvo::Platform
