#pragma once
// The two in-game buttons that trade a rewarded ad for help: the undo button shows the undos left
// and turns into an "add by ad" button at none; the hint button asks for an ad per hint. They only
// display and ask; what a watched ad grants is decided by the interface controller.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <functional>
#include <string>

namespace Kelvo {

class ButtonFillByAds : public _BaseBehaviour {
public:
    std::function<void()> btn; // the click listener
    Ref<GameObject> addIcon;
    Ref<GameObject> adsIcon;
    Ref<GameObject> countObj;
    std::string txtCount;
    int m_Count = 0;

    void SetState(int count);
    void SetEventBtn(std::function<void()> onClick) { btn = std::move(onClick); }
    virtual void SetTextCount() { txtCount = std::to_string(m_Count); }
    void Click() {
        if (btn)
            btn();
    }
};

class ButtonRewardAds : public _BaseBehaviour {
public:
    std::function<void()> btn;
    Ref<GameObject> activePanel;
    Ref<GameObject> deactivePanel;
    bool m_IsActive = false; // while true, clicks are ignored

    // A click asks for a rewarded ad; onWatchAdsDone runs only once it was watched to the end.
    void AddEventClick(std::function<void()> onWatchAdsDone);
    void SetActive(bool isActive);
    void Click() {
        if (btn)
            btn();
    }
};

} // namespace Kelvo
