#pragma once
// The interface overlay: which screen shows for the game state, the level text, and the rating
// popup check made before a level starts. The drawn screens hang off this group.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "platform/Platform.h"
#include "puzzle/Game.h"

#include <functional>
#include <string>
#include <vector>

namespace Kelvo {

class ButtonFillByAds;
class ButtonRewardAds;
class ScreenUI;
class ScreenInGame;
class ScreenLevelWin;
class ScreenLevelLose;
class Popups;
class PopupRating;

class UIGroup : public _BaseBehaviour, public IGroup {
public:
    enum class Screen { None, InGame, LevelWin, LevelWinCloud, LevelLose };

    Ref<Canvas> canvas;
    Ref<CanvasScaler> canvasScaler;
    Ref<GameObject> eventSystem;
    Ref<RectTransform> bottomAds; // the strip kept free for the banner
    Ref<Text> textHello;
    Ref<ScreenInGame> screenInGame;
    Ref<ScreenLevelWin> screenLevelWin;
    Ref<ScreenLevelWin> screenLevelWinCloud; // the look used with the cloud intro
    Ref<ScreenLevelLose> screenLevelLose;
    Ref<Popups> popups;

    void LocateGroup() override;
    // The screen the game state last asked for (a screen fading out may still be drawn).
    Screen currentScreen() const { return m_Screen; }
    ButtonFillByAds* btnUndo() const;
    ButtonRewardAds* btnHint() const;
    PopupRating* popupRating() const;

    void ShowScreenByGameState();
    void ShowScreen(GameState state);
    void ShowScreen(ScreenUI* screen);
    void HideAllScreens();
    void SetTextLevel();
    void SetActiveButtonHint();
    void ShowWinGame();
    // Offers the rating popup when it is due; true when it was shown and the level start must
    // wait for it to close.
    bool CheckShowPopupRating();
    void SetRatingOnHide(std::function<void()> onHide);

private:
    Screen m_Screen = Screen::None;
};

} // namespace Kelvo
