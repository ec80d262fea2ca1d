// Level assembly in the running game: the camera fit, the fixed tiles picked from the solved copy,
// and the board's orientation.
#include "framework/EventList.h"
#include "puzzle/BoardTestScene.h"

#include <cmath>

using namespace Kelvo;
using namespace Kelvo::Testing;
namespace Events = Kelvo::EventList::GamePlay;

namespace {

using LevelAssemblyTest = BoardScene;

// Shown as designed: board x runs across the view.
void Unturned(GameConfig& config) {
    // Each entry gets the same zero rotation, so the result does not depend on which one the level
    // uses.
    for (LevelConfig& entry : config.levelConfig.listLevelConfig)
        entry.listRotateConfig = {{Vector3(0.0f), true}};
}

void FixedPipes(GameConfig& config, float maxPercent) {
    config.fixedPipeConfig.listFixedPipeInfo = {{true, 1, 0.0f, maxPercent}};
}

// Tiles of the board and of its solved copy are different objects, so picks are compared by board
// id, in order.
std::vector<Vector2Int> IdsOf(const std::vector<BaseGrid*>& tiles) {
    std::vector<Vector2Int> ids;
    for (const BaseGrid* t : tiles)
        ids.push_back(t->boardId);
    return ids;
}

TEST_F(LevelAssemblyTest, CameraSizeFollowsTheBoardsShareOfTheViewTimesTheCloudScale) {
    Start(RowBoard("Fit", 2), {}, Unturned);
    Camera& cam = *Group().mainCamera;
    BaseGrid* left = Tile(0, 0);
    BaseGrid* right = Tile(1, 0);
    // orthographicSize is half the height of the view, so the width at size 5 is 2 * 5 * aspect.
    // The spans below are multiples of this width.
    const float viewWidthAtFive = 2.0f * 5.0f * cam.aspect();
    const float cloud = Pool::Get<GameConfig>()->levelIntroConfig.cameraSizeScale;
    // At size 30 the view is six times as wide as at 5, exactly the distance between the tiles for
    // a span of 6; at size 7 it is 1.4 times as wide for a span of 1.2.
    const struct {
        float span;
        float size;
    } cases[] = {{0.5f, 4.8f}, {1.2f, 7.0f}, {6.0f, 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        // Off the camera's centre line, so the fit has to move the camera.
        left->transform()->SetPosition({3.0f, 0.0f, 0.0f});
        right->transform()->SetPosition({3.0f + c.span * viewWidthAtFive, 0.0f, 0.0f});
        // The intro type is set before each fit because it decides the size: None gives the plain
        // one, FadeInCloud the same multiplied by cameraSizeScale.
        game().levelIntro = LevelIntroType::None;
        Group().SetCameraFitLevel();
        EXPECT_NEAR(cam.orthographicSize, c.size, 1e-4f);
        EXPECT_NEAR(Board().GetCenterPos(cam), 0.5f, 1e-4f);
        game().levelIntro = LevelIntroType::FadeInCloud;
        Group().SetCameraFitLevel();
        EXPECT_NEAR(cam.orthographicSize, c.size * cloud, 1e-4f);
    }
}

TEST_F(LevelAssemblyTest, CentringStopsOnceWithinAHundredthOrAfterTenMoves) {
    Start(RowBoard("Centre", 2), {}, Unturned);
    Camera& cam = *Group().mainCamera;
    Tile(0, 0)->transform()->SetPosition({2.0f, 0.0f, 0.0f});
    Tile(1, 0)->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    const Vector3 from = cam.transform()->position();
    // A rolled camera: each move along world x takes only part of the offset off the view.
    const struct {
        float roll;
        bool givesUp;
    } cases[] = {{45.0f, false}, {60.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        cam.transform()->SetPosition(from);
        cam.transform()->SetEulerAngles({90.0f, 0.0f, c.roll});
        // The world x part of the offset is right().x of it, and moving by that much shifts the
        // view by right().x of the move. Each move therefore removes right().x squared of the
        // offset and leaves keep: 0.5 at 45 degrees, 0.75 at 60.
        const float keep = 1.0f - cam.transform()->right().x * cam.transform()->right().x;
        // The first fit settles the camera size, since the offset is a share of the view and
        // depends on it. The position is then put back, so that before is measured at the size the
        // second fit works with.
        Group().SetCameraFitLevel();
        cam.transform()->SetPosition(from);
        const float before = Board().GetCenterPos(cam) - 0.5f;
        Group().SetCameraFitLevel();
        const float after = std::fabs(Board().GetCenterPos(cam) - 0.5f);
        // Makes sure the numbers reach the intended branch: nine moves leave 0.5^9, about 0.002,
        // of the offset at 45 degrees but 0.75^9, about 0.075, at 60.
        ASSERT_EQ(std::fabs(before) * std::pow(keep, 9.0f) > 0.01f, c.givesUp);
        if (c.givesUp) {
            // Still off after nine moves: the tenth is the last.
            EXPECT_NEAR(after / std::fabs(before), std::pow(keep, 10.0f), 1e-3f);
        } else {
            // The last move started within 0.01, the one before it outside.
            EXPECT_LE(after, 0.01f * keep);
            // With keep at 0.5 the final offset lies above 0.0025 and is at most 0.005.
            EXPECT_GT(after, 0.01f * keep * keep);
        }
    }
}

TEST_F(LevelAssemblyTest, AShortShareOfFixedPipesFixesExactlyOneTileTheSameForTheSameLevel) {
    // Eight water tiles: 0.05 of them rounds to 0, raised to one.
    Start(RowBoard("FixOne", 8, {1, 2, 3, 4, 5, 6}), {}, [](GameConfig& c) { FixedPipes(c, 0.05f); });
    int locked = 0;
    for (const auto& t : Board().listGrid)
        locked += t->isLock ? 1 : 0;
    EXPECT_EQ(locked, 1);
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        const auto picked = Group().GetListFixedGrid(Solved(), level);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(IdsOf(Group().GetListFixedGrid(Solved(), level)), IdsOf(picked));
        // The board was built for the player's level, so this is the pick that can be found on it.
        // The picked tile belongs to the solved copy and is looked up on the board by its id.
        if (level == Player().level) {
            EXPECT_TRUE(Tile(picked[0]->boardId.x, picked[0]->boardId.y)->isLock);
        }
    }
}

TEST_F(LevelAssemblyTest, TheSourceAndTheFinishAreNeverFixed) {
    // Asks for up to every water tile: more than there are candidates.
    Start(RowBoard("FixAll", 5, {1, 2, 3}), {}, [](GameConfig& c) { FixedPipes(c, 1.0f); });
    // The share may fall below the maximum at a given level, so the largest pick over 40 levels is
    // the one that has to reach all three middle tiles.
    std::size_t most = 0;
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE(level);
        const auto picked = Group().GetListFixedGrid(Solved(), level);
        const std::set<BaseGrid*> distinct(picked.begin(), picked.end());
        EXPECT_EQ(distinct.size(), picked.size());
        for (const BaseGrid* t : picked)
            EXPECT_FALSE(t->isSource || t->isFinish);
        most = std::max(most, picked.size());
    }
    EXPECT_EQ(most, 3u);
}

TEST_F(LevelAssemblyTest, FixedTilesStandSolvedAndATapOnlyShakesThem) {
    Start(RowBoard("FixTap", 8, {1, 2, 3, 4, 5, 6}), {}, [](GameConfig& c) { FixedPipes(c, 0.5f); });
    std::vector<BaseGrid*> fixed;
    for (const auto& t : Board().listGrid)
        if (t->isLock)
            fixed.push_back(t.Get());
    // Without a fixed tile the loop below would check nothing.
    ASSERT_FALSE(fixed.empty());
    // The order counts too: the picks have to come back in the order of listGrid.
    EXPECT_EQ(IdsOf(fixed), IdsOf(Group().GetListFixedGrid(Solved(), Player().level)));
    for (BaseGrid* t : fixed) {
        SCOPED_TRACE(t->boardId.x);
        const BaseGrid* solved = Solved().GetGrid(t->boardId);
        // Local rotations leave out how each board itself is turned.
        EXPECT_LT(Angle(t->transform()->localRotation(), solved->transform()->localRotation()), 0.01f);
        const Quaternion before = t->transform()->rotation();
        ASSERT_TRUE(Tap(t));
        EXPECT_TRUE(t->isShaking);
        // Half a second is enough for the shake to end, after which the tile must be back at the
        // rotation it had before the tap.
        StepSeconds(0.5f);
        EXPECT_FALSE(t->isShaking);
        EXPECT_LT(Angle(t->transform()->rotation(), before), 0.01f);
    }
    EXPECT_EQ(log->Count(Events::ON_GRID_ROTATE), 0);
    EXPECT_EQ(game().gameState, GameState::Playing);
}

struct OrientationCase {
    const char* name;
    // Without a value the rotation entries of the config are left as they are.
    std::optional<Vector3> own;
    Vector3 shown;
    friend void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }
};

class LevelOrientationTest : public BoardScene, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(LevelOrientationTest, BoardAndSolvedCopyAreTurnedAlike) {
    const OrientationCase& c = GetParam();
    Start(RowBoard("Turn", 3, {1}), {}, [&](GameConfig& config) {
        if (c.own)
            for (LevelConfig& entry : config.levelConfig.listLevelConfig)
                entry.listRotateConfig = {{*c.own, true}};
    });
    EXPECT_LT(Angle(Board().transform()->rotation(), Euler(c.shown)), 0.01f);
    EXPECT_LT(Angle(Solved().transform()->rotation(), Euler(c.shown)), 0.01f);
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Orientations, LevelOrientationTest,
    ::testing::Values(OrientationCase{"WithoutItsOwn", std::nullopt, {0.0f, 90.0f, 0.0f}},
                      OrientationCase{"ItsOwn", Vector3(0.0f, 180.0f, 0.0f), {0.0f, 180.0f, 0.0f}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
