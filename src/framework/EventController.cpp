/*
 * Elects one bus when a scene starts up, brings it up and drives the receivers from it. Awake runs
 * the election and calls BringUp, which keeps the persistent container, lets controllers and
 * groups register and, at once or after consent, has InitFromAwake collect the receiver arrays.
 * Engine callbacks and named events then go through Walk over those arrays, and the callbacks do
 * nothing on a bus that is not the elected one. The election state and the container are static,
 * shared by all buses, and Start reopens the election for the next scene.
 */
#include "framework/EventController.h"

#include "framework/ConsentGate.h"
#include "framework/Controllers.h"
#include "framework/StaticObjectsContainer.h"
#include "presentation/CameraHelper.h"
#include "services/ServicesController.h"

#include <stdexcept>

namespace Kelvo {

Ref<EventController> EventController::s_Instance;
Ref<StaticObjectsContainer> EventController::s_StaticObjects;
// True from the Awake that opens an election until the elected bus's Start, so that other buses
// waking in between do not search again.
bool EventController::s_IsCheckInstance = false;

EventController* EventController::Instance() {
    return s_Instance.Get();
}

void EventController::ResetStatics() {
    s_Instance = nullptr;
    s_StaticObjects = nullptr;
    s_IsCheckInstance = false;
}

// Calls receivers in array order. An unset array means InitFromAwake has not run yet, for example
// while consent is pending, and nothing is called.
template <class T, class Fn> void EventController::Walk(const Receivers<T>& receivers, Fn&& call) {
    if (!receivers)
        return;
    // list refers to an array inside the bus, so self must be tested before list on each turn.
    const Ref<EventController> self(this);
    const std::vector<Receiver<T>>& list = *receivers;
    for (std::size_t i = 0;; ++i) {
        // A receiver may destroy the bus (a scene load): the arrays go with it.
        if (!self || i >= list.size())
            return;
        const Receiver<T>& r = list[i];
        // The owner is tested first: receiver is a raw pointer, usable only while its component
        // lives. IsActive is asked again on each walk, so a receiver can drop out and come back.
        if (r.owner && r.receiver->IsActive())
            call(*r.receiver);
    }
}

// ---- election and start-up -------------------------------------------------------------------

void EventController::Awake() {
    if (!s_IsCheckInstance) {
        s_IsCheckInstance = true;
        EventController* current = s_Instance.Get();
        EventController* elected = nullptr;
        int count = 0;
        for (EventController* bus : Engine::Require().world().FindObjectsOfType<EventController>()) {
            // The current bus is not counted: a survivor plus one new bus gives count 1 and
            // passes, while two new buses give 2 and throw.
            if (!bus || bus == current)
                continue;
            ++count;
            if (!elected)
                elected = bus;
        }
        if (count > 1)
            throw std::runtime_error("More than 1 EventController on Scene");
        if (elected) {
            // A bus that survived the scene load gives way to the new scene's own.
            if (current)
                GameObject::Destroy(current->gameObject());
            s_Instance = elected;
        }
    }
    if (s_Instance.Get() != this)
        return;
    BringUp();
}

void EventController::BringUp() {
    Debug::Log("EventController Awake");
    if (m_IsDontDestroy)
        GameObject::DontDestroyOnLoad(gameObject());

    World& world = Engine::Require().world();
    if (!s_StaticObjects) {
        s_StaticObjects = world.FindObjectOfType<StaticObjectsContainer>();
        if (s_StaticObjects)
            GameObject::DontDestroyOnLoad(s_StaticObjects->gameObject());
    } else {
        // The surviving container is the one that counts; a later scene's copy is a duplicate.
        for (StaticObjectsContainer* container : world.FindObjectsOfType<StaticObjectsContainer>())
            if (container != s_StaticObjects.Get())
                GameObject::Destroy(container->gameObject());
    }

    // Registration has to come before the consent branch, which looks up ServicesController in
    // Controllers, and before InitFromAwake starts calling receivers.
    LocateController();
    LocateGroup();

    ConsentGate* consent = world.FindObjectOfType<ConsentGate>();
    if (!consent) {
        InitFromAwake();
        return;
    }
    auto* services = Controllers::Get<ServicesController>();
    if (!services)
        throw std::runtime_error("The consent screen needs a ServicesController under the event bus");
    // Inactive, the bus gets no frames and starts nothing until consent is given.
    gameObject()->SetActive(false);
    // Consent may come much later, so the callback holds a Ref and does nothing if the bus is gone
    // by then.
    const Ref<EventController> self(this);
    // When consent was given before, the callback runs inside this call. The object must therefore
    // be switched off beforehand; doing it afterwards would leave the bus inactive.
    consent->StartGetConsent(services->config, [self] {
        if (!self)
            return;
        self->gameObject()->SetActive(true);
        self->InitFromAwake();
    });
}

// The container's controllers go first, then the bus's own. As Controllers::Add replaces, a
// controller under the bus wins over one in the container registered under the same type.
void EventController::LocateController() {
    Controllers::Add(this);
    if (s_StaticObjects)
        LocateController(s_StaticObjects->staticControllersParent);
    LocateController(transform());
}

// Covers the children and grandchildren of parentT, not parentT itself or deeper levels.
// activeSelf looks at the object's own flag, so an inactive child does not keep its active
// grandchildren out.
void EventController::LocateController(Transform* parentT) {
    if (!parentT)
        return;
    auto locate = [](Transform* t) {
        GameObject* go = t->gameObject();
        if (auto* controller = go->GetComponent<IController>(); controller && go->activeSelf())
            controller->LocateController();
    };
    // Indexed, with the size read again on each turn, because LocateController may add children,
    // which could invalidate the iterators of a range-for.
    for (std::size_t i = 0; i < parentT->children().size(); ++i) {
        Transform* child = parentT->children()[i];
        locate(child);
        for (std::size_t j = 0; j < child->children().size(); ++j)
            locate(child->children()[j]);
    }
}

void EventController::LocateGroup() {
    for (IGroup* group : Engine::Require().world().FindObjectsOfType<IGroup>())
        group->LocateGroup();
}

// Container receivers come before those under the bus, and this order is the call order for every
// kind of event.
template <class T> std::vector<EventController::Receiver<T>> EventController::GetEventArray() {
    std::vector<Receiver<T>> list;
    if (s_StaticObjects)
        GetListFromObject<T>(s_StaticObjects->staticControllersParent, list);
    GetListFromObject<T>(transform(), list);
    return list;
}

template <class T>
void EventController::GetListFromObject(Transform* parentT, std::vector<Receiver<T>>& list) {
    if (!parentT)
        return;
    auto collect = [&list](Transform* t) {
        // A receiver inactive now is left out until InitFromAwake runs again, unlike one switched
        // off later, which Walk merely skips. One that is not a Component gets a null owner and is
        // never called.
        if (T* receiver = t->gameObject()->GetComponent<T>(); receiver && receiver->IsActive())
            list.push_back({receiver, dynamic_cast<Component*>(receiver)});
    };
    for (Transform* child : parentT->children()) {
        collect(child);
        for (Transform* grandchild : child->children())
            collect(grandchild);
    }
}

// All arrays are filled before the first BehaviourAwake, so an event raised from inside one
// already reaches the listeners.
void EventController::InitFromAwake() {
    m_Listeners = GetEventArray<IEventListener>();
    m_AwakeEvents = GetEventArray<IEventAwake>();
    m_StartEvents = GetEventArray<IEventStart>();
    m_UpdateEvents = GetEventArray<IEventUpdate>();
    m_FixedUpdateEvents = GetEventArray<IEventFixedUpdate>();
    m_PauseAppEvents = GetEventArray<IEventPauseApp>();
    m_QuitAppEvents = GetEventArray<IEventQuitApp>();
    m_LateUpdateEvents = GetEventArray<IEventLateUpdate>();

    Debug::SetFilter(Application::isEditor() ? LogType::Log : LogType::Warning);
    CameraHelper::SetMainCam(Camera::main());
    Application::SetTargetFrameRate(60);

    Walk(m_AwakeEvents, [](IEventAwake& r) { r.BehaviourAwake(); });
}

void EventController::Start() {
    if (s_Instance.Get() != this)
        return;
    Debug::Log("EventController Start");
    // Cleared before the receivers run, so that a scene loaded from a BehaviourStart gets an
    // election of its own.
    s_IsCheckInstance = false;
    Walk(m_StartEvents, [](IEventStart& r) { r.BehaviourStart(); });
}

// ---- dispatch --------------------------------------------------------------------------------

// A bus replaced by a newer one lives until the end of the frame; only the live one drives.
void EventController::Update() {
    if (s_Instance.Get() != this)
        return;
    const float dt = Time::deltaTime();
    Walk(m_UpdateEvents, [dt](IEventUpdate& r) { r.BehaviourUpdate(dt); });
}

void EventController::FixedUpdate() {
    if (s_Instance.Get() != this)
        return;
    const float dt = Time::fixedDeltaTime();
    Walk(m_FixedUpdateEvents, [dt](IEventFixedUpdate& r) { r.BehaviourFixedUpdate(dt); });
}

void EventController::LateUpdate() {
    if (s_Instance.Get() != this)
        return;
    const float dt = Time::deltaTime();
    Walk(m_LateUpdateEvents, [dt](IEventLateUpdate& r) { r.BehaviourLateUpdate(dt); });
}

void EventController::OnApplicationPause(bool paused) {
    if (s_Instance.Get() != this)
        return;
    Walk(m_PauseAppEvents, [paused](IEventPauseApp& r) { r.BehaviourPauseApp(paused); });
}

void EventController::OnApplicationQuit() {
    if (s_Instance.Get() != this)
        return;
    Walk(m_QuitAppEvents, [](IEventQuitApp& r) { r.BehaviourQuitApp(); });
}

void EventController::RaiseEvent(std::string_view gameEvent, const EventParam& param) {
    if (EventController* bus = s_Instance.Get())
        bus->RaiseEventLocal(gameEvent, param);
}

// Delivery nests: with listeners A and B, if A raises Y while handling X, both receive Y before B
// receives X.
void EventController::RaiseEventLocal(std::string_view gameEvent, const EventParam& param) {
    Walk(m_Listeners, [&](IEventListener& r) { r.OnEventRaise(gameEvent, param); });
}

void EventController::RaiseEventDelay(float timeDelay, std::string_view gameEvent, const EventParam& param) {
    if (EventController* bus = s_Instance.Get())
        bus->StartCoroutine(IERaiseEventDelay(timeDelay, std::string(gameEvent), param));
}

// Takes the name and the parameter by value because the coroutine outlives the caller's arguments;
// a view or reference could dangle after the wait. The live bus is looked up again on waking, as
// it may have changed meanwhile.
Routine EventController::IERaiseEventDelay(float timeDelay, std::string gameEvent, EventParam param) {
    if (!s_Instance)
        co_return;
    co_await WaitForSeconds{timeDelay};
    if (EventController* bus = s_Instance.Get())
        bus->RaiseEventLocal(gameEvent, param);
}

} // namespace Kelvo
