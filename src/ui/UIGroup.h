#pragma once
// The interface overlay: which screen shows for the game state, the level text, and the rating
// popup check made before a level starts. The drawn screens hang off this group.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "platform/Platform.h"
#include "puzzle/Game.h"

#include <functional>
#include <string>

namespace Kelvo {

class ButtonFillByAds;
class ButtonRewardAds;

// The part of the rating popup the level start needs: show it and run an action when it hides.
class IRatingPopup {
public:
    virtual ~IRatingPopup() = default;
    virtual void Show() = 0;
    virtual void SetActiveOnHide(std::function<void()> onHide) = 0;
};

class UIGroup : public _BaseBehaviour, public IGroup {
public:
    enum class Screen { None, InGame, LevelWin, LevelWinCloud, LevelLose };

    std::string textHello;
    std::string txtLevel;
    bool isHintButtonShown = false;
    bool isUndoButtonShown = false;
    IRatingPopup* popupRating = nullptr;
    Ref<ButtonFillByAds> btnUndo;
    Ref<ButtonRewardAds> btnHint;

    void LocateGroup() override;
    Screen currentScreen() const { return m_Screen; }

    void ShowScreenByGameState();
    void ShowScreen(GameState state);
    void HideAllScreens() { m_Screen = Screen::None; }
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
