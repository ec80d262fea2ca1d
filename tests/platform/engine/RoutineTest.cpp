/*
 * Checks the life of coroutines owned by components: when their segments run, what they wait for
 * and what ends them. The routines at the top report through pointers to flags and logs in the
 * test body, while the tests step the engine by hand, so progress can be checked between frames.
 * StartCoroutine runs the first segment inside the call, and later segments run as frames are
 * stepped. The fixture supplies a fresh engine and one owner for each test.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Kelvo::Platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Runner : Component {};

// The routine keeps the pointer across its wait, so the flag must live until the routine has ended
// or been stopped.
Routine WaitScaled(float s, bool* done) {
    co_await WaitForSeconds(s);
    *done = true;
}

Routine WaitReal(float s, bool* done) {
    co_await WaitForSecondsRealtime(s);
    *done = true;
}

Routine Steps(std::vector<int>* frames) {
    frames->push_back(Time::frameCount());
    co_await NextFrame();
    frames->push_back(Time::frameCount());
    co_await NextFrame();
    frames->push_back(Time::frameCount());
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await WaitForSeconds(0.1f);
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    // Awaiting another routine runs its first segment at once, then holds the parent until the
    // child has ended.
    co_await Child(log);
    log->push_back("parent end");
}

Routine Throws(bool* after) {
    // Waiting a frame first makes the exception arise while the engine steps, not inside
    // StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("bad");
    *after = true;
}

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Members are initialised in declaration order, so the engine above exists by the time this
    // object is created.
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstSegmentRunsAtOnceThenOneSegmentPerFrame) {
    std::vector<int> frames;
    runner->StartCoroutine(Steps(&frames));
    EXPECT_EQ(frames, std::vector<int>{0});
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealWaitsDoNot) {
    bool scaled = false, real = false;
    runner->StartCoroutine(WaitScaled(0.5f, &scaled));
    runner->StartCoroutine(WaitReal(0.5f, &real));
    Time::setTimeScale(0.0f);
    // At time scale 0 a full real second passes while scaled time stands still, so the scaled wait
    // still has its whole 0.5 s to go.
    engine.StepSeconds(1.0f, kDt);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::setTimeScale(1.0f);
    engine.StepSeconds(0.45f, kDt);
    EXPECT_FALSE(scaled);
    engine.StepSeconds(0.1f, kDt);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, HalfTimeScaleDoublesAScaledWait) {
    bool done = false;
    runner->StartCoroutine(WaitScaled(0.5f, &done));
    Time::setTimeScale(0.5f);
    // At half scale 0.95 s of real time is 0.475 s of scaled time, short of 0.5. The next 0.1 s
    // brings it to 0.525.
    engine.StepSeconds(0.95f, kDt);
    EXPECT_FALSE(done);
    engine.StepSeconds(0.1f, kDt);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StopsWithItsOwnerOrWhenItsObjectIsDeactivated) {
    bool a = false, b = false;
    runner->StartCoroutine(WaitScaled(0.1f, &a));
    auto* other = GameObject::Create("other")->AddComponent<Runner>();
    other->StartCoroutine(WaitScaled(0.1f, &b));
    EXPECT_EQ(engine.routines().Count(), 2);
    // Destroy acts at the end of the frame, but the 0.1 s wait spans about six frames, so the
    // routine goes before its wait is over.
    GameObject::Destroy(runner->gameObject());
    other->gameObject()->SetActive(false);
    engine.StepSeconds(0.5f, kDt);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(engine.routines().Count(), 0);
    // An inactive object cannot start routines.
    EXPECT_FALSE(other->StartCoroutine(WaitScaled(0.1f, &b)));
}

TEST_F(RoutineTest, StopByHandleAndNestedRoutines) {
    bool done = false;
    const RoutineHandle h = runner->StartCoroutine(WaitScaled(0.1f, &done));
    EXPECT_TRUE(engine.routines().IsRunning(h));
    runner->StopCoroutine(h);
    EXPECT_FALSE(engine.routines().IsRunning(h));
    engine.StepSeconds(0.3f, kDt);
    EXPECT_FALSE(done);

    std::vector<std::string> log;
    runner->StartCoroutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    engine.StepSeconds(0.2f, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(RoutineTest, WaitUntilAndAFailingRoutineIsLoggedAndEnds) {
    bool flag = false, done = false;
    // The pointers are parameters, not captures, because parameters are copied into the
    // coroutine's own frame. Captures would live in this temporary lambda, which is gone once the
    // statement ends.
    runner->StartCoroutine([](bool* f, bool* d) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *d = true;
    }(&flag, &done));
    engine.StepFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    engine.Step(kDt);
    EXPECT_TRUE(done);

    std::vector<std::string> errors;
    // The empty sink keeps the expected exception out of the test output, and the listener still
    // hears it.
    Debug::SetSink([](LogType, const std::string&) {});
    const int h = Debug::AddListener([&](LogType t, const std::string& m) {
        if (t == LogType::Exception)
            errors.push_back(m);
    });
    bool after = false;
    runner->StartCoroutine(Throws(&after));
    engine.StepFrames(2);
    // The listener refers to the local vector and Debug is reached statically, so it is removed
    // before the test returns.
    Debug::RemoveListener(h);
    Debug::ResetSink();
    EXPECT_FALSE(after);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad"), std::string::npos);
    EXPECT_EQ(engine.routines().Count(), 0);
}

TEST_F(RoutineTest, StoppingOneOwnersRoutinesLeavesTheOthersRunningInStartOrder) {
    std::vector<Runner*> owners;
    for (int i = 0; i < 6; ++i)
        owners.push_back(GameObject::Create("owner")->AddComponent<Runner>());
    std::vector<int> order;
    const auto tagged = [](std::vector<int>* out, int tag) -> Routine {
        co_await NextFrame();
        out->push_back(tag);
    };
    std::vector<RoutineHandle> handles;
    // A handle's index is round * 6 + i and its tag is round * 10 + i, so handles[10] is round 1,
    // owner 4, tag 14.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 6; ++i)
            handles.push_back(
                owners[static_cast<std::size_t>(i)]->StartCoroutine(tagged(&order, round * 10 + i)));
    // Drops tags 1, 11 and 21 in one call, while the next line takes out tag 14 alone and leaves
    // owner 4 its tags 4 and 24.
    owners[1]->StopAllCoroutines();
    owners[4]->StopCoroutine(handles[10]);
    EXPECT_FALSE(engine.routines().IsRunning(handles[1]));
    EXPECT_FALSE(engine.routines().IsRunning(handles[10]));
    EXPECT_TRUE(engine.routines().IsRunning(handles[4]));
    EXPECT_EQ(engine.routines().Count(), 18 - 3 - 1);
    engine.Step(kDt);
    // The 14 survivors resume in the order they were started across owners, not grouped by owner.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 4, 5, 10, 12, 13, 15, 20, 22, 23, 24, 25}));
    EXPECT_EQ(engine.routines().Count(), 0);
    // Started again after the others ended, an owner's routines run as before.
    owners[1]->StartCoroutine(tagged(&order, 99));
    engine.Step(kDt);
    EXPECT_EQ(order.back(), 99);
}

} // namespace
