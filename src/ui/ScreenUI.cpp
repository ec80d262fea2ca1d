/*
 * Shows and hides a screen through its EffectUI components, while SetActive switches it directly
 * without one.
 */
#include "ui/ScreenUI.h"

#include "ui/EffectUI.h"

namespace Kelvo {

void ScreenUI::Show() {
    EffectUI::DoShowHide(gameObject(), true);
}

void ScreenUI::Hide() {
    EffectUI::DoShowHide(gameObject(), false);
}

void ScreenUI::SetActive(bool isActive) {
    gameObject()->SetActive(isActive);
}

} // namespace Kelvo
