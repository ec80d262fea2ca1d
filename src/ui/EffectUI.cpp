/*
 * Fades an object in or out, or switches it at once. The static call picks the component for the
 * wanted direction and hands over to it. The fade drives a CanvasGroup's alpha through a tween
 * named by direction and instance id, so a later call can find and stop it.
 */
#include "ui/EffectUI.h"

namespace Kelvo {

std::string EffectUI::TweenName() const {
    return std::string("EffectUI_") + (action == ActionType::SHOW ? "SHOW" : "HIDE") +
           std::to_string(gameObject()->GetInstanceID());
}

void EffectUI::DoShowHide(GameObject* obj, bool isShow) {
    if (!obj)
        return;
    const ActionType wanted = isShow ? ActionType::SHOW : ActionType::HIDE;
    EffectUI* chosen = nullptr;
    // There is no break, so the last match wins.
    for (EffectUI* e : obj->GetComponents<EffectUI>())
        if (e->action == wanted)
            chosen = e;
    if (!chosen) {
        obj->SetActive(isShow);
        return;
    }
    chosen->DoShowHide(isShow);
}

void EffectUI::DoShowHide(bool isShow) {
    GameObject* obj = gameObject();
    if (effect == EffectType::INSTANTLY) {
        obj->SetActive(isShow);
        return;
    }
    // Fading the group: a transition already running on this object in either direction gives way.
    const std::string name = TweenName();
    Tweens::Kill(name);
    const std::string other =
        std::string("EffectUI_") + (isShow ? "HIDE" : "SHOW") + std::to_string(obj->GetInstanceID());
    Tweens::Kill(other);
    if (!obj->activeSelf())
        obj->SetActive(true);
    auto* group = obj->GetComponent<CanvasGroup>();
    if (!group)
        group = obj->AddComponent<CanvasGroup>();
    const float from = isShow ? 0.0f : 1.0f;
    const float to = isShow ? 1.0f : 0.0f;
    // The fade starts from the full opposite value, 0 for a show and 1 for a hide, even when it
    // interrupts another.
    group->alpha = from;
    // The tween outlives this call, so its callbacks hold references and test them in case the
    // object is gone.
    const Ref<CanvasGroup> target(group);
    const Ref<GameObject> objRef(obj);
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::To([target] { return target ? target->alpha : 0.0f; },
                           [target](float a) {
                               if (target)
                                   target->alpha = a;
                           },
                           to, time)
                    ->SetEase(ease)
                    ->SetTarget(group));
    seq->SetId(name);
    seq->SetTarget(group);
    // A hidden object stays active until its alpha reaches 0.
    if (!isShow)
        seq->OnComplete([objRef] {
            if (objRef)
                objRef->SetActive(false);
        });
}

} // namespace Kelvo
