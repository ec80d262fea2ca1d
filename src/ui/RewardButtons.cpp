/*
 * Keeps the undo and hint buttons' marks in step with their state and wires their clicks. Setting
 * a listener replaces earlier ones, so wiring again does not make a click act twice.
 */
#include "ui/RewardButtons.h"

#include "services/ServicesController.h"

namespace Kelvo {

namespace {
void SetShown(const Ref<GameObject>& obj, bool shown) {
    if (obj)
        obj->SetActive(shown);
}
} // namespace

// The button found or added is kept in btn, so later calls skip the search.
Button* OwnButton(Component& owner, Ref<Button>& btn) {
    if (!btn)
        btn = owner.GetComponent<Button>();
    if (!btn)
        btn = owner.gameObject()->AddComponent<Button>();
    return btn.Get();
}

void ButtonFillByAds::SetState(int count) {
    m_Count = count;
    SetTextCount();
    // A count of 3 shows the badge; 0 or less shows the plus and ad marks instead.
    SetShown(addIcon, count <= 0);
    SetShown(adsIcon, count <= 0);
    SetShown(countObj, count > 0);
}

void ButtonFillByAds::SetTextCount() {
    if (txtCount)
        txtCount->text = std::to_string(m_Count);
}

void ButtonFillByAds::SetEventBtn(std::function<void()> onClick) {
    Button* b = OwnButton(*this, btn);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(onClick));
}

void ButtonRewardAds::AddEventClick(std::function<void()> onWatchAdsDone) {
    const Ref<ButtonRewardAds> self(this);
    Button* b = OwnButton(*this, btn);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, onWatchAdsDone = std::move(onWatchAdsDone)] {
        // The state is read at click time, so SetActive also affects a listener added earlier.
        if (!self || self->m_IsActive)
            return;
        if (ServicesController* services = Services())
            services->ShowRewardAds(onWatchAdsDone, nullptr, true);
    });
}

void ButtonRewardAds::SetActive(bool isActive) {
    m_IsActive = isActive;
    SetShown(activePanel, isActive);
    SetShown(deactivePanel, !isActive);
}

} // namespace Kelvo
