#include "persistence/DataController.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "platform/storage/PlayerPrefs.h"
#include "puzzle/Game.h"
#include "services/ServicesController.h"

#include <algorithm>
#include <stdexcept>

namespace Kelvo {
namespace {
ServicesController& Hub() {
    // Looked up at each call, so a missing ServicesController shows up at the first load or save.
    ServicesController* hub = Controllers::Get<ServicesController>();
    if (!hub)
        throw std::logic_error("DataController needs a ServicesController in the scene");
    return *hub;
}
} // namespace

void DataController::LocateController() {
    Controllers::Add(this);
}

bool DataController::IsActive() const {
    return gameObject()->activeSelf();
}

void DataController::BehaviourAwake() {
    Pool::Set(m_GameConfig);
    // Game is read where it is needed: the debug panel may put a fresh one into Pool.
    Game();
    LoadData();
}

void DataController::LoadData() {
    IDataService& secure = Hub().DataSecure();
    const PlayerSecret& fallback = *PlayerData();
    m_PlayerSecret =
        std::make_shared<PlayerSecret>(secure.GetRecord<PlayerSecret>(PLAYER_DATA_KEY, fallback));
    Pool::Set(m_PlayerSecret);
    // A stored level outside 1..kMaxLevel (a damaged or hand-edited record) would stop every start.
    for (int* value : {&m_PlayerSecret->level, &m_PlayerSecret->levelTracking}) {
        const int bounded = std::clamp(*value, 1, PlayerSecret::kMaxLevel);
        if (bounded != *value) {
            Debug::LogWarning("PlayerData: level " + std::to_string(*value) + " is outside 1.." +
                              std::to_string(PlayerSecret::kMaxLevel) + "; using " + std::to_string(bounded));
            *value = bounded;
        }
    }
    m_PlayerSecret->lastVersion = Application::version();
    Debug::Log("Application.version " + Application::version());
    CheckSaveProblem(); // a store that can only be read is known from the start
}

void DataController::BehaviourStart() {
    EventController::RaiseEvent(EventList::NONE, EventParam());
    Debug::Log("emptyConfig : " + std::to_string(Config()->emptyConfig.configData));
}

void DataController::SaveData() {
    if (Game()->isDebugReset)
        return;
    PlayerSecret* record = PlayerData();
    record->SaveLastPlayTime();
    IDataService& secure = Hub().DataSecure();
    if (!m_LevelSetByHand) {
        // Another run may have moved on meanwhile; its progress is kept, not written over.
        // Bounded like a loaded level: a damaged record must not carry this run out of range.
        const int stored = std::min(secure.GetRecord<PlayerSecret>(PLAYER_DATA_KEY, PlayerSecret()).level,
                                    PlayerSecret::kMaxLevel);
        if (stored > record->level) {
            Debug::LogWarning("PlayerData: the stored level " + std::to_string(stored) +
                              " is ahead of this run's level " + std::to_string(record->level) +
                              "; keeping the stored level");
            record->level = stored;
        }
    }
    secure.SetObject(PLAYER_DATA_KEY, *record);
    secure.Save();
    CheckSaveProblem();
}

void DataController::CheckSaveProblem() {
    m_SaveProblem = Platform::PlayerPrefs::Store().SaveProblem();
    if (m_SaveProblem.empty() || m_IsToldSaveProblem)
        return;
    m_IsToldSaveProblem = true;
    Application::ShowNotice("Progress cannot be kept",
                            "Your progress cannot be saved: " + m_SaveProblem +
                                ". The game goes on and tries again at every level end.");
}

void DataController::SetLevelByHand(int level) {
    m_LevelSetByHand = true;
    PlayerData()->level = level;
}

void DataController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::SAVE_DATA)
        SaveData();
}

void DataController::BehaviourPauseApp(bool isPause) {
    if (isPause)
        SaveData();
}

void DataController::BehaviourQuitApp() {
    SaveData();
}

} // namespace Kelvo
