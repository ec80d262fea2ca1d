/*
 * Maps the game state to one screen, hides the others and shows it. A state is first recorded in
 * m_Screen, then the pointer overload does the hiding and showing, so its hiding rules hold for
 * each state's screen. Screens, popups and buttons are references that may be unset; the accessors
 * return null for them and the callers then skip that step.
 */
#include "ui/UIGroup.h"

#include "framework/Pool.h"
#include "persistence/PlayerSecret.h"
#include "presentation/CloudsParticles.h"
#include "ui/Popups.h"
#include "ui/RewardButtons.h"
#include "ui/ScreenUI.h"

namespace Kelvo {

void UIGroup::LocateGroup() {
    Pool::Set<UIGroup>(this);
}

void UIGroup::ShowScreenByGameState() {
    ShowScreen(Game()->gameState);
}

// A state without a case here changes neither the visible screen nor m_Screen.
void UIGroup::ShowScreen(GameState state) {
    switch (state) {
    case GameState::Playing:
        m_Screen = Screen::InGame;
        ShowScreen(screenInGame.Get());
        SetTextLevel();
        SetActiveButtonHint();
        break;
    case GameState::Win:
        ShowWinGame();
        break;
    case GameState::Lose:
        m_Screen = Screen::LevelLose;
        ShowScreen(screenLevelLose.Get());
        break;
    }
}

void UIGroup::ShowScreen(ScreenUI* screen) {
    if (!screen)
        return;
    // Hiding must come before Show: HideAllScreens also switches off the requested screen when it
    // sits under this group, and Show then brings it back.
    if (screen->isHideAllOtherScreen) {
        HideAllScreens();
    } else {
        for (const auto& other : screen->listHideNoEffect)
            if (other)
                other->SetActive(false);
        // These leave through their own Hide; one that is already inactive is left alone, as there
        // is nothing on show to take away.
        for (const auto& other : screen->listHideHaveEffect)
            if (other && other->gameObject()->activeSelf())
                other->Hide();
    }
    screen->Show();
}

void UIGroup::HideAllScreens() {
    for (ScreenUI* screen : gameObject()->GetComponentsInChildren<ScreenUI>(true))
        screen->SetActive(false);
}

ButtonFillByAds* UIGroup::btnUndo() const {
    return screenInGame ? screenInGame->btnUndo.Get() : nullptr;
}

PopupRating* UIGroup::popupRating() const {
    return popups ? popups->popupRating.Get() : nullptr;
}

ButtonRewardAds* UIGroup::btnHint() const {
    return screenInGame ? screenInGame->btnHint.Get() : nullptr;
}

void UIGroup::SetTextLevel() {
    if (screenInGame && screenInGame->txtLevel)
        screenInGame->txtLevel->text = "LEVEL " + std::to_string(PlayerData()->level);
}

void UIGroup::SetActiveButtonHint() {
    // Hint and undo exclude each other: isHaveHint true shows the hint button and hides undo,
    // false does the reverse.
    const bool hint = Game()->isHaveHint;
    if (ButtonRewardAds* b = btnHint())
        b->gameObject()->SetActive(hint);
    if (ButtonFillByAds* b = btnUndo())
        b->gameObject()->SetActive(!hint);
}

void UIGroup::ShowWinGame() {
    const bool cloud = Game()->levelIntro == LevelIntroType::FadeInCloud;
    m_Screen = cloud ? Screen::LevelWinCloud : Screen::LevelWin;
    ShowScreen(cloud ? static_cast<ScreenUI*>(screenLevelWinCloud.Get()) : screenLevelWin.Get());
    // The cloud look drifts slow, long-lived clouds behind the win screen.
    if (cloud)
        if (auto* clouds = Pool::Get<CloudsParticles>())
            clouds->StartCoroutine(clouds->StartParticlesForDialog(0.2f));
}

bool UIGroup::CheckShowPopupRating() {
    // A scene without the popup never offers it (and does not use up the level's offer).
    PopupRating* popup = popupRating();
    if (!Game()->isHavePopupRating || !popup)
        return false;
    if (!PlayerData()->IsShowPopupRating())
        return false;
    popup->Show();
    return true;
}

void UIGroup::SetRatingOnHide(std::function<void()> onHide) {
    // Without a popup the callback is dropped uncalled. CheckShowPopupRating returns false in that
    // case, so a caller must go on by that result and not wait for the callback.
    if (PopupRating* popup = popupRating())
        popup->SetActiveOnHide(std::move(onHide));
}

} // namespace Kelvo
