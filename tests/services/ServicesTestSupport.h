#pragma once
// A headless scene with the service hub: the event bus, the persistent container with the hub, the
// ads controller and an event recorder, on an in-memory settings store.
#include "framework/FrameworkTestSupport.h"
#include "framework/StaticObjectsContainer.h"
#include "platform/config/Settings.h"
#include "platform/device/Device.h"
#include "services/ServicesController.h"
#include "services/ads/AdsController.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo::Testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Every event it hears, with whether the hub sent it.
class EventRecorder : public _BaseBehaviour, public IController, public IEventListener {
public:
    struct Heard {
        std::string name;
        bool fromHub;
        int frame;
    };
    std::vector<Heard> heard;

    void LocateController() override { Controllers::Add(this); }
    bool IsActive() const override { return gameObject()->activeSelf(); }
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override {
        const bool fromHub = param.sender.As<ServicesController>() != nullptr &&
                             param.sender.As<ServicesController>() == Controllers::Get<ServicesController>();
        heard.push_back({std::string(gameEvent), fromHub, Time::frameCount()});
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& h : heard)
            n += h.name == name ? 1 : 0;
        return n;
    }
};

struct HubScene {
    Ref<ServicesController> hub;
    Ref<EventRecorder> recorder;
};

// `configure` runs on the hub before the bus wakes it (its configuration, set in the editor); `more` adds
// controllers under the container, after the hub.
using Configure = std::function<void(ServicesController&)>;
using MoreControllers = std::function<void(Transform*)>;

inline HubScene BuildHubScene(const Configure& configure, const MoreControllers& more) {
    HubScene s;
    GameObject* statics = GameObject::Create("Static");
    auto* container = statics->AddComponent<StaticObjectsContainer>();
    Transform* parent = GameObject::Create("Controllers", statics->transform())->transform();
    container->staticControllersParent = parent;
    s.hub = GameObject::Create("Services", parent)->AddComponent<ServicesController>();
    if (configure)
        configure(*s.hub);
    GameObject::Create("Ads", parent)->AddComponent<AdsController>();
    if (more)
        more(parent);
    s.recorder = GameObject::Create("Recorder", parent)->AddComponent<EventRecorder>();
    GameObject::Create("Bus")->AddComponent<EventController>();
    return s;
}

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pipeflow-services-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a scratch folder";
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path path;
};

class ServicesTest : public FrameworkTest {
protected:
    ~ServicesTest() override {
        Settings::ClearOverrides();
        Device::ResetClock();
        Device::ResetLauncher();
    }

    // A new run of the program on the same device: the scene and the registries go, the store stays.
    void Restart() {
        world().DestroyAll();
        ResetFramework();
    }

    // `editor`: in the development environment, or on a device.
    HubScene Load(bool editor = true, const Configure& configure = {}, const MoreControllers& more = {}) {
        Application::SetEditor(editor);
        HubScene s;
        world().LoadScene("Main", [&] { s = BuildHubScene(configure, more); });
        return s;
    }

    // Parameters of every "AnalyticMockEvent <name>: {...}" line logged so far, in order.
    std::vector<JsonTree> Pushed(const std::string& name) const {
        const std::string prefix = "AnalyticMockEvent " + name + ": ";
        std::vector<JsonTree> params;
        for (const auto& line : log.lines)
            if (line.starts_with(prefix))
                params.push_back(JsonTree::parse(line.substr(prefix.size())));
        return params;
    }
};

} // namespace Kelvo::Testing
