#pragma once
// A bird that waits a few seconds, then flies across the view from one side to the other at a random
// height and speed, flapping at its speed, and waits again where it arrived. Moves only itself.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

namespace Kelvo {

class AnimalComponent : public _BaseBehaviour {
public:
    Ref<Animator> m_Anim;
    Vector3 m_SpawnPos{0.0f};
    Vector3 m_TargetPos{0.0f};
    float m_Speed = 1.0f;
    float m_Delta = 0.0f;
    float m_TimeCountDelay = 0.0f;
    float m_NextTimeStart = 0.0f;
    bool m_IsMoving = false;

    static int SPEED();

    void OnInit();
    void OnReset();
    void StartFly();
    void OnUpdate(float deltaTime);
    void Update() override;

private:
    float Range(float lo, float hi);
    std::uint32_t m_Seed = 0;
    Ref<Animation> m_Flap;
};

namespace BirdTemplate {
inline constexpr const char* kPath = "effects/Bird";
void Register();
} // namespace BirdTemplate

} // namespace Kelvo
