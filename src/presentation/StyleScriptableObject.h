#pragma once
// Presentation settings of the game: how high water stands in a full pipe, where it turns visible,
// and how fast it rises.
#include "platform/reflect/Fields.h"
#include "presentation/PulseCurve.h"

namespace Kelvo {

struct StyleScriptableObject {
    float yAtFullFilled = 0.05f;
    float yBecomeVisible = 0.016f;
    float yAt25pFill = 0.0125f;
    float speedIn = 1.0f;
    // The move sign's pulse: a swell and settle of its scale.
    float indicatorPulseDuration = 0.3f;
    PulseCurve indicatorPulseCurve{{{0.0f, 1.0f}, {0.4f, 1.25f}, {1.0f, 1.0f}}};

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(StyleScriptableObject, yAtFullFilled),
                                   KELVO_FIELD(StyleScriptableObject, yBecomeVisible),
                                   KELVO_FIELD(StyleScriptableObject, yAt25pFill),
                                   KELVO_FIELD(StyleScriptableObject, speedIn));
    }
};

} // namespace Kelvo
