/*
 * Runs tweens and sequences on a real engine, stepping it by whole frames and checking positions,
 * values and callback logs at exact moments. Tests create tweens through the static Tweens calls
 * and the frames stepped afterwards advance them, so nothing moves between steps except through
 * direct calls such as Goto, Complete or Rewind. A step of one second is 60 frames, which is how
 * the expected frame numbers are derived. The groups go from single tweens through rotations,
 * shakes and sequences to callbacks that change tweens while these are being updated.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Kelvo::Platform;

namespace {

// The test framework builds a new fixture for each test, so each starts with its own engine. The
// engine has to exist before any tween or object is made.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;

    static Transform* NewTransform(const char* name = "Tile") {
        return GameObject::Create(name)->transform();
    }
    void Frames(int n) { engine.StepFrames(n); }
    void Seconds(float s) { engine.StepSeconds(s); }
};

// Gives the angle between the world rotation and the given Euler angles. Comparing rotations this
// way avoids false differences, since several Euler triples can describe one orientation.
float TurnFrom(const Transform* t, const Vector3& euler) {
    return Angle(t->rotation(), Euler(euler));
}

// ---- single tweens ----------------------------------------------------------------------------

TEST_F(TweenTest, MoveReachesItsEndExactlyAtItsDurationAlongItsEase) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // The move covers 10 units, so the halfway value is ten times the ease at 0.5: InCubic gives
    // 0.125 and thus 1.25. Unset must match OutQuad.
    const Case cases[] = {
        {Ease::Unset, 7.5f}, {Ease::Linear, 5.0f}, {Ease::InCubic, 1.25f}, {Ease::OutQuad, 7.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        Transform* t = NewTransform();
        int completes = 0;
        auto tween = Tweens::DoMoveX(t, 10.0f, 1.0f)->SetEase(c.ease)->OnComplete([&] { ++completes; });
        Frames(30);
        EXPECT_NEAR(t->position().x, c.atHalf, 1e-4f);
        Frames(29);
        // After 59 of 60 frames the end must not have been reached, which catches a tween that
        // finishes a frame early.
        EXPECT_LT(t->position().x, 10.0f);
        EXPECT_EQ(completes, 0);
        Frames(1);
        EXPECT_EQ(t->position(), Vector3(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tween->IsActive()); // killed on completion
        // Further frames must not run the completion a second time.
        Frames(10);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenWhenItRunsOut) {
    Transform* t = NewTransform();
    int starts = 0;
    Tweens::DoMoveX(t, 10.0f, 1.0f)->SetDelay(0.5f)->SetEase(Ease::Linear)->OnStart([&] { ++starts; });
    Frames(15);
    // The start value is read when the delay ends, not when the tween is created. The move then
    // runs from 4 to 10, so half its duration later it stands at 4 + 6 * 0.5 = 7.
    t->SetPosition({4.0f, 0.0f, 0.0f}); // moved while the tween waits
    Frames(15);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(t->position().x, 4.0f);
    Seconds(0.5f);
    EXPECT_NEAR(t->position().x, 7.0f, 1e-4f);
    Seconds(0.5f);
    EXPECT_EQ(t->position().x, 10.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, LoopTypesEndWhereTheyShould) {
    // The fields hold the loop type and count, then the position after the last loop, then the
    // position at 1.25 seconds, a quarter into the second loop.
    struct Case {
        LoopType type;
        int loops;
        float atEnd;
        float afterFirstLoopAndAQuarter;
    };
    // Each loop covers 2 units. A quarter into the second loop, Restart is at 0.5, Yoyo is on its
    // way back at 2 - 0.5 = 1.5, and Incremental has gone on to 2 + 0.5 = 2.5. An even number of
    // Yoyo loops ends at the start, an odd number at the far end.
    const Case cases[] = {
        {LoopType::Restart, 2, 2.0f, 0.5f},
        {LoopType::Yoyo, 2, 0.0f, 1.5f},
        {LoopType::Yoyo, 3, 2.0f, 1.5f},
        {LoopType::Incremental, 3, 6.0f, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        Transform* t = NewTransform();
        int steps = 0;
        auto tween = Tweens::DoMoveX(t, 2.0f, 1.0f)
                         ->SetEase(Ease::Linear)
                         ->SetLoops(c.loops, c.type)
                         ->OnStepComplete([&] { ++steps; });
        // The duration covers all loops, not just one.
        EXPECT_FLOAT_EQ(tween->Duration(), static_cast<float>(c.loops));
        Seconds(1.25f);
        EXPECT_NEAR(t->position().x, c.afterFirstLoopAndAQuarter, 1e-4f);
        Seconds(static_cast<float>(c.loops) - 1.25f);
        EXPECT_EQ(t->position().x, c.atEnd);
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopKeepsRunningUntilKilled) {
    Transform* t = NewTransform();
    int steps = 0, kills = 0;
    Tweens::DoLocalMoveY(t, 1.0f, 0.5f)
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetId("Bob")
        ->OnStepComplete([&] { ++steps; })
        ->OnKill([&] { ++kills; });
    // Ten seconds of half-second loops make 20 steps. Each direction of a Yoyo counts as a step of
    // its own.
    Seconds(10.0f);
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(Tweens::IsTweening("Bob"));
    // Kill returns how many tweens it ended, so the second call with the same id gives 0.
    EXPECT_EQ(Tweens::Kill("Bob"), 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(Tweens::IsTweening("Bob"));
    EXPECT_EQ(Tweens::Kill("Bob"), 0);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    for (const bool realTime : {true, false}) {
        SCOPED_TRACE(realTime);
        // With the scale at zero, only tweens on real time may advance. The scaled ones must hold
        // their place and finish once the scale is back at 1.
        Time::setTimeScale(0.0f);
        Transform* t = NewTransform();
        Tweens::DoMoveX(t, 1.0f, 0.5f)->SetUpdate(realTime);
        int calls = 0;
        Tweens::DelayedCall(
            0.25f, [&] { ++calls; }, realTime);
        Seconds(1.0f);
        EXPECT_EQ(t->position().x, realTime ? 1.0f : 0.0f);
        EXPECT_EQ(calls, realTime ? 1 : 0);
        Time::setTimeScale(1.0f);
        Seconds(1.0f);
        // Both kinds have arrived by now, and the real-time call must not have fired again.
        EXPECT_EQ(t->position().x, 1.0f);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(TweenTest, DelayedCallFiresOnceWhenItsTimeHasPassed) {
    std::vector<int> firedAt;
    Tweens::DelayedCall(
        0.5f, [&] { firedAt.push_back(Time::frameCount()); }, false);
    // Killed after 5 frames, well before its time, so its -1 must never appear in the log.
    Tweens::DelayedCall(0.5f, [&] { firedAt.push_back(-1); })->SetId("Delay7");
    Frames(5);
    EXPECT_EQ(Tweens::Kill("Delay7"), 1);
    Seconds(2.0f);
    // Half a second is 30 frames, and the call fires just once although the engine runs on for
    // much longer.
    EXPECT_EQ(firedAt, std::vector<int>{30});
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCallbacks) {
    Transform* t = NewTransform();
    Transform* other = NewTransform("Other");
    int updates = 0, completes = 0, kills = 0, seqCompletes = 0;
    Tweens::DoMove(t, {5.0f, 0.0f, 0.0f}, 1.0f)
        ->SetId("Gone")
        ->OnUpdate([&] { ++updates; })
        ->OnComplete([&] { ++completes; })
        ->OnKill([&] { ++kills; });
    // A sequence dies with any target inside it, even a target that is not its own.
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::DoMoveX(other, 1.0f, 1.0f))->Join(Tweens::DoScale(t, 2.0f, 1.0f));
    seq->OnComplete([&] { ++seqCompletes; })->OnKill([&] { ++kills; });

    Frames(10);
    // Destroy takes effect only at the end of a frame, so one more frame is stepped before the
    // update count is recorded as the baseline.
    GameObject::Destroy(t->gameObject());
    Frames(1); // destroyed at the end of this frame
    const int updatesBefore = updates;
    Seconds(2.0f);
    EXPECT_EQ(updates, updatesBefore);
    // Losing the target is not the same as being killed: not even OnKill runs, neither for the
    // single tween nor for the sequence.
    EXPECT_EQ(completes + seqCompletes + kills, 0);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_FALSE(Tweens::IsTweening("Gone"));
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
    EXPECT_LT(other->position().x, 1.0f); // stopped with its sequence
}

TEST_F(TweenTest, KillTargetEndsOnlyThatTargetsTweens) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    int kills = 0;
    Tweens::DoMoveX(a, 1.0f, 1.0f)->OnKill([&] { ++kills; });
    Tweens::DoScale(a, 2.0f, 1.0f);
    Tweens::DoMoveX(b, 1.0f, 1.0f);
    // The result counts both tweens on this target, including the one without a callback, which is
    // why only one kill is logged.
    EXPECT_EQ(Tweens::KillTarget(a), 2);
    EXPECT_EQ(kills, 1);
    Seconds(1.0f);
    EXPECT_EQ(a->position().x, 0.0f);
    EXPECT_EQ(b->position().x, 1.0f);
}

TEST_F(TweenTest, ValuesThroughSettersReachTheirEnds) {
    float f = 2.0f;
    Vector3 v(1.0f);
    Color c{0, 0, 0, 1};
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5.0f;
    Transform* t = NewTransform();
    t->SetPosition({0, -20, 0});
    // With SetRelative the end is an offset from the start: 2 + 3 = 5, passing 3.5 at half time.
    // The same rule takes the transform's height from -20 to -15 further down.
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 3.0f, 1.0f)->SetRelative()->SetEase(Ease::Linear);
    Tweens::To([&] { return v; }, [&](const Vector3& x) { v = x; }, Vector3(3, 5, 7), 1.0f)
        ->SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](const Color& x) { c = x; }, Color{1, 0.5f, 0, 0}, 1.0f)
        ->SetEase(Ease::Linear);
    Tweens::DoOrthoSize(cam, 7.5f, 1.0f)->SetEase(Ease::Linear);
    Tweens::DoMoveY(t, 5.0f, 1.0f)->SetRelative(); // a background piece rising back by 5
    Tweens::DoScale(t, 0.0f, 1.0f)->SetEase(Ease::InBack);
    Seconds(0.5f);
    EXPECT_NEAR(f, 3.5f, 1e-4f);
    // The vector starts at 1 in each component, so halfway to (3, 5, 7) it is (2, 3, 4).
    EXPECT_TRUE(Approximately(v, {2, 3, 4}));
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(cam->orthographicSize, 6.25f, 1e-4f);
    // InBack is negative at half time. Scaling from 1 towards 0 by a negative fraction gives a
    // value above 1.
    EXPECT_GT(t->localScale().x, 1.0f); // in-back first swells past the start
    Seconds(0.5f);
    // At the end the setters must have received the exact end values, so these checks allow no
    // tolerance.
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(v, Vector3(3, 5, 7));
    EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
    EXPECT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_EQ(t->position().y, -15.0f);
    EXPECT_EQ(t->localScale(), Vector3(0.0f));
}

// ---- rotations --------------------------------------------------------------------------------

TEST_F(TweenTest, RotationModesChooseTheirWay) {
    // Holds the starting and target angles, the mode, and the orientation expected at half time
    // under a linear ease.
    struct Case {
        Vector3 from, to;
        RotateMode mode;
        Vector3 halfway;
    };
    // From 350 to 10, Fast takes the short 20 degree way through 0, while FastBeyond360 follows
    // the numbers down through 180. A target of 450 makes a full turn and a quarter, so it is at
    // 225 halfway.
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, RotateMode::Fast, {0, 0, 0}},
        {{0, 350, 0}, {0, 10, 0}, RotateMode::FastBeyond360, {0, 180, 0}},
        {{0, 0, 350}, {0, 0, 10}, RotateMode::Fast, {0, 0, 0}},
        {{350, 0, 0}, {10, 0, 0}, RotateMode::Fast, {0, 0, 0}},
        {{0, 10, 0}, {0, 350, 0}, RotateMode::Fast, {0, 0, 0}},
        {{0, 0, 0}, {0, 450, 0}, RotateMode::FastBeyond360, {0, 225, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " mode "
                                        << static_cast<int>(c.mode));
        Transform* t = NewTransform();
        t->SetEulerAngles(c.from);
        Tweens::DoRotate(t, c.to, 1.0f, c.mode)->SetEase(Ease::Linear);
        Seconds(0.5f);
        EXPECT_LT(TurnFrom(t, c.halfway), 0.01f);
        Seconds(0.5f);
        EXPECT_LT(TurnFrom(t, c.to), 0.001f);
    }
}

TEST_F(TweenTest, FourQuarterTurnsAboutUpComeBack) {
    Transform* t = NewTransform();
    for (int i = 1; i <= 4; ++i) {
        // Each target is built from the angles the transform reports now, so any error left by one
        // turn would carry into the next.
        Tweens::DoRotate(t, t->eulerAngles() + Vector3(0, 90, 0), 0.15f);
        const Vector3 from(0, 90.0f * static_cast<float>(i - 1), 0), to(0, 90.0f * static_cast<float>(i), 0);
        // A turn of 0.15 seconds takes 9 frames, split here into 4 and 5 so that the rotation is
        // also examined while under way.
        Frames(4);
        EXPECT_GT(TurnFrom(t, from), 1.0f);
        // The angles to both ends add up to 90 only while the rotation lies on the direct arc
        // between them; any detour would make the sum larger.
        EXPECT_NEAR(TurnFrom(t, from) + TurnFrom(t, to), 90.0f, 0.01f); // on the quarter arc
        Frames(5);
        EXPECT_LT(TurnFrom(t, to), 0.001f);
        if (i == 1) {
            EXPECT_TRUE(Approximately(t->eulerAngles(), {0, 90, 0}, 1e-3f));
        }
    }
    EXPECT_LT(Angle(t->rotation(), QuaternionIdentity()), 0.001f);
    EXPECT_TRUE(Approximately(t->forward(), {0, 0, 1}, 1e-5f));
}

TEST_F(TweenTest, LocalRotationTurnsUnderAParent) {
    Transform* parent = NewTransform("Parent");
    parent->SetEulerAngles({0, 45, 0});
    Transform* child = GameObject::Create("Child", parent)->transform();
    Tweens::DoLocalRotate(child, {0, 90, 0}, 0.5f);
    // The parent turns back to 0 during the same half second. The child's local and world
    // rotations then agree at 90; with the parent still at 45 the world rotation would be 135.
    Tweens::DoLocalRotateQuaternion(parent, Euler(0, 0, 0), 0.5f);
    Seconds(0.5f);
    EXPECT_LT(Angle(child->localRotation(), Euler(0, 90, 0)), 0.001f);
    EXPECT_LT(Angle(child->rotation(), Euler(0, 90, 0)), 0.001f);
}

// ---- shakes -----------------------------------------------------------------------------------

TEST_F(TweenTest, ShakesAndPunchesComeBackExactlyToTheStart) {
    using Maker = TweenHandle (*)(Transform*);
    struct Case {
        const char* name;
        Maker make;
    };
    const Case cases[] = {
        {"position", [](Transform* t) { return Tweens::DoShakePosition(t, 0.5f, 0.3f); }},
        {"rotation", [](Transform* t) { return Tweens::DoShakeRotation(t, 0.5f, 20.0f); }},
        {"scale", [](Transform* t) { return Tweens::DoShakeScale(t, 0.5f, 0.5f, 20, 45.0f, false); }},
        {"punch position",
         [](Transform* t) {
             return Tweens::DoPunchPosition(t, {0, 1, 0}, 0.5f);
         }},
        {"punch scale",
         [](Transform* t) {
             return Tweens::DoPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, 6, 0.5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = NewTransform();
        // Neither position nor scale has its default value, so a shake that returned to zero or
        // one instead of its start would be noticed.
        const Vector3 position(1, 2, 3), scale(2, 2, 2);
        const Quaternion rotation = Euler(10, 20, 30);
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
        t->SetLocalScale(scale);
        // Read back from the transform, so the later comparison is with what it actually holds.
        const Quaternion startRotation = t->localRotation();
        c.make(t);
        bool moved = false;
        // A half-second shake lasts 30 frames. The first 29 must show some movement, and the last
        // must restore the start. One flag serves for position, scale and rotation, as a case need
        // only affect one of them.
        for (int i = 0; i < 29; ++i) {
            Frames(1);
            moved = moved || t->localPosition() != position || t->localScale() != scale ||
                    Angle(t->localRotation(), startRotation) > 0.5f;
        }
        EXPECT_TRUE(moved);
        Frames(1);
        EXPECT_EQ(t->localPosition(), position);
        EXPECT_EQ(t->localScale(), scale);
        EXPECT_LT(Angle(t->localRotation(), startRotation), 1e-4f);
    }
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndAxesAndRepeatsFromASeed) {
    auto run = [&](std::uint32_t seed) {
        // The seed is set before the shake is made, and each run uses a new transform at the
        // origin, so equal seeds must give identical paths.
        engine.tweens().SetRandomSeed(seed);
        Transform* t = NewTransform();
        Tweens::DoShakePosition(t, 1.0f, Vector3(0.5f, 0.5f, 0.0f), 12, 90.0f, false);
        std::vector<Vector3> path;
        float farthest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            path.push_back(t->localPosition());
            farthest = std::max(farthest, glm::length(t->localPosition()));
            // The strength on this axis is 0, so it must stay at exactly 0 on each frame.
            EXPECT_EQ(t->localPosition().z, 0.0f);
        }
        // The distance as a whole is limited to 0.5, although the strengths on two axes would
        // allow a diagonal of about 0.71.
        EXPECT_LE(farthest, 0.5f + 1e-4f);
        EXPECT_GT(farthest, 0.25f);
        return path;
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    // A different seed must change the path, otherwise the repeat above could pass with a fixed
    // pattern.
    EXPECT_NE(run(8), first);
}

// ---- sequences --------------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlacesAppendJoinInsertAndCallbacks) {
    Transform* t = NewTransform();
    std::vector<std::string> log;
    // Builds a callback that logs its label together with the frame it runs on. The label is kept
    // as a pointer, so it must outlive the tween; the string literals used here do.
    auto note = [&](const char* what) {
        return [&log, what] { log.push_back(what + std::to_string(Time::frameCount())); };
    };
    auto seq = Tweens::Sequence();
    // The closing PrependInterval shifts everything already placed by half a second, giving a
    // total of 2 seconds. The inserted move thus starts at 0.25 + 0.5 = 0.75 seconds, which is
    // frame 45.
    seq->Append(Tweens::DoMoveX(t, 1.0f, 1.0f)->SetEase(Ease::Linear)) // 0 .. 1
        ->Join(Tweens::DoMoveY(t, 1.0f, 0.5f)->SetEase(Ease::Linear))  // 0 .. 0.5
        ->Insert(0.25f, Tweens::DoMoveZ(t, 1.0f, 0.5f)->SetEase(Ease::Linear)->OnStart(note("z@")))
        ->AppendInterval(0.5f)        // 1 .. 1.5
        ->AppendCallback(note("cb@")) // 1.5
        ->InsertCallback(0.5f, note("mid@"))
        ->PrependInterval(0.5f); // everything half a second later
    seq->OnComplete(note("done@"));
    EXPECT_FLOAT_EQ(seq->Duration(), 2.0f);

    Seconds(0.5f);
    EXPECT_TRUE(Approximately(t->position(), Vector3(0.0f)));
    Seconds(0.5f);
    // One second in, the tweens are at 0.5 of their unshifted time: x is halfway, y has just
    // finished, and z is at (0.5 - 0.25) / 0.5 = 0.5.
    EXPECT_TRUE(Approximately(t->position(), {0.5f, 1.0f, 0.5f}));
    Seconds(0.5f);
    EXPECT_TRUE(Approximately(t->position(), {1.0f, 1.0f, 1.0f}));
    Seconds(0.5f);
    // The last callback and the completion share frame 120, and the callback has to come first.
    EXPECT_EQ(log, (std::vector<std::string>{"z@45", "mid@60", "cb@120", "done@120"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, SequenceChildrenTakeTheirStartWhenReachedAndFollowTheSequenceOnly) {
    Transform* t = NewTransform();
    auto seq = Tweens::Sequence();
    auto first = Tweens::DoMoveX(t, 1.0f, 0.5f);
    // Prepend puts the y move in front, so the order in time is y, then x to 1, then x to 3.
    seq->Append(first)
        ->Append(Tweens::DoMoveX(t, 3.0f, 0.5f)->SetEase(Ease::Linear))
        ->Prepend(Tweens::DoMoveY(t, 2.0f, 0.5f));
    // Paused before any frame runs, so movement during the next second could only come from
    // children advancing on their own.
    seq->Pause();
    Seconds(1.0f);
    EXPECT_EQ(t->position(), Vector3(0.0f)); // children do not run on their own
    first->Kill();                           // nor can they be handled on their own
    EXPECT_TRUE(first->IsActive());
    seq->Play();
    // At 1.25 seconds the last move is halfway. It took its start of 1 when it was reached, giving
    // 1 + 2 * 0.5 = 2; a start taken at creation would have been 0.
    Seconds(1.25f);
    EXPECT_TRUE(Approximately(t->position(), {2.0f, 2.0f, 0.0f})); // second move starts from the first's end
    Seconds(0.25f);
    EXPECT_EQ(t->position(), Vector3(3.0f, 2.0f, 0.0f));
}

TEST_F(TweenTest, TileTurnLiftsAndComesDownWhileTurning) {
    Transform* tile = NewTransform();
    Transform* container = GameObject::Create("Container", tile)->transform();
    const Vector3 rest(0.0f, 0.0f, 0.0f);
    int done = 0;
    auto seq = Tweens::Sequence();
    container->SetLocalPosition(rest);
    // Up and down take 0.075 seconds each, together the 0.15 seconds of the joined turn. The lift
    // moves the child while the turn acts on its parent, so the two do not write to the same
    // transform.
    seq->Append(
           Tweens::DoLocalMove(container, rest + Vector3(0, 0.2f, 0), 0.075f)->SetLoops(2, LoopType::Yoyo))
        ->Join(Tweens::DoRotate(tile, tile->eulerAngles() + Vector3(0, 90, 0), 0.15f));
    seq->SetId("Rotate7")->OnComplete([&] { ++done; });
    Frames(4);
    EXPECT_NEAR(container->localPosition().y, 0.2f, 0.03f);
    Frames(4);
    // Eight of the nine frames have passed, so the completion may not have run yet.
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(container->localPosition(), rest);
    EXPECT_LT(TurnFrom(tile, {0, 90, 0}), 0.001f);
}

TEST_F(TweenTest, YoyoSequenceEndsWhereItStartedAndRunsCallbacksBothWays) {
    Transform* t = NewTransform();
    t->SetPosition({1, 1, 1});
    std::vector<int> calls;
    auto seq = Tweens::Sequence();
    // The callback sits at 1 second of a 2 second sequence. It is passed at frame 60 going forward
    // and again at 3 seconds, frame 180, on the way back.
    seq->Append(Tweens::DoMoveX(t, 5.0f, 1.0f))
        ->AppendCallback([&] { calls.push_back(Time::frameCount()); })
        ->Append(Tweens::DoMoveY(t, 3.0f, 1.0f));
    seq->SetLoops(2, LoopType::Yoyo);
    Seconds(2.0f);
    EXPECT_TRUE(Approximately(t->position(), {5, 3, 1}));
    Seconds(0.5f);
    // Going back, the moves are undone in reverse order: y is already falling while x still holds
    // its end value.
    EXPECT_EQ(t->position().x, 5.0f); // back through the second move first
    EXPECT_GT(t->position().y, 1.0f);
    Seconds(1.5f);
    EXPECT_EQ(t->position(), Vector3(1, 1, 1));
    EXPECT_EQ(calls, (std::vector<int>{60, 180}));
}

TEST_F(TweenTest, RestartingSequenceRewindsItsChildrenEveryLoop) {
    Transform* t = NewTransform();
    int callbacks = 0, innerCompletes = 0, steps = 0;
    auto inner = Tweens::Sequence();
    // The callback lies at the very start of the inner sequence, so it also checks that an event
    // at time 0 runs once in each outer loop, neither skipped nor doubled.
    inner->AppendCallback([&] { ++callbacks; })->Append(Tweens::DoMoveX(t, 2.0f, 0.5f)->OnComplete([&] {
        ++innerCompletes;
    }));
    auto outer = Tweens::Sequence();
    outer->Append(inner)->Append(Tweens::DoMoveX(t, 4.0f, 0.5f));
    outer->SetLoops(3)->OnStepComplete([&] { ++steps; });
    Seconds(1.25f);
    // The first loop ended at 4. Being below 2 now shows that both moves were rewound and the
    // first started over from its original start.
    EXPECT_LT(t->position().x, 2.0f); // second loop, back in the first move
    Seconds(1.75f);
    EXPECT_EQ(t->position().x, 4.0f);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(innerCompletes, 3);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, EndlessSequenceDrivesAValueUntilKilledByIdAndThenRestores) {
    float blend = -1.0f;
    bool restored = false;
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::Value(0.0f, 1.0f, 0.8f, [&](float v) { blend = v; })->SetEase(Ease::OutCubic))
        ->Append(Tweens::Value(1.0f, 0.0f, 0.8f, [&](float v) { blend = v; })->SetEase(Ease::InCubic));
    seq->SetLoops(-1)->SetId("HintGrid3")->OnKill([&] { restored = true; });
    Seconds(0.8f);
    // One loop lasts 1.6 seconds. At 0.8 the first half has just reached 1, and at 1.6 the second
    // half has brought the value back to 0.
    EXPECT_NEAR(blend, 1.0f, 1e-5f);
    Seconds(0.8f);
    EXPECT_NEAR(blend, 0.0f, 1e-5f);
    Seconds(0.4f);
    EXPECT_NEAR(blend, EaseValue(Ease::OutCubic, 0.5f), 1e-4f);
    // 6.4 seconds are exactly four loops, so the value must return to the same point without
    // drift.
    Seconds(6.4f);
    EXPECT_NEAR(blend, EaseValue(Ease::OutCubic, 0.5f), 1e-4f); // four loops later, same place
    EXPECT_EQ(Tweens::Kill("HintGrid3"), 1);
    EXPECT_TRUE(restored);
    // Killing leaves the value where it was; no end value is applied and no setter runs
    // afterwards.
    const float frozen = blend;
    Seconds(1.0f);
    EXPECT_EQ(blend, frozen);
}

TEST_F(TweenTest, SequenceKilledByIdRunsNoCompletionButItsKill) {
    Transform* t = NewTransform();
    int completes = 0, childCompletes = 0, kills = 0, childKills = 0, callbacks = 0;
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::DoMoveX(t, 1.0f, 0.5f)->OnComplete([&] { ++childCompletes; })->OnKill([&] {
           ++childKills;
       }))
        ->AppendCallback([&] { ++callbacks; })
        ->SetId("Intro9")
        ->OnComplete([&] { ++completes; })
        ->OnKill([&] { ++kills; });
    Seconds(0.25f);
    EXPECT_TRUE(Tweens::IsTweening("Intro9"));
    // The result counts the sequence alone, though the child's OnKill runs along with it.
    EXPECT_EQ(Tweens::Kill("Intro9"), 1);
    Seconds(1.0f);
    // Ending early must not run the child's completion, the callback still ahead, or the
    // sequence's own completion.
    EXPECT_EQ(completes + childCompletes + callbacks, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(childKills, 1);
    EXPECT_LT(t->position().x, 1.0f);
}

TEST_F(TweenTest, KillWithCompleteAndCompleteRunWhatIsDueOnTheWay) {
    for (const bool viaKill : {false, true}) {
        SCOPED_TRACE(viaKill);
        Transform* t = NewTransform();
        std::vector<std::string> log;
        auto seq = Tweens::Sequence();
        seq->Append(Tweens::DoMoveX(t, 1.0f, 1.0f))
            ->AppendCallback([&] { log.push_back("callback"); })
            ->Append(Tweens::DoMoveY(t, 1.0f, 1.0f))
            ->SetId("Fade")
            ->OnComplete([&] { log.push_back("complete"); })
            ->OnKill([&] { log.push_back("kill"); });
        // Only a few frames run, so both moves and the callback between them are still due when
        // the sequence is completed.
        Frames(3);
        if (viaKill)
            EXPECT_EQ(Tweens::Kill("Fade", true), 1);
        else
            seq->Complete();
        EXPECT_EQ(t->position(), Vector3(1, 1, 0));
        // Both ways give the same order: the callbacks jumped over, then the completion, then the
        // kill.
        EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete", "kill"}));
    }
}

TEST_F(TweenTest, GotoSeeksSilentlyAndCompletesOnlyAtTheEnd) {
    Transform* t = NewTransform();
    int updates = 0, completes = 0;
    auto tween = Tweens::DoMoveX(t, 10.0f, 1.0f)
                     ->SetEase(Ease::Linear)
                     ->SetLoops(2, LoopType::Yoyo)
                     ->OnUpdate([&] { ++updates; })
                     ->OnComplete([&] { ++completes; });
    // The target lies a quarter into the returning loop, at 10 - 2.5 = 7.5. Without the second
    // argument, Goto leaves the tween paused.
    tween->Goto(1.25f);
    EXPECT_FLOAT_EQ(t->position().x, 7.5f);
    EXPECT_FALSE(tween->IsPlaying());
    Frames(5);
    EXPECT_FLOAT_EQ(t->position().x, 7.5f);
    tween->Goto(0.5f, true);
    EXPECT_FLOAT_EQ(t->position().x, 5.0f);
    EXPECT_FLOAT_EQ(tween->Elapsed(), 0.5f);
    // No update has been reported, neither by the two jumps nor during the five paused frames.
    EXPECT_EQ(updates + completes, 0);
    // Two seconds is the full length of both loops. Reaching it completes the tween, and an even
    // Yoyo ends back at 0.
    tween->Goto(2.0f);
    EXPECT_EQ(t->position().x, 0.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, CallbacksComeInOrderAtTheirTimes) {
    Transform* t = NewTransform();
    std::vector<std::string> log;
    auto at = [&](const char* what) {
        return [&log, what] { log.push_back(what + std::to_string(Time::frameCount())); };
    };
    auto tween = Tweens::DoMoveX(t, 1.0f, 0.5f)
                     ->SetDelay(0.25f)
                     ->SetLoops(2)
                     ->OnStart(at("start@"))
                     ->OnStepComplete(at("step@"))
                     ->OnComplete(at("complete@"))
                     ->OnKill(at("kill@"));
    int updates = 0;
    tween->OnUpdate([&] { ++updates; });
    Seconds(2.0f);
    // The delay ends on frame 15 and each loop takes 30 frames, giving steps at 45 and 75. On the
    // last frame the order is step, complete, kill.
    EXPECT_EQ(log, (std::vector<std::string>{"start@15", "step@45", "step@75", "complete@75", "kill@75"}));
    // Frames 15 through 75 inclusive make 61 updates.
    EXPECT_EQ(updates, 61); // the start frame shows the start value
}

TEST_F(TweenTest, RewindAndRestartKeepTheTweenAliveWithoutAutoKill) {
    Transform* t = NewTransform();
    int starts = 0, completes = 0;
    auto tween =
        Tweens::DoMoveX(t, 2.0f, 0.5f)->SetAutoKill(false)->OnStart([&] { ++starts; })->OnComplete([&] {
            ++completes;
        });
    Seconds(0.5f);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(Tweens::IsTweening(""));
    tween->Rewind();
    EXPECT_EQ(t->position().x, 0.0f);
    // A rewound tween stays at its start and does not play by itself; only Restart sets it going
    // again.
    Seconds(0.5f);
    EXPECT_EQ(t->position().x, 0.0f);
    tween->Restart();
    Seconds(0.5f);
    EXPECT_EQ(t->position().x, 2.0f);
    // The start callback is not repeated by Restart, whereas the completion runs once for each
    // full play.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 2);
}

// ---- changes from inside callbacks ------------------------------------------------------------

TEST_F(TweenTest, CallbacksMayKillCompleteOrMakeTweens) {
    Transform* t = NewTransform();
    // Each block makes a new log, so counts from one case cannot leak into another.
    struct Log {
        int completes = 0, kills = 0;
    };

    {
        SCOPED_TRACE("a completion kills its own id");
        Log log;
        Tweens::DoMoveX(t, 1.0f, 0.1f)
            ->SetId("Self")
            ->OnComplete([&] {
                ++log.completes;
                // The kill arrives while the tween is already finishing, and automatic killing
                // follows. OnKill must still run just once.
                Tweens::Kill("Self");
            })
            ->OnKill([&] { ++log.kills; });
        Seconds(0.5f);
        EXPECT_EQ(log.completes, 1);
        EXPECT_EQ(log.kills, 1);
    }
    {
        SCOPED_TRACE("a sequence callback kills the sequence by id");
        Log log;
        Transform* later = NewTransform("Later");
        auto seq = Tweens::Sequence();
        seq->AppendInterval(0.1f)
            ->AppendCallback([] { Tweens::Kill("Seq"); })
            ->Append(Tweens::DoMoveX(later, 1.0f, 0.1f)->OnComplete([&] { ++log.completes; }))
            ->SetId("Seq")
            ->OnComplete([&] { ++log.completes; })
            ->OnKill([&] { ++log.kills; });
        Seconds(0.5f);
        EXPECT_EQ(log.completes, 0);
        EXPECT_EQ(log.kills, 1);
        // Killed from inside its own update, the sequence must not go on to the child placed after
        // the callback.
        EXPECT_EQ(later->position().x, 0.0f);
    }
    {
        SCOPED_TRACE("a step completes its tween");
        Log log;
        auto tween = Tweens::DoMoveY(t, 3.0f, 0.1f)->SetLoops(5);
        // Captures the raw pointer, because an owning handle stored in the tween's own callback
        // would keep the tween alive through itself. Completing from the first step must end all
        // five loops with one completion.
        tween->OnStepComplete([raw = tween.get()] { raw->Complete(); })->OnComplete([&] { ++log.completes; });
        Seconds(0.5f);
        EXPECT_EQ(log.completes, 1);
        EXPECT_EQ(t->position().y, 3.0f);
    }
    {
        SCOPED_TRACE("an update kills everything, itself included");
        Log log;
        for (int i = 0; i < 3; ++i)
            Tweens::DoMoveZ(t, 1.0f, 1.0f)->OnKill([&] { ++log.kills; });
        // KillAll runs while the manager is in the middle of updating. The three moves and this
        // tween make four kills, each reported once.
        Tweens::DoScale(t, 2.0f, 1.0f)->OnUpdate([] { Tweens::KillAll(); })->OnKill([&] { ++log.kills; });
        Seconds(0.5f);
        EXPECT_EQ(log.kills, 4);
        EXPECT_EQ(engine.tweens().ActiveCount(), 0);
    }
    {
        SCOPED_TRACE("an update stops its own updates");
        int updates = 0;
        auto tween = Tweens::DoMoveX(t, 5.0f, 0.5f);
        tween->OnUpdate([&updates, raw = tween.get()] {
            ++updates;
            // The callback replaces itself while it is running, so it does its counting first and
            // touches nothing it captured afterwards.
            raw->OnUpdate(nullptr);
        });
        Seconds(0.5f);
        EXPECT_EQ(updates, 1);
    }
    {
        SCOPED_TRACE("a completion chains the next tween");
        Transform* hop = NewTransform("Hop");
        Tweens::DoMoveX(hop, 1.0f, 0.25f)->OnComplete([hop] { Tweens::DoMoveX(hop, 2.0f, 0.25f); });
        Seconds(0.25f);
        // The tween made in the completion has not yet moved the object beyond 1 on this frame. It
        // starts from there and reaches 2 during the next steps.
        EXPECT_EQ(hop->position().x, 1.0f);
        Seconds(0.5f);
        EXPECT_EQ(hop->position().x, 2.0f);
    }
    {
        SCOPED_TRACE("a child's callback destroys the target of the next child");
        Transform* victim = NewTransform("Victim");
        Log log;
        auto seq = Tweens::Sequence();
        seq->Append(Tweens::DoMoveX(t, 1.0f, 0.1f)->OnComplete([victim] {
               // DestroyImmediate acts at once, between two children of the same sequence. The
               // sequence must notice the lost target before it reaches the second move, and then
               // end without completing.
               GameObject::DestroyImmediate(victim->gameObject());
           }))
            ->Append(Tweens::DoMoveX(victim, 1.0f, 0.1f))
            ->OnComplete([&] { ++log.completes; });
        Seconds(0.5f);
        EXPECT_EQ(log.completes, 0);
        EXPECT_FALSE(seq->IsActive());
    }
}

} // namespace
