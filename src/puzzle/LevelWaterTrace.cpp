/*
 * Follows the water through a stored design by geometry alone. Shape and rotation give a cell's
 * open sides, a map from board position to LevelGrid index finds its neighbour, and two cells are
 * joined when both are open on their shared border. TraceWater builds the map once, spreads
 * breadth first from the In cells, then walks the reached cells again to find the finish and the
 * open ends that meet nothing.
 */
#include "puzzle/LevelWaterTrace.h"

#include "puzzle/GameHelper.h"

#include <algorithm>
#include <map>
#include <utility>

namespace Kelvo::LevelWaterTrace {
namespace {

using CellMap = std::map<std::pair<int, int>, std::size_t>;

CellMap MapCells(const LevelScriptableObject& design) {
    CellMap cells;
    for (std::size_t i = 0; i < design.LevelGrid.size(); ++i) {
        const auto& cell = design.LevelGrid[i];
        if (!cell.IsEmpty()) {
            const auto id = cell.BoardId();
            // emplace leaves an existing key alone, so of two cells at one position the first in
            // LevelGrid wins.
            cells.emplace(std::make_pair(id.x, id.y), i);
        }
    }
    return cells;
}

std::optional<std::size_t> Lookup(const CellMap& cells, Platform::Vector2Int id) {
    const auto it = cells.find({id.x, id.y});
    return it == cells.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

// The neighbour whose facing end meets this cell's end on `side`.
std::optional<std::size_t> Joined(const LevelScriptableObject& design, const CellMap& cells,
                                  std::size_t index, Side side) {
    const auto& cell = design.LevelGrid[index];
    if (!OpenSidesOf(cell)[static_cast<std::size_t>(side)])
        return std::nullopt;
    const auto other = Lookup(cells, cell.BoardId() + Step(side));
    // One open end is not enough. A straight at rotation 0 joins a tee on its right, because the
    // tee opens left, but not a tee on its left, because an unturned tee is closed on the right.
    if (!other || !OpenSidesOf(design.LevelGrid[*other])[static_cast<std::size_t>(Opposite(side))])
        return std::nullopt;
    return other;
}

} // namespace

Platform::Vector2Int Step(Side side) {
    switch (side) {
    case Side::Up:
        return {0, 1};
    case Side::Down:
        return {0, -1};
    case Side::Left:
        return {-1, 0};
    case Side::Right:
        return {1, 0};
    }
    return {};
}

Side Opposite(Side side) {
    switch (side) {
    case Side::Up:
        return Side::Down;
    case Side::Down:
        return Side::Up;
    case Side::Left:
        return Side::Right;
    case Side::Right:
        return Side::Left;
    }
    return side;
}

const char* SideName(Side side) {
    switch (side) {
    case Side::Up:
        return "up";
    case Side::Down:
        return "down";
    case Side::Left:
        return "left";
    case Side::Right:
        return "right";
    }
    return "?";
}

Picture OpenSidePicture(ShapeTypeEnum shape) {
    switch (shape) {
    case ShapeTypeEnum::Straight:
    case ShapeTypeEnum::StraightFixed:
    case ShapeTypeEnum::LongStraight:
        return {{{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}};
    case ShapeTypeEnum::Corner:
    case ShapeTypeEnum::CornerFixed:
        return {{{0, 0, 0}, {0, 1, 1}, {0, 1, 0}}};
    case ShapeTypeEnum::Tee:
    case ShapeTypeEnum::TeeFixed:
        return {{{0, 1, 0}, {1, 1, 0}, {0, 1, 0}}};
    case ShapeTypeEnum::Watermill:
    case ShapeTypeEnum::Screw:
    case ShapeTypeEnum::Geyser:
        return {{{0, 0, 0}, {1, 1, 0}, {0, 0, 0}}};
    case ShapeTypeEnum::Empty:
        break;
    }
    return {};
}

OpenSides OpenSidesOf(ShapeTypeEnum shape, int quarterTurns) {
    Picture picture = OpenSidePicture(shape);
    // The double modulo brings negative turns into 0 to 3: -1 becomes (-1 + 4) % 4 = 3 clockwise
    // turns.
    for (int k = ((quarterTurns % 4) + 4) % 4; k > 0; --k)
        picture = GameHelper::RotateMatrixClockwise(picture);
    OpenSides open{};
    open[static_cast<std::size_t>(Side::Up)] = picture[0][1] == 1;
    open[static_cast<std::size_t>(Side::Down)] = picture[2][1] == 1;
    open[static_cast<std::size_t>(Side::Left)] = picture[1][0] == 1;
    open[static_cast<std::size_t>(Side::Right)] = picture[1][2] == 1;
    return open;
}

OpenSides OpenSidesOf(const ScriptableObjStruct& cell) {
    return OpenSidesOf(cell.ShapeType, GameHelper::GetRotateTime(cell.Rotation));
}

std::optional<Side> FarthestEnd(const LevelScriptableObject& design, const ScriptableObjStruct& cell,
                                bool* isTie) {
    // With Cols = Rows = 4 the board position is (1.25, 1.25). An unturned straight at (0, 1) has
    // its left end at (-0.5, 1), squared distance 3.125, and its right end at (0.5, 1), squared
    // distance 0.625, so the left end is chosen.
    const double cx = design.Cols * 0.5 - 0.75;
    const double cy = design.Rows * 0.5 - 0.75;
    const auto id = cell.BoardId();
    const OpenSides open = OpenSidesOf(cell);
    std::optional<Side> best;
    // Lies below any squared distance, so the first open end is taken; a cell without open ends
    // returns an empty optional.
    double bestDistance = -1.0;
    bool tie = false;
    for (Side side : kSides) {
        if (!open[static_cast<std::size_t>(side)])
            continue;
        const auto step = Step(side);
        const double dx = id.x + 0.5 * step.x - cx;
        const double dy = id.y + 0.5 * step.y - cy;
        const double distance = dx * dx + dy * dy; // exact: quarter units
        if (distance > bestDistance) {
            best = side;
            bestDistance = distance;
            // A tie between nearer ends no longer matters once a farther one is found. When the
            // farthest ends do tie, the one earlier in kSides is kept.
            tie = false;
        } else if (distance == bestDistance) {
            tie = true;
        }
    }
    if (isTie)
        *isTie = tie;
    return best;
}

std::optional<std::size_t> FindCell(const LevelScriptableObject& design, Platform::Vector2Int id) {
    // Maps the whole design for a single lookup, which adds up when called in a loop.
    return Lookup(MapCells(design), id);
}

WaterTrace TraceWater(const LevelScriptableObject& design) {
    WaterTrace trace;
    const CellMap cells = MapCells(design);
    // Entry ends, one per source cell.
    std::vector<std::pair<std::size_t, Side>> entries;
    for (std::size_t i = 0; i < design.LevelGrid.size(); ++i) {
        const auto& cell = design.LevelGrid[i];
        if (cell.LinkType != LinkTypeEnum::In || cell.IsEmpty())
            continue;
        bool tie = false;
        const auto entry = FarthestEnd(design, cell, &tie);
        // The first source alone is reported in the trace; further ones still spread water and add
        // their entry ends.
        if (!trace.source) {
            trace.source = i;
            trace.entry = entry;
            trace.isEntryAmbiguous = tie;
        }
        // Stored before the check for cells already reached, so that the entry of a second source
        // on the same pipe is not counted as a leak.
        if (entry)
            entries.emplace_back(i, *entry);
        if (std::find(trace.path.begin(), trace.path.end(), i) != trace.path.end())
            continue;
        trace.path.push_back(i);
        // The path doubles as the queue: its size is read again on each pass, so cells appended
        // below are expanded in turn. It starts at the new source because cells of earlier sources
        // are already expanded.
        for (std::size_t next = trace.path.size() - 1; next < trace.path.size(); ++next) {
            for (Side side : kSides) {
                const auto other = Joined(design, cells, trace.path[next], side);
                if (other && std::find(trace.path.begin(), trace.path.end(), *other) == trace.path.end())
                    trace.path.push_back(*other);
            }
        }
    }
    for (std::size_t index : trace.path) {
        const auto& cell = design.LevelGrid[index];
        // An Out cell is left before the leak check, so none of its open ends can count as a leak.
        if (cell.LinkType == LinkTypeEnum::Out) {
            trace.reachesFinish = true;
            continue;
        }
        const OpenSides open = OpenSidesOf(cell);
        for (Side side : kSides) {
            // An open end also counts as unjoined when a neighbour is there but closed on the
            // facing side.
            if (!open[static_cast<std::size_t>(side)] || Joined(design, cells, index, side))
                continue;
            const bool isEntry =
                std::find(entries.begin(), entries.end(), std::make_pair(index, side)) != entries.end();
            if (!isEntry)
                trace.leaks.push_back({index, side});
        }
    }
    return trace;
}

} // namespace Kelvo::LevelWaterTrace
