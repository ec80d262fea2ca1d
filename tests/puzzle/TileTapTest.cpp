/*
 * Injects touches into a stepped engine and checks how a tile answers: a quarter turn with a lift,
 * a shake when locked, or nothing. The fixture adds a camera looking straight down, so a tile's
 * position can be projected to the screen and tapped there. A tap is injected first and felt in
 * the next stepped frame; from then on the tests count frames or seconds and read the tile's yaw,
 * flags, tweens and recorded events.
 */
#include "framework/EventList.h"
#include "presentation/PipeScene.h"

using namespace Kelvo;
using namespace Kelvo::Testing;
namespace Events = Kelvo::EventList::GamePlay;

namespace {

class TileTapTest : public PipeScene {
protected:
    TileTapTest() {
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>();
        // Looking straight down, +z up the screen.
        cam->transform()->SetPosition(Vector3(0.0f, 10.0f, 0.0f));
        cam->transform()->SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
        Step();
    }

    NullInputBackend& input() { return static_cast<NullInputBackend&>(engine.input()); }
    // Projects the middle of the tile with the main camera, which the constructor creates. Depth
    // is dropped because touches are given in screen x and y.
    Vector2 ScreenPoint(const BaseGrid* grid) const {
        const Vector3 p = Camera::main()->WorldToScreenPoint(grid->transform()->position());
        return {p.x, p.y};
    }
    // A finger down on the tile in the next frame, up in the one after.
    void Tap(const BaseGrid* grid) {
        input().InjectTap(ScreenPoint(grid));
        Step();
    }
    // Degrees about the vertical axis, read as 0 to 360: a quarter turn back from 0 shows as 270,
    // not -90.
    static float Yaw(const BaseGrid* grid) { return grid->transform()->eulerAngles().y; }
    static float Lift(BaseGrid* grid) { return grid->container->position().y - grid->ContainerStartPos().y; }
};

TEST_F(TileTapTest, TapTurnsAQuarterClockwiseWithALiftAndReportsStartAndEnd) {
    BaseGrid* grid = AddTile(ShapeTypeEnum::Corner, {0, 0});
    Tap(grid);
    ASSERT_EQ(events->Count(Events::ON_GRID_ROTATE), 1);
    EXPECT_EQ(events->entries[0].sender.Get(), grid);
    EXPECT_EQ(events->entries[0].p0.Get(), grid);
    EXPECT_TRUE(grid->isRotating);
    EXPECT_TRUE(Tweens::IsTweening(grid->TweenID()));

    // Tap has already run one frame, so two more make three frames of 0.025 s.
    Step(2); // 0.075 s into the turn: the top of the lift, part way round
    EXPECT_NEAR(Lift(grid), 0.2f, 1e-4f);
    EXPECT_GT(Yaw(grid), 10.0f);
    EXPECT_LT(Yaw(grid), 80.0f);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE_DONE), 0);

    Step(3); // 0.15 s: turned and set down
    EXPECT_NEAR(Yaw(grid), 90.0f, 1e-3f);
    EXPECT_NEAR(Lift(grid), 0.0f, 1e-5f);
    EXPECT_FALSE(grid->isRotating);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE_DONE), 1);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE), 1);
    // Right and down are now down and left.
    const auto ends = grid->ListActiveConnector();
    // The list keeps its order through the turn: the first end faced down and now faces left, the
    // second faced right and now faces down.
    EXPECT_TRUE(Approximately(ends[0]->transform()->forward(), Vector3(-1, 0, 0), 1e-4f));
    EXPECT_TRUE(Approximately(ends[1]->transform()->forward(), Vector3(0, 0, -1), 1e-4f));
}

// A locked tile answers with a shake in place of a turn, so its yaw stays at 0, it comes back to
// its old position and no event is raised.
TEST_F(TileTapTest, LockedTileShakesOnceAndATapDuringTheShakeDoesNothing) {
    BaseGrid* grid = AddTile(ShapeTypeEnum::Straight, {0, 0});
    grid->SetLock(true);
    EXPECT_TRUE(grid->ivyMesh->enabled());
    const Vector3 rest = grid->transform()->position();

    Tap(grid);
    EXPECT_TRUE(grid->isShaking);
    EXPECT_TRUE(Tweens::IsTweening(grid->TweenShake()));
    StepSeconds(0.1f);
    Tap(grid); // 0.125 s after the first
    EXPECT_TRUE(grid->isShaking);
    StepSeconds(0.175f); // 0.3 s after the first: a second shake would still run

    EXPECT_FALSE(grid->isShaking);
    EXPECT_FALSE(Tweens::IsTweening(grid->TweenShake()));
    EXPECT_TRUE(Approximately(grid->transform()->position(), rest, 1e-5f));
    EXPECT_NEAR(Yaw(grid), 0.0f, 1e-4f);
    EXPECT_TRUE(events->entries.empty());
}

// Each case starts at yaw 90, so a turn that slipped through would show as 180 after the 0.3 s
// wait. Being unlocked does not make a fixed shape turn.
TEST_F(TileTapTest, TapsThatDoNothing) {
    struct Case {
        const char* name;
        ShapeTypeEnum shape;
        LinkTypeEnum link;
        bool isHaveFixedPipe;
        GameState state;
    };
    const Case cases[] = {
        {"source", ShapeTypeEnum::Straight, LinkTypeEnum::In, false, GameState::Playing},
        {"finish", ShapeTypeEnum::Tee, LinkTypeEnum::Out, false, GameState::Playing},
        {"fixed, locked", ShapeTypeEnum::CornerFixed, LinkTypeEnum::Regular, false, GameState::Playing},
        {"fixed, unlocked", ShapeTypeEnum::TeeFixed, LinkTypeEnum::Regular, true, GameState::Playing},
        {"won", ShapeTypeEnum::Straight, LinkTypeEnum::Regular, false, GameState::Win},
        {"lost", ShapeTypeEnum::Watermill, LinkTypeEnum::Regular, false, GameState::Lose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseGrid* grid = AddTile(c.shape, {0, 0}, 1, c.link, c.isHaveFixedPipe);
        // A fixed shape starts locked unless isHaveFixedPipe is set: CornerFixed with false is
        // locked, TeeFixed with true is not, and neither are the four cases with other shapes.
        EXPECT_EQ(grid->isLock, IsFixedShape(c.shape) && !c.isHaveFixedPipe);
        Game()->SetGameState(c.state);
        const Vector3 rest = grid->transform()->position();

        Tap(grid);
        StepSeconds(0.3f);
        EXPECT_TRUE(events->entries.empty());
        EXPECT_NEAR(Yaw(grid), 90.0f, 1e-4f);
        EXPECT_EQ(grid->transform()->position(), rest);
        EXPECT_FALSE(grid->isShaking);

        Game()->SetGameState(GameState::Playing);
        GameObject::DestroyImmediate(grid->gameObject());
        board.tiles.clear();
    }
}

TEST_F(TileTapTest, OnlyASingleFingerThatHasJustTouchedTaps) {
    BaseGrid* grid = AddTile(ShapeTypeEnum::Straight, {0, 0});
    const Vector2 at = ScreenPoint(grid);
    // The first finger lands right on the tile, so it is the second one, 200 to the right in the
    // same frame, that stops the tap.
    input().InjectTouches({{0, at, TouchPhase::Began}, {1, at + Vector2(200.0f, 0.0f), TouchPhase::Began}});
    Step();
    grid->OnMouseDown(); // a press reported while the finger rests
    EXPECT_TRUE(events->entries.empty());
    EXPECT_FALSE(grid->isRotating);
}

TEST_F(TileTapTest, TwoQuickTapsTurnOnce) {
    BaseGrid* grid = AddTile(ShapeTypeEnum::Tee, {0, 0});
    Tap(grid);
    Step();
    // Lands in the third frame, 0.075 s into a turn of 0.15 s, and is dropped, not kept for later:
    // half a second on there is one start, one end and a yaw of 90.
    Tap(grid); // still turning
    StepSeconds(0.5f);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE), 1);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE_DONE), 1);
    EXPECT_NEAR(Yaw(grid), 90.0f, 1e-3f);
}

TEST_F(TileTapTest, FourTapsBringATileBackWithItsEndsWhereTheyWere) {
    // Starts at three quarter turns, so the yaw runs 270, 0, 90, 180, 270 and crosses the wrap on
    // the way.
    BaseGrid* grid = AddTile(ShapeTypeEnum::Corner, {1, 2}, 3);
    std::vector<Vector3> before;
    for (ModuleConnector* end : grid->ListActiveConnector())
        before.push_back(end->transform()->position());
    for (int i = 0; i < 4; ++i) {
        Tap(grid);
        // Longer than the 0.15 s turn, or the next tap would be ignored.
        StepSeconds(0.2f);
    }
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE), 4);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE_DONE), 4);
    EXPECT_NEAR(MathF::DeltaAngle(Yaw(grid), 270.0f), 0.0f, 1e-3f);
    const auto ends = grid->ListActiveConnector();
    for (std::size_t i = 0; i < ends.size(); ++i)
        EXPECT_TRUE(Approximately(ends[i]->transform()->position(), before[i], 1e-4f));
}

TEST_F(TileTapTest, UndoTurnsBackAndReportsOnlyTheEnd) {
    BaseGrid* grid = AddTile(ShapeTypeEnum::Straight, {0, 0});
    grid->Undo();
    StepSeconds(0.2f);
    EXPECT_NEAR(Yaw(grid), 270.0f, 1e-3f);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE), 0);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE_DONE), 1);
}

TEST_F(TileTapTest, TurnToATargetRunsItsCompletionBeforeReportingTheEnd) {
    BaseGrid* grid = AddTile(ShapeTypeEnum::Corner, {0, 0}, 1);
    // -1 tells a completion that never ran from one that ran before the event, which stores 0.
    int doneEventsAtCompletion = -1;
    grid->DoRotate(Vector3(0.0f, 270.0f, 0.0f),
                   [&] { doneEventsAtCompletion = events->Count(Events::ON_GRID_ROTATE_DONE); });
    EXPECT_TRUE(grid->isRotating);
    StepSeconds(0.2f);
    EXPECT_EQ(doneEventsAtCompletion, 0);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE_DONE), 1);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE), 0);
    EXPECT_NEAR(Yaw(grid), 270.0f, 1e-3f);

    // No frame is stepped after this call, so the yaw and the second end event have to be there
    // when it returns.
    grid->RotateToSolution(Vector3(0.0f, 90.0f, 0.0f)); // at once
    EXPECT_NEAR(Yaw(grid), 90.0f, 1e-3f);
    EXPECT_EQ(events->Count(Events::ON_GRID_ROTATE_DONE), 2);
}

TEST_F(TileTapTest, DustFollowsATurnOnlyWithTheDustSwitch) {
    for (bool dust : {false, true}) {
        SCOPED_TRACE(dust);
        Game()->isHaveDustRotate = dust;
        BaseGrid* grid = AddTile(ShapeTypeEnum::Straight, {0, 0});
        Tap(grid);
        StepSeconds(0.2f);
        std::vector<Transform*> puffs;
        for (Transform* child : grid->transform()->children())
            if (child->gameObject()->name().starts_with("Dust"))
                puffs.push_back(child);
        ASSERT_EQ(puffs.size(), dust ? 1u : 0u);
        for (const Transform* puff : puffs)
            EXPECT_EQ(puff->localPosition(), Vector3(0.0f, -0.5f, 0.0f));
        GameObject::DestroyImmediate(grid->gameObject());
        board.tiles.clear();
    }
}

TEST_F(TileTapTest, HintHighlightPulsesOnOwnMaterialsUntilCleared) {
    BaseGrid* grid = AddTile(ShapeTypeEnum::Straight, {0, 0});
    const auto pipeMaterial = grid->gridMesh->sharedMaterial();
    grid->StartHintEffect("HintPipe", "HintWater");
    EXPECT_TRUE(grid->isHinted);
    StepSeconds(0.4f);
    const auto own = grid->gridMesh->sharedMaterial();
    // The tile must have swapped in a different material: blending the shared one would light up
    // whatever else uses it.
    ASSERT_NE(own, pipeMaterial);
    EXPECT_EQ(own->shader(), "HintPipe");
    EXPECT_GT(own->GetFloat("_Blend"), 0.0f);
    EXPECT_EQ(grid->water->meshRenderer->sharedMaterial()->shader(), "HintWater");

    // Clearing brings back the very same material object and ends both pulses at once, with no
    // frame in between.
    grid->ClearHintEffect();
    EXPECT_EQ(grid->gridMesh->sharedMaterial(), pipeMaterial);
    EXPECT_FALSE(Tweens::IsTweening(grid->TweenHintGrid()));
    EXPECT_FALSE(Tweens::IsTweening(grid->TweenHintWater()));
}

} // namespace
