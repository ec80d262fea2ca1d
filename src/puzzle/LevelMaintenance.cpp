/*
 * Trims a design and its solution together by tracing the water through the solution and dropping
 * from both each non-empty cell whose board position is off that path. Cells are matched by
 * position, not by index, so the two grids may list them in different orders. The work is done on
 * copies and the inputs stay unchanged.
 */
#include "puzzle/LevelMaintenance.h"

#include "puzzle/LevelWaterTrace.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Kelvo::LevelMaintenance {

namespace {
// A copy of the listed fields only: a copied object would carry the source's remembered tile count.
LevelScriptableObject FreshCopy(const LevelScriptableObject& from) {
    // A field added to the design type must be added here too, or trimmed designs silently lose
    // it.
    LevelScriptableObject to;
    to.name = from.name;
    to.id = from.id;
    to.Cols = from.Cols;
    to.Rows = from.Rows;
    to.LevelGrid = from.LevelGrid;
    to.LevelFeatures = from.LevelFeatures;
    return to;
}
} // namespace

TrimResult RemoveUselessCells(const LevelScriptableObject& design, const LevelScriptableObject& solution) {
    std::set<std::pair<int, int>> onPath;
    for (std::size_t i : LevelWaterTrace::TraceWater(solution).path) {
        const auto id = solution.LevelGrid[i].BoardId();
        onPath.insert({id.x, id.y});
    }
    const auto useless = [&](const ScriptableObjStruct& cell) {
        const auto id = cell.BoardId();
        // Empty cells stay even off the path, and so do not count as removed.
        return !cell.IsEmpty() && !onPath.contains({id.x, id.y});
    };
    TrimResult result{FreshCopy(design), FreshCopy(solution), 0};
    auto& cells = result.design.LevelGrid;
    const auto before = cells.size();
    cells.erase(std::remove_if(cells.begin(), cells.end(), useless), cells.end());
    result.removed = before - cells.size();
    auto& solved = result.solution.LevelGrid;
    solved.erase(std::remove_if(solved.begin(), solved.end(), useless), solved.end());
    return result;
}

} // namespace Kelvo::LevelMaintenance
