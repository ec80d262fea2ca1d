/*
 * Gives the framework tests a clean process state, a captured log and components that record what
 * is done to them. FrameworkTest resets the framework's statics before and after a test and owns
 * the engine. Probe appends an entry to Journal for the calls it receives, and Calls filters those
 * entries by suffix. The journal is not part of the reset, so a fixture that reads it has to clear
 * it first.
 */
#pragma once
// Fixture and recording components shared by the framework tests.
#include "framework/BaseBehaviour.h"
#include "framework/Controllers.h"
#include "framework/EventController.h"
#include "framework/Interfaces.h"
#include "framework/ModuleController.h"
#include "framework/Pool.h"
#include "platform/Platform.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/CameraHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo::Testing {

// Everything the framework keeps for the process, back to its state at start.
inline void ResetFramework() {
    EventController::ResetStatics();
    _KelvoModules::ModuleController::ResetStatics();
    Controllers::Clear();
    Pool::ClearAll();
    BaseBehaviour::ClearFindDictionary();
    CameraHelper::SetMainCam(nullptr);
    Debug::SetFilter(LogType::Log);
}

// Every log line, whatever the filter; nothing reaches the console.
class LogCapture {
public:
    LogCapture() {
        // The empty sink mutes the console; lines are collected through the listener instead.
        Debug::SetSink([](LogType, const std::string&) {});
        m_Handle = Debug::AddListener([this](LogType, const std::string& m) { lines.push_back(m); });
    }
    ~LogCapture() {
        Debug::RemoveListener(m_Handle);
        Debug::ResetSink();
    }
    // The listener holds this object's address and the destructor removes it by handle, so a copy
    // would remove the same handle again.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Counts exact matches of the whole line, not lines containing the text.
    int Count(std::string_view line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    std::vector<std::string> lines;

private:
    int m_Handle = 0;
};

class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest() {
        // Members are built before this body runs, so log and engine already exist here.
        ResetFramework();
        Application::SetEditor(true);
        // Settings written by a test stay in memory and do not reach the stored ones.
        PlayerPrefs::SetStore(SettingsStore::InMemory());
    }
    ~FrameworkTest() override { ResetFramework(); }

    World& world() { return engine.world(); }

    // Declared before engine and so destroyed after it, which keeps the capture in place while the
    // engine shuts down.
    LogCapture log;
    Engine engine;
};

// What the recording components did, in order: "id.Awake", "id:EventName", ...
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Ids of the journal entries "id<suffix>", in order.
inline std::vector<std::string> Calls(std::string_view suffix) {
    std::vector<std::string> ids;
    for (const auto& e : Journal())
        if (e.size() > suffix.size() && e.ends_with(suffix))
            ids.push_back(e.substr(0, e.size() - suffix.size()));
    return ids;
}

// A controller that takes every framework call and notes it. Tag makes each kind its own registry key.
template <class Tag>
class Probe : public _BaseBehaviour,
              public IController,
              public IEventListener,
              public IEventAwake,
              public IEventStart,
              public IEventUpdate,
              public IEventFixedUpdate,
              public IEventLateUpdate,
              public IEventPauseApp,
              public IEventQuitApp {
public:
    explicit Probe(std::string aId) : id(std::move(aId)) {}

    std::string id;
    std::function<void(std::string_view)> onEvent;
    // The times start at -1, which no frame delivers, so a call that did not happen cannot pass
    // for one with time 0.
    float lastUpdate = -1.0f;
    float lastFixedUpdate = -1.0f;
    float lastLateUpdate = -1.0f;

    void LocateController() override {
        Controllers::Add(this);
        Note(".Locate");
    }
    void OnEventRaise(std::string_view gameEvent, const EventParam&) override {
        // Noted before onEvent runs, so events raised by the callback come later in the journal
        // and a throwing callback still leaves its entry.
        Note(":" + std::string(gameEvent));
        if (onEvent)
            onEvent(gameEvent);
    }
    // Reads the object's own switch, not the state of its parents.
    bool IsActive() const override { return gameObject()->activeSelf(); }
    void BehaviourAwake() override { Note(".Awake"); }
    void BehaviourStart() override { Note(".Start"); }
    void BehaviourUpdate(float deltaTime) override {
        lastUpdate = deltaTime;
        Note(".Update");
    }
    void BehaviourFixedUpdate(float deltaTime) override {
        lastFixedUpdate = deltaTime;
        Note(".FixedUpdate");
    }
    void BehaviourLateUpdate(float deltaTime) override {
        lastLateUpdate = deltaTime;
        Note(".LateUpdate");
    }
    void BehaviourPauseApp(bool isPause) override { Note(isPause ? ".Pause" : ".Resume"); }
    void BehaviourQuitApp() override { Note(".Quit"); }

private:
    void Note(const std::string& what) const { Journal().push_back(id + what); }
};

template <class Tag> Probe<Tag>* AddProbe(const std::string& name, Transform* parent, bool active = true) {
    GameObject* go = GameObject::Create(name, parent);
    // Switched before the probe is attached, so an inactive probe does not start out on an active
    // object.
    go->SetActive(active);
    return go->AddComponent<Probe<Tag>>(name);
}

} // namespace Kelvo::Testing
