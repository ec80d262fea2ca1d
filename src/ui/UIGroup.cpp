#include "ui/UIGroup.h"

#include "framework/Pool.h"
#include "persistence/PlayerSecret.h"

namespace Kelvo {

void UIGroup::LocateGroup() {
    Pool::Set<UIGroup>(this);
}

void UIGroup::ShowScreenByGameState() {
    ShowScreen(Game()->gameState);
}

void UIGroup::ShowScreen(GameState state) {
    switch (state) {
    case GameState::Playing:
        m_Screen = Screen::InGame;
        SetTextLevel();
        SetActiveButtonHint();
        break;
    case GameState::Win:
        ShowWinGame();
        break;
    case GameState::Lose:
        m_Screen = Screen::LevelLose;
        break;
    }
}

void UIGroup::SetTextLevel() {
    txtLevel = "LEVEL " + std::to_string(PlayerData()->level);
}

void UIGroup::SetActiveButtonHint() {
    isHintButtonShown = Game()->isHaveHint;
    isUndoButtonShown = !isHintButtonShown;
}

void UIGroup::ShowWinGame() {
    m_Screen = Game()->levelIntro == LevelIntroType::FadeInCloud ? Screen::LevelWinCloud : Screen::LevelWin;
}

bool UIGroup::CheckShowPopupRating() {
    // A scene without the popup never offers it (and does not use up the level's offer).
    if (!Game()->isHavePopupRating || !popupRating)
        return false;
    if (!PlayerData()->IsShowPopupRating())
        return false;
    popupRating->Show();
    return true;
}

void UIGroup::SetRatingOnHide(std::function<void()> onHide) {
    if (popupRating)
        popupRating->SetActiveOnHide(std::move(onHide));
}

} // namespace Kelvo
