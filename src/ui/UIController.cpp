/*
 * Connects the overlay's buttons to the game and reacts to three game events. SetEventUI runs at
 * start and gives the buttons handlers that call the OnClick methods. Restart, retry and next
 * record an analytics event and raise END_LEVEL_ADS, leaving the change of level to that event's
 * listeners. Coming the other way, OnEventRaise shows the screen for the current game state, so
 * the state must be set before the event is raised. Undo and hint act on the current play group
 * directly.
 */
#include "ui/UIController.h"

#include "framework/Controllers.h"
#include "framework/EventController.h"
#include "framework/EventList.h"
#include "generation/GamePlayGroup.h"
#include "persistence/PlayerSecret.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/LevelObject.h"
#include "services/ServicesController.h"
#include "services/analytics/TrackingEvents.h"
#include "ui/CommonButton.h"
#include "ui/RewardButtons.h"
#include "ui/ScreenUI.h"
#include "ui/SoundController.h"
#include "ui/UIGroup.h"

namespace Kelvo {

void UIController::LocateController() {
    Controllers::Add<UIController>(this);
}

bool UIController::IsActive() const {
    return gameObject()->activeSelf();
}

void UIController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    UIGroup* ui = UI();
    if (gameEvent == EventList::GamePlay::NEW_GAME) {
        if (ui) {
            ui->ShowScreenByGameState();
            if (ui->textHello)
                ui->textHello->text = "Hello Kelvo " + std::to_string(PlayerData()->level);
        }
        // Stands outside the overlay check, so each new game starts with 3 undos even when there
        // is no overlay to show them.
        ResetUndo(3);
    } else if (gameEvent == EventList::GamePlay::LEVEL_WIN) {
        if (ui)
            ui->ShowScreenByGameState();
        PlayerData()->Vibrate(HapticTypes::Success);
        // The win sound needs both the sound controller and the configuration; without either, the
        // screen and vibration still happen.
        if (auto* sound = Controllers::Get<SoundController>(); sound && Config())
            sound->PlaySound({Config()->soundConfig.win, false});
    } else if (gameEvent == EventList::GamePlay::LEVEL_LOSE) {
        if (ui)
            ui->ShowScreenByGameState();
        PlayerData()->Vibrate(HapticTypes::Failure);
    }
}

// Sets the count in the game first, because ShowUndoCount reads it back from there.
void UIController::ResetUndo(int count) {
    Game()->SetUndoCount(count);
    ShowUndoCount();
}

void UIController::ShowUndoCount() {
    if (UIGroup* ui = UI(); ui && ui->btnUndo())
        ui->btnUndo()->SetState(Game()->undoCount);
}

void UIController::SetEventUI() {
    UIGroup* ui = UI();
    if (!ui)
        return;
    // The buttons may keep these handlers longer than this controller lives, so each handler holds
    // a Ref and tests it before calling instead of capturing a bare this.
    const Ref<UIController> self(this);
    // Turns a member function into a handler without arguments, so the liveness test is written
    // once for the buttons wired here.
    const auto call = [self](void (UIController::*method)()) {
        return [self, method] {
            if (self)
                (self.Get()->*method)();
        };
    };
    if (ScreenInGame* inGame = ui->screenInGame.Get()) {
        SetEvent(inGame->btnRestart, call(&UIController::OnClickRestart));
        SetEvent(inGame->btnLevelWin, call(&UIController::OnClickLevelWin));
        SetEvent(inGame->btnLevelLose, call(&UIController::OnClickLevelLose));
        if (inGame->btnUndo)
            inGame->btnUndo->SetEventBtn(call(&UIController::OnClickUndo));
        if (inGame->btnHint)
            inGame->btnHint->AddEventClick(call(&UIController::OnHintAdsDone));
    }
    if (ScreenLevelLose* lose = ui->screenLevelLose.Get())
        SetEvent(lose->btnRetry, call(&UIController::OnClickRetry));
    // The two win screens are alternatives for the same result, so their next buttons share one
    // handler.
    for (const auto& win : {ui->screenLevelWin, ui->screenLevelWinCloud})
        if (win)
            SetEvent(win->btnNext, call(&UIController::OnClickNext));
}

void UIController::OnHintAdsDone() {
    if (auto* services = Services())
        services->PushEvent(TrackingEvent::RewardAdsHint());
    if (auto* group = GamePlay())
        group->DoHint();
}

void UIController::OnClickRestart() {
    if (auto* services = Services())
        services->PushEvent(TrackingEvent::ClickBtnRestart());
    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS, EventParam());
    PlayerData()->Vibrate(HapticTypes::Failure);
}

void UIController::OnClickRetry() {
    if (auto* services = Services())
        services->PushEvent(TrackingEvent::ClickTryAgain());
    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS, EventParam());
}

void UIController::OnClickNext() {
    if (auto* services = Services())
        services->PushEvent(TrackingEvent::ClickNext());
    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS, EventParam());
}

void UIController::OnClickLevelWin() {
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN, EventParam());
}

void UIController::OnClickLevelLose() {
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_LOSE, EventParam());
}

// Spends one undo, or offers a reward ad when none are left. For example, at a count of 0 the
// press only asks for the ad; its reward sets the count to 5 but takes back no move, so the player
// has to press again.
void UIController::OnClickUndo() {
    Kelvo::Game* game = Game();
    ServicesController* services = Services();
    if (game->undoCount <= 0) {
        if (!services)
            return;
        // The reward callback runs after this call has handed it over, possibly when the
        // controller is gone, hence the Ref; services are looked up afresh for the same reason.
        const Ref<UIController> self(this);
        services->ShowRewardAds(
            [self] {
                if (!self)
                    return;
                if (auto* s = self->Services())
                    s->PushEvent(TrackingEvent::RewardAdUndo());
                self->ResetUndo(5);
            },
            nullptr, true);
        return;
    }
    // These checks come before UseUndo, so a press outside play, without a board or with nothing
    // to take back costs no undo.
    LevelObject* board = GamePlay() ? GamePlay()->curLevelObj.Get() : nullptr;
    if (!game->IsInGame() || !board || !board->IsCanUndo())
        return;
    game->UseUndo();
    ShowUndoCount();
    board->DoUndo();
    if (services)
        services->PushEvent(TrackingEvent::ClickBtnUndo());
}

} // namespace Kelvo
