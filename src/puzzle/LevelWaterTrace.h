#pragma once
// The open-side rule on design cells, without a board: which sides of a cell carry a pipe end, and
// the trace of the water from the source through every pair of facing ends. It mirrors what the
// board does with its tiles, so designs and solutions can be checked and measured offline.
#include "platform/engine/Math.h"
#include "puzzle/LevelScriptableObject.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace Kelvo::LevelWaterTrace {

// In the order the board queries neighbours. Up is +z of the design (row y + 1).
enum class Side : int { Up = 0, Down = 1, Left = 2, Right = 3 };
inline constexpr std::array<Side, 4> kSides{Side::Up, Side::Down, Side::Left, Side::Right};

Platform::Vector2Int Step(Side side);
Side Opposite(Side side);
const char* SideName(Side side);

// Seen from above: row 0 is up, column 0 is left; [0][1] up, [2][1] down, [1][0] left, [1][2] right.
using Picture = std::array<std::array<int, 3>, 3>;
// The picture at rotation 0: straights open left and right, corners right and down, tees up, left and
// down, the one-ended tiles left; an empty cell has none.
Picture OpenSidePicture(ShapeTypeEnum shape);

using OpenSides = std::array<bool, 4>; // indexed by Side
// Each clockwise quarter turn makes up into right, right into down, down into left, left into up.
OpenSides OpenSidesOf(ShapeTypeEnum shape, int quarterTurns);
OpenSides OpenSidesOf(const ScriptableObjStruct& cell);

struct Leak {
    std::size_t cell; // index into LevelGrid
    Side side;
};

struct WaterTrace {
    // Indices into LevelGrid of the cells joined to the source, in the board's breadth-first order.
    std::vector<std::size_t> path;
    bool reachesFinish = false;
    // Open ends on the path that meet nothing, other than the entry and the finish cell's ends.
    std::vector<Leak> leaks;
    // The first source cell and the side the water enters by; empty without a source.
    std::optional<std::size_t> source;
    std::optional<Side> entry;
    // Two ends of the source are equally far from the board position: which one the board takes then
    // depends on the tile template.
    bool isEntryAmbiguous = false;

    bool IsWin() const { return reachesFinish && leaks.empty(); }
};

// The end of `cell` farthest from the board position, as the board picks the source's entry and the
// finish's exit. The board stands with its origin at (Cols * 0.5 - 0.75, Rows * 0.5 - 0.75) in cell
// units. `isTie` is set when another end is as far.
std::optional<Side> FarthestEnd(const LevelScriptableObject& design, const ScriptableObjStruct& cell,
                                bool* isTie = nullptr);

WaterTrace TraceWater(const LevelScriptableObject& design);

// Index of the first non-empty cell at `id`, as the board finds its tile there.
std::optional<std::size_t> FindCell(const LevelScriptableObject& design, Platform::Vector2Int id);

} // namespace Kelvo::LevelWaterTrace
