#pragma once
// Show and hide transitions for interface objects; an object may carry one per direction.
#include "platform/Platform.h"

#include <string>

namespace Kelvo {

class EffectUI final : public Component {
public:
    enum class ActionType { SHOW = 0, HIDE = 1 };
    enum class EffectType { INSTANTLY = 0, GROUP_CANVAS_FADE = 1 };

    ActionType action = ActionType::SHOW;
    EffectType effect = EffectType::INSTANTLY;
    Ease ease = Ease::InQuad;
    float time = 0.3f;

    // Runs the last matching effect on the object, or simply switches it when it has none.
    static void DoShowHide(GameObject* obj, bool isShow);
    void DoShowHide(bool isShow);

    std::string TweenName() const;
};

} // namespace Kelvo
