#pragma once
// One path generator: a graph of a design's non-empty cells and a seeded depth-first search for a
// non-self-crossing path from the source cell to the finish cell. The first generator of a level also
// turns the paths into design cells and scrambles them.
#include "generation/Path.h"
#include "generation/RandomPro.h"
#include "puzzle/LevelScriptableObject.h"

#include <array>
#include <cstdint>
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
    TileIndex dictTileVertex;
    const std::vector<Platform::Vector2Int> listDirection{{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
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

    // Into resultPath and solutionPath; `pathB` may be null.
    void MakeOutputLevel(Path* pathA, Path* pathB, const AutoLevelConfig& config);
    // The playable cells without source and finish: scrambled path cells, the other path cells, fillers.
    std::vector<ScriptableObjStruct> GetShufflePath(float shuffleRatio, int& minMove);

    TileVertex* FindVertex(Platform::Vector2Int pos) const;

private:
    // The search runs on a compact copy of the graph: vertices by their index in listTileVertex,
    // neighbours in their shuffled order, the visited set as bits of the board's bounding box. It keeps
    // the tried steps, their order and every decision of a search over the vertex objects, so it finds
    // the same path; it only answers the reachability test faster and allocates nothing.
    static constexpr int kMaxWords = 4;
    using Bits = std::array<std::uint64_t, kMaxWords>;
    struct Cell {
        std::array<std::int16_t, 4> next{};
        // Whether the step to next[k] goes against the source-to-finish direction.
        std::array<bool, 4> nextOpposite{};
        std::int8_t nextCount = 0;
        // The eight cells around, clockwise from up (up, up-right, right, ...); -1 off the graph.
        std::array<std::int16_t, 8> ring{};
        std::int16_t bit = 0;
        std::int16_t pre = -1;
        // Second generator: on the first path, and the index of that path's predecessor there (-1 none).
        bool onPrePath = false;
        std::int16_t prePathPre = -1;
        bool hasFourNeighbours = false;
        bool visited = false;
    };

    // The same search on a board whose bounding box fits the bit sets, by bit position and without
    // recursion: a step costs a few bit operations. The finish's own steps, which all end at once
    // (the finish is taken), are counted without being taken.
    struct BitCell {
        std::array<std::uint16_t, 4> next{};
        // Clockwise from up, as Cell::ring; the cell's own bit (taken whenever it is asked) where none.
        std::array<std::uint16_t, 8> ring{};
        std::uint8_t nextCount = 0;
        std::uint8_t nextValid = 0;    // bit k: next[k] is a neighbour (unused slots hold the cell itself)
        std::uint8_t nextOpposite = 0; // bit k: the step to next[k] goes against the main direction
        bool hasFourNeighbours = false;
        bool onPrePath = false;
        std::int16_t prePathPre = -1; // bit position
        std::int16_t vertex = -1;
        // The 3 x 3 cells around, a row at a time from the row below to the row above: the three bits
        // of the set from bit shiftDown[r], moved up by shiftUp[r] (1 where the row starts before
        // the first bit); `window` keeps the rows and columns on the board.
        std::array<std::uint8_t, 3> shiftUp{};
        std::array<std::uint8_t, 3> shiftDown{};
        std::uint16_t window = 0;
        std::array<std::uint16_t, 4> nextWindow{}; // the window bit of next[k]
    };
    // Boards of more than one word also remember a path cell searched to its end without a path:
    // its tries, and every cell whose state its search read. A later path that steps onto the same
    // cell with as many opposite steps (and from the same cell when crossing is checked), with those
    // cells in the same state, would repeat that search step for step; its tries are added instead
    // unless a length test could now come out otherwise or an arrival there would now come at or past
    // the limit. On one-word boards the bookkeeping costs more than the repeats it saves.
    // What the search below a path cell has read and met so far.
    struct Below {
        std::int32_t start = 0;        // tries before its first step
        std::int32_t lastArrival = -1; // tries at the last arrival at the finish below it
        std::int32_t maxLength = 0;    // the longest path tried below it
        std::int32_t maxArrival = -1;  // the longest arrival below it
        Bits read{};
    };
    struct Memo {
        std::uint64_t key = 0;
        std::uint32_t stamp = 0;
        std::int32_t tries = 0;
        std::int32_t lastArrival = -1; // tries from the start to the last arrival, -1 none
        std::int16_t maxLength = 0;    // beyond the cell's path length
        std::int16_t maxArrival = -1;
        Bits mask{};
        Bits values{};
    };
    static constexpr int kMemoFrom = 2;
    static constexpr int kMemoMinTries = 4;
    static constexpr std::size_t kMemoSize = std::size_t{1} << 12;
    template <int Words> bool SearchBits();
    template <int Words>
    bool IsCrossBits(int from, int before, const std::array<std::uint64_t, Words>& visited) const;
    // `reads`, when given, gathers the cells the answer rests on.
    template <int Words>
    bool CanFinishBits(int from, int to, int step, const std::array<std::uint64_t, Words>& visited,
                       Bits* reads) const;

    // Whether the design's cells are the last graph's, in the same order.
    bool SameCells(const LevelScriptableObject& levelData) const;
    void BuildVertices(const LevelScriptableObject& levelData);
    void FinishGraph(const LevelScriptableObject& levelData, bool newCells);
    void BuildSearchGraph();
    void BuildBitBoard();
    void PrepareSearch();
    bool TryFindPath(int length);
    bool TryMoveTile(int length, int tile);
    bool IsPathCanFinish(int length);
    bool IsCross(int from) const;
    bool Visited(int v) const { return m_Cells[static_cast<std::size_t>(v)].visited; }
    void SetVisited(int v, bool on);
    bool FloodReaches(int from, int target) const;
    // From bit `from` to bit `target` through the cells not in `visited`.
    template <int Words>
    bool FloodReachesIn(int from, int target, std::array<std::uint64_t, Words> visited,
                        std::array<std::uint64_t, Words>* region) const;

    // Vertex objects, reused by the next graph so that rebuilding allocates nothing once grown.
    std::vector<std::unique_ptr<TileVertex>> m_Vertices;
    std::size_t m_VertexCount = 0;
    // The positions of the design's non-empty cells the vertices were made from.
    std::vector<Platform::Vector2Int> m_CellsKey;
    bool m_HasCellsKey = false;
    std::vector<Cell> m_Cells;
    std::vector<BitCell> m_BitCells; // by bit position
    std::vector<std::uint16_t> m_BitPath;
    std::vector<std::uint8_t> m_BitOpen;     // per path cell: its steps not yet taken, as BitCell::next bits
    std::vector<std::int32_t> m_BitOpposite; // per path cell: opposite steps up to it
    std::vector<Below> m_Below;              // per path cell
    std::vector<Memo> m_Memo;
    std::uint32_t m_MemoStamp = 0; // the search the entries of m_Memo with this stamp belong to
    Bits m_FinishSet{};
    std::vector<Bits> m_Around; // by bit position: the neighbours, then the ring
    std::vector<std::int16_t> m_Path;
    std::vector<std::int16_t> m_MinPath;
    mutable std::vector<std::int16_t> m_Queue;
    mutable std::vector<std::uint32_t> m_Seen;
    mutable std::uint32_t m_SeenMark = 0;
    int m_Opposite = 0; // steps of the current path against the source-to-finish direction
    bool m_HasMinPath = false;
    bool m_CheckCross = false;
    int m_Start = -1;
    int m_Finish = -1;
    int m_GridWidth = 0;
    int m_GridHeight = 0;
    int m_Words = 0; // 0: the board is too large for the bit flood; a plain search answers instead
    Bits m_Visited{};
    Bits m_Exist{};
    Bits m_NotFirstColumn{};
    Bits m_NotLastColumn{};
};

// -1, 0 or 1 on each axis, from a to b.
Platform::Vector2Int FlowDirection(const TileVertex& a, const TileVertex& b);
bool IsOppositeDirection(Platform::Vector2Int f, Platform::Vector2Int g);

} // namespace Kelvo
