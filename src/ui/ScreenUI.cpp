#include "ui/ScreenUI.h"

#include "ui/EffectUI.h"
#include "ui/RewardButtons.h"

#include <algorithm>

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

namespace {
// The lowest and highest screen y an interface object and its shown children (badges that stick
// out of a button) cover.
void Span(const Component* c, float& low, float& high) {
    if (!c)
        return;
    const GameObject* go = c->gameObject();
    if (const auto* rt = go->GetComponent<RectTransform>()) {
        const Rect r = rt->ScreenRect();
        low = std::min(low, r.y);
        high = std::max(high, r.y + r.height);
    }
    for (const Transform* child : go->transform()->children())
        if (child->gameObject()->activeSelf())
            if (const auto* rt = child->gameObject()->GetComponent<RectTransform>()) {
                const Rect r = rt->ScreenRect();
                low = std::min(low, r.y);
                high = std::max(high, r.y + r.height);
            }
}
} // namespace

Rect ScreenInGame::SafeArea() const {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    float top = height;
    float unused = 0.0f;
    // The level label's plate carries the rect; the text only fills it.
    Span(btnRestart.Get(), top, unused);
    if (txtLevel && txtLevel->transform()->parent())
        Span(txtLevel->transform()->parent(), top, unused);
    // Undo and hint share one place; the hint is often hidden, so both count.
    float bottom = 0.0f;
    float low = height;
    Span(btnUndo ? btnUndo->btn.Get() : nullptr, low, bottom);
    Span(btnHint ? btnHint->btn.Get() : nullptr, low, bottom);
    if (top < bottom)
        top = bottom;
    return {0.0f, bottom, width, top - bottom};
}

} // namespace Kelvo
