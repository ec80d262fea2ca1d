/*
 * Shows a count against a maximum and pulses the sign's scale through a coroutine. Setup must
 * record the resting scales before the first tick, because later scaling starts from them.
 */
#include "presentation/Indicator.h"

#include "puzzle/GameConfig.h"

#include <algorithm>

namespace Kelvo {

void Indicator::Setup() {
    originalScale = AnimTransform()->localScale();
}

void Indicator::Pulse() {
    if (m_Pulse)
        StopCoroutine(m_Pulse);
    m_Pulse = {};
    // A routine cannot run on an inactive object; there is nothing to see there either.
    if (!gameObject()->activeInHierarchy())
        return;
    m_Pulse = StartCoroutine(IEPulse());
}

Routine Indicator::IEPulse() {
    const StyleScriptableObject& style = Config()->style;
    const float duration = style.indicatorPulseDuration;
    float p = 0.0f;
    while (p < duration) {
        p += Time::smoothDeltaTime();
        // Scales from the recorded size, not the current one, so a pulse cut short and restarted
        // does not build up.
        AnimTransform()->SetLocalScale(originalScale * style.indicatorPulseCurve.Evaluate(p / duration));
        co_await NextFrame();
    }
    // Clearing the handle makes IsPulsing report false once the pulse has run out.
    m_Pulse = {};
}

void StepsIndicator::StepTick(int max, int count) {
    if (!gameObject()->activeInHierarchy())
        return;
    // The qualified call skips virtual dispatch; a plain SetTick would come straight back here and
    // recurse without end.
    Indicator::SetTick(max, count);
    if (count != max)
        Pulse();
    counter = std::to_string(std::max(count, 0));
    if (counterText)
        counterText->text = counter;
}

void WaterIndicator::Setup() {
    Indicator::Setup();
    if (waterIndicator)
        scale = waterIndicator->localScale();
}

void WaterIndicator::WaterTick(int max, int count) {
    Indicator::SetTick(max, count);
    if (count == max)
        scale.z = 1.0f;
    else if (count != prevTick)
        Pulse();
    prevTick = count;
    // A negative count leaves the bar at its last length, though prevTick has already taken the
    // new value.
    if (count < 0)
        return;
    // With max 8 and count 6 the bar's z scale becomes 0.75.
    scale.z = static_cast<float>(count) / static_cast<float>(max);
    if (waterIndicator)
        waterIndicator->SetLocalScale(scale);
}

} // namespace Kelvo
