/*
 * Runs the event bus in a small scene and checks whom it finds, in which order it calls them and
 * when it holds back. BuildBusScene sets up a static branch and a bus branch of probes whose calls
 * end up in the shared Journal, and Load runs it as a scene load. The tests then step the engine
 * or raise events and compare the journal, filtered by suffix, with the expected names. Since the
 * journal is shared, it is cleared for each fixture, and once more inside a test where only later
 * calls count.
 */
#include "FrameworkTestSupport.h"

#include "framework/ConsentGate.h"
#include "framework/Empty.h"
#include "framework/EventList.h"
#include "framework/StaticObjectsContainer.h"
#include "services/ServicesController.h"

#include <algorithm>
#include <stdexcept>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using Ids = std::vector<std::string>;

// Empty tags that make each Probe a type of its own, so that Controllers::Get can ask for one
// particular probe.
struct S1 {};
struct S1a {};
struct Deep {};
struct Sleeper {};
struct B1 {};
struct B2 {};
struct Stray {};

// Registers itself in Pool rather than Controllers and journals the call, so its place in the
// locate order can be checked too.
struct ProbeGroup : _BaseBehaviour, IGroup {
    void LocateGroup() override {
        Pool::Set(this);
        Journal().push_back("group.Locate");
    }
};

// Either runs the callback inside StartGetConsent or keeps it in onGetDone until the test calls
// it. It stores the address of the config, not a copy, so a test can check that the services' own
// config object was passed.
class FakeConsent : public ConsentGate {
public:
    bool atOnce = false;
    const ServicesConfig* config = nullptr;
    std::function<void()> onGetDone;

    void StartGetConsent(const ServicesConfig& aConfig, std::function<void()> aOnGetDone) override {
        config = &aConfig;
        if (atOnce)
            aOnGetDone();
        else
            onGetDone = std::move(aOnGetDone);
    }
};

struct SceneOptions {
    bool busDontDestroy = false;
    bool consent = false;
    bool consentAtOnce = false;
    bool secondBus = false;
};

// What the tests look at after the load. A Ref tests false once its object is destroyed, which the
// scene-change test relies on. consent and services are assigned only when SceneOptions::consent
// is set.
struct BusScene {
    Ref<EventController> bus;
    Ref<StaticObjectsContainer> container;
    Ref<Probe<B1>> b1;
    Ref<GameObject> s1a;
    Ref<GameObject> sleeper;
    Ref<ProbeGroup> group;
    Ref<FakeConsent> consent;
    Ref<ServicesController> services;
};

// Static/Controllers: s1 (s1a (deep)), sleeper (inactive); Bus: b1, b2, an empty controller; a group.
BusScene BuildBusScene(const SceneOptions& o) {
    BusScene s;
    GameObject* statics = GameObject::Create("Static");
    s.container = statics->AddComponent<StaticObjectsContainer>();
    Transform* parent = GameObject::Create("Controllers", statics->transform())->transform();
    s.container->staticControllersParent = parent;
    auto* s1 = AddProbe<S1>("s1", parent);
    auto* s1a = AddProbe<S1a>("s1a", s1->transform());
    AddProbe<Deep>("deep", s1a->transform());
    s.s1a = s1a->gameObject();
    // The false makes the object inactive from the start, so it is already inactive when the bus
    // collects its receivers.
    s.sleeper = AddProbe<Sleeper>("sleeper", parent, false)->gameObject();

    GameObject* busObject = GameObject::Create("Bus");
    s.bus = busObject->AddComponent<EventController>(o.busDontDestroy);
    s.b1 = AddProbe<B1>("b1", busObject->transform());
    AddProbe<B2>("b2", busObject->transform());
    // This is no probe and appears in no expected call list; its registration is checked through
    // Controllers::Get.
    GameObject::Create("Empty", busObject->transform())->AddComponent<_EmptyController>();
    if (o.consent) {
        s.services =
            GameObject::Create("Services", busObject->transform())->AddComponent<ServicesController>();
        s.consent = GameObject::Create("Consent")->AddComponent<FakeConsent>();
        s.consent->atOnce = o.consentAtOnce;
    }
    s.group = GameObject::Create("Group")->AddComponent<ProbeGroup>();
    if (o.secondBus)
        GameObject::Create("Bus2")->AddComponent<EventController>();
    return s;
}

// The probes the bus must call, in order: the static branch first, then the bus's own children.
// deep sits one level too low and sleeper is inactive, so neither is listed.
const Ids kReceivers{"s1", "s1a", "b1", "b2"};

// Gives the position of the first equal entry, or the journal's size if there is none. An order
// check therefore needs both entries to exist, which the comparisons of whole call lists
// establish.
std::ptrdiff_t FirstIndex(std::string_view entry) {
    const auto& j = Journal();
    return std::find(j.begin(), j.end(), entry) - j.begin();
}

class EventControllerTest : public FrameworkTest {
protected:
    EventControllerTest() { Journal().clear(); }

    BusScene Load(const SceneOptions& o = {}) {
        BusScene s;
        // The scene is built inside the callback, while the load is in progress, and handed out
        // through the captured s. A second Load in the same test replaces the first scene.
        world().LoadScene("Main", [&] { s = BuildBusScene(o); });
        return s;
    }

    void ExpectConsentGate(bool givenBefore);
};

TEST_F(EventControllerTest, RegistersAndDrivesTheComponentsTwoLevelsDownInSceneOrder) {
    const BusScene s = Load();
    EXPECT_EQ(EventController::Instance(), s.bus.Get());
    EXPECT_EQ(Calls(".Locate"), (Ids{"s1", "s1a", "b1", "b2", "group"}));
    EXPECT_EQ(Controllers::Get<EventController>(), s.bus.Get());
    EXPECT_NE(Controllers::Get<_EmptyController>(), nullptr);
    EXPECT_EQ(Controllers::Get<Probe<Deep>>(), nullptr);
    EXPECT_EQ(Controllers::Get<Probe<Sleeper>>(), nullptr);
    EXPECT_EQ(Pool::Get<ProbeGroup>(), s.group.Get());
    EXPECT_EQ(Calls(".Awake"), kReceivers);
    // Awake has run by the time the load returns, while Start waits for the first engine step.
    EXPECT_TRUE(Calls(".Start").empty());
    EXPECT_EQ(log.Count("EventController Awake"), 1);

    // Step takes unscaled time: at scale 0.5, a step of 0.1 s reaches Update as 0.05 s, while
    // FixedUpdate still gets its constant 0.02 s.
    Time::setTimeScale(0.5f);
    engine.Step(0.1f);
    EXPECT_EQ(log.Count("EventController Start"), 1);
    EXPECT_EQ(Calls(".Start"), kReceivers);
    // b2 is the last receiver to start and s1 the first to get a fixed step, so this one
    // comparison puts all the Starts before all the fixed steps.
    EXPECT_LT(FirstIndex("b2.Start"), FirstIndex("s1.FixedUpdate"));
    EXPECT_EQ(Calls(".Update"), kReceivers);
    EXPECT_EQ(Calls(".LateUpdate"), kReceivers);
    EXPECT_EQ(Calls(".FixedUpdate"),
              (Ids{"s1", "s1a", "b1", "b2", "s1", "s1a", "b1", "b2"})); // 0.05 s of 0.02 steps
    EXPECT_FLOAT_EQ(s.b1->lastUpdate, 0.05f);
    EXPECT_FLOAT_EQ(s.b1->lastLateUpdate, 0.05f);
    EXPECT_FLOAT_EQ(s.b1->lastFixedUpdate, 0.02f);

    engine.NotifyPause(true);
    engine.NotifyPause(false);
    engine.NotifyQuit();
    EXPECT_EQ(Calls(".Pause"), kReceivers);
    EXPECT_EQ(Calls(".Resume"), kReceivers);
    EXPECT_EQ(Calls(".Quit"), kReceivers);

    // Too deep, or inactive when the arrays were built: never called, even once active.
    s.sleeper->SetActive(true);
    engine.Step(0.1f);
    EventController::RaiseEvent("Ping");
    for (const auto& entry : Journal())
        EXPECT_TRUE(!entry.starts_with("deep") && !entry.starts_with("sleeper")) << entry;
}

TEST_F(EventControllerTest, EventsAreDeliveredSynchronouslyAndReentrantly) {
    const BusScene s = Load();
    // b1 is third of four, so a raise from its handler shows both sides of the nesting: s1 and s1a
    // have had Outer before Inner goes out, and b2 gets Inner before Outer.
    s.b1->onEvent = [](std::string_view gameEvent) {
        if (gameEvent == "Outer")
            EventController::RaiseEvent("Inner");
        if (gameEvent == "Boom")
            throw std::runtime_error("boom");
    };
    EventController::RaiseEvent("Outer");
    Ids events;
    // Event entries read name:event, so the colon tells them from life-cycle entries such as
    // s1.Awake.
    for (const auto& entry : Journal())
        if (entry.find(':') != std::string::npos)
            events.push_back(entry);
    EXPECT_EQ(events, (Ids{"s1:Outer", "s1a:Outer", "b1:Outer", "s1:Inner", "s1a:Inner", "b1:Inner",
                           "b2:Inner", "b2:Outer"}));

    // Whether a receiver is active counts at each raise, not just when the receivers are
    // collected: s1a misses Second and is called again for Third.
    s.s1a->SetActive(false);
    EventController::RaiseEvent("Second");
    s.s1a->SetActive(true);
    EventController::RaiseEvent("Third");
    EXPECT_EQ(Calls(":Second"), (Ids{"s1", "b1", "b2"}));
    EXPECT_EQ(Calls(":Third"), kReceivers);

    EventController::RaiseEvent(EventList::NONE);
    EXPECT_EQ(log.Count("event none"), 1);

    // A listener's error reaches the raiser and ends the walk.
    EXPECT_THROW(EventController::RaiseEvent("Boom"), std::runtime_error);
    EXPECT_EQ(Calls(":Boom"), (Ids{"s1", "s1a", "b1"}));
}

TEST_F(EventControllerTest, DelayedRaiseWaitsForScaledTime) {
    Load();
    // A step of 0.125 is an exact binary fraction, so the sums carry no rounding error. Three
    // steps give 0.375 of the 0.5 s, twenty steps at scale 0 add nothing, and one more at full
    // scale reaches 0.5 exactly.
    engine.Step(0.125f);
    EventController::RaiseEventDelay(0.5f, EventList::GamePlay::LEVEL_WIN);
    engine.StepFrames(3, 0.125f);
    Time::setTimeScale(0.0f);
    engine.StepFrames(20, 0.125f);
    EXPECT_TRUE(Calls(":GamePlay.LEVEL_WIN").empty());

    Time::setTimeScale(1.0f);
    engine.Step(0.125f);
    EXPECT_EQ(Calls(":GamePlay.LEVEL_WIN"), kReceivers);
    // Eight more steps cover a full second, in which a repeated delivery would show up.
    engine.StepFrames(8, 0.125f);
    EXPECT_EQ(Calls(":GamePlay.LEVEL_WIN"), kReceivers);
}

TEST_F(EventControllerTest, DelayedRaiseDiesWithTheBusObject) {
    Load();
    engine.Step(0.125f);
    EventController::RaiseEventDelay(0.25f, "Late");
    Load(); // unloads the old bus; the new one elects itself
    ASSERT_NE(EventController::Instance(), nullptr);
    // One second is four times the delay, long enough for Late to arrive if the new bus had taken
    // it over.
    engine.StepFrames(8, 0.125f);
    EXPECT_TRUE(Calls(":Late").empty());
}

TEST_F(EventControllerTest, TwoBusesFailTheElectionAndNobodyIsCalled) {
    try {
        // The exception passes out of LoadScene and Load, so the returned scene is never available
        // here. The lines after the catch check that the engine can still be stepped.
        Load({.secondBus = true});
        ADD_FAILURE() << "the election did not fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "More than 1 EventController on Scene");
    }
    engine.StepFrames(3);
    // With no elected instance, both kinds of raise must return quietly: an exception would fail
    // the test, and a call would leave a journal entry.
    EventController::RaiseEvent("Ping");
    EventController::RaiseEventDelay(0.0f, "Ping");
    engine.StepFrames(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(EventController::Instance(), nullptr);
}

TEST_F(EventControllerTest, NextScenesBusReplacesASurvivingOne) {
    // The flag carries this bus into the next scene, where it meets a second one. Unlike two buses
    // in one scene, that is no error: the newer bus wins.
    const BusScene first = Load({.busDontDestroy = true});
    engine.Step(0.1f);
    // Drops the first scene's calls, so the lists below hold only what happens from the next load
    // on.
    Journal().clear();

    Ref<EventController> nextBus;
    Ref<StaticObjectsContainer> nextContainer;
    world().LoadScene("Next", [&] {
        GameObject* statics = GameObject::Create("Static");
        nextContainer = statics->AddComponent<StaticObjectsContainer>();
        nextContainer->staticControllersParent =
            GameObject::Create("Controllers", statics->transform())->transform();
        // stray hangs under the second static container, which gives way to the surviving first
        // one. It is therefore never awakened, and the new bus drives s1 and s1a from the old
        // container along with its own c1.
        AddProbe<Stray>("stray", nextContainer->staticControllersParent);
        GameObject* bus = GameObject::Create("Bus");
        nextBus = bus->AddComponent<EventController>();
        AddProbe<B2>("c1", bus->transform());
    });
    EXPECT_EQ(EventController::Instance(), nextBus.Get());
    engine.Step(0.1f);
    EXPECT_FALSE(first.bus);
    EXPECT_FALSE(first.b1);
    EXPECT_TRUE(first.container);
    EXPECT_FALSE(nextContainer);
    EXPECT_EQ(Calls(".Awake"), (Ids{"s1", "s1a", "c1"}));
    EXPECT_EQ(Calls(".Update"), (Ids{"s1", "s1a", "c1"})); // the doomed bus no longer drives
    EXPECT_EQ(log.Count("EventController Awake"), 2);
}

// Shared body of both consent tests. With consent still open, it first checks that the game stands
// still and then gives consent by calling the stored callback; otherwise that block is skipped.
// From there on both paths must end in the same calls.
void EventControllerTest::ExpectConsentGate(bool givenBefore) {
    const BusScene s = Load({.consent = true, .consentAtOnce = givenBefore});
    EXPECT_EQ(s.consent->config, &s.services->config);
    EXPECT_EQ(Controllers::Get<ServicesController>(), s.services.Get());
    if (!givenBefore) {
        engine.StepFrames(3, 0.1f);
        EventController::RaiseEvent("Ping");
        // Receivers are located even without consent, but three frames and a raised event must add
        // nothing else to the journal.
        for (const auto& entry : Journal())
            EXPECT_TRUE(entry.ends_with(".Locate")) << entry;
        EXPECT_EQ(log.Count("EventController Start"), 0);
        EXPECT_FALSE(s.bus->gameObject()->activeSelf());
        s.consent->onGetDone();
    }
    engine.Step(0.1f);
    EventController::RaiseEvent("Ping");
    EXPECT_EQ(Calls(".Awake"), kReceivers);
    EXPECT_EQ(Calls(".Start"), kReceivers);
    EXPECT_EQ(Calls(".Update"), kReceivers);
    EXPECT_EQ(Calls(":Ping"), kReceivers);
    EXPECT_LT(FirstIndex("b2.Awake"), FirstIndex("s1.Start"));
    EXPECT_LT(FirstIndex("b2.Start"), FirstIndex("s1.Update"));
    EXPECT_EQ(log.Count("EventController Start"), 1);
}

TEST_F(EventControllerTest, ConsentHoldsEverythingBackUntilGiven) {
    ExpectConsentGate(false);
}

TEST_F(EventControllerTest, ConsentGivenBeforeLetsTheGameStartAtOnce) {
    ExpectConsentGate(true);
}

TEST_F(EventControllerTest, InitialisationSetsLogFilterFrameRateAndMainCamera) {
    struct Case {
        bool editor;
        LogType filter;
    };
    // Both cases run in one test, so the world and framework are reset by hand between them.
    // SetEditor must come before the load, because the log filter is chosen during it.
    for (const Case c : {Case{true, LogType::Log}, Case{false, LogType::Warning}}) {
        world().DestroyAll();
        ResetFramework();
        Application::SetEditor(c.editor);
        // Differs from the 60 expected below, so the check proves that initialisation set the
        // rate.
        Application::SetTargetFrameRate(30);
        Ref<Camera> camera;
        world().LoadScene("Main", [&] {
            GameObject* go = GameObject::Create("Camera");
            go->SetTag("MainCamera");
            camera = go->AddComponent<Camera>();
            BuildBusScene({});
        });
        EXPECT_EQ(Debug::Filter(), c.filter);
        EXPECT_EQ(Application::targetFrameRate(), 60);
        EXPECT_EQ(CameraHelper::GetMainCam(), camera.Get());
    }
}

struct Tile : Component {};
struct StraightTile : Tile {};

TEST_F(EventControllerTest, ParamsCarryObjectsByReferenceAndValuesByType) {
    auto* tile = GameObject::Create("Tile")->AddComponent<StraightTile>();
    // The first argument is the sender and the rest fill p0, p1 and p2 in order; p3 is not passed
    // and so has no value.
    const EventParam param(tile, tile, 3, std::string("x"));
    EXPECT_EQ(param.sender.As<Tile>(), tile);
    EXPECT_EQ(param.p0.As<Component>(), tile);
    EXPECT_EQ(param.p1.Get<int>(), 3);
    EXPECT_EQ(param.p2.Get<std::string>(), "x");
    // Asking a plain value for an object gives null, whereas asking it for the wrong value type
    // throws.
    EXPECT_EQ(param.p1.As<Tile>(), nullptr);
    EXPECT_THROW(param.p1.Get<float>(), std::bad_any_cast);
    EXPECT_FALSE(param.p3.HasValue());

    // The param does not keep the object alive. It notices the destruction, so As gives null
    // afterwards instead of a dangling pointer.
    GameObject::DestroyImmediate(tile->gameObject());
    EXPECT_EQ(param.sender.As<Tile>(), nullptr);
}

} // namespace
