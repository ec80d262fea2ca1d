/*
 * Taps and undoes moves on a board of three corner tiles and checks the remaining moves, the move
 * count, the undo history, the sign and the raised events. A tap starts a turn that takes time, so
 * simulated time has to pass before the board accepts an undo. An undo returns a remaining move
 * and drops a history entry, while the move count stays as it was.
 */
#include "presentation/Indicator.h"
#include "puzzle/MoveHintScene.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

class MoveTest : public MoveHintScene {
protected:
    explicit MoveTest(GameModesEnum mode = GameModesEnum::LimitedSteps, int steps = 10)
        : MoveHintScene(mode, steps) {
        for (int x = 0; x < 3; ++x)
            tiles.push_back(AddTile(ShapeTypeEnum::Corner, {x, 0}));
        board->CreateSign();
        board->SetGameModeValue();
    }
    // 0.3 seconds is long enough for a turn to end, after which its done event has been raised and
    // an undo is allowed.
    void TapAndSettle(BaseGrid* g) {
        Tap(g);
        StepSeconds(0.3f);
    }
    // Gives null when there is no sign or it is not an Indicator, so the tests assert on it before
    // using it.
    Indicator* Sign() const { return dynamic_cast<Indicator*>(board->sign.Get()); }
    std::vector<BaseGrid*> tiles;
};

class SimpleModeMoveTest : public MoveTest {
protected:
    // Passes 10 steps although this mode has no limit: the test expects maxMove to be 0, so a
    // limit that leaked through would show.
    SimpleModeMoveTest() : MoveTest(GameModesEnum::Simple, 10) {}
};

TEST_F(MoveTest, ThreeTapsThenAnUndoGiveOneMoveBackButKeepTheCount) {
    ASSERT_NE(Sign(), nullptr);
    EXPECT_TRUE(Sign()->gameObject()->activeInHierarchy());
    EXPECT_EQ(board->maxMove, 10);
    for (BaseGrid* g : tiles)
        TapAndSettle(g);
    // Ten moves less three taps leaves 7; the undo below makes it 8 and shortens the history from
    // 3 entries to 2.
    EXPECT_EQ(board->moveRemaining, 7);
    EXPECT_EQ(board->moveCount, 3);
    EXPECT_EQ(Sign()->curValue, 7);

    ASSERT_TRUE(board->IsCanUndo());
    board->DoUndo();
    EXPECT_EQ(board->moveRemaining, 8);
    EXPECT_EQ(board->moveCount, 3);
    EXPECT_EQ(Sign()->curValue, 8);
    EXPECT_EQ(board->listMoveData.size(), 2u);
    // The numbers change inside DoUndo, but the tile needs time to turn back, so its angle is
    // checked only now.
    StepSeconds(0.3f);
    EXPECT_NEAR(Yaw(tiles[2]), 0.0f, 1e-3f);
    EXPECT_EQ(events->Count(EventList::GamePlay::ON_GRID_ROTATE), 3); // the undo turn is no new move
    EXPECT_EQ(events->Count(EventList::GamePlay::ON_GRID_ROTATE_DONE), 4);
}

TEST_F(MoveTest, TheSignGoesWithItsBoard) {
    Transform* holder = GameObject::Find("game_mode_signs")->transform();
    board->CreateSign(); // a second build of the same board replaces its sign
    Step();
    EXPECT_EQ(holder->childCount(), 1);
    GameObject::Destroy(board->gameObject());
    Step(2);
    EXPECT_EQ(holder->childCount(), 0);
}

TEST_F(MoveTest, SameTileAgainCostsNothingOnlyWithTheSwitch) {
    struct Case {
        bool isSameTileFree;
        int remaining;
        size_t history;
    };
    // Two taps on one tile: with the switch on, only the first costs a move and is recorded (10 to
    // 9, one entry); with it off, both are (10 to 8, two entries).
    for (const Case& c : {Case{true, 9, 1u}, Case{false, 8, 2u}}) {
        SCOPED_TRACE(c.isSameTileFree ? "free" : "counted");
        Game()->isRotateLastGridNotCountMove = c.isSameTileFree;
        // Both rounds share one board, so the counters, the history and the tile's angle all go
        // back to their start.
        board->maxMove = board->moveRemaining = 10;
        board->moveCount = 0;
        board->listMoveData.clear();
        tiles[0]->transform()->SetEulerAngles({0, 0, 0});

        TapAndSettle(tiles[0]);
        TapAndSettle(tiles[0]);
        EXPECT_EQ(board->moveCount, 2);
        EXPECT_EQ(board->moveRemaining, c.remaining);
        EXPECT_EQ(board->listMoveData.size(), c.history);

        board->DoUndo();
        StepSeconds(0.3f);
        EXPECT_NEAR(Yaw(tiles[0]), 90.0f, 1e-3f); // back once, not to where it started
        EXPECT_EQ(board->listMoveData.size(), c.history - 1);
    }
}

TEST_F(MoveTest, UndoIsRefusedWhileTheLastTileTurnsAndWithNoHistory) {
    EXPECT_FALSE(board->IsCanUndo());
    Tap(tiles[1]);
    Step();
    EXPECT_FALSE(board->IsCanUndo());
    StepSeconds(0.3f);
    EXPECT_TRUE(board->IsCanUndo());
}

TEST_F(MoveTest, SpendingTheLimitLosesOnTheTurnThatEndsIt) {
    // Both values are lowered together, so the second tap takes the remaining moves from 2 to 0.
    board->maxMove = board->moveRemaining = 2;
    TapAndSettle(tiles[0]);
    EXPECT_EQ(events->Count(EventList::GamePlay::LEVEL_LOSE), 0);
    TapAndSettle(tiles[1]);
    EXPECT_EQ(events->Count(EventList::GamePlay::LEVEL_LOSE), 1);
}

TEST_F(SimpleModeMoveTest, CountsAndRecordsMovesButHasNoLimitAndNoSign) {
    for (BaseGrid* g : tiles)
        TapAndSettle(g);
    EXPECT_EQ(board->moveCount, 3);
    EXPECT_EQ(board->listMoveData.size(), 3u);
    EXPECT_EQ(board->moveRemaining, 0);
    EXPECT_EQ(board->maxMove, 0);
    // The sign object exists in this mode too; it is merely inactive.
    ASSERT_NE(Sign(), nullptr);
    EXPECT_FALSE(Sign()->gameObject()->activeSelf());
    // With no limit there is nothing to give back, so the undo must not raise moveRemaining above
    // 0.
    board->DoUndo();
    EXPECT_EQ(board->moveRemaining, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(events->Count(EventList::GamePlay::LEVEL_LOSE), 0);
}

} // namespace
