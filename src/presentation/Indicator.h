#pragma once
// A sign standing in the scene that shows a count against a maximum (moves left in a limited-steps
// level) and pulses its animated part when the count changes; a bar variant shrinks with the count.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <string>

namespace Kelvo {

class Indicator : public _BaseBehaviour {
public:
    Vector3 originalScale{1.0f};
    RoutineHandle m_Pulse;
    Ref<Transform> animObject;
    int maxValue = 0;
    int curValue = 0;

    // Records the pulsing part's scale as placed.
    virtual void Setup();
    virtual void SetTick(int max, int count) {
        maxValue = max;
        curValue = count;
    }
    // Restarts the pulse from its beginning.
    void Pulse();
    bool IsPulsing() const { return static_cast<bool>(m_Pulse); }

    void Awake() override { Setup(); }

protected:
    Transform* AnimTransform() const { return animObject ? animObject.Get() : transform(); }

private:
    Routine IEPulse();
};

class StepsIndicator : public Indicator {
public:
    std::string counter;
    // The count as drawn on the sign; follows counter.
    Ref<TextMesh> counterText;

    void SetTick(int max, int count) override { StepTick(max, count); }
    void StepTick(int max, int count);
    void ResetCounter() {}
};

class WaterIndicator : public Indicator {
public:
    Ref<Transform> waterIndicator;
    Vector3 scale{1.0f};
    int prevTick = 0;

    void Setup() override;
    void SetTick(int max, int count) override { WaterTick(max, count); }
    void WaterTick(int max, int count);
    void ResetCounter() { scale.z = 1.0f; }
};

} // namespace Kelvo
