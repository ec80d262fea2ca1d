#pragma once
// The interface's controller: shows the screen for the game state after each game event, and turns
// button presses into game events, analytics events, undo and hint requests.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"

#include <string_view>

namespace Kelvo {

class UIController : public _BaseBehaviour,
                     public IController,
                     public IEventListener,
                     public IEventAwake,
                     public IEventStart {
public:
    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override {}
    void BehaviourStart() override { SetEventUI(); }

    // Wires every button of the overlay once; a missing button is skipped.
    void SetEventUI();

    void ResetUndo(int count);

    // The buttons.
    void OnClickRestart();
    void OnClickRetry();
    void OnClickNext();
    void OnClickUndo();
    // The hint button's grant after a watched ad.
    void OnHintAdsDone();
    void OnClickLevelWin();
    void OnClickLevelLose();

private:
    void ShowUndoCount();
};

} // namespace Kelvo
