/*
 * Builds a level's water path on the cells of a design: links neighbouring cells into a graph,
 * searches it depth first for a way from source to finish of a wanted length, then turns the paths
 * into tiles and scrambles their rotations. MakeGridGraph comes first, then MakeRandomPath,
 * MakeOutputLevel and GetShufflePath. They draw from one generator, seeded again with each graph,
 * so the order and number of draws decide the level. Small boards are searched on bit sets by
 * SearchBits, others by the recursive TryFindPath and TryMoveTile; both take steps in the same
 * order and count tries alike. A second graph can read the first one's path through preGraph to
 * refuse certain crossings.
 */
#include "generation/GridGraph.h"

#include "generation/AutoLevelConfig.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Kelvo {
namespace {

// One word by a constant index, so that the set stays in a register.
template <std::size_t Words> std::size_t WordOf(int b) {
    // Bit 70 of a two-word set lies in word 1, at position 70 & 63 = 6. With one word the index is
    // the constant 0, so b must stay below 64.
    return Words == 1 ? 0 : static_cast<std::size_t>(b >> 6);
}
template <std::size_t Words> bool Test(const std::array<std::uint64_t, Words>& set, int b) {
    return ((set[WordOf<Words>(b)] >> (b & 63)) & 1) != 0;
}
// Toggles the bit, so the search takes a cell and gives it back with the same call. The calls must
// pair up: flipping a cell that is already taken would free it.
template <std::size_t Words> void Flip(std::array<std::uint64_t, Words>& set, int b) {
    set[WordOf<Words>(b)] ^= std::uint64_t{1} << (b & 63);
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// The board lies flat: the grid's y becomes world z, and the height stays 0.
Platform::Vector3 CellPosition(Platform::Vector2Int p) {
    return {static_cast<float>(p.x), 0.0f, static_cast<float>(p.y)};
}

// Float arithmetic on purpose: generated levels must not depend on a wider intermediate.
int CeilTimes(float ratio, int count) {
    // The named float forces rounding before the ceiling. 0.1f times 10 rounds to exactly 1.0f and
    // gives 1, while a double product stays slightly above 1 and would give 2.
    const float product = ratio * static_cast<float>(count);
    return static_cast<int>(std::ceil(product));
}

} // namespace

// The main direction can be diagonal: from (0, 0) to (3, -2) it is (1, -1). Equal positions give
// (0, 0).
Platform::Vector2Int FlowDirection(const TileVertex& a, const TileVertex& b) {
    return {Sign(b.gridPos.x - a.gridPos.x), Sign(b.gridPos.y - a.gridPos.y)};
}

// One opposed axis is enough. Against a main direction of (1, -1) both a left step (-1, 0) and an
// up step (0, 1) count as opposite; against (1, 0) a vertical step does not.
bool IsOppositeDirection(Platform::Vector2Int f, Platform::Vector2Int g) {
    return f.x * g.x < 0 || f.y * g.y < 0;
}

TileVertex* GridGraph::FindVertex(Platform::Vector2Int pos) const {
    return dictTileVertex.Find(pos);
}

void GridGraph::ClearAllPath() {
    objPath.reset();
    minPath.reset();
}

// The vertex objects stay in m_Vertices and only the count in use drops to 0, so BuildVertices can
// hand them out again with new positions. A pointer kept from the earlier graph may then stand for
// another cell.
void GridGraph::ClearGraph() {
    listTileVertex.clear();
    dictTileVertex.Clear();
    ClearAllPath();
    tileStart = tileFinish = nullptr;
    m_VertexCount = 0;
    m_CellsKey.clear();
    m_HasCellsKey = false;
}

// Compares the positions of the non-empty cells in order, not as a set: a vertex's place in the
// list decides its index and when its neighbours are shuffled. The link types are not compared,
// because FinishGraph looks up source and finish again. The answer is false until one build has
// run to its end.
bool GridGraph::SameCells(const LevelScriptableObject& levelData) const {
    if (!m_HasCellsKey)
        return false;
    std::size_t k = 0;
    for (const auto& cell : levelData.LevelGrid) {
        if (cell.IsEmpty())
            continue;
        if (k == m_CellsKey.size() || m_CellsKey[k] != cell.BoardId())
            return false;
        ++k;
    }
    // The design may have run out while the key still holds cells; matching only its beginning is
    // not the same graph.
    return k == m_CellsKey.size();
}

void GridGraph::MakeGridGraph(const LevelScriptableObject& levelData) {
    // The cells of the last graph again (the next level of a design): its vertices, their lookup and
    // the search's board stay; only the per-level state is reset.
    const bool same = SameCells(levelData);
    if (same) {
        ClearAllPath();
        tileStart = tileFinish = nullptr;
        for (TileVertex* v : listTileVertex) {
            v->listNeighbor.clear();
            v->SetNormal();
        }
    } else {
        BuildVertices(levelData);
    }
    // The neighbour lists are refilled in listDirection order even for unchanged cells, because
    // MakeRandomPath shuffles them in place. Starting from the last level's order, the same seed
    // would give another path.
    for (TileVertex* v : listTileVertex)
        for (const auto& d : listDirection)
            if (TileVertex* n = FindVertex(v->gridPos + d))
                v->listNeighbor.push_back(n);
    // Has to follow the loop above: for new cells it builds the search tables, which read the
    // finished neighbour lists.
    FinishGraph(levelData, !same);
}

// Goes over the cells three times: once for the bounding box the lookup is reset to, once for the
// vertices, and once for the key that SameCells compares.
void GridGraph::BuildVertices(const LevelScriptableObject& levelData) {
    ClearGraph();
    bool any = false;
    Platform::Vector2Int lo, hi;
    for (const auto& cell : levelData.LevelGrid) {
        if (cell.IsEmpty())
            continue;
        const auto pos = cell.BoardId();
        // The first cell sets both corners, later ones widen them: (2, 5) then (4, 1) give lo (2,
        // 1) and hi (4, 5). Without the flag the box would wrongly take in the corners' starting
        // values.
        lo = any ? Platform::Vector2Int(std::min(lo.x, pos.x), std::min(lo.y, pos.y)) : pos;
        hi = any ? Platform::Vector2Int(std::max(hi.x, pos.x), std::max(hi.y, pos.y)) : pos;
        any = true;
    }
    if (any)
        dictTileVertex.Reset(lo, hi);
    for (const auto& cell : levelData.LevelGrid) {
        if (cell.IsEmpty())
            continue;
        const auto pos = cell.BoardId();
        // A second cell at a taken position would leave the board's lookup ambiguous; the first wins.
        if (dictTileVertex.contains(pos))
            continue;
        // Allocates only when the vertices of earlier graphs are used up. A reused vertex still
        // holds its old position and neighbours, hence the resets that follow.
        if (m_VertexCount == m_Vertices.size())
            m_Vertices.push_back(std::make_unique<TileVertex>(pos));
        TileVertex* v = m_Vertices[m_VertexCount++].get();
        v->gridPos = pos;
        v->listNeighbor.clear();
        v->SetNormal();
        listTileVertex.push_back(v);
        dictTileVertex.Set(pos, v);
    }
    // Repeated positions go into the key too, because SameCells walks the grid without dropping
    // them; leaving them out would make such a design differ from itself.
    for (const auto& cell : levelData.LevelGrid)
        if (!cell.IsEmpty())
            m_CellsKey.push_back(cell.BoardId());
}

// Sets what depends on the single level: the ends, the length range, the random sequence and, for
// new cells, the search tables. Throws std::invalid_argument when the design lacks a source or a
// finish.
void GridGraph::FinishGraph(const LevelScriptableObject& levelData, bool newCells) {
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
    // Both limits count cells, source and finish included. Ratios of 0.5 and 0.8 on 21 cells give
    // 11 and 17; a path that arrives with exactly 17 cells is still accepted.
    pathFillMinMax = {CeilTimes(pathFillMinMaxRatio.x, n), CeilTimes(pathFillMinMaxRatio.y, n)};
    // A new generator for each graph restarts the sequence, so levels made earlier have no
    // influence on this one.
    randomPro.emplace(randomSeed);
    // Twenty shuffles of the cells come first in the sequence; nothing uses their order, but the
    // search must start at the same point of the sequence, so their draws are made and dropped.
    randomPro->Skip(20 * RandomPro::ShuffleDraws(n));
    // MakeOutputLevel appends to this list without emptying it, so the last level's positions must
    // go here.
    solutionPath.clear();
    if (newCells)
        BuildSearchGraph();
    // The indices of new vertices are given out by BuildSearchGraph, so they can be read only
    // after it.
    m_Start = tileStart->index;
    m_Finish = tileFinish->index;
    // Set last: when a build for new cells throws on the way, SameCells keeps answering false and
    // the next call builds from the beginning.
    m_HasCellsKey = true;
}

// Leaves in objPath a path of accepted length, or else the first way to the finish the search met,
// or nothing when it met none. A further call on the same graph goes on in the random sequence and
// shuffles the lists again, so it can find another path.
void GridGraph::MakeRandomPath() {
    for (TileVertex* v : listTileVertex)
        v->SetNormal();
    ClearAllPath();
    tileStart->isVisit = true;
    countTry = 0;
    // The shuffled order is the order in which the search tries its steps, and so the source of
    // the path's randomness. It must be done before PrepareSearch, which copies that order into
    // the search tables.
    for (TileVertex* v : listTileVertex)
        randomPro->Shuffle(v->listNeighbor);

    PrepareSearch();
    bool found = false;
    // The word count has to be a compile-time constant for the bit search, hence one case for each
    // size. A board with m_Words of 0 goes to the recursive search, whose path already holds the
    // source, so its length starts at 1.
    switch (m_Words) {
    case 1:
        found = SearchBits<1>();
        break;
    case 2:
        found = SearchBits<2>();
        break;
    case 3:
        found = SearchBits<3>();
        break;
    case 4:
        found = SearchBits<4>();
        break;
    default:
        found = TryFindPath(1);
        break;
    }
    if (std::getenv("GG_STATS"))
        std::fprintf(stderr, "tries %d\n", countTry);
    // The search works on small indices; here they become vertices again. The list is kept even
    // when a path of accepted length was found as well.
    if (m_HasMinPath) {
        minPath.emplace();
        for (const std::int16_t i : m_MinPath)
            minPath->push_back(listTileVertex[static_cast<std::size_t>(i)]);
    }
    if (found) {
        std::vector<TileVertex*> path;
        for (const std::int16_t i : m_Path) {
            TileVertex* v = listTileVertex[static_cast<std::size_t>(i)];
            v->isVisit = true;
            // The predecessors matter beyond this graph: when another graph has this one as
            // preGraph, its PrepareSearch reads them to tell from which side this path entered a
            // cell.
            v->prePathTile =
                m_Cells[i].pre < 0 ? nullptr : listTileVertex[static_cast<std::size_t>(m_Cells[i].pre)];
            path.push_back(v);
        }
        objPath = std::make_unique<Path>();
        objPath->name = "Path " + pathName;
        objPath->nameSuffix = pathName;
        objPath->SetPath(path);
    } else if (minPath) {
        // No path had an accepted length, so the first arrival is used however short it is. Its
        // predecessors are rebuilt from the order of the list, since the search's own were undone
        // or overwritten as it went on.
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

namespace {

// Ring bits clockwise from up; the sides are the even bits.
constexpr std::array<bool, 256> MakeRingJoinsSides() {
    // Entry m tells whether the open sides around a cell are joined to each other through open
    // ring cells, without the centre. Up, up-right and right open is mask 7 and true; up and right
    // without the corner between them is mask 5 and false.
    std::array<bool, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        const auto open = [&](int i) { return ((mask >> (i & 7)) & 1) != 0; };
        int sides = 0;
        for (int i = 0; i < 8; i += 2)
            sides += open(i) ? 1 : 0;
        // With one open side or none there is nothing to join. The full ring needs its own case
        // because none of its cells starts a run, so the count below would be 0.
        if (sides <= 1 || mask == 255) {
            table[static_cast<std::size_t>(mask)] = true;
            continue;
        }
        // Runs of open ring cells that hold a side; one such run means every open side is joined.
        int runsWithSide = 0;
        for (int i = 0; i < 8; ++i) {
            if (!open(i) || open(i + 7)) // not the first cell of a run
                continue;
            bool side = false;
            // The index may run past 7 and wrap, and its parity still tells sides from corners
            // since 8 is even. Mask 193 (bits 6, 7 and 0) is one run from 6 to 8, holding two
            // sides.
            for (int j = i; open(j) && j < i + 8; ++j)
                side = side || (j % 2 == 0);
            runsWithSide += side ? 1 : 0;
        }
        table[static_cast<std::size_t>(mask)] = runsWithSide == 1;
    }
    return table;
}
constexpr std::array<bool, 256> kRingJoinsSides = MakeRingJoinsSides();

// The same answer by the 3 x 3 window (bit 3 * row + column, the row below first), centre ignored.
constexpr std::array<bool, 512> MakeWindowJoinsSides() {
    // No entry names bit 4, which is how the centre drops out. Window 416 (bits 5, 7 and 8: right,
    // up and up-right) becomes ring mask 7, so the sides are joined.
    constexpr std::array<int, 8> ringAt{7, 8, 5, 2, 1, 0, 3, 6}; // window bit of each ring cell
    std::array<bool, 512> table{};
    for (int window = 0; window < 512; ++window) {
        unsigned mask = 0;
        for (std::size_t k = 0; k < 8; ++k)
            mask |= static_cast<unsigned>((window >> ringAt[k]) & 1) << k;
        table[static_cast<std::size_t>(window)] = kRingJoinsSides[mask];
    }
    return table;
}
constexpr std::array<bool, 512> kWindowJoinsSides = MakeWindowJoinsSides();
// Set bits of a four-bit mask (a table: the plain build has no population-count instruction).
constexpr std::array<std::uint8_t, 16> kBitCount{0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The order must match the ring bits above: entry k becomes bit k of the mask, and the even
// entries are the sides.
constexpr std::array<Platform::Vector2Int, 8> kRing{
    {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};

} // namespace

// Numbers the vertices and lays out what depends on the cells alone, so it can be skipped while
// the cells stay the same. What changes from search to search is filled in by PrepareSearch.
void GridGraph::BuildSearchGraph() {
    const int n = static_cast<int>(listTileVertex.size());
    // Indices are stored as 16-bit signed numbers with -1 for none, so larger ones would not fit.
    if (n > 32767)
        throw std::invalid_argument("a design of more than 32767 cells cannot be generated");
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < n; ++i) {
        const auto p = listTileVertex[static_cast<std::size_t>(i)]->gridPos;
        listTileVertex[static_cast<std::size_t>(i)]->index = i;
        minX = i == 0 ? p.x : std::min(minX, p.x), maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y), maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    m_GridWidth = maxX - minX + 1;
    m_GridHeight = maxY - minY + 1;
    // Multiplied in 64 bits, because two far corners could overflow an int even with few cells.
    const long long bits = static_cast<long long>(m_GridWidth) * (maxY - minY + 1);
    // A board of 10 by 13 needs 130 bits, so (130 + 63) / 64 = 3 words. The width must stay below
    // 64 because the flood shifts by the width and by 64 minus it. Boards that do not fit get 0,
    // which selects the recursive search.
    m_Words = m_GridWidth < 64 && bits <= 64LL * kMaxWords ? static_cast<int>((bits + 63) / 64) : 0;
    m_Exist = m_NotFirstColumn = m_NotLastColumn = m_Visited = Bits{};
    m_Cells.assign(static_cast<std::size_t>(n), Cell{});
    for (int i = 0; i < n; ++i) {
        const TileVertex* v = listTileVertex[static_cast<std::size_t>(i)];
        Cell& c = m_Cells[static_cast<std::size_t>(i)];
        for (int k = 0; k < 8; ++k) {
            const TileVertex* r = FindVertex(v->gridPos + kRing[static_cast<std::size_t>(k)]);
            c.ring[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(r ? r->index : -1);
        }
        c.hasFourNeighbours = v->listNeighbor.size() >= 4;
        if (m_Words == 0)
            continue;
        const int x = v->gridPos.x - minX;
        // Rows follow one another from the lowest y. With minX -2, minY -1 and width 5, cell (1,
        // 2) has x = 3 and bit 3 * 5 + 3 = 18.
        const int b = (v->gridPos.y - minY) * m_GridWidth + x;
        c.bit = static_cast<std::int16_t>(b);
        m_Exist[static_cast<std::size_t>(b >> 6)] |= std::uint64_t{1} << (b & 63);
    }
    // At width 5, bits 4 and 5 are next to each other in number, but one ends a row and the other
    // starts the next. These masks keep a sideways move from slipping across that edge.
    if (m_Words > 0)
        for (int b = 0; b < m_Words * 64; ++b) {
            const int x = b % m_GridWidth;
            if (x != 0)
                m_NotFirstColumn[static_cast<std::size_t>(b >> 6)] |= std::uint64_t{1} << (b & 63);
            if (x != m_GridWidth - 1)
                m_NotLastColumn[static_cast<std::size_t>(b >> 6)] |= std::uint64_t{1} << (b & 63);
        }
    m_Path.reserve(static_cast<std::size_t>(n));
    m_MinPath.reserve(static_cast<std::size_t>(n));
    // The breadth-first search queues a cell at most once, so one place for each cell is enough.
    m_Queue.resize(static_cast<std::size_t>(n));
    m_Seen.assign(static_cast<std::size_t>(n), 0);
    // FloodReaches raises the mark before using it, so the zeros just written mean not yet seen.
    m_SeenMark = 0;
    if (m_Words > 0)
        BuildBitBoard();
}

// What a cell of the bit board keeps whatever the search: its place, its ring and window, and the
// cells a search reads around it.
void GridGraph::BuildBitBoard() {
    // Indexed by bit position, not by vertex index. Places of the box without a design cell keep
    // an empty entry.
    m_BitCells.assign(static_cast<std::size_t>(m_Words) * 64, BitCell{});
    const auto bitOf = [&](int v) { return m_Cells[static_cast<std::size_t>(v)].bit; };
    for (std::size_t i = 0; i < m_Cells.size(); ++i) {
        const Cell& c = m_Cells[i];
        BitCell& b = m_BitCells[static_cast<std::size_t>(c.bit)];
        // A ring place without a cell stores the cell's own bit, so later readers can use the
        // entry without testing for -1.
        for (std::size_t k = 0; k < 8; ++k)
            b.ring[k] = static_cast<std::uint16_t>(c.ring[k] < 0 ? c.bit : bitOf(c.ring[k]));
        b.hasFourNeighbours = c.hasFourNeighbours;
        b.vertex = static_cast<std::int16_t>(i);
        const int x = c.bit % m_GridWidth, y = c.bit / m_GridWidth;
        b.window = 0;
        for (int r = 0; r < 3; ++r) {
            const int row = y + r - 1;
            // The number of the row's left bit, usually a shift to the right. Width 5 and cell bit
            // 7 give 1, 6 and 11 for the three rows. For bit 0 the middle row starts at -1, so it
            // is shifted left by 1 instead.
            const int p = c.bit + (r - 1) * m_GridWidth - 1;
            const bool on = row >= 0 && row < m_GridHeight;
            b.shiftUp[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(on && p < 0 ? -p : 0);
            b.shiftDown[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(on && p > 0 ? p : 0);
            // Marks the window places that lie on the board. At the first or last column the three
            // bits read for a row include one from a neighbouring row, and this mask removes it.
            for (int col = 0; col < 3; ++col)
                if (on && x + col - 1 >= 0 && x + col - 1 < m_GridWidth)
                    b.window = static_cast<std::uint16_t>(b.window | (1u << (r * 3 + col)));
        }
    }
    // What a search reads around a cell: its neighbours (in any order), and its ring.
    m_Around.assign(m_BitCells.size() * 2, Bits{});
    // Each cell has two sets, its neighbours at 2 * at and its ring at 2 * at + 1. SearchBits and
    // CanFinishBits add them to the cells a remembered result depends on.
    for (std::size_t i = 0; i < m_Cells.size(); ++i) {
        const TileVertex* v = listTileVertex[i];
        const std::size_t at = static_cast<std::size_t>(m_Cells[i].bit);
        for (const TileVertex* to : v->listNeighbor)
            Flip(m_Around[2 * at], bitOf(to->index));
        // Set with an or, not with Flip: missing ring places repeat the cell's own bit, and
        // toggling it twice would clear it again.
        for (const int r : m_BitCells[at].ring)
            m_Around[2 * at + 1][static_cast<std::size_t>(r >> 6)] |= std::uint64_t{1} << (r & 63);
    }
    // A path holds a cell at most once, so an entry for each cell and one spare are enough, and
    // the search can index these arrays without growing them.
    const std::size_t n = m_Cells.size() + 1;
    m_Below.resize(n);
    // The table is allocated once and kept for later graphs; the stamp in SearchBits tells old
    // entries from current ones.
    if (m_Memo.empty())
        m_Memo.resize(kMemoSize);
    m_BitPath.resize(n);
    m_BitOpen.resize(n);
    m_BitOpposite.resize(n);
}

// Resets the search and copies the shuffled neighbour order into its tables. It has to run before
// each search, also on an unchanged graph, because the order, the ends and the first path may
// differ.
void GridGraph::PrepareSearch() {
    const auto main = FlowDirection(*tileStart, *tileFinish);
    const bool bits = m_Words > 0;
    for (std::size_t i = 0; i < listTileVertex.size(); ++i) {
        const TileVertex* v = listTileVertex[i];
        Cell& c = m_Cells[i];
        const int count = static_cast<int>(v->listNeighbor.size());
        c.nextCount = static_cast<std::int8_t>(count);
        c.pre = -1;
        c.onPrePath = false;
        c.prePathPre = -1;
        c.visited = false;
        BitCell* b = bits ? &m_BitCells[static_cast<std::size_t>(c.bit)] : nullptr;
        if (b) {
            b->nextCount = static_cast<std::uint8_t>(count);
            // One bit for each real neighbour: three neighbours give binary 0111.
            b->nextValid = static_cast<std::uint8_t>((1u << count) - 1);
            b->nextOpposite = 0;
            // Unused slots point back at the cell itself, so the search can test four slots
            // without a bound; nextValid then drops them.
            b->next.fill(static_cast<std::uint16_t>(c.bit));
            b->nextWindow.fill(0);
            b->onPrePath = false;
            b->prePathPre = -1;
        }
        for (int k = 0; k < count; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            const TileVertex* to = v->listNeighbor[slot];
            // A neighbour is one step up, down, left or right.
            const Platform::Vector2Int d = to->gridPos - v->gridPos;
            const bool opposite = IsOppositeDirection(d, main);
            c.next[slot] = static_cast<std::int16_t>(to->index);
            c.nextOpposite[slot] = opposite;
            if (!b)
                continue;
            // The neighbour's bit follows from the step: at width 5, going up from bit 7 gives 12,
            // going left gives 6.
            b->next[slot] = static_cast<std::uint16_t>(c.bit + d.y * m_GridWidth + d.x);
            if (opposite)
                b->nextOpposite = static_cast<std::uint8_t>(b->nextOpposite | (1u << k));
            // Up, down, left or right: window bits 7, 1, 3 and 5.
            const int at = d.y > 0 ? 7 : d.y < 0 ? 1 : d.x < 0 ? 3 : 5;
            b->nextWindow[slot] = static_cast<std::uint16_t>(1u << at);
        }
    }
    const Path* pre = preGraph ? preGraph->objPath.get() : nullptr;
    m_CheckCross = pre != nullptr;
    if (pre)
        for (std::size_t i = 0; i < listTileVertex.size(); ++i) {
            // The two graphs have their own vertices and numbering, so cells of the first path are
            // matched by position.
            const TileVertex* w = pre->Find(listTileVertex[i]->gridPos);
            if (!w)
                continue;
            Cell& c = m_Cells[i];
            c.onPrePath = true;
            // The first path's predecessor in this graph's numbering. It stays -1 at that path's
            // beginning, or when this design has no such cell.
            const TileVertex* own = w->prePathTile ? FindVertex(w->prePathTile->gridPos) : nullptr;
            c.prePathPre = static_cast<std::int16_t>(own ? own->index : -1);
            if (bits) {
                BitCell& b = m_BitCells[static_cast<std::size_t>(c.bit)];
                b.onPrePath = true;
                b.prePathPre =
                    static_cast<std::int16_t>(own ? m_Cells[static_cast<std::size_t>(own->index)].bit : -1);
            }
        }
    if (bits) {
        // Cleared first, because the finish can move while the cells and their bits stay the same.
        m_FinishSet = {};
        Flip(m_FinishSet, m_Cells[static_cast<std::size_t>(m_Finish)].bit);
    }
    m_Visited = Bits{};
    m_Path.clear();
    // The source is on the path and taken before the first step, as TryFindPath(1) expects.
    m_Path.push_back(static_cast<std::int16_t>(m_Start));
    SetVisited(m_Start, true);
    m_Opposite = 0;
    m_HasMinPath = false;
    m_MinPath.clear();
}

// Keeps the cell's flag and the bit set in step. FloodReaches reads the set, so a change to only
// one of them would make the search judge reachability on wrong cells.
void GridGraph::SetVisited(int v, bool on) {
    m_Cells[static_cast<std::size_t>(v)].visited = on;
    if (m_Words == 0)
        return;
    const int b = m_Cells[static_cast<std::size_t>(v)].bit;
    const std::uint64_t bit = std::uint64_t{1} << (b & 63);
    if (on)
        m_Visited[static_cast<std::size_t>(b >> 6)] |= bit;
    else
        m_Visited[static_cast<std::size_t>(b >> 6)] &= ~bit;
}

// The path is m_Path[0, length); the opposite steps along it are counted by the caller.
bool GridGraph::TryFindPath(int length) {
    // With a maximum of 17, a path of 16 cells may still step to its 17th, but from there it goes
    // no further. The cheap length test comes first to spare the reachability check.
    if (length >= pathFillMinMax.y || !IsPathCanFinish(length))
        return false;
    const int from = m_Path[static_cast<std::size_t>(length - 1)];
    const Cell& c = m_Cells[static_cast<std::size_t>(from)];
    // Deeper calls change m_Opposite. Each step counts from this copy, and the old value is put
    // back when no step succeeds.
    const int opposite = m_Opposite;
    for (int k = 0; k < c.nextCount; ++k) {
        const int to = c.next[static_cast<std::size_t>(k)];
        if (Visited(to))
            continue;
        const bool against = c.nextOpposite[static_cast<std::size_t>(k)];
        if (opposite >= maxCountOppositeDirect && against)
            continue;
        // Must be set before the tile is tried, since the cross check in TryMoveTile reads the
        // tile's predecessor.
        m_Cells[static_cast<std::size_t>(to)].pre = static_cast<std::int16_t>(from);
        m_Opposite = opposite + (against ? 1 : 0);
        if (TryMoveTile(length, to))
            return true;
    }
    m_Opposite = opposite;
    return false;
}

// Takes the tile and searches on from it. On success everything stays in place for MakeRandomPath
// to read; on failure the path, the predecessor and the taken mark are undone so the next step
// finds the board unchanged.
bool GridGraph::TryMoveTile(int length, int tile) {
    m_Path.push_back(static_cast<std::int16_t>(tile));
    SetVisited(tile, true);
    ++countTry;
    const int newLength = length + 1;
    // The question is about the cell just left: with this step taken, the path's way in and out of
    // it are both known.
    const bool cross = m_CheckCross && IsCross(m_Cells[static_cast<std::size_t>(tile)].pre);
    // Once the tries reach the limit, a finish at any length is accepted, which ends long searches
    // with a path shorter than the wanted minimum.
    const bool canStop = countTry >= limitTryNumber || newLength >= pathFillMinMax.x;
    if (!cross) {
        const bool isFinish = tile == m_Finish;
        // Keeps the first arrival, which is not necessarily the shortest, as the fallback for
        // MakeRandomPath.
        if (!m_HasMinPath && isFinish) {
            m_HasMinPath = true;
            m_MinPath.assign(m_Path.begin(), m_Path.end());
        }
        if (canStop && isFinish)
            return true;
        // A finish reached too early is stepped on from as well. None of those steps can succeed,
        // as the finish is then taken, but they raise countTry, and SearchBits adds the same
        // number.
        if (TryFindPath(newLength))
            return true;
    }
    m_Path.pop_back();
    m_Cells[static_cast<std::size_t>(tile)].pre = -1;
    SetVisited(tile, false);
    return false;
}

template <int Words> bool GridGraph::SearchBits() {
    using Set = std::array<std::uint64_t, Words>;
    // Remembering failed searches is decided at compile time by the word count, so smaller boards
    // carry none of its cost.
    constexpr bool memo = kMemoFrom <= Words;
    Set visited{};
    const BitCell* const cells = m_BitCells.data();
    std::uint16_t* const path = m_BitPath.data();
    std::uint8_t* const open = m_BitOpen.data();
    std::int32_t* const opposites = m_BitOpposite.data();
    Below* const below = m_Below.data();
    const int start = m_Cells[static_cast<std::size_t>(m_Start)].bit;
    const int finish = m_Cells[static_cast<std::size_t>(m_Finish)].bit;
    const int minLength = pathFillMinMax.x, maxLength = pathFillMinMax.y;
    const int limit = limitTryNumber, maxOpposite = maxCountOppositeDirect;
    const bool checkCross = m_CheckCross;
    // Raising the stamp makes the entries of earlier searches invalid without clearing the table.
    // When it wraps to 0, old stamps could match again, so they are cleared and counting restarts
    // at 1.
    if (memo && ++m_MemoStamp == 0) {
        for (Memo& m : m_Memo)
            m.stamp = 0;
        m_MemoStamp = 1;
    }
    const std::uint32_t stamp = m_MemoStamp;

    // The steps a path cell can take, as bits over its neighbours in their order: neither taken nor,
    // with the opposite steps used up, against the main direction. The steps below it leave the taken
    // cells as they found them, so the set holds until the cell is left.
    const auto steps = [&](const BitCell& c, int opposite) {
        unsigned free = 0;
        for (int k = 0; k < 4; ++k)
            free |= static_cast<unsigned>(!Test(visited, c.next[static_cast<std::size_t>(k)])) << k;
        // For free 1101, valid 0111 and opposite 0100 in binary, the result is 0101, or 0001 once
        // the opposite steps are used up.
        return free & c.nextValid & (opposite >= maxOpposite ? ~c.nextOpposite : 0xfu);
    };
    // The path as vertex indices, with their predecessors, for the caller.
    const auto emit = [&](std::vector<std::int16_t>& out, int cellsOnPath) {
        out.clear();
        for (int i = 0; i < cellsOnPath; ++i) {
            const int v = cells[path[i]].vertex;
            out.push_back(static_cast<std::int16_t>(v));
            // MakeRandomPath takes the predecessors of a found path from here. An accepted path is
            // written after the first arrival, so it overwrites what that one left in shared
            // cells.
            m_Cells[static_cast<std::size_t>(v)].pre =
                static_cast<std::int16_t>(i == 0 ? -1 : cells[path[i - 1]].vertex);
        }
    };
    // Packs the cell into the low 16 bits, the cell before it plus one into the next 16, and the
    // opposite steps into the upper 32. The cell before matters only to the cross check; without
    // it the field is 0, so more paths can share a result.
    const auto keyOf = [&](int cell, int opposite, int before) {
        return static_cast<std::uint64_t>(cell) |
               static_cast<std::uint64_t>(checkCross ? before + 1 : 0) << 16 |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(opposite)) << 32;
    };
    const auto slotOf = [&](std::uint64_t key) -> Memo& {
        // The top 12 bits of the product choose the slot, and the mask needs kMemoSize to be a
        // power of two. Different keys can share a slot and overwrite each other, so a reader has
        // to compare the whole key.
        return m_Memo[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 52) & (kMemoSize - 1)];
    };
    const auto read = [&](Below& b, const auto& set) {
        for (std::size_t i = 0; i < Words; ++i)
            b.read[i] |= set[i];
    };
    // The cell must already be taken when it is entered, because its open steps are worked out
    // here once and then only used up.
    const auto enter = [&](int at, int cell, int opposite) {
        path[at] = static_cast<std::uint16_t>(cell);
        opposites[at] = opposite;
        open[at] = static_cast<std::uint8_t>(steps(cells[cell], opposite));
    };

    int tries = 0;
    Flip(visited, start);
    // The same test as TryFindPath(1): no room for a step, or a finish cut off from the start,
    // ends the search with no tries counted.
    if (1 >= maxLength || !FloodReachesIn<Words>(start, finish, visited, nullptr)) {
        countTry = 0;
        return false;
    }
    enter(0, start, 0);
    if constexpr (memo)
        below[0] = Below{};
    int top = 0; // path[0, top] is the path; its last cell is taking its steps
    for (;;) {
        const int from = path[top];
        const BitCell& c = cells[from];
        const unsigned left = open[top];
        if (left == 0) {
            // The source has no step left, so all ways have been tried or ruled out.
            if (top == 0) {
                countTry = tries;
                return false;
            }
            if constexpr (memo) {
                // Searched to its end without a path: kept for a later path that comes here the same way.
                Below& b = below[top];
                const int length = top + 1;
                // The open steps depended on which neighbours were taken, so these belong to the
                // cells the result rests on.
                read(b, m_Around[2 * static_cast<std::size_t>(from)]);
                // Only searches that cost enough tries are worth keeping. One that was stopped by
                // the maximum length is not kept, because it could go further from a shorter path.
                if (tries - b.start >= kMemoMinTries && b.maxLength < maxLength) {
                    const std::uint64_t key = keyOf(from, opposites[top], path[top - 1]);
                    Memo& m = slotOf(key);
                    m.key = key;
                    m.stamp = stamp;
                    for (std::size_t i = 0; i < Words; ++i) {
                        m.mask[i] = b.read[i];
                        // Stored while this cell is still taken, as it is when the lookup
                        // compares.
                        m.values[i] = visited[i] & b.read[i];
                    }
                    // Counts are kept relative to the entry, so they fit other paths. Entered at
                    // try 100 with 6 cells, left at try 140 with the last arrival at 130 and a
                    // greatest length of 11, it stores 40, 30 and 5.
                    m.tries = tries - b.start;
                    m.lastArrival = b.lastArrival < 0 ? -1 : b.lastArrival - b.start;
                    m.maxLength = static_cast<std::int16_t>(b.maxLength - length);
                    m.maxArrival = static_cast<std::int16_t>(b.maxArrival < 0 ? -1 : b.maxArrival - length);
                }
                // The failure of the cell before rests on everything its steps rested on, so the
                // cells read and the extremes are passed up.
                Below& up = below[top - 1];
                read(up, b.read);
                up.lastArrival = std::max(up.lastArrival, b.lastArrival);
                up.maxLength = std::max(up.maxLength, b.maxLength);
                up.maxArrival = std::max(up.maxArrival, b.maxArrival);
            }
            Flip(visited, from);
            --top;
            continue;
        }
        // The lowest set bit is the first untried neighbour in shuffled order. Binary 1010 gives
        // slot 1 and leaves 1000 for later.
        const int k = std::countr_zero(left);
        open[top] = static_cast<std::uint8_t>(left & (left - 1));
        const int to = c.next[static_cast<std::size_t>(k)];
        const int toOpposite = opposites[top] + static_cast<int>((c.nextOpposite >> k) & 1);
        Flip(visited, to);
        ++tries;
        const int length = top + 2;
        // Asked with the new cell already taken, because it counts as one of the joined sides.
        if (checkCross && IsCrossBits<Words>(from, top > 0 ? path[top - 1] : -1, visited)) {
            Flip(visited, to);
            continue;
        }
        if (to == finish) {
            path[top + 1] = static_cast<std::uint16_t>(to);
            if (!m_HasMinPath) {
                m_HasMinPath = true;
                emit(m_MinPath, top + 2);
            }
            // With a minimum of 11, an arrival at 9 cells is refused until the tries reach the
            // limit, and the search goes on for a longer way.
            if (tries >= limit || length >= minLength) {
                emit(m_Path, top + 2);
                countTry = tries;
                return true;
            }
            if constexpr (memo) {
                Below& b = below[top];
                // The latest try and the greatest length of refused arrivals are kept, because a
                // repeat of this search may be skipped only if those would be refused again.
                b.lastArrival = tries;
                b.maxArrival = std::max(b.maxArrival, length);
                b.maxLength = std::max(b.maxLength, length + 1);
                // How many steps are counted after the finish depends on which of its neighbours
                // are free, so they are part of what the result rests on.
                read(b, m_Around[2 * static_cast<std::size_t>(finish)]);
            }
            // Every step on from the finish is tried and ends there, the finish being taken.
            if (length < maxLength)
                tries += kBitCount[steps(cells[finish], toOpposite)];
            Flip(visited, to);
            continue;
        }
        if (length >= maxLength) {
            // Marks this search as cut by the length limit, which keeps it and the searches above
            // it out of the table.
            if constexpr (memo)
                below[top].maxLength = maxLength;
            Flip(visited, to);
            continue;
        }
        if (!CanFinishBits<Words>(from, to, k, visited, memo ? &below[top].read : nullptr)) {
            Flip(visited, to);
            continue;
        }
        if constexpr (memo) {
            // The same cells taken around the same last steps: the same search below, which ended
            // without a path before; so again unless a finish it meets now comes late or long enough.
            Below& b = below[top];
            b.maxLength = std::max(b.maxLength, length);
            const std::uint64_t key = keyOf(to, toOpposite, from);
            const Memo& m = slotOf(key);
            // With limits 11 and 17, an entry reaching 5 cells further and arriving after 2 can be
            // used at length 8: 13 is below 17 and 10 below 11. At length 9 the arrival would have
            // 11 cells and be accepted, so the search is run.
            bool same =
                m.stamp == stamp && m.key == key && length + m.maxLength < maxLength &&
                (m.lastArrival < 0 || (tries + m.lastArrival < limit && length + m.maxArrival < minLength));
            // Only the cells the earlier search looked at have to agree; taken cells elsewhere may
            // differ.
            for (std::size_t i = 0; i < Words && same; ++i)
                same = (visited[i] & m.mask[i]) == m.values[i];
            if (same) {
                // The skipped search is booked as if it had run: its arrivals, lengths, cells read
                // and tries go to the current cell. Without the tries the limit would strike at
                // another step and change the level.
                if (m.lastArrival >= 0) {
                    b.lastArrival = std::max(b.lastArrival, tries + m.lastArrival);
                    b.maxArrival = std::max(b.maxArrival, length + m.maxArrival);
                }
                b.maxLength = std::max(b.maxLength, length + m.maxLength);
                read(b, m.mask);
                tries += m.tries;
                Flip(visited, to);
                continue;
            }
            Below& next = below[top + 1];
            next.start = tries;
            next.lastArrival = -1;
            next.maxLength = length;
            next.maxArrival = -1;
            next.read = {};
        }
        ++top;
        enter(top, to, toOpposite);
    }
}

// As IsCross, by bit position; `before` is the cell the path took before `from` (-1 none).
template <int Words>
bool GridGraph::IsCrossBits(int from, int before, const std::array<std::uint64_t, Words>& visited) const {
    const BitCell& c = m_BitCells[static_cast<std::size_t>(from)];
    // The cell before is passed in, because this search does not store predecessors while it runs.
    // Without one on either path, or with the same one on both, there is no cross.
    if (!c.hasFourNeighbours || !c.onPrePath || before < 0 || c.prePathPre < 0 || c.prePathPre == before)
        return false;
    for (int k = 0; k < c.nextCount; ++k) {
        const int n = c.next[static_cast<std::size_t>(k)];
        if (!m_BitCells[static_cast<std::size_t>(n)].onPrePath && !Test(visited, n))
            return false;
    }
    return true;
}

// As IsPathCanFinish after the step from `from` to `to` (not the finish; its neighbour `step`), `to`
// already taken.
template <int Words>
bool GridGraph::CanFinishBits(int from, int to, int step, const std::array<std::uint64_t, Words>& visited,
                              Bits* reads) const {
    const int finish = m_Cells[static_cast<std::size_t>(m_Finish)].bit;
    const BitCell& c = m_BitCells[static_cast<std::size_t>(from)];
    // Recorded before the first return, because each answer below depends on the ring and on the
    // finish.
    if (reads)
        for (std::size_t i = 0; i < Words; ++i)
            (*reads)[i] |= m_Around[2 * static_cast<std::size_t>(from) + 1][i] | m_FinishSet[i];
    if (Test(visited, finish))
        return false;
    unsigned window = 0;
    if constexpr (Words == 1) {
        // The new cell is already in the taken set but the path goes on from it, so it is put back
        // as open.
        const std::uint64_t open = (m_Exist[0] & ~visited[0]) | std::uint64_t{1} << to;
        for (std::size_t r = 0; r < 3; ++r)
            window |= static_cast<unsigned>(((open << c.shiftUp[r]) >> c.shiftDown[r]) & 7) << (3 * r);
    } else {
        // Read straight from the sets (a set made here first would stall the reads on its stores);
        // `to`, taken already, counts as open.
        for (std::size_t r = 0; r < 3; ++r) {
            const int pos = c.shiftDown[r];
            const auto word = static_cast<std::size_t>(pos >> 6);
            const int offset = pos & 63;
            // Three bits starting at position 61 still fit into one word. Starting at 62, the
            // third comes from the next word, shifted left by 2.
            std::uint64_t row = (m_Exist[word] & ~visited[word]) >> offset;
            if (offset > 61 && word + 1 < Words)
                row |= (m_Exist[word + 1] & ~visited[word + 1]) << (64 - offset);
            window |= static_cast<unsigned>((row << c.shiftUp[r]) & 7) << (3 * r);
        }
        window |= c.nextWindow[static_cast<std::size_t>(step)];
    }
    // Most of the work is saved here: the flood is needed only when the open sides of the cell
    // just left are not joined around it.
    if (kWindowJoinsSides[window & c.window])
        return true;
    std::array<std::uint64_t, Words> region{};
    const bool reaches = FloodReachesIn<Words>(to, finish, visited, reads ? &region : nullptr);
    // When the flood decided the answer, the cells it relied on must also match before a
    // remembered result is used.
    if (reads)
        for (std::size_t i = 0; i < Words; ++i)
            (*reads)[i] |= region[i];
    return reaches;
}

// Would the second path, leaving `from`, join all four sides of that cell with the first path?
bool GridGraph::IsCross(int from) const {
    const Cell& c = m_Cells[static_cast<std::size_t>(from)];
    // Both paths must have come into the cell, and from different sides; a path that begins there
    // has no predecessor and cannot make a cross.
    if (!c.hasFourNeighbours || !c.onPrePath || c.pre < 0 || c.prePathPre < 0 || c.prePathPre == c.pre)
        return false;
    for (int k = 0; k < c.nextCount; ++k) {
        const int n = c.next[static_cast<std::size_t>(k)];
        if (!m_Cells[static_cast<std::size_t>(n)].onPrePath && !Visited(n))
            return false;
    }
    return true;
}

// Can the finish still be reached from the path's last cell through cells off the path?
bool GridGraph::IsPathCanFinish(int length) {
    const int last = m_Path[static_cast<std::size_t>(length - 1)];
    // Standing on the finish counts as able to finish, so TryFindPath goes on to try the steps
    // beyond an early arrival.
    if (last == m_Finish)
        return true;
    if (Visited(m_Finish))
        return false;
    if (length >= 2) {
        // The search only steps on while the finish is reachable from the step's origin, so the step
        // can cut it off only by closing that origin: when the origin's open sides, the new cell among
        // them, are joined around it, nothing was cut.
        const Cell& from = m_Cells[static_cast<std::size_t>(m_Path[static_cast<std::size_t>(length - 2)])];
        unsigned mask = 0;
        for (int k = 0; k < 8; ++k) {
            const int r = from.ring[static_cast<std::size_t>(k)];
            // The last cell is taken, but the path continues from it, so it counts as open. Places
            // outside the design stay closed.
            if (r >= 0 && (r == last || !Visited(r)))
                mask |= 1u << k;
        }
        if (kRingJoinsSides[mask])
            return true;
    }
    return FloodReaches(last, m_Finish);
}

template <int Words>
bool GridGraph::FloodReachesIn(int fb, int tb, const std::array<std::uint64_t, Words> visited,
                               std::array<std::uint64_t, Words>* region) const {
    // Each round adds the free cells beside the reached ones all at once, until the finish is met
    // or nothing new appears. The starting cell may be taken, as it is for the callers here, but
    // the finish must be free to be met.
    std::array<std::uint64_t, Words> free{}, reach{}, goal{};
    // Right and left moves in one mask each: a free cell that a move from its left (right)
    // neighbour may enter, which is never one in the first (last) column.
    std::array<std::uint64_t, Words> fromLeft{}, fromRight{};
    for (int i = 0; i < Words; ++i) {
        const auto k = static_cast<std::size_t>(i);
        free[k] = m_Exist[k] & ~visited[k];
        fromLeft[k] = free[k] & m_NotFirstColumn[k];
        fromRight[k] = free[k] & m_NotLastColumn[k];
    }
    reach[static_cast<std::size_t>(fb >> 6)] = std::uint64_t{1} << (fb & 63);
    const auto goalWord = static_cast<std::size_t>(tb >> 6);
    const std::uint64_t goalBit = std::uint64_t{1} << (tb & 63);
    goal[goalWord] = goalBit;
    const int w = m_GridWidth;
    for (;;) {
        std::array<std::uint64_t, Words> grow{};
        std::uint64_t any = 0;
        for (int i = 0; i < Words; ++i) {
            const auto at = [&](int j) {
                return j >= 0 && j < Words ? reach[static_cast<std::size_t>(j)] : 0;
            };
            const auto k = static_cast<std::size_t>(i);
            const std::uint64_t r = reach[k];
            // Bit b + s from bit b, carrying across words.
            const auto up = [&](int s) { return (r << s) | (s == 0 ? 0 : at(i - 1) >> (64 - s)); };
            // The outer bits come from the neighbouring word. At width 5, a move up from bit 62
            // lands on bit 67: word 0 shifted right by 59 puts it at bit 3 of word 1. The test for
            // 0 avoids a shift by 64, which is undefined.
            const auto down = [&](int s) { return (r >> s) | (s == 0 ? 0 : at(i + 1) << (64 - s)); };
            // A move by the full width stays in its column, so only the sideways moves need the
            // column masks. Dropping cells already reached makes an empty result mean that the
            // flood is over.
            const std::uint64_t g =
                ((up(1) & fromLeft[k]) | (down(1) & fromRight[k]) | ((up(w) | down(w)) & free[k])) & ~r;
            grow[k] = g;
            any |= g;
        }
        const bool hit = (grow[goalWord] & goalBit) != 0;
        if (hit || any == 0) {
            // What the answer rests on: the free cells reached and the finish, or without a way, the
            // reached cells and the taken ones around them.
            if (region)
                for (int i = 0; i < Words; ++i) {
                    const auto at = [&](int j) {
                        return j >= 0 && j < Words ? reach[static_cast<std::size_t>(j)] : 0;
                    };
                    const std::uint64_t r = reach[static_cast<std::size_t>(i)];
                    const auto up = [&](int s) { return (r << s) | at(i - 1) >> (64 - s); };
                    const auto down = [&](int s) { return (r >> s) | at(i + 1) << (64 - s); };
                    // Uses the column masks alone and not the free cells, because the taken cells
                    // that close the region in are wanted here too. Places without a design cell
                    // are dropped below; they cannot change during a search.
                    const std::uint64_t near = (up(1) & m_NotFirstColumn[static_cast<std::size_t>(i)]) |
                                               (down(1) & m_NotLastColumn[static_cast<std::size_t>(i)]) |
                                               up(w) | down(w);
                    (*region)[static_cast<std::size_t>(i)] =
                        r | (hit ? goal[static_cast<std::size_t>(i)]
                                 : near & m_Exist[static_cast<std::size_t>(i)]);
                }
            return hit;
        }
        for (int i = 0; i < Words; ++i)
            reach[static_cast<std::size_t>(i)] |= grow[static_cast<std::size_t>(i)];
    }
}

namespace {
template <std::size_t Words, std::size_t All>
std::array<std::uint64_t, Words> Prefix(const std::array<std::uint64_t, All>& bits) {
    std::array<std::uint64_t, Words> out{};
    std::copy_n(bits.begin(), Words, out.begin());
    return out;
}
} // namespace

// Callers make sure that the target is neither taken nor the starting cell; a taken target would
// be passed over and the answer would be false.
bool GridGraph::FloodReaches(int from, int target) const {
    const int fb = m_Cells[static_cast<std::size_t>(from)].bit;
    const int tb = m_Cells[static_cast<std::size_t>(target)].bit;
    switch (m_Words) {
    case 1:
        return FloodReachesIn<1>(fb, tb, Prefix<1>(m_Visited), nullptr);
    case 2:
        return FloodReachesIn<2>(fb, tb, Prefix<2>(m_Visited), nullptr);
    case 3:
        return FloodReachesIn<3>(fb, tb, Prefix<3>(m_Visited), nullptr);
    case 4:
        return FloodReachesIn<4>(fb, tb, Prefix<4>(m_Visited), nullptr);
    default:
        break;
    }
    // A board wider than the bit rows: a plain breadth-first search with a reused work list.
    if (++m_SeenMark == 0) {
        // A new mark for each call saves clearing the list. After the counter wraps, old marks
        // could look current, so the list is cleared then.
        std::fill(m_Seen.begin(), m_Seen.end(), 0u);
        m_SeenMark = 1;
    }
    auto& queue = m_Queue;
    std::size_t head = 0, tail = 0;
    queue[tail++] = static_cast<std::int16_t>(from);
    m_Seen[static_cast<std::size_t>(from)] = m_SeenMark;
    while (head < tail) {
        const Cell& c = m_Cells[static_cast<std::size_t>(queue[head++])];
        for (int k = 0; k < c.nextCount; ++k) {
            const int n = c.next[static_cast<std::size_t>(k)];
            if (Visited(n) || m_Seen[static_cast<std::size_t>(n)] == m_SeenMark)
                continue;
            if (n == target)
                return true;
            m_Seen[static_cast<std::size_t>(n)] = m_SeenMark;
            queue[tail++] = static_cast<std::int16_t>(n);
        }
    }
    return false;
}

// Writes one tile for each cell except source and finish. Either path may be null. Where both
// paths cross a cell, their connections are put together before the tile is chosen.
void GridGraph::MakeOutputLevel(Path* pathA, Path* pathB, const AutoLevelConfig& config) {
    resultPath.clear();
    std::vector<TileVertex*> connect;
    std::vector<Platform::Vector2Int> directions;
    for (TileVertex* v : listTileVertex) {
        if (v == tileStart || v == tileFinish)
            continue;
        connect.clear();
        for (Path* p : {pathA, pathB})
            if (p) {
                const auto& c = p->GetListTileConnect(v->gridPos);
                connect.insert(connect.end(), c.begin(), c.end());
            }
        ScriptableObjStruct cell;
        cell.Position = CellPosition(v->gridPos);
        cell.LinkType = LinkTypeEnum::Regular;
        if (!connect.empty()) {
            directions.clear();
            // Directions lead from the cell to the connected ones: cell (3, 3) joined to (3, 4)
            // gives (0, 1).
            for (const TileVertex* c : connect)
                directions.push_back(c->gridPos - v->gridPos);
            const ConvertTile t = config.GetConvertTile(directions);
            cell.Rotation = {0.0f, t.rotation, 0.0f};
            cell.ShapeType = t.shape;
            solutionPath.push_back(v->gridPos);
        } else {
            // Cells off the paths get a random turn and shape. The turn is drawn first, then the
            // shape, in vertex order; another order would change the levels that existing seeds
            // give.
            const int k = randomPro->Range(0, 3);
            const float u = randomPro->Range(0.0f, 1.0f);
            cell.Rotation = {0.0f, 90.0f * static_cast<float>(k), 0.0f};
            cell.ShapeType = u < 0.5f ? ShapeTypeEnum::Corner : ShapeTypeEnum::Straight;
        }
        resultPath.push_back(cell);
    }
}

// Turns part of the solution's tiles away from their solved rotation and returns all cells of
// resultPath, with minMove set to the quarter turns applied. It needs the lists MakeOutputLevel
// filled and draws from the same random sequence after it.
std::vector<ScriptableObjStruct> GridGraph::GetShufflePath(float shuffleRatio, int& minMove) {
    std::vector<ScriptableObjStruct> list;
    std::vector<ScriptableObjStruct> outside;
    // The solution's cells by vertex, so that sorting the cells is linear.
    std::vector<bool> solved(listTileVertex.size(), false);
    for (const auto& pos : solutionPath)
        if (const TileVertex* v = FindVertex(pos))
            solved[static_cast<std::size_t>(v->index)] = true;
    for (const auto& cell : resultPath) {
        const TileVertex* v = FindVertex(cell.BoardId());
        const bool onPath =
            v ? solved[static_cast<std::size_t>(v->index)]
              : std::find(solutionPath.begin(), solutionPath.end(), cell.BoardId()) != solutionPath.end();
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
    // Both cells are taken out before the shuffle, so the number of cells shuffled, and with it
    // the later draws, depends on whether they were found.
    const Path* first = objPath.get();
    const auto a = take(first ? first->sourceOut : nullptr);
    const auto b = take(first ? first->targetIn : nullptr);
    randomPro->Shuffle(list);
    // The cell beside the finish ends up first and the one beside the source second. At least two
    // cells are scrambled when there are two, so both are included.
    if (a)
        list.insert(list.begin(), *a);
    if (b)
        list.insert(list.begin(), *b);

    const int count = static_cast<int>(list.size());
    // At least two and at most all: with a ratio of 0.5, nine cells give 5, three give 2, and a
    // single cell gives 1.
    const int n = std::min(std::max(CeilTimes(shuffleRatio, count), 2), count);
    minMove = 0;
    for (int i = 0; i < n; ++i) {
        auto& c = list[static_cast<std::size_t>(i)];
        // A straight pipe looks the same after half a turn, so one quarter turn is all that can
        // separate it from its solution. No number is drawn for it.
        const int r = c.ShapeType == ShapeTypeEnum::Straight ? 1 : randomPro->Range(1, 3);
        // Turned back by r quarter turns, so r turns forward restore it: a rotation of 90 with r =
        // 2 becomes -90, and minMove grows by 2.
        c.Rotation += Platform::Vector3(0.0f, -90.0f * static_cast<float>(r), 0.0f);
        minMove += r;
    }
    // Cells off the solution are added as they are; their rotations are random already and do not
    // count towards minMove.
    list.insert(list.end(), outside.begin(), outside.end());
    return list;
}

} // namespace Kelvo
