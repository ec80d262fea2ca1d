#pragma once
// Design-time edits of a stored design, on the design's cells alone (no board). The designers' tool
// calls these; the game never does. Nothing here touches files.
#include "puzzle/LevelScriptableObject.h"

#include <cstddef>

namespace Kelvo::LevelMaintenance {

struct TrimResult {
    LevelScriptableObject design;
    LevelScriptableObject solution;
    std::size_t removed = 0; // tiles left out of the design
};

// Leaves out of the design and its solution every tile whose solved twin is not on the solution's
// water path: the tiles the water never needs. The board's size, its features and every path tile
// stay as they are, so the level's statistics do not change.
TrimResult RemoveUselessCells(const LevelScriptableObject& design, const LevelScriptableObject& solution);

} // namespace Kelvo::LevelMaintenance
