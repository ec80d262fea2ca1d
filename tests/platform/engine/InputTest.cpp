/*
 * Runs an engine without a window and checks how taps, cameras and time behave in it. Each input
 * test puts box colliders in front of an orthographic camera, projects a world position to a
 * screen point, injects a tap there through the null input backend and steps frames so the press
 * handler can run. The camera tests pin down the projection arithmetic that those taps rely on,
 * and the last test follows scaled, unscaled and real time. The helpers create objects through
 * static calls that name no engine, so each test builds its Engine first.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

using namespace Kelvo::Platform;

namespace {

struct Pressable : Component {
    int presses = 0;
    // Starts at -1 so that a handler that ran with no touches can be told from one that did not
    // run.
    int touchesAtPress = -1;
    void OnMouseDown() override {
        ++presses;
        touchesAtPress = Input::touchCount();
    }
};

struct OverUi final : IUiLayer {
    // Screen y grows upward, so with a 1280 pixel high screen this claims the strip at the top.
    bool IsPointerOverUi(Vector2 p) const override { return p.y > 1000.0f; }
    bool HandlePress(Vector2) override { return false; }
};

// A camera looking down at the board, +z up the screen, like the game's.
Camera* MakeCamera(float size) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 10, 0});
    // A pitch of 90 turns forward to -y. From a height of 10 the ground lies 10 units ahead, which
    // is the z that the viewport points below use.
    go->transform()->SetEulerAngles({90, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    // This is half the height of the view: a size of 8 shows 16 units over 1280 pixels, or 80
    // pixels per unit.
    cam->orthographicSize = size;
    return cam;
}

Pressable* MakeTile(Vector3 at) {
    auto* go = GameObject::Create("tile");
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>();
    return go->AddComponent<Pressable>();
}

TEST(Input, ATapAtATilesScreenPointReachesItsPressHandlerOnce) {
    Engine engine({720, 1280});
    Camera* cam = MakeCamera(8.0f);
    Pressable* a = MakeTile({0, 0, 0});
    Pressable* b = MakeTile({2, 0, 3});
    auto* input = dynamic_cast<NullInputBackend*>(&engine.input());
    ASSERT_NE(input, nullptr);

    // At 80 pixels per unit the tile at (2, 0, 3) shows at x = 360 + 160 = 520 and y = 640 + 240 =
    // 880.
    const Vector3 sp = cam->WorldToScreenPoint(b->transform()->position());
    EXPECT_GT(sp.y, 640.0f) << "+z is up the screen";
    EXPECT_GT(sp.x, 360.0f);
    input->InjectTap({sp.x, sp.y});
    engine.StepFrames(3);
    EXPECT_EQ(b->presses, 1);
    EXPECT_EQ(b->touchesAtPress, 1);
    EXPECT_EQ(a->presses, 0);

    // A miss hits nothing; an inactive tile is not hit.
    input->InjectTap({5.0f, 5.0f});
    // No frame has run since the miss was injected, so the tile is already inactive when either
    // tap is handled.
    a->gameObject()->SetActive(false);
    const Vector3 sa = cam->WorldToScreenPoint({0, 0, 0});
    input->InjectTap({sa.x, sa.y});
    engine.StepFrames(5);
    EXPECT_EQ(a->presses, 0);
    EXPECT_EQ(b->presses, 1);
}

TEST(Input, PressesOverTheInterfaceDoNotReachTheWorld) {
    Engine engine({720, 1280});
    engine.SetUi(std::make_unique<OverUi>());
    Camera* cam = MakeCamera(8.0f);
    // z = 7 projects to y = 640 + 7 * 80 = 1200, inside the strip that OverUi claims.
    Pressable* top = MakeTile({0, 0, 7});
    const Vector3 sp = cam->WorldToScreenPoint(top->transform()->position());
    ASSERT_GT(sp.y, 1000.0f);
    dynamic_cast<NullInputBackend&>(engine.input()).InjectTap({sp.x, sp.y});
    engine.StepFrames(3);
    EXPECT_EQ(top->presses, 0);
}

TEST(Camera, ViewportRoundTripAndAspect) {
    Engine engine({720, 1280});
    Camera* cam = MakeCamera(5.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 720.0f / 1280.0f);
    // The view is 10 units tall and 10 * aspect wide, centred under the camera.
    const Vector3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 10.0f});
    EXPECT_TRUE(Approximately(top, Vector3(0, 0, 5)));
    const Vector3 right = cam->ViewportToWorldPoint({1.0f, 0.5f, 10.0f});
    EXPECT_TRUE(Approximately(right, Vector3(5.0f * 720.0f / 1280.0f, 0, 0)));
    const Vector3 v = cam->WorldToViewportPoint({1, 0, -2});
    EXPECT_TRUE(Approximately(cam->ViewportToWorldPoint(v), Vector3(1, 0, -2)));
}

TEST(Camera, HeightsLeanUpTheViewAndTapsStillFindRaisedBoxes) {
    Engine engine({720, 1280});
    Camera* cam = MakeCamera(5.0f);
    cam->heightLean = 0.3f;
    // On the ground nothing moves; 4 units up shows 1.2 units further up the view.
    EXPECT_TRUE(Approximately(cam->WorldToViewportPoint({1, 0, -2}),
                              Vector3(0.5f + 1.0f / (10.0f * 720.0f / 1280.0f), 0.3f, 10.0f)));
    // Viewport y spans 0 to 1 over 10 units, so the difference is multiplied by 10 to compare it
    // with 4 * 0.3 = 1.2 units.
    const Vector3 ground = cam->WorldToViewportPoint({0, 0, 0});
    const Vector3 raised = cam->WorldToViewportPoint({0, 4, 0});
    EXPECT_NEAR((raised.y - ground.y) * 10.0f, 1.2f, 1e-4f);
    // The points lie on, above and below the ground, so the way back has to take out a lean of
    // either sign.
    for (const Vector3 p : {Vector3(1, 0, -2), Vector3(-1, 4, 2), Vector3(0.5f, -3, 1)}) {
        const Vector3 v = cam->WorldToViewportPoint(p);
        EXPECT_TRUE(Approximately(cam->ViewportToWorldPoint(v), p));
    }
    // A box lifted 4 units is pressed where it shows, not where it stands on the map.
    Pressable* lifted = MakeTile({0, 4, 0});
    const Vector3 shown = cam->WorldToScreenPoint(lifted->transform()->position());
    // A size of 5 gives 128 pixels per unit, so the lean lifts the box by 1.2 * 128 = 153.6 pixels
    // from the centre at 640.
    EXPECT_GT(shown.y, 640.0f + 100.0f);
    dynamic_cast<NullInputBackend&>(engine.input()).InjectTap({shown.x, shown.y});
    engine.StepFrames(3);
    EXPECT_EQ(lifted->presses, 1);
}

TEST(FrameLoop, TimeScaleScalesDeltaButNotRealTime) {
    Engine engine;
    int fixedSteps = 0;
    struct Fixed : Component {
        // A local class cannot use the enclosing function's automatic variables, so the counter is
        // reached through a pointer.
        int* n = nullptr;
        void FixedUpdate() override { ++*n; }
    };
    GameObject::Create("f")->AddComponent<Fixed>()->n = &fixedSteps;
    engine.StepFrames(60, 1.0f / 60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_NEAR(fixedSteps, 50, 1) << "fixed steps of 0.02 s";
    Time::setTimeScale(0.5f);
    engine.StepFrames(60, 1.0f / 60);
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-4f);
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 60, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.5f / 60, 1e-4f);
    // A long frame is clamped for game time but counts in full as real time.
    Time::setTimeScale(1.0f);
    // Real time stood at 2 s after the two runs of 60 frames, so this step brings it to 4 s.
    engine.Step(2.0f);
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-6f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 4.0f, 1e-4f);
}

} // namespace
