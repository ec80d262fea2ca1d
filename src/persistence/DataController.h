#pragma once
// Loads the player record when the program starts and writes it back at each level end
// ("SAVE_DATA"), when the application is paused and when it quits.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "persistence/PlayerSecret.h"
#include "puzzle/GameConfig.h"

#include <memory>
#include <string>
#include <string_view>

namespace Kelvo {

class DataController : public _BaseBehaviour,
                       public IController,
                       public IEventListener,
                       public IEventAwake,
                       public IEventStart,
                       public IEventPauseApp,
                       public IEventQuitApp {
public:
    static constexpr std::string_view PLAYER_DATA_KEY = "PlayerData";

    // The game's configuration asset, registered in Pool at creation.
    void SetGameConfig(std::shared_ptr<GameConfig> gameConfig) { m_GameConfig = std::move(gameConfig); }

    // The stored record, or the new-player one when nothing readable is stored.
    void LoadData();
    // Skipped while Game.isDebugReset (the debug panel has just wiped the store and is quitting).
    // Never stores a level below the one the stored record holds, unless SetLevelByHand was called.
    void SaveData();
    // The player or tester chose the level (a start level, a reset): saves of this run may store a
    // level below the stored one.
    void SetLevelByHand(int level);
    // Why the player's progress does not reach the disk (a full disk, a store that cannot be written);
    // empty while saves work. The player is told once per run.
    const std::string& SaveProblem() const { return m_SaveProblem; }

    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
    void BehaviourPauseApp(bool isPause) override;
    void BehaviourQuitApp() override;

private:
    std::shared_ptr<GameConfig> m_GameConfig = std::make_shared<GameConfig>();
    // Shared with Pool, so the record lives as long as either holds it.
    std::shared_ptr<PlayerSecret> m_PlayerSecret;
    bool m_LevelSetByHand = false;
    std::string m_SaveProblem;
    bool m_IsToldSaveProblem = false;
    void CheckSaveProblem();
};

} // namespace Kelvo
