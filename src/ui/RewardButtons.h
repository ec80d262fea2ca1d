#pragma once
// The two in-game buttons that trade a rewarded ad for help: the undo button shows the undos left
// and turns into an "add by ad" button at none; the hint button asks for an ad per hint. They only
// display and ask; what a watched ad grants is decided by the interface controller.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <functional>
#include <string>

namespace Kelvo {

// The button on the object (added when the object has none).
Button* OwnButton(Component& owner, Ref<Button>& btn);

class ButtonFillByAds : public _BaseBehaviour {
public:
    Ref<Button> btn;
    Ref<GameObject> addIcon;
    Ref<GameObject> adsIcon;
    Ref<GameObject> countObj;
    Ref<Text> txtCount;
    int m_Count = 0;

    void SetState(int count);
    // Replaces every other click listener.
    void SetEventBtn(std::function<void()> onClick);
    virtual void SetTextCount();
    // A click as the player makes it.
    void Click() { OwnButton(*this, btn)->Press(); }
};

class ButtonRewardAds : public _BaseBehaviour {
public:
    Ref<Button> btn;
    Ref<GameObject> activePanel;
    Ref<GameObject> deactivePanel;
    bool m_IsActive = false; // while true, clicks are ignored

    // A click asks for a rewarded ad; onWatchAdsDone runs only once it was watched to the end.
    void AddEventClick(std::function<void()> onWatchAdsDone);
    void SetActive(bool isActive);
    void Click() { OwnButton(*this, btn)->Press(); }
};

} // namespace Kelvo
