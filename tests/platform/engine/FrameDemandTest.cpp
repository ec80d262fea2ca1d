// What the frame loop learns after a frame: whether anything moves, else when the next timer is due.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Kelvo::Platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Runner : Component {};

Routine WaitScaled(float s) {
    co_await WaitForSeconds(s);
}
Routine WaitReal(float s) {
    co_await WaitForSecondsRealtime(s);
}
Routine Frames(int n) {
    for (int i = 0; i < n; ++i)
        co_await NextFrame();
}

struct FrameDemandTest : ::testing::Test {
    Engine engine;
    GameObject* go = GameObject::Create("thing");
    Runner* runner = go->AddComponent<Runner>();

    bool Moving() {
        engine.Step(kDt);
        return engine.NextDemand().moving;
    }
};

TEST_F(FrameDemandTest, AStillWorldNeedsNoFrameUntilSomethingHappens) {
    engine.StepFrames(3);
    const Engine::Demand d = engine.NextDemand();
    EXPECT_FALSE(d.moving);
    EXPECT_TRUE(std::isinf(d.wakeIn));
    EXPECT_EQ(engine.MovingSources(), "");
}

// Each source of motion keeps the frames coming while it runs, and only then.
TEST_F(FrameDemandTest, EachSourceOfMotionMovesWhileItRunsAndNoLonger) {
    struct Case {
        const char* name;
        std::function<void(FrameDemandTest&)> start;
        int framesMoving; // at least this many frames after the start
    };
    const std::vector<Case> cases = {
        {"tween", [](FrameDemandTest& t) { Tweens::DoMoveX(t.go->transform(), 3.0f, 0.5f); }, 25},
        {"next-frame routine", [](FrameDemandTest& t) { t.runner->StartCoroutine(Frames(20)); }, 15},
        {"particles",
         [](FrameDemandTest& t) {
             auto* ps = t.go->AddComponent<ParticleSystem>();
             ps->looping = false;
             ps->duration = 0.2f;
             ps->startLifetime = 0.3f;
             ps->emissionRate = 50.0f;
             ps->Play();
         },
         25},
        {"animation",
         [](FrameDemandTest& t) {
             auto* anim = t.go->AddComponent<Animation>();
             AnimClip clip;
             clip.name = "bob";
             clip.length = 0.5f;
             clip.wrap = AnimWrap::Once;
             AnimCurve curve;
             curve.target = t.go->transform();
             curve.keys = {{0.0f, Vector4(0.0f)}, {0.5f, Vector4(1.0f)}};
             clip.curves.push_back(curve);
             anim->AddClip(clip);
             anim->Play("bob");
         },
         25},
        {"held touch",
         [](FrameDemandTest& t) {
             auto& input = dynamic_cast<NullInputBackend&>(t.engine.input());
             for (int i = 0; i < 26; ++i)
                 input.InjectTouches({Touch{}});
         },
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.StepFrames(2);
        ASSERT_FALSE(engine.NextDemand().moving);
        c.start(*this);
        for (int i = 0; i < c.framesMoving; ++i)
            ASSERT_TRUE(Moving()) << "frame " << i;
        engine.StepFrames(60);
        EXPECT_FALSE(engine.NextDemand().moving) << engine.MovingSources();
    }
}

TEST_F(FrameDemandTest, APausedTweenAndScaledMotionAtTimeScaleZeroDoNotMove) {
    auto tween = Tweens::DoMoveX(go->transform(), 3.0f, 1.0f);
    EXPECT_TRUE(Moving());
    tween->Pause();
    EXPECT_FALSE(Moving());
    tween->Play();
    EXPECT_TRUE(Moving());
    Time::setTimeScale(0.0f);
    EXPECT_FALSE(Moving());
    Time::setTimeScale(1.0f);
}

TEST_F(FrameDemandTest, TimedWaitsAndRequestsAreTimersNotMotion) {
    runner->StartCoroutine(WaitScaled(2.0f));
    runner->StartCoroutine(WaitReal(3.0f));
    engine.Step(kDt);
    Engine::Demand d = engine.NextDemand();
    EXPECT_FALSE(d.moving);
    EXPECT_NEAR(d.wakeIn, 2.0, 0.02);
    // At half speed a scaled wait takes twice as long in real time.
    Time::setTimeScale(0.5f);
    EXPECT_NEAR(engine.NextDemand().wakeIn, 3.0 - kDt, 0.02);
    Time::setTimeScale(1.0f);
    // A component's own timer counts while it asks for it.
    engine.RequestFrameIn(0.5);
    EXPECT_NEAR(engine.NextDemand().wakeIn, 0.5, 1e-6);
    engine.Step(kDt);
    EXPECT_NEAR(engine.NextDemand().wakeIn, 2.0 - kDt, 0.02);
    engine.RequestFrame();
    EXPECT_TRUE(engine.NextDemand().moving);
}

TEST_F(FrameDemandTest, IdleTimeSkippedByTheLoopEndsTimedWaitsOnTheNextFrame) {
    bool done = false;
    runner->StartCoroutine([](bool* flag) -> Routine {
        co_await WaitForSeconds(5.0f);
        *flag = true;
    }(&done));
    engine.Step(kDt);
    const double wait = engine.NextDemand().wakeIn;
    engine.AdvanceIdleTime(wait);
    engine.Step(kDt);
    EXPECT_TRUE(done);
    EXPECT_NEAR(Time::time(), 5.0f + kDt, 0.01f);
}

// A routine that only talks to services waits in the background: no frame is due for it, the loop
// resumes it between frames, and each end of its wait resumes it once.
TEST_F(FrameDemandTest, BackgroundWaitsRunBetweenFramesWithoutAskingForOne) {
    int loads = 0;
    bool shown = false;
    runner->StartCoroutine([](int* count) -> Routine {
        for (;;) {
            ++*count;
            co_await WaitForSecondsInBackground(3.0f);
        }
    }(&loads));
    runner->StartCoroutine([](bool* flag) -> Routine {
        co_await WaitForSecondsInBackground(4.0f);
        *flag = true;
        co_await NextFrame(); // something to show: frames again
    }(&shown));
    engine.Step(kDt);
    Engine::Demand d = engine.NextDemand();
    EXPECT_FALSE(d.moving);
    EXPECT_TRUE(std::isinf(d.wakeIn));
    EXPECT_NEAR(d.backgroundIn, 3.0 - kDt, 1e-6);

    engine.AdvanceIdleTime(d.backgroundIn);
    engine.RunBackground();
    EXPECT_EQ(loads, 2);
    engine.RunBackground(); // no time passed: not again
    EXPECT_EQ(loads, 2);
    d = engine.NextDemand();
    EXPECT_FALSE(d.moving);
    EXPECT_NEAR(d.backgroundIn, 1.0, 1e-6);

    engine.AdvanceIdleTime(d.backgroundIn);
    engine.RunBackground();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(engine.NextDemand().moving);
    // In frames the same waits end as real-time ones do.
    engine.StepFrames(4 * 60);
    EXPECT_EQ(loads, 3);
}

// ---- ambience --------------------------------------------------------------------------------

// Ambience of its own: counts its time while ambience runs and asks for the next frame as ambience.
struct Ambient : Component {
    float moved = 0.0f;
    void Update() override {
        if (!Time::ambientRunning())
            return;
        moved += Time::deltaTime();
        Engine::Require().RequestAmbientFrame();
    }
};

// Draws water that ripples with ambience's time in every frame.
struct RipplingRenderer : IRenderBackend {
    void Render(World&) override {}
    bool changesWithTime() const override { return true; }
};

constexpr double kRestAfter = 2.0;

// Steps until ambience rests; the frames it took (-1: it did not within maxFrames).
int StepUntilResting(Engine& engine, int maxFrames = 600) {
    for (int i = 1; i <= maxFrames; ++i) {
        engine.Step(kDt);
        if (engine.ambientResting())
            return i;
    }
    return -1;
}

struct AmbientRestTest : FrameDemandTest {
    AmbientRestTest() { engine.SetAmbientRestSeconds(kRestAfter); }
    NullInputBackend& input() { return dynamic_cast<NullInputBackend&>(engine.input()); }
};

// Every kind of ambience keeps the frames coming until the player has been away for the delay, then
// rests where it stands: nothing moves, its clock and its state stand still, even over slept time.
TEST(AmbientRest, AmbienceAloneRestsAfterTheDelayWithItsClockAndStateFrozen) {
    struct Case {
        const char* name;
        std::function<std::function<float()>(Engine&, GameObject*)> start; // gives a view of its state
    };
    const std::vector<Case> cases = {
        {"component",
         [](Engine&, GameObject* go) {
             auto* a = go->AddComponent<Ambient>();
             return [a] { return a->moved; };
         }},
        {"particles",
         [](Engine&, GameObject* go) {
             auto* ps = go->AddComponent<ParticleSystem>();
             ps->ambient = true;
             ps->emissionRate = 30.0f;
             ps->startLifetime = 10.0f;
             ps->Play();
             return [ps] { return ps->particles().empty() ? 0.0f : ps->particles().front().age; };
         }},
        {"animation",
         [](Engine&, GameObject* go) {
             auto* anim = go->AddComponent<Animation>();
             anim->ambient = true;
             AnimClip clip;
             clip.name = "bob";
             clip.length = 0.5f;
             clip.wrap = AnimWrap::Loop;
             AnimCurve curve;
             curve.target = go->transform();
             curve.keys = {{0.0f, Vector4(0.0f)}, {0.5f, Vector4(1.0f)}};
             clip.curves.push_back(curve);
             anim->AddClip(clip);
             anim->Play("bob");
             return [anim] { return anim->states().front().time; };
         }},
        {"rippling drawing",
         [](Engine& engine, GameObject*) {
             engine.SetRenderer(std::make_unique<RipplingRenderer>());
             return [] { return Time::ambientTime(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.SetAmbientRestSeconds(kRestAfter);
        const auto state = c.start(engine, GameObject::Create("thing"));
        engine.Step(kDt);
        EXPECT_TRUE(engine.NextDemand().moving);
        const int frames = StepUntilResting(engine);
        EXPECT_NEAR((frames + 1) * kDt, kRestAfter, 2 * kDt);
        const float clock = Time::ambientTime();
        const float at = state();
        EXPECT_GT(at, 0.0f);
        EXPECT_FALSE(engine.NextDemand().moving) << engine.MovingSources();
        engine.StepFrames(30);
        engine.AdvanceIdleTime(60.0);
        engine.StepFrames(2);
        EXPECT_TRUE(engine.ambientResting());
        EXPECT_FALSE(engine.NextDemand().moving) << engine.MovingSources();
        EXPECT_EQ(Time::ambientTime(), clock);
        EXPECT_EQ(state(), at);
    }
}

// The player's first input wakes ambience where it stopped: its clock goes on by one frame, no jump.
TEST_F(AmbientRestTest, InputWakesAmbienceWhereItStopped) {
    struct Case {
        const char* name;
        std::function<void(AmbientRestTest&)> input;
    };
    const std::vector<Case> cases = {
        {"window event", [](AmbientRestTest& t) { t.engine.NoteActivity(); }},
        {"touch", [](AmbientRestTest& t) { t.input().InjectTouches({Touch{}}); }},
        {"key", [](AmbientRestTest& t) { t.input().InjectKey(KeyCode::Space); }},
        {"right click",
         [](AmbientRestTest& t) {
             t.input().InjectSecondaryPress({1.0f, 1.0f});
         }},
    };
    auto* ambient = go->AddComponent<Ambient>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(StepUntilResting(engine), 0);
        engine.AdvanceIdleTime(30.0);
        const float clock = Time::ambientTime();
        const float moved = ambient->moved;
        c.input(*this);
        engine.Step(kDt);
        EXPECT_FALSE(engine.ambientResting());
        EXPECT_TRUE(engine.NextDemand().moving);
        EXPECT_NEAR(Time::ambientTime() - clock, kDt, 1e-4f);
        EXPECT_NEAR(ambient->moved - moved, kDt, 1e-4f);
        // The idle count starts again from the input.
        engine.StepSeconds(static_cast<float>(kRestAfter) - 0.1f);
        EXPECT_FALSE(engine.ambientResting());
    }
}

// Motion that is not ambience (a tile turning, water filling) keeps ambience running with it; the
// delay counts from its end.
TEST_F(AmbientRestTest, GameplayMotionKeepsAmbienceAwakeAndTheDelayCountsFromItsEnd) {
    go->AddComponent<Ambient>();
    Tweens::DoMoveX(go->transform(), 3.0f, 5.0f);
    for (int i = 0; i < 299; ++i) {
        engine.Step(kDt);
        ASSERT_FALSE(engine.ambientResting()) << "frame " << i;
    }
    EXPECT_NEAR(Time::ambientTime(), Time::realtimeSinceStartup(), 1e-4f);
    const double tweenEnd = Time::realtimeAsDouble();
    ASSERT_GT(StepUntilResting(engine), 0);
    EXPECT_NEAR(Time::realtimeAsDouble() - tweenEnd, kRestAfter, 3 * kDt);
    // Gameplay that starts by itself while ambience rests (a timed hint) wakes it too.
    Tweens::DoMoveX(go->transform(), 0.0f, 1.0f);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_FALSE(engine.ambientResting());
}

// Ambience in the middle of something (a bird crossing) holds the rest off until it is done; what
// waits for the rest's start sees it due meanwhile.
TEST_F(AmbientRestTest, AHeldAmbienceFinishesBeforeTheRest) {
    struct Crossing : Component {
        int framesLeft = 240;
        void Update() override {
            if (Time::ambientRunning() && framesLeft > 0 && --framesLeft > 0)
                Engine::Require().HoldAmbientRest();
        }
    };
    engine.StepSeconds(static_cast<float>(kRestAfter) - 0.5f);
    auto* crossing = go->AddComponent<Crossing>();
    while (crossing->framesLeft > 0) {
        engine.Step(kDt);
        ASSERT_FALSE(engine.ambientResting()) << crossing->framesLeft;
        ASSERT_TRUE(crossing->framesLeft == 0 || engine.NextDemand().moving);
    }
    EXPECT_TRUE(engine.ambientRestDue());
    engine.Step(kDt);
    EXPECT_TRUE(engine.ambientResting());
}

TEST_F(FrameDemandTest, AmbienceNeverRestsUnlessTheLoopAsks) {
    go->AddComponent<Ambient>();
    for (int i = 0; i < 1800; ++i) {
        engine.Step(kDt);
        ASSERT_TRUE(engine.NextDemand().moving) << "frame " << i;
    }
    EXPECT_FALSE(engine.ambientResting());
    EXPECT_NEAR(Time::ambientTime(), Time::realtimeSinceStartup(), 1e-3f);
}

TEST_F(FrameDemandTest, WakeReachesTheHandlerFromAnyThread) {
    static int wakes = 0;
    wakes = 0;
    Engine::SetWakeHandler([] { ++wakes; });
    std::thread([] { Engine::Wake(); }).join();
    Engine::SetWakeHandler(nullptr);
    Engine::Wake();
    EXPECT_EQ(wakes, 1);
}

} // namespace
