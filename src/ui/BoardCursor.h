#pragma once
// Where the keyboard and gamepad cursor goes on a board with holes. Pure functions over the cells that
// hold a tile; the controls call them and draw the result. Nothing here touches the scene.
#include "platform/Platform.h"

#include <vector>

namespace Kelvo::BoardCursor {

// One step from `from` in `dir` (a unit board direction): the next tile straight on, skipping
// holes; past the last one it wraps to the first tile of the same line on the other side. A line
// with no other tile leads to the nearest line that has one (ahead first, then wrapped). With no
// other tile it stays. A `from` that is not a tile (the board changed) goes to the nearest tile.
Vector2Int Step(const std::vector<Vector2Int>& cells, Vector2Int from, Vector2Int dir);

// The board direction whose on-screen direction is closest to `screenDir`, given where the board's
// +x and +y units point on screen (a turned board swaps and flips them).
Vector2Int DirectionFor(Vector2 screenDir, Vector2 screenOfX, Vector2 screenOfY);

} // namespace Kelvo::BoardCursor
