/*
 * Checks the level design data and the arithmetic built on it, from single cells up to whole
 * boards. The count and water tests start from the small solved board and alter it, while the
 * others feed tables of values straight to the helpers. The checks build on one another: quarter
 * turns decide which sides of a tile are open, open sides decide the path the water takes, and the
 * path with its tap counts gives the level statistics. Designs are local to a test, so altering a
 * cell affects no other test.
 */
#include "LevelDesignTestSupport.h"

#include "puzzle/GameHelper.h"
#include "puzzle/GridConfig.h"
#include "puzzle/LevelWaterTrace.h"

#include <map>
#include <stdexcept>

namespace Kelvo {
namespace {

namespace Trace = LevelWaterTrace;
using Trace::Side;

// The board lies in the x-z plane, so the board's y goes into Position.z, which is where BoardId()
// reads it back. The turn is in degrees about the vertical axis.
ScriptableObjStruct MakeCell(int x, int y, ShapeTypeEnum shape, float turn,
                             LinkTypeEnum link = LinkTypeEnum::Regular) {
    ScriptableObjStruct cell;
    cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(y)};
    cell.Rotation = {0.0f, turn, 0.0f};
    cell.ShapeType = shape;
    cell.LinkType = link;
    return cell;
}

// 3 x 2, solved: the water enters the source at (2, 0) from below, runs left, up and left again to
// the finish at (0, 1), which opens off the board on the left.
LevelScriptableObject SmallSolved() {
    LevelScriptableObject d;
    d.name = "Small";
    d.Cols = 3;
    d.Rows = 2;
    // The order matters, because the water trace reports cells by their index here: 2 is the
    // source, 1 and 4 the corners, 3 the finish. Square (2, 1) has no cell at all, while (0, 0)
    // has an Empty one that the total leaves out.
    d.LevelGrid = {
        MakeCell(0, 0, ShapeTypeEnum::Empty, 0),
        MakeCell(1, 0, ShapeTypeEnum::Corner, 270),
        MakeCell(2, 0, ShapeTypeEnum::Corner, 90, LinkTypeEnum::In),
        MakeCell(0, 1, ShapeTypeEnum::Straight, 0, LinkTypeEnum::Out),
        MakeCell(1, 1, ShapeTypeEnum::Corner, 90),
    };
    return d;
}

// The negative case tells truncation from rounding down: -0.5 and -1.5 give 0 and -1, where a
// floor would give -1 and -2.
TEST(LevelDesign, BoardIdTruncatesTowardZero) {
    const struct {
        float x, z;
        int ix, iy;
    } cases[] = {{2.0f, 3.0f, 2, 3}, {2.9f, 3.7f, 2, 3}, {-0.5f, -1.5f, 0, -1}};
    for (const auto& c : cases) {
        ScriptableObjStruct cell;
        cell.Position = {c.x, 0.0f, c.z};
        EXPECT_EQ(cell.BoardId(), (Platform::Vector2Int{c.ix, c.iy})) << c.x << ", " << c.z;
    }
}

// The angle over 90 goes to the nearest integer, exact halves to the even one: 135 is 1.5 and
// gives 2, 225 is 2.5 and gives 2 as well. The result is not reduced to 0..3, since 315 gives 4
// and -135 gives -2.
TEST(LevelDesign, QuarterTurnsRoundHalvesToEven) {
    const struct {
        float y;
        int turns;
    } cases[] = {{270, 3}, {90, 1},  {0, 0},   {45, 0},    {135, 2},
                 {225, 2}, {315, 4}, {-45, 0}, {-135, -2}, {89, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GameHelper::GetRotateTime({0.0f, c.y, 0.0f}), c.turns) << c.y;
}

TEST(LevelDesign, MatrixTurnsClockwise) {
    // A column read from the bottom up becomes a row: 7, 4, 1 is the old first column and the new
    // first row.
    const GameHelper::SquareMatrix<3> m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    EXPECT_EQ(GameHelper::RotateMatrixClockwise(m),
              (GameHelper::SquareMatrix<3>{{{7, 4, 1}, {8, 5, 2}, {9, 6, 3}}}));
    EXPECT_EQ(GameHelper::RotateMatrixClockwise(GameHelper::IntMatrix{{1, 2}, {3, 4}}),
              (GameHelper::IntMatrix{{3, 1}, {4, 2}}));
    // One row of two columns is not square, so the turn is refused.
    EXPECT_THROW(GameHelper::RotateMatrixClockwise(GameHelper::IntMatrix{{1, 2}}), std::invalid_argument);
}

// One turn takes up to right, right to down, down to left and left to up. A Tee open at "udl"
// therefore becomes "ulr" after one turn. Turns wrap below zero too: -1 gives a Corner the same
// sides as 3.
TEST(LevelDesign, OpenSidesFollowThePictureTurnedClockwise) {
    using S = ShapeTypeEnum;
    const struct {
        S shape;
        int turns;
        const char* open; // of "udlr"
    } cases[] = {
        {S::Straight, 0, "lr"}, {S::Straight, 1, "ud"}, {S::StraightFixed, 2, "lr"}, {S::Corner, 0, "dr"},
        {S::Corner, 1, "dl"},   {S::Corner, 2, "ul"},   {S::Corner, 3, "ur"},        {S::Corner, -1, "ur"},
        {S::Tee, 0, "udl"},     {S::Tee, 1, "ulr"},     {S::TeeFixed, 3, "dlr"},     {S::Watermill, 0, "l"},
        {S::Geyser, 1, "u"},    {S::Empty, 0, ""},
    };
    for (const auto& c : cases) {
        const auto open = Trace::OpenSidesOf(c.shape, c.turns);
        const std::string letters = "udlr"; // in Side order
        std::string sides;
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (open[i])
                sides += letters[i];
        EXPECT_EQ(sides, c.open) << "shape " << static_cast<int>(c.shape) << ", turns " << c.turns;
    }
}

TEST(LevelDesign, CountsAreTakenOnceAndRemembered) {
    LevelScriptableObject d = SmallSolved();
    EXPECT_EQ(d.TotalGrid(), 4);
    EXPECT_EQ(d.GetCountSource(), 1);
    EXPECT_EQ(d.GetCountFinish(), 1);
    EXPECT_FALSE(d.IsHaveTeeGrid());
    // The total keeps the 4 it gave before, though a fifth non-empty cell has been added. The
    // source count and the tee check do see the new cell, so a caller that edits the grid must not
    // expect all these values to move together.
    d.LevelGrid.push_back(MakeCell(2, 1, ShapeTypeEnum::TeeFixed, 0, LinkTypeEnum::In));
    EXPECT_EQ(d.TotalGrid(), 4);
    EXPECT_EQ(d.GetCountSource(), 2);
    EXPECT_TRUE(d.IsHaveTeeGrid());
}

TEST(LevelDesign, GridDataFallsBackToTheStraightTemplate) {
    GridConfig config;
    config.listGrid = {{ShapeTypeEnum::Corner, "grids/Corner"},
                       {ShapeTypeEnum::Straight, "grids/Straight"},
                       {ShapeTypeEnum::CornerFixed, "grids/CornerFixed"}};
    EXPECT_EQ(config.GetGridData(ShapeTypeEnum::Corner).prefab, "grids/Corner");
    EXPECT_EQ(config.GetGridData(ShapeTypeEnum::Tee).prefab, "grids/Straight");
    EXPECT_TRUE(config.GetGridData(ShapeTypeEnum::CornerFixed).IsFixed());
    EXPECT_FALSE(config.GetGridData(ShapeTypeEnum::Corner).IsFixed());
    // Removes the Straight entry. With neither the wanted shape nor the fallback in the list, the
    // lookup has nothing to return and throws.
    config.listGrid.erase(config.listGrid.begin() + 1);
    EXPECT_THROW(config.GetGridData(ShapeTypeEnum::Tee), std::logic_error);
}

// Taps turn a tile clockwise only, so the count is the difference from level to solution in
// quarter turns, modulo 4: a Corner at 90 that belongs at 0 needs 3, not 1. A Straight looks the
// same after a half turn and counts modulo 2, so 0 against 270 needs 1.
TEST(LevelDesign, TapsCountQuarterTurnsAheadOfTheSolution) {
    using S = ShapeTypeEnum;
    const struct {
        S shape;
        float level, solution;
        int taps;
    } cases[] = {
        {S::Corner, 90, 0, 3},    {S::Corner, 0, 90, 1},    {S::Corner, 0, 270, 3},  {S::Corner, 270, 0, 1},
        {S::Corner, 180, 0, 2},   {S::Tee, 90, 0, 3},       {S::Corner, 0, 0, 0},    {S::Corner, 360, 0, 0},
        {S::Straight, 180, 0, 0}, {S::Straight, 0, 180, 0}, {S::Straight, 90, 0, 1}, {S::Straight, 0, 270, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameHelper::GetTapCount(c.shape, c.level, c.solution), c.taps)
            << "shape " << static_cast<int>(c.shape) << ", " << c.level << " against " << c.solution;
}

TEST(LevelDesign, StatisticsOverTheSolvedWaterPath) {
    const std::vector<WaterPathTile> path = {
        {{0, 0}, ShapeTypeEnum::Straight, 0},  // level 180: no tap
        {{1, 0}, ShapeTypeEnum::Corner, 90},   // level 0: 1 tap
        {{1, 1}, ShapeTypeEnum::Corner, 0},    // level 90: 3 taps
        {{2, 1}, ShapeTypeEnum::Straight, 90}, // level 0: 1 tap
    };
    const std::map<std::pair<int, int>, float> level = {
        {{0, 0}, 180}, {{1, 0}, 0}, {{1, 1}, 90}, {{2, 1}, 0}};
    const auto config =
        GameHelper::GetLevelConfig(path, [&](Platform::Vector2Int id) -> std::optional<float> {
            const auto it = level.find({id.x, id.y});
            return it == level.end() ? std::nullopt : std::optional<float>(it->second);
        });
    // The taps 0 + 1 + 3 + 1 make 5. Three tiles need at least one tap, and the path has 4 tiles
    // whether they need a tap or not.
    EXPECT_EQ(config.minMove, 5);
    EXPECT_EQ(config.gridMoveCount, 3);
    EXPECT_EQ(config.gridSolutionCount, 4);
    // Only the statistics are filled in from a path; the design and the rotation variants are left
    // empty.
    EXPECT_TRUE(config.listRotateConfig.empty());
    EXPECT_EQ(config.levelData, nullptr);
    // A path tile that the lookup cannot find in the level is an error, not a tile with zero taps.
    EXPECT_THROW(GameHelper::GetLevelConfig(path, [](Platform::Vector2Int) { return std::nullopt; }),
                 std::invalid_argument);
}

TEST(LevelDesign, SolvedDesignCarriesTheWaterFromSourceToFinish) {
    const LevelScriptableObject d = SmallSolved();
    const auto trace = Trace::TraceWater(d);
    EXPECT_EQ(trace.path, (std::vector<std::size_t>{2, 1, 4, 3}));
    EXPECT_EQ(trace.entry, Side::Down);
    EXPECT_FALSE(trace.isEntryAmbiguous);
    EXPECT_TRUE(trace.reachesFinish);
    EXPECT_TRUE(trace.leaks.empty()); // the finish's own open end does not count

    LevelScriptableObject scrambled = d;
    scrambled.LevelGrid[1].Rotation.y = 90;
    scrambled.LevelGrid[4].Rotation.y = 270;
    // The level comes first and its solution second. The 4 path tiles come from the solution, as
    // the scrambled board would stop the water at the source. Each turned corner is a half turn
    // off, 90 against 270, hence 2 + 2 taps on 2 tiles.
    const auto stats = GameHelper::GetLevelConfig(scrambled, d);
    EXPECT_EQ(stats.minMove, 4);
    EXPECT_EQ(stats.gridMoveCount, 2);
    EXPECT_EQ(stats.gridSolutionCount, 4);
}

TEST(LevelDesign, ATurnedTileCutsThePathAndTheOpenEndLeaks) {
    LevelScriptableObject d = SmallSolved();
    d.LevelGrid[4].Rotation.y = 180; // now opens up and left: the corner below meets nothing
    const auto trace = Trace::TraceWater(d);
    EXPECT_EQ(trace.path, (std::vector<std::size_t>{2, 1}));
    EXPECT_FALSE(trace.reachesFinish);
    // The source's lower side is open as well, but as the water's entry it is not listed as a
    // leak.
    ASSERT_EQ(trace.leaks.size(), 1u);
    EXPECT_EQ(trace.leaks[0].cell, 1u);
    EXPECT_EQ(trace.leaks[0].side, Side::Up);
    EXPECT_FALSE(trace.IsWin());
}

TEST(LevelDesign, EntryIsTheSourceEndFarthestFromTheBoardPosition) {
    // On a 2 x 1 board the origin sits at (0.25, -0.25): a corner at (0, 0) opening right and down has
    // both ends equally far.
    LevelScriptableObject d;
    d.Cols = 2;
    d.Rows = 1;
    d.LevelGrid = {MakeCell(0, 0, ShapeTypeEnum::Corner, 0, LinkTypeEnum::In)};
    bool tie = false;
    // With ends half a tile out, both squared distances are 0.0625 + 0.0625. Only the presence of
    // a side is checked, because neither end has a better claim.
    EXPECT_TRUE(Trace::FarthestEnd(d, d.LevelGrid[0], &tie).has_value());
    EXPECT_TRUE(tie);
    d.LevelGrid[0].Rotation.y = 90; // down and left: left is farther
    // The flag is still true from the call above, so this also shows that a clear winner resets
    // it.
    EXPECT_EQ(Trace::FarthestEnd(d, d.LevelGrid[0], &tie), Side::Left);
    EXPECT_FALSE(tie);
}

} // namespace
} // namespace Kelvo
