// The board in the running game: the trace, the win test with leaks, draining and spilling after a
// turn, the water handed on pipe after pipe, and the win announced after the visible water arrives.
#include "BoardTestScene.h"
#include "framework/EventList.h"
#include "presentation/EndingCameraPos.h"
#include "presentation/Waterfall.h"

using namespace Kelvo;
using namespace Kelvo::Testing;
namespace Events = Kelvo::EventList::GamePlay;

namespace {

using BoardTest = BoardScene;
using Shape = ShapeTypeEnum;
using Link = LinkTypeEnum;

// Quarter turns: straight 0 = left-right, 1 = up-down; corner 0 = right-down, 1 = down-left,
// 2 = left-up, 3 = up-right; tee 0 = up-left-down, 1 = right-up-left, 2 = down-right-up, 3 = left-down-right.

TEST_F(BoardTest, TraceListsTheSourceThenJoinedNeighboursBreadthFirstEachOnce) {
    // Two loops around the tee at (1, 1): (1, 2) and (1, 0) are each joined from two sides. Listed
    // out of trace order; the finish at (2, 0) meets nothing.
    Start({"Trace",
           3,
           3,
           {{1, 0, Shape::Corner, 2, 2},
            {2, 0, Shape::Straight, 1, 1, Link::Out},
            {1, 2, Shape::Corner, 1, 1},
            {1, 1, Shape::Tee, 0, 0},
            {0, 0, Shape::Corner, 3, 3},
            {0, 2, Shape::Corner, 0, 0},
            {0, 1, Shape::Tee, 2, 2, Link::In}}});
    // The source's three neighbours come first, then theirs. (1, 2) is reached from (0, 2) and
    // again from the tee at (1, 1), and (1, 0) from (0, 0) and the tee, yet each is listed once.
    // The finish at (2, 0) stands upright, so it joins nothing and is left out.
    const std::vector<Vector2Int> order{{0, 1}, {0, 2}, {0, 0}, {1, 1}, {1, 2}, {1, 0}};
    EXPECT_EQ(Ids(Board().listGridHaveWater), order);
    // A second trace has to rebuild the list, not add to it.
    Board().SetListGridHaveWater();
    EXPECT_EQ(Ids(Board().listGridHaveWater), order);
}

TEST_F(BoardTest, APathToTheFinishWithALeakDoesNotWinAndClosingTheLeakWins) {
    // Source (0, 0) -> tee (1, 0) -> finish (1, 1); the tee's right branch runs through the corner
    // (2, 0), which spills downwards until it is turned up into the corner (2, 1) that leads back
    // into the finish.
    Start({"Leak",
           3,
           2,
           {{0, 0, Shape::Straight, 0, 0, Link::In},
            {1, 0, Shape::Tee, 1, 1},
            {2, 0, Shape::Corner, 1, 2},
            {1, 1, Shape::Tee, 2, 2, Link::Out},
            {2, 1, Shape::Corner, 1, 1}}});
    BaseGrid* leaking = Tile(2, 0);
    // Long enough for the water to reach the finish and the leak, so the missing win is not just a
    // matter of waiting.
    StepSeconds(8.0f);
    EXPECT_TRUE(Board().Contains(Board().listGridHaveWater, Tile(1, 1)));
    EXPECT_FALSE(Board().CheckWin());
    EXPECT_EQ(log->Count(Events::LEVEL_WIN), 0);
    EXPECT_EQ(game().gameState, GameState::Playing);
    const auto ends = leaking->ListActiveConnector();
    // The leaking corner is joined to the tee on its left, so the end without a neighbour is the
    // one that points down.
    const auto free = std::find_if(ends.begin(), ends.end(), [](auto* c) { return !c->IsHaveConnector(); });
    ASSERT_NE(free, ends.end());
    EXPECT_EQ((*free)->WaterState, WaterStateEnum::WaterFall);

    // One turn takes the corner from down-left to left-up, which closes the last open end. The win
    // test passes at once, while the event still waits for the water.
    ASSERT_TRUE(Tap(leaking));
    EXPECT_TRUE(Board().CheckWin());
    ASSERT_TRUE(StepUntil([&] { return log->Count(Events::LEVEL_WIN) > 0; }));
    EXPECT_EQ(UI().currentScreen(), UIGroup::Screen::LevelWin);
    EXPECT_EQ(Player().level, 2);
}

// Tile 4 is turned out of line, so the water runs through tiles 0 to 3 and spills at the end of
// tile 3. Turning tile 2 then breaks the row in the middle: the part before it must stay full and
// spill at its new end, the part behind it must run dry.
TEST_F(BoardTest, TurningAWetTileDrainsWhatItCutsOffAndSpillsWhereTheJoinWasLost) {
    Start(RowBoard("Drain", 6, {4}));
    std::vector<BaseGrid*> row;
    for (int x = 0; x < 6; ++x)
        row.push_back(Tile(x, 0));
    ASSERT_TRUE(
        StepUntil([&] { return IsFull(row[0]) && IsFull(row[1]) && IsFull(row[2]) && IsFull(row[3]); }));
    ModuleConnector* endOf1 = EndToward(row[1], row[2]->transform()->position());
    ModuleConnector* endOf3 = EndToward(row[3], row[4]->transform()->position());
    ASSERT_EQ(endOf3->WaterState, WaterStateEnum::WaterFall);

    ASSERT_TRUE(Tap(row[2]));
    // The trace is already cut when the tap returns; the water itself needs more frames to drain.
    EXPECT_EQ(Ids(Board().listGridHaveWater), (std::vector<Vector2Int>{{0, 0}, {1, 0}}));
    // The upstream end that lost its neighbour spills at once.
    EXPECT_EQ(endOf1->WaterState, WaterStateEnum::WaterFall);
    ASSERT_TRUE(endOf1->waterfall);
    EXPECT_TRUE(endOf1->waterfall->meshRenderer->enabled());
    EXPECT_TRUE(endOf1->waterfall->particleSystem->activeSelf());
    // The end that spilled downstream is cut off with its tile and stops pouring.
    EXPECT_EQ(endOf3->WaterState, WaterStateEnum::WaterTurnOff);
    EXPECT_FALSE(endOf3->waterfall->particleSystem->activeSelf());
    // Tile 3 loses its join with tile 2 and never had one with tile 4, so neither end has a
    // neighbour left.
    for (ModuleConnector* c : row[3]->ListActiveConnector())
        EXPECT_FALSE(c->IsHaveConnector());

    StepSeconds(1.0f);
    EXPECT_EQ(Highest(row[2]), 0.0f);
    EXPECT_EQ(Highest(row[3]), 0.0f);
    EXPECT_TRUE(IsFull(row[0]));
    EXPECT_TRUE(IsFull(row[1]));
}

// Only tile 1 is out of line, so one tap completes the row. The test follows the water frame by
// frame to show that no pipe starts before the previous one shows water at its exit, and that the
// win comes last.
TEST_F(BoardTest, WaterIsHandedOnPipeAfterPipeAndTheWinWaitsForItAtTheExit) {
    Start(RowBoard("Relay", 6, {1}));
    std::vector<BaseGrid*> row;
    for (int x = 0; x < 6; ++x)
        row.push_back(Tile(x, 0));
    ASSERT_TRUE(StepUntil([&] { return IsFull(row[0]); }));
    ASSERT_TRUE(Tap(row[1]));
    // Decided by the trace at once, shown only when the water gets there.
    EXPECT_TRUE(game().IsWin());
    EXPECT_FALSE(game().isShowWin);
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(Highest(row[static_cast<std::size_t>(k)]), 0.0f) << k;

    std::vector<ModuleConnector*> outgoing;
    // For each tile, the end that faces the next one. The last tile has no next one, so its finish
    // connector takes that place.
    for (int k = 0; k < 5; ++k)
        outgoing.push_back(EndToward(row[static_cast<std::size_t>(k)],
                                     row[static_cast<std::size_t>(k + 1)]->transform()->position()));
    outgoing.push_back(row[5]->FinishConnector());
    // The visible mark is a height but GetWaterLevel is a fraction, so the mark is divided by the
    // full height.
    const float visible = Style().yBecomeVisible / Style().yAtFullFilled;
    std::vector<int> rises(6, -1);
    std::vector<int> shows(6, -1);
    int endingFrame = -1;
    float endingTime = 0.0f;
    for (int f = 1; f <= 1800 && log->Count(Events::LEVEL_WIN) == 0; ++f) {
        Step();
        // Keeps the first frame in which each tile holds water and the first in which water shows
        // at its exit; -1 means not yet.
        for (std::size_t k = 0; k < 6; ++k) {
            if (rises[k] < 0 && Highest(row[k]) > 0.0f)
                rises[k] = f;
            if (shows[k] < 0 && outgoing[k]->GetWaterLevel() > visible)
                shows[k] = f;
        }
        if (endingFrame < 0 && game().isShowWin) {
            endingFrame = f;
            endingTime = Time::time();
        }
    }
    ASSERT_EQ(log->Count(Events::LEVEL_WIN), 1);
    // Starts at 1 because tile 0 was full before the tap, and stops at 4 because tile 5 has no
    // pipe to hand water to.
    for (std::size_t k = 1; k < 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_GT(shows[k], 0);
        EXPECT_GT(rises[k + 1], shows[k]);
    }
    ASSERT_GT(shows[5], 0);
    EXPECT_GT(endingFrame, shows[5]);
    // The announcement follows the start of the ending by 0.3 s. Both are seen at whole frames, so
    // one frame of slack is allowed, plus a little for rounding.
    EXPECT_NEAR(log->Last(Events::LEVEL_WIN)->time - endingTime, 0.3f, kDt * 1.01f);
}

// One way a level can end, with the delay in seconds between the start of the ending and the win
// event. PrintTo lets the test output show the name instead of raw bytes.
struct EndingCase {
    const char* name;
    bool endingView;
    bool isHaveAnimEnding;
    LevelIntroType intro;
    float delay;
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class WinAnnouncementTest : public BoardScene, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(WinAnnouncementTest, ComesAfterTheEndingDelay) {
    const EndingCase& c = GetParam();
    // Both settings are made before the level starts, so they are in place when the board is set
    // up.
    game().isHaveAnimEnding = c.isHaveAnimEnding;
    game().levelIntro = c.intro;
    Start(RowBoard("Ending", 3, {1}));
    Camera* cam = Group().mainCamera.Get();
    const Vector3 view(1.5f, 30.0f, -2.0f);
    if (c.endingView) {
        GameObject* marker = GameObject::Create("EndingView", Board().transform());
        marker->AddComponent<EndingCameraPos>();
        marker->transform()->SetPosition(view);
        marker->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
        // The marker's camera only carries the view size for the ending. It is switched off so
        // that it does not draw.
        auto* markerCam = marker->AddComponent<Camera>();
        markerCam->orthographicSize = 9.0f;
        markerCam->SetEnabled(false);
    }
    ASSERT_TRUE(Tap(Tile(1, 0)));
    ASSERT_TRUE(StepUntil([&] { return game().isShowWin; }));
    const float start = Time::time();
    const Vector3 cameraAtStart = cam->transform()->position();
    ASSERT_TRUE(StepUntil([&] { return log->Count(Events::LEVEL_WIN) > 0; }, 600));
    EXPECT_NEAR(log->Last(Events::LEVEL_WIN)->time - start, c.delay, kDt * 1.01f);
    // The camera moves only if there is an ending view and the flight is switched on; otherwise it
    // must stay where it was when the ending began.
    if (c.endingView && c.isHaveAnimEnding) {
        EXPECT_TRUE(Approximately(cam->transform()->position(), view, 1e-3f));
        EXPECT_NEAR(cam->orthographicSize, 9.0f, 1e-3f);
    } else {
        EXPECT_TRUE(Approximately(cam->transform()->position(), cameraAtStart, 1e-5f));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WinAnnouncementTest,
    ::testing::Values(EndingCase{"NoEndingView", false, true, LevelIntroType::None, 0.3f},
                      EndingCase{"EndingViewWithoutFlight", true, false, LevelIntroType::None, 1.0f},
                      EndingCase{"EndingViewWithFlight", true, true, LevelIntroType::None, 3.0f},
                      EndingCase{"CloudIntro", false, false, LevelIntroType::FadeInCloud,
                                 0.3f + 0.8f / 3.0f}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
