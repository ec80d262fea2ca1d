/*
 * Plays keyframed clips from two lists that run in step: the clip at index i is driven by the
 * state at index i. Play enables a state, Update moves its time on, Wrapped folds that running
 * time into the clip, and Apply writes the curve values to transforms and materials. Sample does
 * the same write without moving time. States are applied in the order their clips were added, so
 * where two enabled clips drive one property the later one wins.
 */
#include "platform/engine/Animation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace Kelvo::Platform {

Vector4 AnimCurve::Evaluate(float time) const {
    if (keys.empty())
        return Vector4(0.0f);
    // Times outside the keys hold the first or last value. For a time strictly between them
    // upper_bound finds neither the first key nor the end, so both neighbours exist.
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    const float span = b.time - a.time;
    // Keys at 1 and 3 sampled at 1.5 give u = 0.25, which the smooth curve turns into 0.156.
    float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (smooth)
        u = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * u;
}

void Animation::AddClip(AnimClip c) {
    // The new clip may bring materials the renderers do not own yet, so the next Play has to run
    // OwnMaterials over the list again.
    m_OwnMaterials = false;
    m_States.push_back({c.name, 1.0f, 0.0f, false});
    if (clip.empty())
        clip = c.name;
    // Moved last, because the name is still read above.
    m_Clips.push_back(std::move(c));
}

// The first of several equal names wins. The pointer goes into m_States, so a later AddClip can
// invalidate it.
AnimState* Animation::State(const std::string& name) {
    for (AnimState& s : m_States)
        if (s.name == name)
            return &s;
    return nullptr;
}

bool Animation::Play() {
    return Play(clip);
}

bool Animation::Play(const std::string& name) {
    AnimState* state = State(name);
    if (!state)
        return false;
    OwnMaterials();
    // Other enabled states keep running, and the time is left alone: a finished Once clip needs
    // Stop to rewind it before it plays forward again.
    state->enabled = true;
    return true;
}

void Animation::Stop() {
    for (AnimState& s : m_States) {
        // Only the states are reset; the targets keep the last values written.
        s.enabled = false;
        s.time = 0.0f;
    }
}

bool Animation::IsPlaying() const {
    return std::any_of(m_States.begin(), m_States.end(), [](const AnimState& s) { return s.enabled; });
}

void Animation::OwnMaterials() {
    // Animated materials become the renderer's own, so copies of a template animate apart.
    if (m_OwnMaterials)
        return;
    m_OwnMaterials = true;
    for (AnimClip& c : m_Clips)
        for (AnimCurve& curve : c.curves)
            if (curve.renderer && (curve.property == AnimProperty::MaterialColor ||
                                   curve.property == AnimProperty::MaterialFloat))
                (void)curve.renderer->material();
}

void Animation::Awake() {
    if (playAutomatically)
        Play();
}

// Writes materials through sharedMaterial, which relies on OwnMaterials having run first. Curves
// whose target or renderer is gone are skipped.
void Animation::Apply(const AnimClip& c, float time) {
    for (const AnimCurve& curve : c.curves) {
        const Vector4 v = curve.Evaluate(time);
        switch (curve.property) {
        case AnimProperty::LocalPosition:
            if (Transform* t = curve.target.Get())
                t->SetLocalPosition(Vector3(v));
            break;
        case AnimProperty::LocalEuler:
            if (Transform* t = curve.target.Get())
                t->SetLocalEulerAngles(Vector3(v));
            break;
        case AnimProperty::LocalScale:
            if (Transform* t = curve.target.Get())
                t->SetLocalScale(Vector3(v));
            break;
        case AnimProperty::MaterialColor:
            if (MeshRenderer* r = curve.renderer.Get())
                if (const auto& m = r->sharedMaterial())
                    m->SetColor(curve.materialProperty, Color{v.x, v.y, v.z, v.w});
            break;
        case AnimProperty::MaterialFloat:
            if (MeshRenderer* r = curve.renderer.Get())
                if (const auto& m = r->sharedMaterial())
                    m->SetFloat(curve.materialProperty, v.x);
            break;
        }
    }
}

namespace {
float Wrapped(float time, float length, AnimWrap wrap) {
    if (length <= 0.0f)
        return 0.0f;
    switch (wrap) {
    case AnimWrap::Once:
        return std::clamp(time, 0.0f, length);
    case AnimWrap::Loop:
        // Rounding down folds negative times too: with length 2, a time of -0.5 becomes 1.5.
        return time - std::floor(time / length) * length;
    case AnimWrap::PingPong: {
        // One period is there and back: with length 2, a time of 3 lies on the way back and gives
        // 1.
        const float t = time - std::floor(time / (2.0f * length)) * 2.0f * length;
        return t <= length ? t : 2.0f * length - t;
    }
    }
    return time;
}
} // namespace

void Animation::Sample() {
    for (std::size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].enabled)
            Apply(m_Clips[i], Wrapped(m_States[i].time, m_Clips[i].length, m_Clips[i].wrap));
}

void Animation::Update() {
    const float dt = Time::deltaTime();
    for (std::size_t i = 0; i < m_States.size(); ++i) {
        AnimState& s = m_States[i];
        if (!s.enabled || s.speed == 0.0f)
            continue;
        if (Time::timeScale() > 0.0f)
            if (Engine* engine = Engine::Current())
                engine->RequestFrame();
        s.time += dt * s.speed;
        const AnimClip& c = m_Clips[i];
        Apply(c, Wrapped(s.time, c.length, c.wrap));
        // Tested after Apply, so the clamped end pose is written first: with length 1, a time of
        // 1.3 writes the value at 1 and then disables the state.
        if (c.wrap == AnimWrap::Once && (s.time >= c.length || s.time <= 0.0f))
            s.enabled = false;
    }
}

} // namespace Kelvo::Platform
