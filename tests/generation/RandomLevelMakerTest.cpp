#include "generation/RandomLevelMaker.h"
#include "puzzle/GameHelper.h"
#include "puzzle/LevelWaterTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Kelvo;
using Platform::Vector2Int;

namespace {

// Rows from the top (highest z) down: '#' a cell, '.' nothing; 'S' a source and 'F' a finish, both
// straights open up and down, so with a single neighbour below they take the water in and out through
// the top edge of the board.
LevelScriptableObject Design(const std::vector<std::string>& rows) {
    LevelScriptableObject d;
    d.name = "test";
    d.Rows = static_cast<int>(rows.size());
    d.Cols = static_cast<int>(rows.front().size());
    for (int r = 0; r < d.Rows; ++r)
        for (int x = 0; x < d.Cols; ++x) {
            const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
            if (c == '.')
                continue;
            ScriptableObjStruct cell;
            cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(d.Rows - 1 - r)};
            cell.ShapeType = ShapeTypeEnum::Straight;
            if (c == 'S' || c == 'F') {
                cell.LinkType = c == 'S' ? LinkTypeEnum::In : LinkTypeEnum::Out;
                cell.Rotation = {0.0f, 90.0f, 0.0f};
            }
            d.LevelGrid.push_back(cell);
        }
    return d;
}

AutoLevelDesign Settings(float shuffleRatio = 0.8f, bool singlePath = false) {
    AutoLevelDesign s;
    s.isRenewLevel = false;
    s.isSinglePath = singlePath;
    s.shuffleRatio = shuffleRatio;
    return s;
}

RandomLevel Make(const LevelScriptableObject& d, int level, const AutoLevelDesign& s) {
    RandomLevelMaker maker;
    const auto made = maker.MakeRandomLevel(d, level, s, AutoLevelConfig{});
    EXPECT_TRUE(made);
    return made.value_or(RandomLevel{});
}

int Turns(const ScriptableObjStruct& c) {
    return GameHelper::GetRotateTime(c.Rotation);
}

bool SameCells(const std::vector<ScriptableObjStruct>& a, const std::vector<ScriptableObjStruct>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Position != b[i].Position || a[i].Rotation != b[i].Rotation ||
            a[i].ShapeType != b[i].ShapeType || a[i].LinkType != b[i].LinkType)
            return false;
    return true;
}

LevelScriptableObject Board(const LevelScriptableObject& footprint, std::vector<ScriptableObjStruct> cells) {
    LevelScriptableObject d = footprint;
    d.LevelGrid = std::move(cells);
    return d;
}

// Open boards whose source and finish each have one neighbour, below them.
const std::vector<std::string> kBoard5 = {"S...F", "#####", "#####", "#####", "#####"};
const std::vector<std::string> kBoard7 = {"S.....F", "#######", "#######", "###.###", "#######", "#######"};

} // namespace

// Properties of every generated level: the solution lets the water through, the playable cells are the
// solution with the first n path cells turned back, fillers are plain pipes turned 0, 90 or 180 degrees.
TEST(RandomLevelMaker, GeneratedLevelsAreSolvableScramblesOfTheirSolution) {
    for (const auto* rows : {&kBoard5, &kBoard7})
        for (bool single : {false, true})
            for (float ratio : {0.0f, 0.5f, 1.0f})
                for (int level = 1; level <= 30; ++level) {
                    SCOPED_TRACE("single " + std::to_string(single) + " ratio " + std::to_string(ratio) +
                                 " level " + std::to_string(level));
                    const auto d = Design(*rows);
                    RandomLevelMaker maker;
                    const auto made =
                        maker.MakeRandomLevel(d, level, Settings(ratio, single), AutoLevelConfig{});
                    ASSERT_TRUE(made);
                    const GridGraph& g = maker.firstGraph;
                    EXPECT_EQ(!single, static_cast<bool>(maker.secondGraph.objPath));

                    const auto solved = Board(d, made->randomLevelSolution);
                    EXPECT_TRUE(LevelWaterTrace::TraceWater(solved).IsWin());

                    std::map<std::pair<int, int>, ScriptableObjStruct> solution;
                    for (const auto& c : made->randomLevelSolution)
                        solution[{c.BoardId().x, c.BoardId().y}] = c;
                    ASSERT_EQ(solution.size(), made->randomLevelSolution.size());
                    ASSERT_EQ(made->randomLevelData.size(), solution.size());

                    const int pathCells = static_cast<int>(g.solutionPath.size());
                    const int n = std::clamp(static_cast<int>(std::ceil(pathCells * ratio)), 2, pathCells);
                    int turns = 0;
                    for (std::size_t i = 0; i < made->randomLevelData.size(); ++i) {
                        const auto& c = made->randomLevelData[i];
                        const auto& s = solution.at({c.BoardId().x, c.BoardId().y});
                        EXPECT_EQ(c.ShapeType, s.ShapeType);
                        EXPECT_NE(c.ShapeType, ShapeTypeEnum::Empty);
                        const int back = Turns(s) - Turns(c);
                        if (static_cast<int>(i) < n) {
                            EXPECT_TRUE(back == 1 || (back == 2 && c.ShapeType != ShapeTypeEnum::Straight));
                            turns += back;
                        } else {
                            EXPECT_EQ(back, 0);
                        }
                        const bool onPath = std::find(g.solutionPath.begin(), g.solutionPath.end(),
                                                      c.BoardId()) != g.solutionPath.end();
                        if (static_cast<int>(i) < pathCells) {
                            EXPECT_TRUE(onPath);
                        } else if (c.LinkType == LinkTypeEnum::Regular) {
                            EXPECT_FALSE(onPath);
                            EXPECT_TRUE(c.ShapeType == ShapeTypeEnum::Corner ||
                                        c.ShapeType == ShapeTypeEnum::Straight);
                            EXPECT_TRUE(c.Rotation.y == 0.0f || c.Rotation.y == 90.0f ||
                                        c.Rotation.y == 180.0f);
                        }
                    }
                    EXPECT_EQ(made->randomLevelMinMove, turns);
                    // The cells next to the source and the finish lead the scrambled ones.
                    EXPECT_EQ(made->randomLevelData[0].BoardId(), g.objPath->targetIn->gridPos);
                    EXPECT_EQ(made->randomLevelData[1].BoardId(), g.objPath->sourceOut->gridPos);
                }
}

TEST(RandomLevelMaker, SameLevelNumberSameLevel) {
    const auto d = Design(kBoard7);
    const auto a = Make(d, 12, Settings());
    const auto b = Make(d, 12, Settings());
    const auto c = Make(d, 13, Settings());
    EXPECT_TRUE(SameCells(a.randomLevelData, b.randomLevelData));
    EXPECT_TRUE(SameCells(a.randomLevelSolution, b.randomLevelSolution));
    EXPECT_EQ(a.randomLevelMinMove, b.randomLevelMinMove);
    EXPECT_FALSE(SameCells(a.randomLevelSolution, c.randomLevelSolution));
}

// A corridor of straights: every scrambled straight is one move, and the count is rounded up in
// single precision (10 x 0.8f is 8, 10 x 0.55f is 6).
TEST(RandomLevelMaker, StraightCorridorScramblesTheShareOfItsCells) {
    const std::vector<std::string> corridor = {"S", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "F"};
    const struct {
        float ratio;
        int minMove;
    } cases[] = {{0.0f, 2}, {0.1f, 2}, {0.55f, 6}, {0.8f, 8}, {1.0f, 10}};
    for (const auto& c : cases) {
        const auto made = Make(Design(corridor), 4, Settings(c.ratio, true));
        EXPECT_EQ(made.randomLevelMinMove, c.minMove) << c.ratio;
    }
}

// Replays the documented draw order on boards with a forced path: 20 list shuffles, the neighbour
// shuffles, two draws per filler, the shuffle of the path cells but the two leading ones, one draw per
// scrambled cell that is not a straight.
TEST(RandomLevelMaker, DrawsFollowTheDocumentedOrder) {
    // A U-shaped path with corners at (0, 0) and (2, 0), fillers in the isolated column x = 4.
    const auto d = Design({"S.F.#", "#.#.#", "###.#"});
    const int seed = 21;
    const auto made = Make(d, seed, Settings(1.0f, true));

    RandomPro r(seed);
    for (int i = 0; i < 20 * (10 - 1); ++i)
        r.Range(0, 2);
    // Neighbour lists of two entries each shuffle with one draw: (0, 1), (0, 0), (1, 0), (2, 0), (2, 1),
    // (4, 1).
    for (int i = 0; i < 6; ++i)
        r.Range(0, 2);
    std::vector<std::pair<int, float>> fillers;
    for (int i = 0; i < 3; ++i) {
        const int k = r.Range(0, 3);
        const float u = r.Range(0.0f, 1.0f);
        fillers.emplace_back(k, u);
    }
    // Path cells in design order without the two leading ones: (0, 0), (1, 0), (2, 0).
    std::vector<Vector2Int> rest{{0, 0}, {1, 0}, {2, 0}};
    r.Shuffle(rest);
    std::vector<Vector2Int> order{{2, 1}, {0, 1}};
    order.insert(order.end(), rest.begin(), rest.end());
    const std::map<std::pair<int, int>, float> solved{
        {{0, 1}, 90.0f}, {{0, 0}, 270.0f}, {{1, 0}, 0.0f}, {{2, 0}, 180.0f}, {{2, 1}, 90.0f}};
    int minMove = 0;
    ASSERT_GE(made.randomLevelData.size(), 8u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& c = made.randomLevelData[i];
        ASSERT_EQ(c.BoardId(), order[i]);
        const bool straight = c.ShapeType == ShapeTypeEnum::Straight;
        const int turns = straight ? 1 : r.Range(1, 3);
        EXPECT_EQ(c.Rotation.y, solved.at({order[i].x, order[i].y}) - 90.0f * static_cast<float>(turns));
        minMove += turns;
    }
    EXPECT_EQ(made.randomLevelMinMove, minMove);
    for (std::size_t i = 0; i < fillers.size(); ++i) {
        const auto& c = made.randomLevelData[order.size() + i];
        EXPECT_EQ(c.BoardId(), (Vector2Int{4, 2 - static_cast<int>(i)}));
        EXPECT_EQ(c.Rotation.y, 90.0f * static_cast<float>(fillers[i].first));
        EXPECT_EQ(c.ShapeType, fillers[i].second < 0.5f ? ShapeTypeEnum::Corner : ShapeTypeEnum::Straight);
    }
}

TEST(RandomLevelMaker, OneCellBetweenSourceAndFinishIsScrambledOnce) {
    const auto made = Make(Design({"S#F"}), 2, Settings());
    ASSERT_EQ(made.randomLevelData.size(), 3u);
    EXPECT_EQ(made.randomLevelData[0].BoardId(), (Vector2Int{1, 0}));
    EXPECT_EQ(made.randomLevelData[0].Rotation.y, -90.0f);
    EXPECT_EQ(made.randomLevelMinMove, 1);
}

TEST(RandomLevelMaker, DesignsThatCannotBeGeneratedAreLeftToTheStoredDesign) {
    RandomLevelMaker maker;
    EXPECT_FALSE(maker.MakeRandomLevel(Design({"SF"}), 1, Settings(), AutoLevelConfig{}));
    EXPECT_FALSE(maker.MakeRandomLevel(Design({"S.F"}), 1, Settings(), AutoLevelConfig{}));
}

TEST(RandomLevelMaker, DirectionLimitThatCutsOffTheFinishIsLifted) {
    AutoLevelDesign s = Settings(0.8f, true);
    s.oppositeNumber = 0;
    const auto made = Make(Design({"..F", "S.#", "###"}), 1, s);
    EXPECT_EQ(made.randomLevelSolution.size(), 6u);
}

TEST(RandomLevelMaker, MoveLimitRoundsUpInSinglePrecision) {
    EXPECT_EQ(GetMaxStepsMove(1.5f, 3), 5);
    EXPECT_EQ(GetMaxStepsMove(1.5f, 4), 6);
    EXPECT_EQ(GetMaxStepsMove(1.1f, 10), 11);
    EXPECT_EQ(GetMaxStepsMove(1.5f, 0), 0);
}
