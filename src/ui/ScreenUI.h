#pragma once
// The overlay's screens. Screens only display; the interface controller wires their buttons.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <vector>

namespace Kelvo {

class ButtonFillByAds;
class ButtonRewardAds;

class ScreenUI : public _BaseBehaviour {
public:
    bool isHideAllOtherScreen = false;
    std::vector<Ref<ScreenUI>> listHideHaveEffect;
    std::vector<Ref<ScreenUI>> listHideNoEffect;

    virtual void Show();
    virtual void Hide();
    virtual void SetActive(bool isActive);
};

class ScreenInGame final : public ScreenUI {
public:
    Ref<Text> txtLevel;
    Ref<Button> btnRestart;
    Ref<ButtonFillByAds> btnUndo;
    Ref<ButtonRewardAds> btnHint;
    Ref<Image> fadeIn; // full-screen cover used by the level intros
    Ref<Button> btnLevelWin;
    Ref<Button> btnLevelLose;

    // The screen rect (pixels) between the top bar and the bottom buttons: the part of the view
    // where the board can be seen whole and tapped. Laid out for the current screen size whether
    // or not the screen is showing.
    Rect SafeArea() const;
};

class ScreenLevelLose final : public ScreenUI {
public:
    Ref<Button> btnRetry;
};

class ScreenLevelWin final : public ScreenUI {
public:
    Ref<Button> btnNext;
    Ref<Image> background;
};

} // namespace Kelvo
