#pragma once
// The event bus and lifecycle driver. The one live bus receives the engine's notifications and
// forwards them, in a fixed order, to the framework components under the persistent container and
// under its own object; it also delivers named events to its listeners, synchronously.
#include "framework/EventParam.h"
#include "framework/Interfaces.h"
#include "platform/Platform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

class StaticObjectsContainer;

class EventController : public Component {
public:
    explicit EventController(bool isDontDestroy = false) : m_IsDontDestroy(isDontDestroy) {}
    EventController(const EventController& o) : Component(o), m_IsDontDestroy(o.m_IsDontDestroy) {}

    // On the live bus, if there is one.
    static void RaiseEvent(std::string_view gameEvent, const EventParam& param = {});
    // After timeDelay seconds of scaled time, on the bus live at that moment. Dropped when no bus is
    // live, and with the bus's object if that goes first.
    static void RaiseEventDelay(float timeDelay, std::string_view gameEvent, const EventParam& param = {});
    void RaiseEventLocal(std::string_view gameEvent, const EventParam& param);

    void LocateController();
    void LocateController(Transform* parentT);
    void LocateGroup();
    void InitFromAwake();

    static EventController* Instance();
    bool isDontDestroy() const { return m_IsDontDestroy; }
    void SetDontDestroy(bool dontDestroy) { m_IsDontDestroy = dontDestroy; }

    // Forgets the live bus, the container and the election window (tests).
    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // A receiver and the component it lives on: members destroyed after initialisation are skipped.
    template <class T> struct Receiver {
        T* receiver;
        Ref<Component> owner;
    };
    template <class T> using Receivers = std::optional<std::vector<Receiver<T>>>;

    void BringUp();
    template <class T> std::vector<Receiver<T>> GetEventArray();
    template <class T> void GetListFromObject(Transform* parentT, std::vector<Receiver<T>>& list);
    template <class T, class Fn> void Walk(const Receivers<T>& receivers, Fn&& call);
    static Routine IERaiseEventDelay(float timeDelay, std::string gameEvent, EventParam param);

    static Ref<EventController> s_Instance;
    static Ref<StaticObjectsContainer> s_StaticObjects;
    static bool s_IsCheckInstance;

    bool m_IsDontDestroy = false;
    Receivers<IEventListener> m_Listeners;
    Receivers<IEventAwake> m_AwakeEvents;
    Receivers<IEventStart> m_StartEvents;
    Receivers<IEventUpdate> m_UpdateEvents;
    Receivers<IEventFixedUpdate> m_FixedUpdateEvents;
    Receivers<IEventPauseApp> m_PauseAppEvents;
    Receivers<IEventQuitApp> m_QuitAppEvents;
    Receivers<IEventLateUpdate> m_LateUpdateEvents;
};

} // namespace Kelvo
