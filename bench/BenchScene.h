#pragma once
// The game scene as the benchmarks run it: statics reset, logging silenced, an in-memory store, the
// shipped configuration.
#include "app/GameScene.h"
#include "app/Options.h"
#include "framework/BaseBehaviour.h"
#include "framework/Controllers.h"
#include "framework/EventController.h"
#include "framework/ModuleController.h"
#include "framework/Pool.h"
#include "platform/Platform.h"
#include "platform/config/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/CameraHelper.h"
#include "presentation/SceneTemplates.h"
#include "puzzle/TileTemplates.h"
#include "ui/SoundTemplates.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo::Bench {

inline void ResetGameStatics() {
    EventController::ResetStatics();
    _KelvoModules::ModuleController::ResetStatics();
    Controllers::Clear();
    Pool::ClearAll();
    BaseBehaviour::ClearFindDictionary();
    CameraHelper::SetMainCam(nullptr);
}

// A scene one benchmark keeps open across its runs and repetitions; dropped before any other
// benchmark sets up its own game.
inline std::function<void()>& SharedSceneTeardown() {
    static std::function<void()> teardown;
    return teardown;
}

inline void DropSharedScene() {
    if (auto teardown = std::exchange(SharedSceneTeardown(), nullptr))
        teardown();
}

// Before the engine exists.
inline void BeginGame() {
    DropSharedScene();
    ResetGameStatics();
    Debug::SetSink([](LogType, const std::string&) {});
    PlayerPrefs::SetStore(SettingsStore::InMemory());
    // A returning player: consent was given on an earlier start.
    PlayerPrefs::SetInt("IS_ACCEPT_CONSENT", 1);
    // Measurements leave nothing in the player's data folder.
    Settings::Override("analytics.file.enabled", "0");
}

// Loads the game scene into the running engine.
inline void LoadGameScene(Engine& engine) {
    TileTemplates::RegisterAll();
    SceneTemplates::RegisterAll();
    SoundTemplates::RegisterAll();
    std::vector<std::string> errors;
    auto config = LoadGameConfig(errors);
    engine.world().LoadScene("Game", [&] { BuildGameScene(Options{}, config); });
}

// After the engine is gone.
inline void EndGame() {
    ResetGameStatics();
    PlayerPrefs::Close();
    Debug::ResetSink();
}

} // namespace Kelvo::Bench
