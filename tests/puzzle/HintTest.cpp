/*
 * Checks how many tiles a hint covers, which ones it takes and what it does to them. The fixtures
 * lay matching tiles on a play board and a solved board and list the solved ones as the path; a
 * hint follows that path and turns the play tile at the same place to the solved angle. Under WCF
 * it takes the first tiles that are wrong, while under WCP it carries on behind the last hinted
 * tile whether the next ones are wrong or not. After a hint the tests wait 0.3 s, so that the
 * turns are over before angles are compared.
 */
#include "puzzle/HintData.h"
#include "puzzle/MoveHintScene.h"

#include <cmath>
#include <ranges>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

TEST(HintCountTest, ShareOfThePathRoundsHalfUpAndNeverToZero) {
    ResetRegistries();
    struct Case {
        std::vector<float> percents;
        int hintVer;
        int pathLength;
        int expected;
    };
    const Case cases[] = {
        {{0.2f}, 1, 12, 2},              // 2.4
        {{0.25f}, 1, 10, 3},             // 2.5
        {{0.01f}, 1, 10, 1},             // 0.1 -> 0 -> 1
        {{0.1f, 0.5f, 0.3f}, 0, 10, 1},  // below the list: the first
        {{0.1f, 0.5f, 0.3f}, 2, 10, 5},  // 1-based
        {{0.1f, 0.5f, 0.3f}, 99, 10, 3}, // past the list: the last
        {{0.5f}, 1, 0, 1},               // an empty path still asks for one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hintVer " << c.hintVer << ", path " << c.pathLength);
        // HintCount takes the version from the pooled Game and not from the config, so each case
        // has to set it there before asking.
        Pool::Get<Game>()->hintVer = c.hintVer;
        HintConfig config;
        config.listHintGridPercent = c.percents;
        EXPECT_EQ(config.HintCount(c.pathLength), c.expected);
    }
    ResetRegistries();
}

class HintTest : public MoveHintScene {
protected:
    struct Pair {
        BaseGrid* play;
        BaseGrid* solution;
    };
    // A tile on both boards at x, turned `play` and `solution` quarter turns; it joins the solved path.
    Pair AddPathTile(ShapeTypeEnum shape, int x, int play, int solution,
                     LinkTypeEnum link = LinkTypeEnum::Regular) {
        Pair p{MakeTile(board.Get(), shape, {x, 0}, play, link),
               MakeTile(solved.Get(), shape, {x, 0}, solution, link)};
        // The path follows the order of these calls, so a fixture has to add its tiles from the
        // source to the finish.
        solved->listGridHaveWater.emplace_back(p.solution);
        return p;
    }
    // With a single share in the list every hintVer ends up at it, so the tests need not set a
    // version number.
    void SetPercent(float percent) { Config()->hintConfig.listHintGridPercent = {percent}; }
    // A highlight is nothing more than this tween running, so there is no separate flag to
    // compare.
    static bool IsHighlighted(const BaseGrid* g) { return Tweens::IsTweening(g->TweenHintGrid()); }
};

// A path on which each inner tile stands for one reason to be chosen or passed over. In order
// these are locked, right, half a turn off, and then three that are really wrong.
class WcfHintTest : public HintTest {
protected:
    WcfHintTest() {
        Game()->hintVersionType = HintVersion::WCF;
        source = AddPathTile(ShapeTypeEnum::Straight, 0, 1, 1, LinkTypeEnum::In);
        locked = AddPathTile(ShapeTypeEnum::Corner, 1, 0, 1);
        // This tile is wrong and comes first on the path, so the lock alone keeps it from being
        // chosen.
        locked.play->SetLock(true);
        right = AddPathTile(ShapeTypeEnum::Corner, 2, 2, 2);
        // 3 and 1 quarter turns differ by 180 degrees, which makes no difference to a straight, so
        // it counts as right.
        halfTurned = AddPathTile(ShapeTypeEnum::Straight, 3, 3, 1);
        wrongCorner = AddPathTile(ShapeTypeEnum::Corner, 4, 0, 1);
        wrongTee = AddPathTile(ShapeTypeEnum::Tee, 5, 3, 2);
        wrongLater = AddPathTile(ShapeTypeEnum::Straight, 6, 1, 0);
        finish = AddPathTile(ShapeTypeEnum::Corner, 7, 0, 3, LinkTypeEnum::Out);
        SetPercent(0.3f); // 6 tiles between the ends: 1.8 -> 2
    }
    Pair source{}, locked{}, right{}, halfTurned{}, wrongCorner{}, wrongTee{}, wrongLater{}, finish{};
};

TEST_F(WcfHintTest, PicksTheFirstWrongTilesSkippingLockedRightAndHalfTurnedStraights) {
    // The source and the finish are left out, which makes six of the eight tiles.
    const std::vector<BaseGrid*> path = solved->GetListGridToHint();
    ASSERT_EQ(path.size(), 6u);
    EXPECT_EQ(path.front(), locked.solution);
    EXPECT_EQ(path.back(), wrongLater.solution);

    const std::vector<HintData> chosen = group->GetListHintData(path, 2);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].gridHint.Get(), wrongCorner.play);
    EXPECT_EQ(chosen[0].gridSolution.Get(), wrongCorner.solution);
    EXPECT_EQ(chosen[1].gridHint.Get(), wrongTee.play);
    EXPECT_EQ(group->GetListHintData(path, 10).size(), 3u); // fewer wrong tiles than asked
}

TEST_F(WcfHintTest, TurnsTheChosenTilesThenHighlightsOrLocksThem) {
    for (const bool isLock : {false, true}) {
        SCOPED_TRACE(isLock ? "lock" : "highlight");
        Game()->isLockHintedPipe = isLock;
        // The round before left both tiles solved and perhaps locked. Without going back to 0 and
        // 3 quarter turns, the second hint would pass them over and turn wrongLater instead.
        wrongCorner.play->transform()->SetEulerAngles({0, 0, 0});
        wrongTee.play->transform()->SetEulerAngles({0, 270, 0});
        wrongCorner.play->SetLock(false);
        wrongTee.play->SetLock(false);

        group->DoHint();
        EXPECT_TRUE(wrongCorner.play->isRotating);
        EXPECT_TRUE(wrongTee.play->isRotating); // at the same time
        // The highlight waits for the turn to finish, so it must not be running yet.
        EXPECT_FALSE(IsHighlighted(wrongCorner.play));
        StepSeconds(0.3f);

        for (const Pair& p : {wrongCorner, wrongTee}) {
            EXPECT_NEAR(Yaw(p.play), Yaw(p.solution), 1e-3f);
            EXPECT_EQ(p.play->isLock, isLock);
            EXPECT_EQ(IsHighlighted(p.play), !isLock);
            // A tile may have no water, and then there is no water tween to expect even when the
            // tile is highlighted.
            EXPECT_EQ(Tweens::IsTweening(p.play->TweenHintWater()), !isLock && p.play->water);
        }
        // The hint covers two tiles, so the third wrong one keeps its starting angle, as do the
        // two that were passed over.
        EXPECT_NEAR(Yaw(wrongLater.play), 90.0f, 1e-3f);
        EXPECT_NEAR(Yaw(halfTurned.play), 270.0f, 1e-3f);
        EXPECT_NEAR(Yaw(locked.play), 0.0f, 1e-3f);
        // Turns made by a hint cost the player no move and raise no rotate event, unlike those
        // made by a tap.
        EXPECT_EQ(events->Count(EventList::GamePlay::ON_GRID_ROTATE), 0);
        EXPECT_EQ(board->moveCount, 0);
        board->ClearHintEffect();
    }
}

TEST_F(WcfHintTest, ATapAnywhereClearsEveryHighlightAndTapsOnHintedTilesAreReported) {
    int hintedTaps = 0;
    PipeHooks::Get().rotateHintedGrid = [&](BaseGrid&) { ++hintedTaps; };
    group->DoHint();
    StepSeconds(0.3f);
    ASSERT_TRUE(IsHighlighted(wrongCorner.play));
    ASSERT_TRUE(IsHighlighted(wrongTee.play));

    Tap(wrongLater.play);
    EXPECT_FALSE(IsHighlighted(wrongCorner.play));
    EXPECT_FALSE(IsHighlighted(wrongTee.play));
    // Clearing the highlight leaves isHinted set, which is why the later taps on this tile are
    // still reported.
    EXPECT_TRUE(wrongCorner.play->isHinted);
    EXPECT_EQ(hintedTaps, 0);
    StepSeconds(0.3f);

    Tap(wrongCorner.play);
    StepSeconds(0.3f);
    Tap(wrongCorner.play);
    EXPECT_EQ(hintedTaps, 2);
    // The hook holds a reference to the local counter, so it has to go before the test returns.
    PipeHooks::Get().rotateHintedGrid = nullptr;
    StepSeconds(0.3f);
}

TEST_F(WcfHintTest, AHintOnARightPathTurnsNothing) {
    // The locked tile stays wrong on purpose: with these three put right, nothing is left that a
    // hint may turn.
    for (const Pair& p : {wrongCorner, wrongTee, wrongLater})
        p.play->transform()->SetEulerAngles(p.solution->transform()->eulerAngles());
    group->DoHint();
    for (BaseGrid* g :
         board->listGrid | std::views::transform([](const Ref<BaseGrid>& r) { return r.Get(); }))
        EXPECT_FALSE(g->isRotating);
}

class WcpHintTest : public HintTest {
protected:
    WcpHintTest() {
        Game()->hintVersionType = HintVersion::WCP;
        AddPathTile(ShapeTypeEnum::Straight, 0, 1, 1, LinkTypeEnum::In);
        // The solved turns come out as 2, 3, 1, 2, 3 and never as 0, so every one of these corners
        // starts out wrong.
        for (int x = 1; x <= 5; ++x)
            tiles.push_back(AddPathTile(ShapeTypeEnum::Corner, x, 0, x % 3 + 1));
        AddPathTile(ShapeTypeEnum::Corner, 6, 0, 3, LinkTypeEnum::Out);
        tiles[0].play->SetLock(true);
        SetPercent(0.4f); // 5 tiles: 2 per hint
    }
    void Hint() {
        group->DoHint();
        StepSeconds(0.3f);
    }
    bool IsSolved(int i) const { return std::fabs(Yaw(tiles[i].play) - Yaw(tiles[i].solution)) < 1e-3f; }
    std::vector<Pair> tiles;
};

// Five tiles at two per hint: the first hint turns 0 and 1, the second 2 and 3, the third only 4,
// and a fourth finds nothing left.
TEST_F(WcpHintTest, WalksOnAlongThePathFromTheLastHintedTile) {
    Hint();
    EXPECT_TRUE(IsSolved(0)); // locked tiles turn too
    EXPECT_TRUE(IsSolved(1));
    EXPECT_FALSE(IsSolved(2));
    // The position is remembered as the tile of the solved board, because that is the board whose
    // path is walked.
    EXPECT_EQ(group->lastGridHint.Get(), tiles[1].solution);
    EXPECT_FALSE(tiles[1].play->isLock);
    EXPECT_FALSE(IsHighlighted(tiles[1].play));

    Tap(tiles[1].play); // turned away again: the walk does not come back
    StepSeconds(0.3f);
    Hint();
    EXPECT_FALSE(IsSolved(1));
    EXPECT_TRUE(IsSolved(2));
    EXPECT_TRUE(IsSolved(3));
    EXPECT_FALSE(IsSolved(4));

    Hint();
    EXPECT_TRUE(IsSolved(4));
    EXPECT_EQ(group->lastGridHint.Get(), tiles[4].solution);

    // Made wrong again so that a hint starting over, or repeating the last tile, would show.
    tiles[4].play->transform()->SetEulerAngles({0, 0, 0});
    Hint(); // the end of the path was reached
    EXPECT_FALSE(IsSolved(4));
}

TEST_F(WcpHintTest, ALastHintOffThisPathOrDestroyedStartsFromTheBeginning) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "other level");
        // Wrong at the start of both rounds, so finding it solved afterwards proves that the walk
        // began at the first tile.
        tiles[0].play->transform()->SetEulerAngles({0, 0, 0});
        // Stands on the play board at a place the solved path does not contain, so looking it up
        // along the path finds nothing.
        GameObject* old = MakeTile(board.Get(), ShapeTypeEnum::Corner, {9, 9}, 0)->gameObject();
        group->lastGridHint = old->GetComponent<BaseGrid>();
        if (destroyed) {
            GameObject::DestroyImmediate(old);
            EXPECT_EQ(group->lastGridHint.Get(), nullptr);
        }
        Hint();
        EXPECT_TRUE(IsSolved(0));
        // In the second round this tile is already right, yet it still uses up one of the two
        // places and becomes the last hint.
        EXPECT_EQ(group->lastGridHint.Get(), tiles[1].solution);
    }
}

} // namespace
