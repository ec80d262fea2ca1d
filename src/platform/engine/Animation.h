#pragma once
// A keyframed animation player: clips of curves on transforms (local position, Euler angles, scale)
// and on renderer materials (a colour or a float property), played by name at a per-state speed,
// looping, once or back and forth. Played by the frame loop's Update; a state at speed 0 is frozen
// where it stands. Never allocates while playing.
#include "platform/engine/GameObject.h"
#include "platform/engine/Render.h"

#include <string>
#include <vector>

namespace Kelvo::Platform {

enum class AnimProperty { LocalPosition, LocalEuler, LocalScale, MaterialColor, MaterialFloat };
enum class AnimWrap { Once, Loop, PingPong };

struct AnimKey {
    float time = 0.0f;
    Vector4 value{0.0f}; // xyz for transforms, rgba for colours, x for floats
};

struct AnimCurve {
    Ref<Transform> target;      // transform properties
    Ref<MeshRenderer> renderer; // material properties: the renderer's own first material
    AnimProperty property = AnimProperty::LocalPosition;
    std::string materialProperty; // e.g. "_Color"
    bool smooth = true;           // ease in and out between keys, else straight
    std::vector<AnimKey> keys;    // in time order

    Vector4 Evaluate(float time) const;
};

struct AnimClip {
    std::string name;
    float length = 1.0f;
    AnimWrap wrap = AnimWrap::Loop;
    std::vector<AnimCurve> curves;
};

struct AnimState {
    std::string name;
    float speed = 1.0f;
    float time = 0.0f;
    bool enabled = false;
};

class Animation final : public Component {
public:
    bool playAutomatically = true;
    // Ambience (scenery, a bird's wing beat): stands still while ambience rests (Engine).
    bool ambient = false;
    std::string clip; // the default clip's name

    void AddClip(AnimClip clip);
    const std::vector<AnimClip>& clips() const { return m_Clips; }
    std::vector<AnimState>& states() { return m_States; }
    // Null for an unknown name.
    AnimState* State(const std::string& name);

    // Plays the default clip, or the named one, from where its state stands.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const;
    // Writes every enabled state's values now.
    void Sample();

    void Awake() override;
    void Update() override;

private:
    void Apply(const AnimClip& clip, float time);
    void OwnMaterials();
    bool m_OwnMaterials = false;
    std::vector<AnimClip> m_Clips;
    std::vector<AnimState> m_States;
};

} // namespace Kelvo::Platform
