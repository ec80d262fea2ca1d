// The level cycle in the running game: what a win and a loss save and when, the play-level
// analytics on a replay, the move limit, and the command line's switches reaching the first level.
#include "BoardTestScene.h"
#include "framework/EventList.h"
#include "puzzle/GameController.h"
#include "ui/UIController.h"

using namespace Kelvo;
using namespace Kelvo::Testing;
namespace Events = Kelvo::EventList::GamePlay;

namespace {

using FlowTest = BoardScene;

Options AtLevel(int level) {
    Options o;
    o.level = level;
    return o;
}

TEST_F(FlowTest, AWinOnLevelFiveIsSavedAsSixBeforeTheWinScreenShows) {
    Start(RowBoard("Win", 3, {1}), AtLevel(5));
    std::optional<int> storedAtWin;
    std::optional<UIGroup::Screen> screenAtWin;
    // Both values are taken inside the event. Once StepUntil returns, the interface has already
    // moved on to the win screen, and the order of save and screen change could no longer be seen.
    log->onEvent = [&](std::string_view e) {
        if (e != Events::LEVEL_WIN)
            return;
        storedAtWin = Stored() ? std::optional<int>(Stored()->level) : std::nullopt;
        screenAtWin = UI().currentScreen();
    };
    // A straight looks the same after half a turn, so one more quarter turn completes the row.
    ASSERT_TRUE(Tap(Tile(1, 0)));
    ASSERT_TRUE(StepUntil([&] { return log->Count(Events::LEVEL_WIN) > 0; }));
    EXPECT_EQ(storedAtWin, 6);
    EXPECT_EQ(screenAtWin, UIGroup::Screen::InGame);
    EXPECT_EQ(UI().currentScreen(), UIGroup::Screen::LevelWin);
    EXPECT_EQ(Player().level, 6);
}

TEST_F(FlowTest, ALossSavesTheLevelUnchangedAndItsReplayIsNoFirstPlay) {
    // Two tiles are off and one move is allowed: straightening tile 1 leaves tile 2 blocking the
    // row, so the move is spent without a win.
    TestBoard board = RowBoard("Lose", 4, {1, 2});
    board.mode = GameModesEnum::LimitedSteps;
    board.steps = 1;
    Start(board, AtLevel(5));
    EXPECT_EQ(Logged("AnalyticMockEvent play_level:"), 1);
    EXPECT_EQ(Logged("AnalyticMockEvent play_level_first_time:"), 1);
    EXPECT_EQ(Logged("AnalyticMock SetUserProperty: Level; 5"), 1);

    ASSERT_TRUE(Tap(Tile(1, 0)));
    ASSERT_EQ(log->Count(Events::LEVEL_LOSE), 1);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->level, 5);
    EXPECT_EQ(UI().currentScreen(), UIGroup::Screen::LevelLose);

    // The reference empties when the lost board is destroyed. Waiting for that as well as for a
    // current level keeps the old board from being taken for the replay.
    const Ref<LevelObject> lost(&Board());
    Controllers::Get<UIController>()->OnClickRetry();
    ASSERT_TRUE(StepUntil([&] { return !lost && Group().curLevelObj; }));
    EXPECT_EQ(Player().level, 5);
    EXPECT_EQ(game().gameState, GameState::Playing);
    // The counts run over the whole test, so 2 means one event for the first play and one for the
    // replay, while 1 means the replay added nothing.
    EXPECT_EQ(Logged("AnalyticMockEvent play_level:"), 2);
    EXPECT_EQ(Logged("AnalyticMockEvent play_level_first_time:"), 1);
    // Without a level in the prefix this counts the property at whatever value, so a repeat with
    // another number would show too.
    EXPECT_EQ(Logged("AnalyticMock SetUserProperty: Level;"), 1);
    EXPECT_EQ(Logged("AnalyticMockEvent play_level_5:"), 2);
}

TEST(FlowNumberedLevelEvent, GoesOutForLevelsWhoseDigitsAfterTheFirstAreZero) {
    // A single digit has nothing after it and passes. 300 leaves 00 and passes, while 310 leaves
    // 10 and fails on the 1.
    const struct {
        int level;
        bool numbered;
    } cases[] = {{1, true},   {7, true},    {10, true},   {11, false},   {20, true},
                 {300, true}, {310, false}, {2000, true}, {2001, false}, {10000, true}};
    for (const auto& c : cases)
        EXPECT_EQ(GameController::IsNumberedLevelEvent(c.level), c.numbered) << c.level;
}

// One board, the taps made on it and the outcome expected. The wins and losses are exact event
// counts, and both are 0 when the level simply goes on.
struct LimitCase {
    const char* name;
    int steps;
    std::set<int> wrong; // tiles of a four-long row a quarter turn off
    bool isFreeMove;
    // Must not exceed the size of `wrong`, because the test walks that set without checking for
    // its end.
    int taps; // on the wrong tiles, in order
    int wins;
    int losses;
    int maxMove;
    // GoogleTest finds this through the argument's type and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class FlowLimitTest : public BoardScene, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FlowLimitTest, TheLastMoveWinsWhenItCompletesThePathAndLosesOtherwise) {
    const LimitCase& c = GetParam();
    // Has to be set before Start, since the board takes its move limit while it is built: with
    // free moves a limit of 1 becomes a maxMove of 0.
    game().isFreeMove = c.isFreeMove;
    TestBoard board = RowBoard("Limit", 4, c.wrong);
    board.mode = GameModesEnum::LimitedSteps;
    board.steps = c.steps;
    Start(board);
    EXPECT_EQ(Board().maxMove, c.maxMove);
    auto next = c.wrong.begin();
    for (int i = 0; i < c.taps; ++i, ++next)
        ASSERT_TRUE(Tap(Tile(*next, 0)));
    // The counts are read well after the last tap, so a late win after a loss, or a second event
    // of either kind, would be caught as well.
    StepSeconds(6.0f);
    EXPECT_EQ(log->Count(Events::LEVEL_WIN), c.wins);
    EXPECT_EQ(log->Count(Events::LEVEL_LOSE), c.losses);
    // Free moves are still counted although none are ever remaining: two taps give a moveCount of
    // 2 and a moveRemaining of 0.
    if (c.isFreeMove) {
        EXPECT_EQ(Board().moveRemaining, 0);
        EXPECT_EQ(Board().moveCount, c.taps);
    }
}

// The case name becomes the end of the test's name, so it has to be unique within the list and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Limits, FlowLimitTest,
    ::testing::Values(LimitCase{"CompletingLastMoveWins", 1, {1}, false, 1, 1, 0, 1},
                      LimitCase{"OtherLastMoveLoses", 1, {1, 2}, false, 1, 0, 1, 1},
                      LimitCase{"FreeMoveNeverLoses", 1, {1, 2}, true, 1, 0, 0, 0},
                      LimitCase{"FreeMoveStillWins", 1, {1, 2}, true, 2, 1, 0, 0},
                      // The solved copy's instant turns while the level is built already count.
                      LimitCase{"LimitZeroIsLostAtTheFirstCompletedTurn", 0, {1}, false, 0, 0, 1, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FlowTest, SwitchesFromTheCommandLineAreSetBeforeTheFirstLevelIsBuilt) {
    TestBoard board = RowBoard("Switches", 4, {1, 2});
    board.mode = GameModesEnum::LimitedSteps;
    board.steps = 1;
    Options options;
    // The values arrive as text and are converted to the field's type, so "3" has to read back as
    // 3.0.
    options.set = {{"isFreeMove", "true"}, {"waterSpeed", "3"}};
    Start(board, options);
    EXPECT_TRUE(game().isFreeMove);
    EXPECT_EQ(game().waterSpeed, 3.0f);
    // Built without a move limit, so the move that would have been the last does not lose.
    EXPECT_EQ(Board().maxMove, 0);
    ASSERT_TRUE(Tap(Tile(1, 0)));
    EXPECT_EQ(log->Count(Events::LEVEL_LOSE), 0);
}

} // namespace
