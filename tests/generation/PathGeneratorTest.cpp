/*
 * Checks the path search on small boards drawn as text. Design turns the drawing into a level
 * design, FindPath copies the search settings into a GridGraph, builds it and runs the search, and
 * Positions reduces the result to coordinates that can be compared between graphs. The tests then
 * read the path and the bounds back from the graph, which the caller keeps alive for that.
 * IsCrossTile is tested apart from this, on vertices linked by hand.
 */
#include "generation/GridGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Kelvo;
using Platform::Vector2Int;

namespace {

// Rows from the top (highest z) down: '#' a cell, 'S' the source, 'F' the finish, '.' nothing.
LevelScriptableObject Design(const std::vector<std::string>& rows) {
    // The first row sets the width, so the list must not be empty and later rows must be at least
    // as long.
    LevelScriptableObject d;
    d.Rows = static_cast<int>(rows.size());
    d.Cols = static_cast<int>(rows.front().size());
    for (int r = 0; r < d.Rows; ++r)
        for (int x = 0; x < d.Cols; ++x) {
            const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
            if (c == '.')
                continue;
            ScriptableObjStruct cell;
            // Row 0 gets the highest z: in a drawing of three rows its cells lie at z = 3 - 1 - 0
            // = 2 and those of the last row at 0.
            cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(d.Rows - 1 - r)};
            cell.ShapeType = ShapeTypeEnum::Straight;
            cell.LinkType = c == 'S'   ? LinkTypeEnum::In
                            : c == 'F' ? LinkTypeEnum::Out
                                       : LinkTypeEnum::Regular;
            d.LevelGrid.push_back(cell);
        }
    return d;
}

// Keeps the path order. Two graphs hold different vertex objects for the same cell, so paths are
// compared by coordinates and not by pointers.
std::vector<Vector2Int> Positions(const std::vector<TileVertex*>& list) {
    std::vector<Vector2Int> out;
    for (const TileVertex* v : list)
        out.push_back(v->gridPos);
    return out;
}

// Tests fill this by position, as in {0.5f, 5, 1}, so the order of the fields matters; those left
// out keep these defaults.
struct Search {
    float minRatio = 0.5f;
    int opposite = 5;
    int limitTry = GridGraph::kDefaultLimitTryNumber;
};

// The settings go in before MakeGridGraph, which works out the length bounds from the ratio. The
// result is empty when the search leaves no objPath.
std::vector<Vector2Int> FindPath(const LevelScriptableObject& d, int seed, const Search& s, GridGraph& g) {
    g.randomSeed = seed;
    g.pathFillMinMaxRatio = {s.minRatio, 1.0f};
    g.maxCountOppositeDirect = s.opposite;
    g.limitTryNumber = s.limitTry;
    g.MakeGridGraph(d);
    g.MakeRandomPath();
    return g.objPath ? Positions(g.objPath->listTile) : std::vector<Vector2Int>{};
}

// Counts the steps that go against main. Each difference is reduced to its sign, so a step from
// (0, 1) to (0, 0) becomes (0, -1). Writing the bound as i + 1 < size keeps an empty path from
// wrapping the unsigned size.
int CountOpposite(const std::vector<Vector2Int>& p, Vector2Int main) {
    int n = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Vector2Int f{(p[i + 1].x > p[i].x) - (p[i + 1].x < p[i].x),
                           (p[i + 1].y > p[i].y) - (p[i + 1].y < p[i].y)};
        n += IsOppositeDirection(f, main) ? 1 : 0;
    }
    return n;
}

const std::vector<std::string> kOpen5 = {"S####", "#####", "#####", "#####", "####F"};
// The cell in the middle has no neighbour, so it counts as a vertex but no path can reach it.
const std::vector<std::string> kRing = {"#####", "#S..#", "#.#.#", "#..F#", "#####"};
// The source and the finish have one neighbour each, and the hole in the middle forces the path to
// one side.
const std::vector<std::string> kCross = {"..S..", "#####", "##.##", "#####", "..F.."};

} // namespace

TEST(PathGenerator, PathsAreSimpleOrthogonalWalksWithinTheLimits) {
    const struct {
        std::vector<std::string> rows;
        int opposite;
    } cases[] = {{kOpen5, 0}, {kOpen5, 1}, {kOpen5, 5}, {kRing, 2}, {kRing, 5}, {kCross, 0}, {kCross, 3}};
    for (const auto& c : cases) {
        const auto d = Design(c.rows);
        for (int seed = 0; seed < 40; ++seed) {
            GridGraph g;
            g.pathName = "B";
            const auto p = FindPath(d, seed, {0.5f, c.opposite}, g);
            SCOPED_TRACE("opposite " + std::to_string(c.opposite) + " seed " + std::to_string(seed));
            // Stops here on an empty path, before front(), p[1] and *g.objPath are used.
            ASSERT_GE(p.size(), 2u);
            EXPECT_EQ(p.front(), g.tileStart->gridPos);
            EXPECT_EQ(p.back(), g.tileFinish->gridPos);
            EXPECT_LE(static_cast<int>(p.size()), g.pathFillMinMax.y);
            for (std::size_t i = 0; i < p.size(); ++i) {
                EXPECT_EQ(std::count(p.begin(), p.end(), p[i]), 1);
                if (i + 1 < p.size()) {
                    // A distance of exactly 1 rules out diagonal steps, jumps and standing still.
                    EXPECT_EQ(std::abs(p[i + 1].x - p[i].x) + std::abs(p[i + 1].y - p[i].y), 1);
                }
            }
            EXPECT_LE(CountOpposite(p, FlowDirection(*g.tileStart, *g.tileFinish)), c.opposite);

            Path& path = *g.objPath;
            EXPECT_EQ(path.sourceOut->gridPos, p[1]);
            EXPECT_EQ(path.targetIn->gridPos, p[p.size() - 2]);
            // The two ends report no connections, although each has one neighbour on the path.
            // Inner cells report the one before, then the one after.
            EXPECT_TRUE(path.GetListTileConnect(p.front()).empty());
            EXPECT_TRUE(path.GetListTileConnect(p.back()).empty());
            for (std::size_t i = 1; i + 1 < p.size(); ++i)
                EXPECT_EQ(Positions(path.GetListTileConnect(p[i])),
                          (std::vector<Vector2Int>{p[i - 1], p[i + 1]}));
            // The markers number the path from 1 with its suffix; cells off it have none.
            EXPECT_EQ(path.listTile[1]->NumberText(), "2" + path.nameSuffix);
            for (const TileVertex* v : g.listTileVertex) {
                if (!path.Find(v->gridPos)) {
                    EXPECT_EQ(v->NumberText(), "");
                }
            }
        }
    }
}

// Different seeds can share a path, as a board has far fewer paths than there are seeds, so the
// second check holds for this pair and not in general. It also searches graph a a second time,
// which must not carry over anything from the first.
TEST(PathGenerator, SameSeedSamePathAndSeedsDiffer) {
    const auto d = Design(kOpen5);
    GridGraph a, b, c;
    EXPECT_EQ(FindPath(d, 7, {}, a), FindPath(d, 7, {}, b));
    EXPECT_NE(FindPath(d, 7, {}, a), FindPath(d, 8, {}, c));
}

// The lower bound is ratio times cells, rounded up: 0.5 x 9 = 4.5 gives 5. In double, the small
// excess of 0.55f over 0.55 would survive the product and turn 11 into 12.
TEST(PathGenerator, LengthBoundsUseSinglePrecision) {
    const struct {
        std::vector<std::string> rows;
        float ratio;
        int min;
    } cases[] = {
        {{"S####", "#####", "#####", "####F"}, 0.55f, 11}, // 20 cells: 11.000000476 in float is 11
        {{"S####", "####F"}, 0.8f, 8},
        {{"S##", "###", "##F"}, 0.5f, 5},
    };
    for (const auto& c : cases) {
        GridGraph g;
        g.pathFillMinMaxRatio = {c.ratio, 1.0f};
        g.MakeGridGraph(Design(c.rows));
        EXPECT_EQ(g.pathFillMinMax.x, c.min);
        EXPECT_EQ(g.pathFillMinMax.y, static_cast<int>(g.listTileVertex.size()));
    }
}

// On 9 cells with ratio 0.5 a path needs 5 vertices until the try limit; past it the first arrival
// at the finish wins, which is the path recorded as minPath.
TEST(PathGenerator, MinimumLengthHoldsUntilTheTryLimit) {
    // The source and the finish are side by side, so a path has an even number of vertices: a
    // first arrival may have 2, while a minimum of 5 means at least 6.
    const auto d = Design({"###", "###", "SF#"});
    int shortFirstArrivals = 0;
    for (int seed = 0; seed < 40; ++seed) {
        GridGraph full, limited;
        const auto p = FindPath(d, seed, {0.5f, 5, 100000}, full);
        EXPECT_GE(p.size(), 5u);
        ASSERT_TRUE(full.minPath);
        const auto first = FindPath(d, seed, {0.5f, 5, 1}, limited);
        // Both graphs draw from the same seed, so they agree up to the first arrival, whatever the
        // limit.
        EXPECT_EQ(first, Positions(*full.minPath));
        shortFirstArrivals += first.size() < 5 ? 1 : 0;
    }
    // Without a short first arrival among the seeds, the loop would not show that the limit lifts
    // the minimum.
    EXPECT_GT(shortFirstArrivals, 0);
}

TEST(PathGenerator, FirstArrivalIsTheResultWhenNoPathIsLongEnough) {
    // Corners of one colour on a 2 x 2 board: no path visits all four cells.
    const auto d = Design({"#F", "S#"});
    for (int seed = 0; seed < 10; ++seed) {
        GridGraph g;
        const auto p = FindPath(d, seed, {1.0f, 5, 100000}, g);
        EXPECT_EQ(p.size(), 3u);
        // The fallback has to be a complete objPath, with its ends and connections set as for a
        // path of full length.
        EXPECT_EQ(p, Positions(*g.minPath));
        EXPECT_EQ(g.objPath->targetIn->gridPos, p[1]);
        EXPECT_EQ(Positions(g.objPath->GetListTileConnect(p[1])), (std::vector<Vector2Int>{p[0], p[2]}));
    }
}

TEST(PathGenerator, DirectionLimitCanLeaveNoPath) {
    // The only way from S to F starts with a step down, against the main direction (right and up).
    const auto d = Design({"..F", "S.#", "###"});
    // A ratio of 0 sets no minimum that could reject the path, which leaves the direction limit as
    // the reason for the empty result.
    GridGraph none, one;
    EXPECT_TRUE(FindPath(d, 3, {0.0f, 0}, none).empty());
    EXPECT_FALSE(none.objPath);
    // The forced path is (0, 1), (0, 0), (1, 0), (2, 0), (2, 1), (2, 2), with one step down.
    EXPECT_EQ(FindPath(d, 3, {0.0f, 1}, one).size(), 6u);
}

TEST(PathGenerator, DesignWithoutSourceOrFinishIsRefused) {
    GridGraph g;
    EXPECT_THROW(g.MakeGridGraph(Design({"S##"})), std::invalid_argument);
    EXPECT_THROW(g.MakeGridGraph(Design({"##F"})), std::invalid_argument);
}

namespace {

// A plus of five vertices around (1, 1), plus a far vertex for the one-sided case.
struct Plus {
    // The indices 0 to 4 are centre, up, down, left and right, and the cases below use them.
    // listNeighbor holds addresses of these elements, so v must not grow and a Plus must not be
    // copied.
    std::vector<TileVertex> v{TileVertex({1, 1}), TileVertex({1, 2}), TileVertex({1, 0}), TileVertex({0, 1}),
                              TileVertex({2, 1})};
    TileVertex& centre() { return v[0]; }
    TileVertex& up() { return v[1]; }
    TileVertex& down() { return v[2]; }
    TileVertex& left() { return v[3]; }
    TileVertex& right() { return v[4]; }
    Plus() {
        for (std::size_t i = 1; i < v.size(); ++i)
            v[0].listNeighbor.push_back(&v[i]);
    }
};

} // namespace

TEST(PathGenerator, CrossingIsRefusedOnlyWhenAllFourSidesWouldJoin) {
    // The first path runs left -> centre -> right.
    Plus first;
    // The first path takes the left and right sides, so a crossing needs the second to take down
    // and up. The second path uses vertices of another Plus, so the centre has to be found by
    // position.
    first.centre().prePathTile = &first.left();
    first.right().prePathTile = &first.centre();
    Path pre;
    pre.SetPath({&first.left(), &first.centre(), &first.right()});

    struct Case {
        const char* name;
        int enter;      // index in the second plus of the vertex the second path came from, -1 for none
        int leave;      // the vertex it has just stepped onto
        int neighbours; // of the centre
        bool onPre;
        bool expected;
    };
    const Case cases[] = {
        {"down to up crosses", 2, 1, 4, true, true},
        {"same entry side", 3, 1, 4, true, false},
        {"a free side", 2, 4, 4, true, false},
        {"fewer than four neighbours", 2, 1, 3, true, false},
        {"centre off the first path", 2, 1, 4, false, false},
        {"the source", -1, 1, 4, true, false},
    };
    for (const auto& c : cases) {
        Plus second;
        // Cutting the list to 3 drops the right neighbour, the last one added.
        second.centre().listNeighbor.resize(static_cast<std::size_t>(c.neighbours));
        std::vector<TileVertex*> temp;
        // Without a predecessor the centre is the start of the second path, and temp begins with
        // it.
        if (c.enter >= 0) {
            second.centre().prePathTile = &second.v[static_cast<std::size_t>(c.enter)];
            temp.push_back(&second.v[static_cast<std::size_t>(c.enter)]);
        }
        temp.push_back(&second.centre());
        temp.push_back(&second.v[static_cast<std::size_t>(c.leave)]);
        Path far;
        TileVertex a({5, 5}), b({5, 6});
        b.prePathTile = &a;
        far.SetPath({&a, &b});
        EXPECT_EQ(second.centre().IsCrossTile(temp, c.onPre ? &pre : &far), c.expected) << c.name;
    }
    Plus lone;
    // With no earlier path there is nothing to cross, and an empty list must be accepted too.
    EXPECT_FALSE(lone.centre().IsCrossTile({}, nullptr));
}
