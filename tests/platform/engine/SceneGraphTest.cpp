/*
 * Checks the object model of the engine: rotations and parent transforms, the order of life-cycle
 * hooks, scene loading, handles to destroyed objects, cloning, searches, log filtering and the set
 * that holds handle pointers. Most tests build a small tree, change it, step frames where the
 * effect is deferred, and compare a log or a handle with the exact result expected. LifeLog
 * records hooks by appending to a vector owned by the test, so that vector is declared before the
 * engine, whose teardown can still call hooks.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

using namespace Kelvo::Platform;

namespace {

// Has one field for each kind of reference that cloning must deal with, along with a plain value
// that is simply copied.
struct Holder : Component {
    Ref<GameObject> inside;
    Ref<Transform> insideTransform;
    Ref<Component> insideComponent;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> list;
    int value = 0;
};

struct Marker : Component {
    int tag = 0;
};

// Writes each hook call as "id.Hook" to a shared log, so one vector shows the order across several
// components.
struct LifeLog : Component {
    LifeLog(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    std::vector<std::string>* log;
    std::string id;
    void Awake() override { log->push_back(id + ".Awake"); }
    void OnEnable() override { log->push_back(id + ".OnEnable"); }
    void Start() override { log->push_back(id + ".Start"); }
    void Update() override { log->push_back(id + ".Update"); }
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { log->push_back(id + ".OnDestroy"); }
};

TEST(Coordinates, EulerTurnsFollowTheGameFrame) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}}, // clockwise seen from above
        {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}}, {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}}, // camera looking down
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // ... with +z up the screen
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Approximately(Euler(c.euler) * c.in, c.out))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;

    // z, then x, then y: a z turn is applied to the vector before the y turn.
    const Vector3 v = Euler(0, 90, 90) * Vector3(1, 0, 0);
    // The z turn takes +x to +y, which the y turn then leaves alone. In the opposite order the y
    // turn would take +x to -z and the z turn would leave it there.
    EXPECT_TRUE(Approximately(v, Vector3(0, 1, 0)));
}

TEST(Coordinates, EulerAnglesRoundTrip) {
    const Vector3 samples[] = {{0, 90, 0}, {0, 270, 0}, {30, 45, 60}, {0, 180, 0}, {10, 350, 5}};
    for (const Vector3& e : samples) {
        const Vector3 back = EulerAngles(Euler(e));
        // Compares the rotations and not the three numbers, since different angles can describe
        // the same rotation.
        EXPECT_LT(Angle(Euler(back), Euler(e)), 0.01f);
        EXPECT_GE(back.y, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
    // The yaw is read back within 0 to 360, so -90 returns as 270 and 450 as 90.
    EXPECT_TRUE(Approximately(EulerAngles(Euler(0, -90, 0)), Vector3(0, 270, 0), 1e-3f));
    EXPECT_TRUE(Approximately(EulerAngles(Euler(0, 450, 0)), Vector3(0, 90, 0), 1e-3f));
}

TEST(SceneGraph, WorldPoseComposesThroughParents) {
    Engine engine;
    auto* board = GameObject::Create("board");
    board->transform()->SetPosition({10, 0, 0});
    board->transform()->SetEulerAngles({0, 90, 0});
    auto* tile = GameObject::Create("tile", board->transform());
    // The board's turn maps local +z to world +x, so the tile lands at x = 10 + 1 = 11.
    tile->transform()->SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Approximately(tile->transform()->position(), Vector3(11, 0, 0)));
    EXPECT_TRUE(Approximately(board->transform()->InverseTransformPoint({11, 0, 0}), Vector3(0, 0, 1)));

    // Moving under another parent keeps the world pose by default.
    auto* other = GameObject::Create("other");
    other->transform()->SetPosition({0, 5, 0});
    tile->transform()->SetParent(other->transform());
    EXPECT_TRUE(Approximately(tile->transform()->position(), Vector3(11, 0, 0)));
    // The new parent sits at (0, 5, 0) without a turn, so keeping the world position makes the
    // local one (11, 0 - 5, 0).
    EXPECT_TRUE(Approximately(tile->transform()->localPosition(), Vector3(11, -5, 0)));
}

TEST(SceneGraph, ActiveInHierarchyFollowsParents) {
    std::vector<std::string> log; // outlives the engine, whose teardown still logs
    Engine engine;
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root->transform());
    // The parent is switched off before the component is added, so Awake and OnEnable are held
    // back and not run by AddComponent.
    root->SetActive(false);
    child->AddComponent<LifeLog>(&log, "l");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    root->SetActive(true); // first activation wakes it
    EXPECT_EQ(log, (std::vector<std::string>{"l.Awake", "l.OnEnable"}));
    // Start waits for the first stepped frame and runs there just before Update.
    engine.Step(1.0f / 60);
    EXPECT_EQ(log.back(), "l.Update");
    EXPECT_EQ(log[2], "l.Start");
    log.clear();
    root->SetActive(false);
    engine.Step(1.0f / 60);
    // OnDisable comes from the SetActive call itself, and the frame after it adds no Update.
    EXPECT_EQ(log, (std::vector<std::string>{"l.OnDisable"}));
}

// Frame hooks keep creation order while components without them drop out, come and go mid-frame,
// and are switched off and on again.
struct Spawner : Component {
    // The log is set after AddComponent returns. That is early enough, because this component
    // first uses it in Update.
    std::vector<std::string>* log = nullptr;
    Component* victim = nullptr;
    bool spawned = false;
    void Update() override {
        log->push_back("s.Update");
        if (victim) {
            // The victim is destroyed while the Update hooks are being run, and clearing the
            // pointer keeps a later frame from destroying it again.
            GameObject::Destroy(victim);
            victim = nullptr;
        }
        if (!spawned) {
            spawned = true;
            // Adding a component here grows the set of hooks during the pass that is calling them.
            gameObject()->AddComponent<LifeLog>(log, "late");
        }
    }
};

TEST(SceneGraph, FrameHooksKeepOrderThroughComponentsComingAndGoing) {
    std::vector<std::string> log;
    Engine engine;
    auto* go = GameObject::Create("go");
    go->AddComponent<LifeLog>(&log, "a");
    go->AddComponent<Marker>(); // no hooks: leaves the lists after its first frame
    auto* spawner = go->AddComponent<Spawner>();
    spawner->log = &log;
    spawner->victim = go->AddComponent<LifeLog>(&log, "gone");
    auto* b = go->AddComponent<LifeLog>(&log, "b");
    engine.Step(1.0f / 60);
    log.clear();
    engine.Step(1.0f / 60); // the spawner destroyed "gone" in the first frame and added "late"
    // Start hooks run ahead of the frame's Update hooks, so "late.Start" leads although "late" was
    // added last and updates last.
    EXPECT_EQ(log,
              (std::vector<std::string>{"late.Start", "a.Update", "s.Update", "b.Update", "late.Update"}));
    // Switching the component logs OnDisable or OnEnable at once, so the log is cleared after each
    // switch to leave just the frame's own hooks.
    b->SetEnabled(false);
    log.clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "s.Update", "late.Update"}));
    b->SetEnabled(true);
    log.clear();
    engine.Step(1.0f / 60);
    // The component returns to its old place between the spawner and "late", and its Start does
    // not run a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "s.Update", "b.Update", "late.Update"}));
}

TEST(SceneGraph, LoadSceneWakesAfterTheWholeSceneExistsAndKeepsMarkedObjects) {
    Engine engine;
    int seenAtAwake = -1;
    struct Counter : Component {
        int* seen = nullptr;
        // Writes through a pointer that the builder sets after AddComponent has returned, which
        // works because LoadScene holds Awake back until the builder is done.
        void Awake() override {
            *seen = static_cast<int>(Engine::Require().world().FindObjectsOfType<Marker>().size());
        }
    };
    engine.world().LoadScene("first", [&] {
        auto* a = GameObject::Create("a");
        a->AddComponent<Counter>()->seen = &seenAtAwake;
        GameObject::Create("b")->AddComponent<Marker>();
        auto* kept = GameObject::Create("kept");
        GameObject::DontDestroyOnLoad(kept);
    });
    // The marker is added after the counter, so a count of 1 shows that Awake ran once the whole
    // scene was built. Waking at once would have found 0.
    EXPECT_EQ(seenAtAwake, 1);
    engine.world().LoadScene("second", [] { GameObject::Create("c"); });
    std::vector<std::string> names;
    for (GameObject* g : engine.world().roots())
        names.push_back(g->name());
    // Objects "a" and "b" went with the first scene, while the marked object stays and comes
    // before the new root.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "c"}));
}

TEST(Identity, HandlesReadNullAfterDestructionAndIdsAreNeverReused) {
    Engine engine;
    auto* go = GameObject::Create("doomed");
    auto* m = go->AddComponent<Marker>();
    const Ref<GameObject> handle(go);
    const Ref<Marker> compHandle(m);
    // The id is saved now because the object cannot be read once it has been destroyed.
    const int oldId = go->GetInstanceID();

    GameObject::Destroy(go);
    EXPECT_TRUE(handle) << "deferred destroy keeps the object to the end of the frame";
    engine.Step(1.0f / 60);
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(compHandle.Get(), nullptr);

    // A new object, even one allocated at the same address, has a fresh id and the old handle
    // still reads null.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 50; ++i) {
        fresh.push_back(GameObject::Create("new"));
        EXPECT_NE(fresh.back()->GetInstanceID(), oldId);
        // Ids grow with each new object, so an old handle cannot match a newcomer even if memory
        // is used again.
        EXPECT_GT(fresh.back()->GetInstanceID(), oldId);
    }
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST(Identity, DestroyImmediateAndDelayedDestroy) {
    std::vector<std::string> log;
    Engine engine;
    auto* go = GameObject::Create("x");
    auto* child = GameObject::Create("child", go->transform());
    const Ref<GameObject> childRef(child);
    child->AddComponent<LifeLog>(&log, "k");
    // Takes the child along within the call, so its handle reads null without a frame being
    // stepped.
    GameObject::DestroyImmediate(go);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(log, (std::vector<std::string>{"k.Awake", "k.OnEnable", "k.OnDisable", "k.OnDestroy"}));

    auto* later = GameObject::Create("later");
    const Ref<GameObject> laterRef(later);
    // The object must outlast 0.4 s and be gone by 0.6 s, which puts the 0.5 s delay between the
    // two checks.
    GameObject::Destroy(later, 0.5f);
    engine.StepSeconds(0.4f);
    EXPECT_TRUE(laterRef);
    engine.StepSeconds(0.2f);
    EXPECT_FALSE(laterRef);
}

// References to anything inside the template must point at the matching part of the copy, while
// references to outside objects stay as they are. Both kinds are tested as single fields and
// inside a vector.
TEST(Instantiate, CopiesTheTreeAndRedirectsInternalReferences) {
    Engine engine;
    auto* external = GameObject::Create("external");
    auto* tmpl = GameObject::Create("tile");
    tmpl->transform()->SetLocalPosition({1, 2, 3});
    auto* container = GameObject::Create("container", tmpl->transform());
    auto* water = GameObject::Create("water", container->transform());
    water->SetActive(false);
    auto* marker = water->AddComponent<Marker>();
    marker->tag = 7;
    auto* h = tmpl->AddComponent<Holder>();
    h->inside = container;
    h->insideTransform = water->transform();
    h->insideComponent = marker;
    h->outside = external;
    h->list = {container, external};
    h->value = 42;

    // The template has its inactive child and filled references before it is cloned, so the copy
    // has to reproduce both.
    GameObject* copy = GameObject::Instantiate(tmpl);
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->name(), "tile(Clone)");
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 42);
    // A path with slashes walks down through child names, and it finds the water object although
    // that object is inactive.
    GameObject* copyContainer = copy->transform()->Find("container")->gameObject();
    GameObject* copyWater = copy->transform()->Find("container/water")->gameObject();
    EXPECT_NE(copyContainer, container);
    EXPECT_EQ(hc->inside.Get(), copyContainer);
    EXPECT_EQ(hc->insideTransform.Get(), copyWater->transform());
    EXPECT_EQ(hc->insideComponent.Get(), copyWater->GetComponent<Marker>());
    EXPECT_EQ(copyWater->GetComponent<Marker>()->tag, 7);
    EXPECT_EQ(hc->outside.Get(), external);
    EXPECT_EQ(hc->list[0].Get(), copyContainer);
    EXPECT_EQ(hc->list[1].Get(), external);
    EXPECT_FALSE(copyWater->activeSelf());
    EXPECT_TRUE(Approximately(copy->transform()->localPosition(), Vector3(1, 2, 3)));
    // The original is untouched.
    EXPECT_EQ(h->inside.Get(), container);
    EXPECT_EQ(h->insideComponent.Get(), marker);

    // The copy of a component reference.
    Marker* m2 = GameObject::Instantiate(marker, external->transform());
    // Instantiating a component copies the object it sits on and returns the copy's matching
    // component, here placed under the given parent.
    ASSERT_NE(m2, nullptr);
    EXPECT_NE(m2, marker);
    EXPECT_EQ(m2->tag, 7);
    EXPECT_EQ(m2->transform()->parent(), external->transform());
}

TEST(Instantiate, TemplatesStayAsleepAndCopiesWake) {
    std::vector<std::string> log;
    Engine engine;
    // Static, so the local class can reach the log without a field that the template builder would
    // have to fill in.
    static std::vector<std::string>* s_log = nullptr;
    s_log = &log;
    struct Waker : Component {
        void Awake() override { s_log->push_back("awake"); }
    };
    Resources::RegisterTemplate("test/waker", [] {
        auto* go = GameObject::Create("waker");
        go->AddComponent<Waker>();
        return go;
    });
    GameObject* t = Resources::LoadTemplate("test/waker");
    ASSERT_NE(t, nullptr);
    // The second load returns the same object, so the builder's result is kept and shared by later
    // callers.
    EXPECT_EQ(Resources::LoadTemplate("test/waker"), t);
    EXPECT_TRUE(log.empty());
    // Passing true includes inactive objects, so a null result means that the template is outside
    // the scene and not merely switched off.
    EXPECT_EQ(engine.world().FindObjectOfType<Waker>(true), nullptr)
        << "templates are outside scene searches";
    GameObject* copy = GameObject::Instantiate(t);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"awake"}));
    EXPECT_EQ(engine.world().FindObjectOfType<Waker>(), copy->GetComponent<Waker>());
}

TEST(Search, FindsInHierarchyOrderAndSkipsInactiveUnlessAsked) {
    Engine engine;
    auto* a = GameObject::Create("a");
    auto* a1 = GameObject::Create("a1", a->transform());
    auto* b = GameObject::Create("b");
    a1->AddComponent<Marker>()->tag = 1;
    b->AddComponent<Marker>()->tag = 2;
    a->AddComponent<Marker>()->tag = 0;
    std::vector<int> tags;
    for (Marker* m : engine.world().FindObjectsOfType<Marker>())
        tags.push_back(m->tag);
    // The markers were added to a1, b and then a, so the order 0, 1, 2 comes from walking the tree
    // and not from creation.
    EXPECT_EQ(tags, (std::vector<int>{0, 1, 2}));
    // Switching off "a" also hides its child a1 from the searches that skip inactive objects.
    a->SetActive(false);
    EXPECT_EQ(engine.world().FindObjectOfType<Marker>()->tag, 2);
    EXPECT_EQ(engine.world().FindObjectOfType<Marker>(true)->tag, 0);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(false), nullptr);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), b);
}

TEST(Log, FilterLimitsOutputButListenersSeeEverything) {
    std::vector<std::string> out;
    std::vector<std::string> heard;
    // The sink, filter and listener are set through static calls and the lambdas refer to local
    // vectors, so they are put back before the test ends.
    Debug::SetSink([&](LogType, const std::string& m) { out.push_back(m); });
    const int h = Debug::AddListener([&](LogType, const std::string& m) { heard.push_back(m); });
    Debug::SetFilter(LogType::Warning);
    Debug::Log("info");
    Debug::LogWarning("warn");
    Debug::LogError("err");
    Debug::LogException("boom");
    Debug::SetFilter(LogType::Log);
    Debug::Log("info2");
    Debug::RemoveListener(h);
    Debug::ResetSink();
    EXPECT_EQ(out, (std::vector<std::string>{"warn", "err", "boom", "info2"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"info", "warn", "err", "boom", "info2"}));
}

// The set stores the addresses of handles. The vector is created at its full size and does not
// grow afterwards, since moving the handles would leave the set with stale addresses.
TEST(RefSet, KeepsExactlyTheHandlesInsertedAndNotErased) {
    // Erasures in a scattered order through long probe runs.
    std::vector<RefBase> handles(1500);
    RefSet set;
    std::set<RefBase*> expected;
    for (auto& h : handles) {
        set.Insert(&h);
        expected.insert(&h);
    }
    // A second insert of the same handle must change nothing. ForEach below would otherwise visit
    // it twice and fail its check for duplicates.
    set.Insert(&handles[7]);
    for (std::size_t k = 0; k < handles.size(); ++k) {
        // 7919 shares no factor with 1500, so this visits each index exactly once in scattered
        // order: 0, 419, 838, 1257 and so on. Indexes divisible by 3 are erased, which removes 500
        // handles and keeps 1000.
        const std::size_t i = (k * 7919) % handles.size();
        if (i % 3 != 0)
            continue;
        set.Erase(&handles[i]);
        expected.erase(&handles[i]);
    }
    RefBase outsider;
    // Erasing a handle that was not inserted must leave the set as it was.
    set.Erase(&outsider);
    std::set<RefBase*> seen;
    set.ForEach([&](RefBase* r) { EXPECT_TRUE(seen.insert(r).second); });
    EXPECT_EQ(seen, expected);
    set.Clear();
    seen.clear();
    set.ForEach([&](RefBase* r) { seen.insert(r); });
    EXPECT_TRUE(seen.empty());
}

} // namespace
