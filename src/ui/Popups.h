#pragma once
// Popups over the screens: a dimming panel and a box that springs open and shut.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <functional>
#include <string>

namespace Kelvo {

class BasePopup : public _BaseBehaviour {
public:
    Ref<Button> btnClose;
    Ref<GameObject> blackPanel;
    Ref<Transform> mainPanel;
    bool isHaveAnim = true;
    bool isShowBlackPanel = true;
    float TWEEN_TIME = 0.5f;

    // Wires the close button; runs once when the popup is created.
    virtual void SetUp();
    virtual void Show();
    virtual void Hide();
    virtual void OnHideClick();

    void Awake() override;
    void OnDestroy() override;
    std::string TweenName() const;

private:
    bool m_IsSetUp = false;
};

class PopupRating final : public BasePopup {
public:
    Ref<Button> btnNoThank;
    Ref<Button> btnLoveIt;
    std::function<void()> m_OnHide; // run after every hide

    void SetUp() override;
    void Hide() override;
    void OnHideClick() override;
    void SetActiveOnHide(std::function<void()> onHide) { m_OnHide = std::move(onHide); }

private:
    void OnClickLoveIt();
    void OnClickNoThank();
};

class Popups final : public Component {
public:
    Ref<PopupRating> popupRating;
};

} // namespace Kelvo
