#pragma once
// One path generator: a graph of a design's non-empty cells and a seeded depth-first search for a
// non-self-crossing path from the source cell to the finish cell. The first generator of a level also
// turns the paths into design cells and scrambles them.
#include "generation/Path.h"
#include "generation/RandomPro.h"
#include "puzzle/LevelScriptableObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo {

class AutoLevelConfig;

class GridGraph {
public:
    // Tried steps after which a path of any length ends the search. Boards of up to about 50 cells
    // find a path of the minimum length well within it; past it, the first arrival wins, which keeps
    // a board without such a path from searching for long.
    static constexpr std::int32_t kDefaultLimitTryNumber = 20000;

    std::int32_t randomSeed = 0;
    std::int32_t limitTryNumber = kDefaultLimitTryNumber;
    std::string pathName;
    Platform::Vector2 pathFillMinMaxRatio{0.0f, 1.0f};
    std::int32_t maxCountOppositeDirect = 5;

    std::int32_t countTry = 0;
    std::vector<TileVertex*> listTileVertex;
    std::map<std::pair<int, int>, TileVertex*> dictTileVertex;
    const std::vector<Platform::Vector2Int> listDirection{{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    std::vector<std::vector<TileVertex*>> listShuffle;
    std::optional<RandomPro> randomPro;
    std::vector<TileVertex*> listCheckConnect;
    TileVertex* tileStart = nullptr;
    TileVertex* tileFinish = nullptr;
    Platform::Vector2Int pathFillMinMax;
    std::optional<std::vector<TileVertex*>> minPath;
    std::unique_ptr<Path> objPath;
    std::vector<ScriptableObjStruct> resultPath;
    std::vector<Platform::Vector2Int> solutionPath;
    // The first generator, whose path the second must not cross; null for the first.
    const GridGraph* preGraph = nullptr;

    GridGraph() = default;
    GridGraph(const GridGraph&) = delete;
    GridGraph& operator=(const GridGraph&) = delete;

    // Needs one non-empty cell with LinkType In and one with Out; throws std::invalid_argument otherwise.
    void MakeGridGraph(const LevelScriptableObject& levelData);
    void MakeRandomPath();
    void ClearGraph();
    void ClearAllPath();

    bool TryFindPath(std::vector<TileVertex*>& path);
    bool TryMoveTile(std::vector<TileVertex*>& path, TileVertex* tile);
    bool IsPathCanFinish(const std::vector<TileVertex*>& path);

    // Into resultPath and solutionPath; `pathB` may be null.
    void MakeOutputLevel(Path* pathA, Path* pathB, const AutoLevelConfig& config);
    // The playable cells without source and finish: scrambled path cells, the other path cells, fillers.
    std::vector<ScriptableObjStruct> GetShufflePath(float shuffleRatio, int& minMove);

    TileVertex* FindVertex(Platform::Vector2Int pos) const;

private:
    std::vector<std::unique_ptr<TileVertex>> m_Vertices;
};

// -1, 0 or 1 on each axis, from a to b.
Platform::Vector2Int FlowDirection(const TileVertex& a, const TileVertex& b);
bool IsOppositeDirection(Platform::Vector2Int f, Platform::Vector2Int g);

} // namespace Kelvo
