// The cursor's steps over a board with holes, and which board direction a screen direction means on
// a turned board.
#include "ui/BoardCursor.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

// . X X     y = 2
// X . .     y = 1   (. is a hole)
// X X . X   y = 0
const std::vector<Vector2Int> kCells = {{0, 0}, {1, 0}, {3, 0}, {0, 1}, {1, 2}, {2, 2}};

struct StepCase {
    Vector2Int from;
    Vector2Int dir;
    Vector2Int to;
    const char* why;
};

TEST(BoardCursor, StepsSkipHolesWrapAlongTheLineAndFindTheNearestLine) {
    const StepCase cases[] = {
        {{0, 0}, {1, 0}, {1, 0}, "next tile on the row"},
        {{1, 0}, {1, 0}, {3, 0}, "over the hole at (2, 0)"},
        {{3, 0}, {1, 0}, {0, 0}, "past the edge back to the start of the row"},
        {{0, 0}, {-1, 0}, {3, 0}, "left off the edge to the far end"},
        {{0, 0}, {0, 1}, {0, 1}, "up the column"},
        {{0, 1}, {0, 1}, {0, 0}, "up the column past its top wraps to its bottom"},
        {{3, 0}, {0, 1}, {2, 2}, "a column with no other tile: the nearest column ahead"},
        {{0, 1}, {1, 0}, {1, 0}, "a row with no other tile: the nearest tile ahead off the row"},
        {{1, 2}, {0, -1}, {1, 0}, "down the column over the hole at (1, 1)"},
        {{2, 1}, {1, 0}, {2, 2}, "from a cell that is no tile (the board changed): the nearest tile"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(BoardCursor::Step(kCells, c.from, c.dir), c.to);
    }
}

TEST(BoardCursor, ALoneTileKeepsTheCursor) {
    EXPECT_EQ(BoardCursor::Step({{4, 4}}, {4, 4}, {1, 0}), (Vector2Int{4, 4}));
    EXPECT_EQ(BoardCursor::Step({}, {1, 1}, {0, 1}), (Vector2Int{1, 1}));
}

TEST(BoardCursor, ScreenDirectionsFollowATurnedBoard) {
    // Board +x points down the screen and +y to the right (a quarter turn).
    const Vector2 x(0.0f, -10.0f), y(10.0f, 0.0f);
    EXPECT_EQ(BoardCursor::DirectionFor({1.0f, 0.0f}, x, y), (Vector2Int{0, 1}));
    EXPECT_EQ(BoardCursor::DirectionFor({0.0f, 1.0f}, x, y), (Vector2Int{-1, 0}));
    EXPECT_EQ(BoardCursor::DirectionFor({0.0f, 1.0f}, {10.0f, 0.0f}, {0.0f, 10.0f}), (Vector2Int{0, 1}));
}

} // namespace
