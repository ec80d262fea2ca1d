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
