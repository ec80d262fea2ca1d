#pragma once
// Turns the game's events into the level cycle: start a level, record each turn, test the board
// after each completed turn, close the level as won or lost, count it and save.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"

#include <string_view>

namespace Kelvo {

class GameController : public _BaseBehaviour,
                       public IController,
                       public IEventListener,
                       public IEventAwake,
                       public IEventStart,
                       public IEventUpdate {
public:
    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override {}
    void BehaviourStart() override;
    void BehaviourUpdate(float deltaTime) override;

    // The numbered level event goes out for levels whose digits after the first are all zero.
    static bool IsNumberedLevelEvent(int level);

private:
    void OnNewGame();
    void OnGameOver();
    void PushPlayLevelEvent();
};

} // namespace Kelvo
