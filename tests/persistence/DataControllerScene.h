/*
 * Puts the process into the state of a freshly started program: the constructor empties the static
 * registries, loads the scene and steps one frame, after which tests read the player through the
 * pool and cause saves by raising events or notifying the engine. The bus, controller list and
 * pool are shared by the whole process, so runs must follow one another and not overlap.
 */
#pragma once
// One run of the program for the player-record tests: its own engine and a scene with the event bus,
// the service hub and the data controller, started.
#include "framework/BaseBehaviour.h"
#include "framework/Controllers.h"
#include "framework/EventController.h"
#include "framework/Pool.h"
#include "framework/StaticObjectsContainer.h"
#include "persistence/DataController.h"
#include "services/ServicesController.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Testing {

class HeardEvents : public _BaseBehaviour, public IController, public IEventListener {
public:
    std::vector<std::string> events;
    void LocateController() override { Controllers::Add(this); }
    bool IsActive() const override { return gameObject()->activeSelf(); }
    void OnEventRaise(std::string_view gameEvent, const EventParam&) override {
        // Stored as an own string, since the view need not outlive the call.
        events.emplace_back(gameEvent);
    }
};

class GameRun {
public:
    static constexpr int kConfigData = 5;

    GameRun() {
        // These statics outlive an engine; without the resets a second run would find the first
        // run's pooled player instead of loading its own.
        EventController::ResetStatics();
        Controllers::Clear();
        Pool::ClearAll();
        BaseBehaviour::ClearFindDictionary();
        Platform::Application::SetEditor(true);
        engine.world().LoadScene("Main", [this] { Build(); });
        engine.Step(1.0f / 60.0f);
    }

    PlayerSecret& Player() { return *Pool::Get<PlayerSecret>(); }
    void Raise(std::string_view event) { EventController::RaiseEvent(event); }

    Platform::Engine engine;
    Ref<ServicesController> hub;
    Ref<DataController> data;
    Ref<HeardEvents> heard;
    std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();

private:
    void Build() {
        GameObject* statics = GameObject::Create("Static");
        auto* container = statics->AddComponent<StaticObjectsContainer>();
        Transform* parent = GameObject::Create("Controllers", statics->transform())->transform();
        container->staticControllersParent = parent;
        hub = GameObject::Create("Services", parent)->AddComponent<ServicesController>();
        data = GameObject::Create("Data", parent)->AddComponent<DataController>();
        config->emptyConfig.configData = kConfigData;
        // Set during the build because the controller reads the config while starting; kConfigData
        // then turns up in its log line "emptyConfig : 5".
        data->SetGameConfig(config);
        heard = GameObject::Create("Heard", parent)->AddComponent<HeardEvents>();
        GameObject::Create("Bus")->AddComponent<EventController>();
    }
};

} // namespace Kelvo::Testing
