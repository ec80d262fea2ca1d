#pragma once
// The cloud cover of the cloud intro and of the cloud win look: a particle emitter of drifting
// clouds, started at a multiple of its authored rate and stopped on a real-time timer. Tells a
// listener once the sky is clear again. Found through the group registry; never builds a level.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "platform/Platform.h"

#include <functional>
#include <string>

namespace Kelvo {

class CloudsParticles : public _BaseBehaviour, public IGroup {
public:
    Ref<ParticleSystem> ps;
    float stockEmissionRate = 70.0f;
    RoutineHandle m_SkyClearRoutine;
    std::function<void()> SkyBecomeClear;

    // The sky counts as clear once this few clouds are left.
    static constexpr int kClearCount = 80;

    void LocateGroup() override;
    void Awake() override;
    void OnEnable() override;

    void OnRestart() { OnRestart(1.0f, 1.0f); }
    void OnRestart(float rate) { OnRestart(rate, 1.0f); }
    void OnRestart(float rate, float delayTime);
    void OnRestart(float rate, float delayTime, float startSpeed);
    void StartParticles() { StartParticles(1.0f); }
    void StartParticlesSofty() { StartParticles(0.1f); }
    void StartParticles(float emissionRate);
    void StopParticles();
    void SetStartSpeed(float startSpeed);
    void DelayStopParticles(float delayTime);
    Routine StartParticlesForDialog(float delay);

    std::string TweenDelay() const { return "Delay" + std::to_string(gameObject()->GetInstanceID()); }

private:
    void TakeEmitter();
    Routine WaitSkyClear();
    bool m_HaveStockRate = false;
};

} // namespace Kelvo
