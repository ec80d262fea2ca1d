#pragma once
// Drives a pipe's water by its ends, for animation events and scene tools; the board never calls it.
// A pipe whose water is played by an animator is left to that animator.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"
#include "platform/engine/Animator.h"
#include "puzzle/ModuleConnector.h"

#include <array>
#include <vector>

namespace Kelvo {

class WaterFilling : public _BaseBehaviour {
public:
    Ref<GameObject> waterfallPrefab;
    Ref<Animator> animator;
    // The ends of the pipe's water surface, by end type; absent ends stay empty.
    std::array<Ref<ModuleConnector>, 4> connectors;
    int animSpeedHash = Animator::StringToHash("AnimSpeed");
    Ref<Animator> waterfallAnimator;

    void Awake() override;

    void WaterOutAnimSpeed(float speed);
    void AnimateFromConnector(bool isFill, ModuleConnector* connector, bool slow);
    // From the first end of the pipe.
    void Fill();
    void FillFromConnector(ModuleConnector* connector, bool slow = true);
    // From the first end of the pipe.
    void Drain();
    // The end is switched off before its water drains.
    void DrainFromConnector(ModuleConnector* connector, bool slow = true);
    void StartWaterFall(ModuleConnector* connector);
    void StopWaterFall(ModuleConnector* connector);
    void StopWaterFallInstantly(ModuleConnector* connector);
    // The ends in WaterTurnOn, in end-type order.
    std::vector<ModuleConnector*> GetFilledConnectors() const;
    int GetFilledConnectorsCount() const;

private:
    ModuleConnector* FirstConnector() const;
};

} // namespace Kelvo
