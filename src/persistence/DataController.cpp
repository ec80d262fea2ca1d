#include "persistence/DataController.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "puzzle/Game.h"
#include "services/ServicesController.h"

#include <stdexcept>

namespace Kelvo {
namespace {
ServicesController& Hub() {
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
        std::make_shared<PlayerSecret>(secure.GetObject<PlayerSecret>(PLAYER_DATA_KEY, fallback));
    Pool::Set(m_PlayerSecret);
    m_PlayerSecret->lastVersion = Application::version();
    Debug::Log("Application.version " + Application::version());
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
        const int stored = secure.GetObject<PlayerSecret>(PLAYER_DATA_KEY, PlayerSecret()).level;
        if (stored > record->level) {
            Debug::LogWarning("PlayerData: the stored level " + std::to_string(stored) +
                              " is ahead of this run's level " + std::to_string(record->level) +
                              "; keeping the stored level");
            record->level = stored;
        }
    }
    secure.SetObject(PLAYER_DATA_KEY, *record);
    secure.Save();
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
