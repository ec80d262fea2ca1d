/*
 * Picks the next board cell for a cursor move and maps a screen direction to a board direction.
 * DirectionFor's result can serve as the dir of Step, which ranks the cells by where they lie
 * relative to the current one.
 */
#include "ui/BoardCursor.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace Kelvo::BoardCursor {

namespace {
int Dot(Vector2Int a, Vector2Int b) {
    return a.x * b.x + a.y * b.y;
}
int Cross(Vector2Int a, Vector2Int b) {
    return a.x * b.y - a.y * b.x;
}
} // namespace

Vector2Int Step(const std::vector<Vector2Int>& cells, Vector2Int from, Vector2Int dir) {
    if (cells.empty())
        return from;
    if (std::find(cells.begin(), cells.end(), from) == cells.end()) {
        const auto distance = [from](Vector2Int c) {
            return std::abs(c.x - from.x) + std::abs(c.y - from.y);
        };
        return *std::min_element(cells.begin(), cells.end(),
                                 [&](Vector2Int a, Vector2Int b) { return distance(a) < distance(b); });
    }
    // Ranked by distance off the line, then ahead before wrapped, then near ahead / far behind.
    const Vector2Int* best = nullptr;
    std::tuple<int, int, int> bestRank{std::numeric_limits<int>::max(), 0, 0};
    for (const Vector2Int& c : cells) {
        if (c == from)
            continue;
        const int ahead = Dot(c - from, dir);
        // For a unit dir this is the distance from the line through from; zero means on the line.
        const int off = std::abs(Cross(c - from, dir));
        if (ahead == 0)
            continue;
        // Ahead: near first. Behind (a wrap): the far side first.
        const std::tuple<int, int, int> rank = std::make_tuple(off, ahead > 0 ? 0 : 1, ahead);
        // From (2,0) going (1,0), cell (4,0) ranks (0,0,2), (1,0) ranks (0,1,-1) and (0,0) ranks
        // (0,1,-2): (4,0) wins, and without it (0,0) does.
        if (!best || rank < bestRank) {
            best = &c;
            bestRank = rank;
        }
    }
    return best ? *best : from;
}

Vector2Int DirectionFor(Vector2 screenDir, Vector2 screenOfX, Vector2 screenOfY) {
    const Vector2Int options[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    Vector2Int best{0, 0};
    float bestScore = -std::numeric_limits<float>::max();
    for (const Vector2Int& o : options) {
        const Vector2 s = screenOfX * static_cast<float>(o.x) + screenOfY * static_cast<float>(o.y);
        const float length = std::sqrt(s.x * s.x + s.y * s.y);
        // An axis with no length on screen has no direction and would divide by zero.
        if (length <= 0.0f)
            continue;
        // Dividing by length stops the longer axis from winning: with x at (100,0), y at (0,10)
        // and screenDir (0.6,0.8), the scores are 0.6 and 0.8, so +y is chosen.
        const float score = (s.x * screenDir.x + s.y * screenDir.y) / length;
        if (score > bestScore) {
            bestScore = score;
            best = o;
        }
    }
    return best;
}

} // namespace Kelvo::BoardCursor
