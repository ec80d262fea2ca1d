/*
 * Builds a graph from a design's cells, searches it by backtracking for a path between the two
 * ends, and turns finished paths into solved and scrambled cells. MakeGridGraph must run first,
 * since it sets the ends, the length bounds and the random sequence; MakeRandomPath then fills
 * objPath. MakeOutputLevel writes resultPath and solutionPath, which GetShufflePath reads. The
 * steps draw from one randomPro, so changing the number or order of draws changes the levels that
 * later steps produce.
 */
#include "generation/GridGraph.h"

#include "generation/AutoLevelConfig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kelvo {
namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

std::pair<int, int> Key(Platform::Vector2Int p) {
    return {p.x, p.y};
}

// The grid's second axis becomes z; y is height and stays 0.
Platform::Vector3 CellPosition(Platform::Vector2Int p) {
    return {static_cast<float>(p.x), 0.0f, static_cast<float>(p.y)};
}

// Float arithmetic on purpose: generated levels must not depend on a wider intermediate.
int CeilTimes(float ratio, int count) {
    const float product = ratio * static_cast<float>(count);
    return static_cast<int>(std::ceil(product));
}

} // namespace

Platform::Vector2Int FlowDirection(const TileVertex& a, const TileVertex& b) {
    return {Sign(b.gridPos.x - a.gridPos.x), Sign(b.gridPos.y - a.gridPos.y)};
}

// Directions clash when they point against each other on at least one axis: (0, -1) opposes (1,
// 1), while (1, 0) and (0, 1) do not clash because both products are 0.
bool IsOppositeDirection(Platform::Vector2Int f, Platform::Vector2Int g) {
    return f.x * g.x < 0 || f.y * g.y < 0;
}

TileVertex* GridGraph::FindVertex(Platform::Vector2Int pos) const {
    const auto it = dictTileVertex.find(Key(pos));
    return it == dictTileVertex.end() ? nullptr : it->second;
}

void GridGraph::ClearAllPath() {
    objPath.reset();
    minPath.reset();
}

// m_Vertices owns the vertices and the other containers hold raw pointers to them, so the pointers
// are dropped before their owners.
void GridGraph::ClearGraph() {
    listTileVertex.clear();
    dictTileVertex.clear();
    listShuffle.clear();
    ClearAllPath();
    tileStart = tileFinish = nullptr;
    m_Vertices.clear();
}

void GridGraph::MakeGridGraph(const LevelScriptableObject& levelData) {
    ClearGraph();
    for (const auto& cell : levelData.LevelGrid) {
        if (cell.IsEmpty())
            continue;
        const auto pos = cell.BoardId();
        // A second cell at a taken position would leave the board's lookup ambiguous; the first wins.
        if (dictTileVertex.contains(Key(pos)))
            continue;
        m_Vertices.push_back(std::make_unique<TileVertex>(pos));
        TileVertex* v = m_Vertices.back().get();
        v->SetNormal();
        listTileVertex.push_back(v);
        dictTileVertex[Key(pos)] = v;
    }
    // Neighbours need a second pass, because a cell can border one that comes later in the design.
    for (TileVertex* v : listTileVertex)
        for (const auto& d : listDirection)
            if (TileVertex* n = FindVertex(v->gridPos + d))
                v->listNeighbor.push_back(n);

    // The first non-empty cell with the link type wins, in design order.
    const auto endAt = [&](LinkTypeEnum link) -> TileVertex* {
        const auto it =
            std::find_if(levelData.LevelGrid.begin(), levelData.LevelGrid.end(),
                         [&](const ScriptableObjStruct& c) { return !c.IsEmpty() && c.LinkType == link; });
        return it == levelData.LevelGrid.end() ? nullptr : FindVertex(it->BoardId());
    };
    tileStart = endAt(LinkTypeEnum::In);
    tileFinish = endAt(LinkTypeEnum::Out);
    if (!tileStart || !tileFinish)
        throw std::invalid_argument("design " + levelData.name + " needs a source and a finish cell");
    tileStart->SetColor(TileVertex::COLOR_SOURCE);
    tileFinish->SetColor(TileVertex::COLOR_TARGET);

    const int n = static_cast<int>(listTileVertex.size());
    // Bounds on path length in vertices, both ends included: 25 cells with a minimum ratio of 0.5
    // give 12.5, rounded up to 13.
    pathFillMinMax = {CeilTimes(pathFillMinMaxRatio.x, n), CeilTimes(pathFillMinMaxRatio.y, n)};
    // Restarting from the seed makes the same design and settings give the same path.
    randomPro.emplace(randomSeed);
    // Always drawn, so the search starts at the same point of the sequence whatever it needs.
    for (int i = 0; i < 20; ++i) {
        listShuffle.push_back(listTileVertex);
        randomPro->Shuffle(listShuffle.back());
    }
    // MakeOutputLevel appends to this list without clearing it, so it has to be emptied before a
    // new level is laid.
    solutionPath.clear();
}

void GridGraph::MakeRandomPath() {
    for (TileVertex* v : listTileVertex)
        v->SetNormal();
    ClearAllPath();
    std::vector<TileVertex*> path{tileStart};
    // The source is placed by hand rather than through TryMoveTile, so it is marked here; its
    // predecessor stays null.
    tileStart->isVisit = true;
    countTry = 0;
    // The neighbour order decides which branch is tried first. The search draws nothing more once
    // it has a starting vertex.
    for (TileVertex* v : listTileVertex)
        randomPro->Shuffle(v->listNeighbor);

    if (TryFindPath(path)) {
        objPath = std::make_unique<Path>();
        objPath->name = "Path " + pathName;
        objPath->nameSuffix = pathName;
        objPath->SetPath(path);
    } else if (minPath) {
        // Backtracking cleared the predecessor links, so they are rebuilt before SetPath reads
        // them. minPath is the first arrival at the finish, which is not necessarily the shortest
        // and may fall below the minimum length.
        TileVertex* previous = nullptr;
        for (TileVertex* v : *minPath) {
            v->prePathTile = previous;
            previous = v;
        }
        objPath = std::make_unique<Path>();
        objPath->name = "Path " + pathName;
        objPath->SetPath(*minPath);
    }
    if (objPath)
        objPath->Show();
}

// Extends the path by one step and recurses through TryMoveTile. On true the path is complete; on
// false it is back to what the caller passed in.
bool GridGraph::TryFindPath(std::vector<TileVertex*>& path) {
    if (path.empty()) {
        for (TileVertex* v : randomPro->Sample(listShuffle))
            if (!v->isVisit && TryMoveTile(path, v))
                return true;
        return false;
    }
    // A path may end with exactly pathFillMinMax.y vertices, since TryMoveTile tests for the
    // finish before coming here, but it may not grow further. The cheap length test spares the
    // flood fill.
    if (static_cast<int>(path.size()) >= pathFillMinMax.y || !IsPathCanFinish(path))
        return false;

    TileVertex* from = path.back();
    const auto main = FlowDirection(*tileStart, *tileFinish);
    // Steps already taken against the source-to-finish direction. With a limit of 5, five such
    // steps are allowed and a sixth is refused.
    int opposite = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        opposite += IsOppositeDirection(FlowDirection(*path[i], *path[i + 1]), main) ? 1 : 0;

    for (TileVertex* to : from->listNeighbor) {
        if (to->isVisit)
            continue;
        if (opposite >= maxCountOppositeDirect && IsOppositeDirection(FlowDirection(*from, *to), main))
            continue;
        // Must be set before the move: the crossing test and the finished path both read this
        // link. A failed move clears it again.
        to->prePathTile = from;
        if (TryMoveTile(path, to))
            return true;
    }
    return false;
}

bool GridGraph::TryMoveTile(std::vector<TileVertex*>& path, TileVertex* tile) {
    path.push_back(tile);
    tile->isVisit = true;
    // Counts steps over the whole search and is not lowered on backtracking.
    ++countTry;

    // The question goes to the tile just left, because only now are both its entry and its exit
    // known.
    const bool cross =
        preGraph && tile->prePathTile && tile->prePathTile->IsCrossTile(path, preGraph->objPath.get());
    // Passing the try limit does not stop the search at once; it lets the next arrival at the
    // finish end it, however short the path.
    const bool canStop = countTry >= limitTryNumber || static_cast<int>(path.size()) >= pathFillMinMax.x;
    if (!cross) {
        // An arrival that is too short is remembered and then searched past. The finish is now
        // visited, so IsPathCanFinish rejects the path one step later and the search backs out.
        const bool isFinish = tile == tileFinish;
        if (!minPath && isFinish)
            minPath = path;
        if (canStop && isFinish)
            return true;
        if (TryFindPath(path))
            return true;
    }
    path.pop_back();
    tile->prePathTile = nullptr;
    tile->isVisit = false;
    return false;
}

// Flood fill from the path's last tile through unvisited cells. It ignores the direction limit and
// the crossing rule, so true means only that the finish is not walled off.
bool GridGraph::IsPathCanFinish(const std::vector<TileVertex*>& path) {
    for (TileVertex* v : listTileVertex)
        v->isCheckConnect = false;
    listCheckConnect.clear();
    TileVertex* last = path.back();
    last->isCheckConnect = true;
    listCheckConnect.push_back(last);
    // Indexed because the list grows inside the loop, which could invalidate iterators.
    for (std::size_t i = 0; i < listCheckConnect.size(); ++i) {
        if (listCheckConnect[i] == tileFinish)
            return true;
        for (TileVertex* n : listCheckConnect[i]->listNeighbor) {
            if (!n->isVisit && !n->isCheckConnect) {
                n->isCheckConnect = true;
                listCheckConnect.push_back(n);
            }
        }
    }
    return false;
}

// Source and finish get no cell here; the caller adds them from the design.
void GridGraph::MakeOutputLevel(Path* pathA, Path* pathB, const AutoLevelConfig& config) {
    resultPath.clear();
    std::vector<TileVertex*> connect;
    for (TileVertex* v : listTileVertex) {
        if (v == tileStart || v == tileFinish)
            continue;
        connect.clear();
        for (Path* p : {pathA, pathB})
            if (p) {
                const auto& c = p->GetListTileConnect(v->gridPos);
                // The two paths may come from different graphs, so they are matched by position. A
                // cell on both gets up to four connections, and a neighbour the paths share is
                // listed twice.
                connect.insert(connect.end(), c.begin(), c.end());
            }
        ScriptableObjStruct cell;
        cell.Position = CellPosition(v->gridPos);
        cell.LinkType = LinkTypeEnum::Regular;
        if (!connect.empty()) {
            std::vector<Platform::Vector2Int> directions;
            for (const TileVertex* c : connect)
                directions.push_back(c->gridPos - v->gridPos);
            const ConvertTile t = config.GetConvertTile(directions);
            cell.Rotation = {0.0f, t.rotation, 0.0f};
            cell.ShapeType = t.shape;
            solutionPath.push_back(v->gridPos);
        } else {
            // Cells off both paths become fillers with a random quarter turn and shape.
            const int k = randomPro->Range(0, 3);
            const float u = randomPro->Range(0.0f, 1.0f);
            cell.Rotation = {0.0f, 90.0f * static_cast<float>(k), 0.0f};
            cell.ShapeType = u < 0.5f ? ShapeTypeEnum::Corner : ShapeTypeEnum::Straight;
        }
        resultPath.push_back(cell);
    }
}

// Works on copies, so resultPath keeps the solved rotations. Run MakeOutputLevel first.
std::vector<ScriptableObjStruct> GridGraph::GetShufflePath(float shuffleRatio, int& minMove) {
    std::vector<ScriptableObjStruct> list;
    std::vector<ScriptableObjStruct> outside;
    for (const auto& cell : resultPath) {
        const bool onPath =
            std::find(solutionPath.begin(), solutionPath.end(), cell.BoardId()) != solutionPath.end();
        (onPath ? list : outside).push_back(cell);
    }
    // The cells next to the source and the finish go first, so they are always scrambled. With a single
    // cell between the two it is taken once; with none there is nothing to take.
    const auto take = [&](const TileVertex* at) -> std::optional<ScriptableObjStruct> {
        if (!at)
            return std::nullopt;
        const auto it = std::find_if(list.begin(), list.end(), [&](const ScriptableObjStruct& c) {
            return c.BoardId() == at->gridPos;
        });
        if (it == list.end())
            return std::nullopt;
        ScriptableObjStruct cell = *it;
        list.erase(it);
        return cell;
    };
    const Path* first = objPath.get();
    const auto a = take(first ? first->sourceOut : nullptr);
    const auto b = take(first ? first->targetIn : nullptr);
    randomPro->Shuffle(list);
    if (a)
        list.insert(list.begin(), *a);
    if (b)
        list.insert(list.begin(), *b);

    const int count = static_cast<int>(list.size());
    // At least two cells are turned, capped by what exists: 10 cells at ratio 0.25 give 3, at 0.1
    // the 1 is raised to 2, and a single cell gives 1.
    const int n = std::min(std::max(CeilTimes(shuffleRatio, count), 2), count);
    minMove = 0;
    for (int i = 0; i < n; ++i) {
        auto& c = list[static_cast<std::size_t>(i)];
        // A straight pipe looks the same after two quarter turns, so it gets one; two would leave
        // it solved. minMove adds up the quarter turns.
        const int r = c.ShapeType == ShapeTypeEnum::Straight ? 1 : randomPro->Range(1, 3);
        c.Rotation += Platform::Vector3(0.0f, -90.0f * static_cast<float>(r), 0.0f);
        minMove += r;
    }
    list.insert(list.end(), outside.begin(), outside.end());
    return list;
}

} // namespace Kelvo
