/*
 * Turns a JSON list of board footprints into playable levels, each a scrambled design with its
 * solution, and writes them with the list that the game loads. WriteLevelSet parses the whole list
 * first and writes nothing if an entry is wrong; then it authors, writes and records the levels in
 * order. For each level, Author repeats random attempts: pick two ends on the edge, walk a path
 * between them, add loops and special tiles, choose shapes, verify the solved board and scramble
 * it. A step that fails gives up the attempt and a fresh board is begun. One random stream, seeded
 * by the footprint, runs through all attempts, so the order of the draws is part of the result.
 */
#include "Author.h"

#include "generation/RandomPro.h"
#include "persistence/JsonFields.h"
#include "puzzle/GameHelper.h"
#include "puzzle/LevelAssetCheck.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelWaterTrace.h"
#include "puzzle/ListLevelConfig.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Kelvo::Tools {
namespace {

namespace Trace = LevelWaterTrace;
using Platform::Vector2Int;
using Trace::OpenSides;
using Trace::Side;

// Whole boards tried for one footprint before Make gives up and throws.
constexpr int kAttempts = 400;
// Cells one path search may enter. Without a limit, the backtracking could take exponential time
// on a large board.
constexpr long kSearchBudget = 200000;

std::size_t SideIndex(Side side) {
    return static_cast<std::size_t>(side);
}

// The working state of one attempt. The three vectors have one entry per cell and share the index
// given by At; an attempt that fails throws the whole board away, so no step has to undo its
// changes.
class Board {
public:
    // Members are initialised in the order of their declaration, and Size() reads cols and rows,
    // so those two must stay declared ahead of the vectors.
    Board(int width, int height)
        : cols(width), rows(height), hole(Size(), 0), network(Size(), 0), sides(Size(), OpenSides{}) {}

    int Size() const { return cols * rows; }
    bool Inside(Vector2Int p) const { return p.x >= 0 && p.y >= 0 && p.x < cols && p.y < rows; }
    // Row by row: on a board 5 wide, (3, 2) gives 2 * 5 + 3 = 13, and Pos(13) gives (3, 2) again.
    // The position is not checked, so it must lie inside the board.
    std::size_t At(Vector2Int p) const { return static_cast<std::size_t>(p.y * cols + p.x); }
    Vector2Int Pos(std::size_t i) const { return {static_cast<int>(i) % cols, static_cast<int>(i) / cols}; }
    bool IsEdge(Vector2Int p) const { return p.x == 0 || p.y == 0 || p.x == cols - 1 || p.y == rows - 1; }
    // Tests Inside first, so it may be asked about a neighbour beyond the edge, where At would
    // give a wrong index.
    bool IsFree(Vector2Int p) const { return Inside(p) && !hole[At(p)]; }

    // Looks at the board's outline only, not at holes. With `inside` false, a corner has two sides
    // that lead off the board, another edge cell one, and an inner cell none.
    std::vector<Side> SidesWhere(Vector2Int p, bool inside) const {
        std::vector<Side> found;
        for (Side side : Trace::kSides)
            if (Inside(p + Trace::Step(side)) == inside)
                found.push_back(side);
        return found;
    }

    // Opens the facing sides of both cells together, so two joined pipes always meet, and adds
    // both cells to the network. Sides opened before stay open, which is how a third join makes a
    // tee.
    void Join(Vector2Int a, Vector2Int b) {
        for (Side side : Trace::kSides) {
            if (a + Trace::Step(side) == b) {
                sides[At(a)][SideIndex(side)] = true;
                sides[At(b)][SideIndex(Trace::Opposite(side))] = true;
                network[At(a)] = network[At(b)] = 1;
                return;
            }
        }
        throw std::logic_error("joined cells are not neighbours");
    }

    int cols;
    int rows;
    std::vector<char> hole;
    std::vector<char> network; // cells of the solved water path
    // The sides each network cell opens when solved; shapes and turns are derived from them only
    // in Dress.
    std::vector<OpenSides> sides;
};

// Steps along rows and columns; a distance of 1 means that the cells share a side.
int Distance(Vector2Int a, Vector2Int b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// A straight, corner or tee standing so that exactly `want` is open.
std::pair<ShapeTypeEnum, int> ShapeFor(const OpenSides& want) {
    // Tries the three shapes in all four quarter turns and takes the first match.
    for (ShapeTypeEnum shape : {ShapeTypeEnum::Straight, ShapeTypeEnum::Corner, ShapeTypeEnum::Tee})
        for (int turns = 0; turns < 4; ++turns)
            if (Trace::OpenSidesOf(shape, turns) == want)
                return {shape, turns};
    // Reached for a cell with one or four open sides. AddLoop and AddSpecial avoid this by adding
    // a third side only to tiles that have exactly two.
    throw std::logic_error("no tile opens these sides");
}

// Shapes without a fixed variant are returned unchanged.
ShapeTypeEnum FixedOf(ShapeTypeEnum shape) {
    switch (shape) {
    case ShapeTypeEnum::Straight:
        return ShapeTypeEnum::StraightFixed;
    case ShapeTypeEnum::Corner:
        return ShapeTypeEnum::CornerFixed;
    case ShapeTypeEnum::Tee:
        return ShapeTypeEnum::TeeFixed;
    default:
        return shape;
    }
}

// A self-avoiding walk between two cells with a length in the asked range.
class PathSearch {
public:
    // Keeps references to the board, the blocked cells and the random stream, so all three must
    // outlive the search.
    PathSearch(const Board& board, const std::vector<char>& blocked, RandomPro& random, int minLength,
               int maxLength)
        : m_Board(board), m_Blocked(blocked), m_Random(random), m_Min(minLength), m_Max(maxLength),
          m_Visited(static_cast<std::size_t>(board.Size()), 0) {}

    // Returns the cells from `from` to `to`, both included, or nothing if no walk fits or the
    // budget is spent. The budget and the visited marks are not reset, so one object serves one
    // search.
    std::vector<Vector2Int> Find(Vector2Int from, Vector2Int to) {
        m_Target = to;
        if (Walk(from))
            return m_Current;
        return {};
    }

private:
    bool Walk(Vector2Int p) {
        // Checked before anything is recorded, so a refused call has nothing to undo. Once the
        // budget is spent, every further call fails here and the search unwinds quickly.
        if (--m_Budget < 0)
            return false;
        m_Current.push_back(p);
        m_Visited[m_Board.At(p)] = 1;
        const int length = static_cast<int>(m_Current.size());
        // Length counts cells, both ends included. A walk that reaches the target too early is
        // turned back here, because leading it on through the target would visit that cell twice.
        if (p == m_Target) {
            if (length >= m_Min)
                return true;
        } else if (length < m_Max) {
            // Each cell shuffles its own copy of the sides, so the walk wanders instead of
            // favouring one direction.
            std::vector<Side> order(Trace::kSides.begin(), Trace::kSides.end());
            m_Random.Shuffle(order);
            for (Side side : order) {
                const Vector2Int q = p + Trace::Step(side);
                if (m_Board.IsFree(q) && !m_Blocked[m_Board.At(q)] && !m_Visited[m_Board.At(q)] && Walk(q))
                    return true;
            }
        }
        // Backtracks: the cell is taken off the walk and may be used again by another branch.
        m_Current.pop_back();
        m_Visited[m_Board.At(p)] = 0;
        return false;
    }

    const Board& m_Board;
    const std::vector<char>& m_Blocked;
    RandomPro& m_Random;
    int m_Min;
    int m_Max;
    long m_Budget = kSearchBudget;
    Vector2Int m_Target;
    std::vector<char> m_Visited;
    std::vector<Vector2Int> m_Current;
};

// Shortest run of free cells off the network from a neighbour of `a` to a neighbour of `b`.
std::vector<Vector2Int> FindDetour(const Board& board, Vector2Int a, Vector2Int b,
                                   const std::vector<char>& blocked) {
    // Cells of the network are closed, so a detour cannot cross pipes already laid; the blocked
    // cells are the two ends.
    const auto open = [&](Vector2Int p) {
        return board.IsFree(p) && !board.network[board.At(p)] && !blocked[board.At(p)];
    };
    // -2 marks a cell not reached yet and -1 a first cell of a route; any other value is the index
    // of the cell before it.
    std::vector<int> parent(static_cast<std::size_t>(board.Size()), -2);
    std::vector<Vector2Int> queue;
    for (Side side : Trace::kSides) {
        const Vector2Int p = a + Trace::Step(side);
        if (open(p) && parent[board.At(p)] == -2) {
            parent[board.At(p)] = -1;
            queue.push_back(p);
        }
    }
    // The vector serves as the queue and is read by index while it grows. Cells come out in order
    // of distance, so the first one beside `b` ends a shortest route.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // A copy, not a reference: push_back below may move the vector's storage.
        const Vector2Int p = queue[head];
        if (Distance(p, b) == 1) {
            std::vector<Vector2Int> route;
            // Follows the parents back to the -1 of the first cell, which ends the loop. The route
            // leaves out `a` and `b` and may be a single cell that touches both.
            for (int i = static_cast<int>(board.At(p)); i >= 0; i = parent[static_cast<std::size_t>(i)])
                route.push_back(board.Pos(static_cast<std::size_t>(i)));
            std::reverse(route.begin(), route.end());
            return route;
        }
        for (Side side : Trace::kSides) {
            const Vector2Int q = p + Trace::Step(side);
            if (open(q) && parent[board.At(q)] == -2) {
                parent[board.At(q)] = static_cast<int>(board.At(p));
                queue.push_back(q);
            }
        }
    }
    return {};
}

struct Cell {
    ShapeTypeEnum shape = ShapeTypeEnum::Empty;
    // Quarter turns. A scramble may push the number past 3; MakeDesign brings it back into range.
    int turns = 0;
    LinkTypeEnum link = LinkTypeEnum::Regular;
};

LevelScriptableObject MakeDesign(const std::string& name, int index, const Board& board,
                                 const std::vector<Cell>& cells) {
    LevelScriptableObject design;
    design.name = name;
    // The first number rises every 12 levels while the second runs on: index 11 gives {1, 12} and
    // index 12 gives {2, 13}.
    design.id = {index / 12 + 1, index + 1};
    design.Cols = board.cols;
    design.Rows = board.rows;
    // Cells are added in index order, so a board index also finds the cell in LevelGrid;
    // EndIsFarthest is called with such an index.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Vector2Int p = board.Pos(i);
        ScriptableObjStruct cell;
        cell.Position = {static_cast<float>(p.x), 0.0f, static_cast<float>(p.y)};
        // Five turns, for example, give 5 % 4 = 1 and so 90 degrees.
        cell.Rotation = {0.0f, static_cast<float>((cells[i].turns % 4) * 90), 0.0f};
        cell.ShapeType = cells[i].shape;
        cell.LinkType = cells[i].link;
        design.LevelGrid.push_back(cell);
    }
    return design;
}

// Strictly farthest from the board's origin, as the game picks it, and from the board's middle, so that
// the choice does not hinge on where the origin sits.
bool EndIsFarthest(const LevelScriptableObject& design, std::size_t cell, Side side) {
    // A tie is refused even if the wanted side was returned, since the choice between equals would
    // be arbitrary.
    bool tie = false;
    if (Trace::FarthestEnd(design, design.LevelGrid[cell], &tie) != side || tie)
        return false;
    const auto& c = design.LevelGrid[cell];
    const auto open = Trace::OpenSidesOf(c);
    const auto distance = [&](Side s) {
        const Vector2Int step = Trace::Step(s);
        // Measures from the middle of the cell's side, half a step from its centre. For cell (0,
        // 1) on a 5 x 3 board, the left side gives dx = -2.5, dy = 0 and 6.25, the right side dx =
        // -1.5 and 2.25. Squares are enough for comparing.
        const double dx = c.BoardId().x + 0.5 * step.x - (design.Cols - 1) * 0.5;
        const double dy = c.BoardId().y + 0.5 * step.y - (design.Rows - 1) * 0.5;
        return dx * dx + dy * dy;
    };
    for (Side other : Trace::kSides)
        if (other != side && open[SideIndex(other)] && distance(other) >= distance(side))
            return false;
    return true;
}

constexpr std::array<ShapeTypeEnum, 3> kSpecialShapes{ShapeTypeEnum::Watermill, ShapeTypeEnum::Screw,
                                                      ShapeTypeEnum::Geyser};

// A path tile with two open sides can still take a third and become a tee; the callers skip tiles
// with any other count.
int OpenCount(const Board& board, Vector2Int p) {
    const auto& s = board.sides[board.At(p)];
    return static_cast<int>(std::count(s.begin(), s.end(), true));
}

class Author {
public:
    // The footprint is held by reference and must outlive the author. The stream is seeded once
    // here and not again for each attempt, otherwise every attempt would repeat the first.
    Author(const LevelFootprint& footprint, int index)
        : m_Footprint(footprint), m_Index(index), m_Random(footprint.seed) {}

    AuthoredLevel Make() {
        for (int attempt = 0; attempt < kAttempts; ++attempt)
            if (auto level = TryOnce())
                return *level;
        throw std::runtime_error("no design found for " + m_Footprint.name);
    }

private:
    // `outward` is the side where the water crosses the board's edge, and `inward` the
    // neighbouring cell where the walk begins or ends.
    struct End {
        Vector2Int cell;
        Side outward;
        Vector2Int inward;
    };

    // An edge cell with one way off the board and one way in; its other neighbours become holes, so
    // that a generated level's path must leave and reach it the way it opens.
    std::optional<End> PickEnd(Board& board, const std::vector<Vector2Int>& candidates) {
        if (candidates.empty())
            return std::nullopt;
        const Vector2Int cell = m_Random.Sample(candidates);
        // The candidates are edge cells, so there is at least one side to draw from.
        const Side outward = m_Random.Sample(board.SidesWhere(cell, false));
        std::vector<Vector2Int> inward;
        for (Side side : board.SidesWhere(cell, true))
            if (board.IsFree(cell + Trace::Step(side)))
                inward.push_back(cell + Trace::Step(side));
        if (inward.empty())
            return std::nullopt;
        const Vector2Int in = m_Random.Sample(inward);
        for (const Vector2Int& other : inward)
            if (!(other == in))
                board.hole[board.At(other)] = 1;
        return End{cell, outward, in};
    }

    // The free cells form one piece.
    static bool IsConnected(const Board& board) {
        // Flood fill from the first free cell: the board is in one piece if the number of cells
        // reached equals the number of free ones.
        std::vector<char> seen(static_cast<std::size_t>(board.Size()), 0);
        std::vector<Vector2Int> stack;
        int free = 0;
        for (int i = 0; i < board.Size(); ++i)
            if (!board.hole[static_cast<std::size_t>(i)]) {
                ++free;
                // Only the first free cell is pushed, since the stack is not empty afterwards.
                if (stack.empty()) {
                    stack.push_back(board.Pos(static_cast<std::size_t>(i)));
                    seen[static_cast<std::size_t>(i)] = 1;
                }
            }
        int reached = 0;
        while (!stack.empty()) {
            const Vector2Int p = stack.back();
            stack.pop_back();
            ++reached;
            for (Side side : Trace::kSides) {
                const Vector2Int q = p + Trace::Step(side);
                if (board.IsFree(q) && !seen[board.At(q)]) {
                    seen[board.At(q)] = 1;
                    stack.push_back(q);
                }
            }
        }
        return reached == free;
    }

    // The order matters: the ends make holes, so they come before the walk; loops and specials
    // branch off the path, so they need it laid; Dress reads the finished sides.
    std::optional<AuthoredLevel> TryOnce() {
        Board board(m_Footprint.cols, m_Footprint.rows);
        // At does not check its argument, so the holes must lie on the board; FootprintReader
        // refuses any that do not.
        for (const auto& [x, y] : m_Footprint.holes)
            board.hole[board.At({x, y})] = 1;
        std::vector<Vector2Int> edges;
        for (int i = 0; i < board.Size(); ++i) {
            const Vector2Int p = board.Pos(static_cast<std::size_t>(i));
            if (board.IsEdge(p) && board.IsFree(p))
                edges.push_back(p);
        }

        const auto source = PickEnd(board, edges);
        if (!source)
            return std::nullopt;
        // The least distance between the two ends: a 5 x 7 board gives (5 + 7) / 3 = 4, and small
        // boards keep at least 2.
        const int spread = std::max(2, (m_Footprint.cols + m_Footprint.rows) / 3);
        std::vector<Vector2Int> far;
        // The edge list was made before the source was picked, and that pick may have turned some
        // of these cells into holes, hence the second look at IsFree.
        for (const Vector2Int& p : edges)
            if (Distance(p, source->cell) >= spread && board.IsFree(p) && !(p == source->inward))
                far.push_back(p);
        const auto finish = PickEnd(board, far);
        // Picking the finish can make a hole of the source's inner neighbour or split the board,
        // so both are checked now. Neither end may touch the other's inner neighbour, and the two
        // inner neighbours must differ.
        if (!finish || finish->inward == source->inward || board.hole[board.At(source->inward)] ||
            board.hole[board.At(finish->inward)] || Distance(finish->inward, source->cell) == 1 ||
            Distance(source->inward, finish->cell) == 1 || !IsConnected(board))
            return std::nullopt;

        // The walk between the two inner neighbours, over the free cells.
        std::vector<char> blocked(static_cast<std::size_t>(board.Size()), 0);
        // Blocking the ends keeps the walk, the loops and the specials off them, so each end keeps
        // its one way in.
        blocked[board.At(source->cell)] = blocked[board.At(finish->cell)] = 1;
        int freeCells = 0;
        for (int i = 0; i < board.Size(); ++i)
            freeCells += !board.hole[static_cast<std::size_t>(i)] && !blocked[static_cast<std::size_t>(i)];
        // With 20 free cells and a ratio of 0.5 the walk has 10 to 18 cells. Its two ends are
        // different cells, hence the minimum of 2.
        const int minLength = std::max(2, static_cast<int>(freeCells * m_Footprint.minPathRatio));
        const int maxLength = std::max(minLength, static_cast<int>(freeCells * 0.9));
        const auto walk =
            PathSearch(board, blocked, m_Random, minLength, maxLength).Find(source->inward, finish->inward);
        if (walk.empty())
            return std::nullopt;
        std::vector<Vector2Int> path{source->cell};
        path.insert(path.end(), walk.begin(), walk.end());
        path.push_back(finish->cell);
        for (std::size_t i = 1; i < path.size(); ++i)
            board.Join(path[i - 1], path[i]);
        // Join opens sides between cells only; the two sides that lead off the board are opened
        // here.
        board.sides[board.At(source->cell)][SideIndex(source->outward)] = true;
        board.sides[board.At(finish->cell)][SideIndex(finish->outward)] = true;

        for (int loop = 0; loop < m_Footprint.loops; ++loop)
            if (!AddLoop(board, path, blocked))
                return std::nullopt;
        std::vector<std::size_t> specials;
        for (int k = 0; k < m_Footprint.specials; ++k) {
            // Specials come after the loops and need a path tile that still has two open sides, so
            // many loops leave them fewer places.
            const auto at = AddSpecial(board, path, blocked);
            if (!at)
                return std::nullopt;
            specials.push_back(*at);
        }
        return Dress(board, *source, *finish, specials);
    }

    // A detour from one path tile to a later one: both become tees.
    bool AddLoop(Board& board, const std::vector<Vector2Int>& path, const std::vector<char>& blocked) {
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        // The two ends are left out, and the tiles of a pair are not neighbours on the path. Six
        // path cells give the pairs (1, 3), (1, 4) and (2, 4).
        for (std::size_t i = 1; i + 1 < path.size(); ++i)
            for (std::size_t j = i + 2; j + 1 < path.size(); ++j)
                pairs.emplace_back(i, j);
        m_Random.Shuffle(pairs);
        for (const auto& [i, j] : pairs) {
            if (OpenCount(board, path[i]) != 2 || OpenCount(board, path[j]) != 2)
                continue;
            const auto route = FindDetour(board, path[i], path[j], blocked);
            // A detour of more than eight cells is passed over. Nothing has been joined yet, so
            // the next pair starts from an unchanged board.
            if (route.empty() || route.size() > 8)
                continue;
            board.Join(path[i], route.front());
            for (std::size_t k = 1; k < route.size(); ++k)
                board.Join(route[k - 1], route[k]);
            board.Join(route.back(), path[j]);
            return true;
        }
        return false;
    }

    // A free cell beside a two-ended path tile takes a one-ended tile facing it; the path tile becomes
    // a tee that feeds it.
    std::optional<std::size_t> AddSpecial(Board& board, const std::vector<Vector2Int>& path,
                                          const std::vector<char>& blocked) {
        // Pairs of a path tile and a free cell beside it. A free cell next to two such tiles is
        // listed twice and so is drawn more often.
        std::vector<std::pair<Vector2Int, Vector2Int>> spots;
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            if (OpenCount(board, path[i]) != 2)
                continue;
            for (Side side : Trace::kSides) {
                const Vector2Int q = path[i] + Trace::Step(side);
                if (board.IsFree(q) && !board.network[board.At(q)] && !blocked[board.At(q)])
                    spots.emplace_back(path[i], q);
            }
        }
        if (spots.empty())
            return std::nullopt;
        const auto [tee, special] = m_Random.Sample(spots);
        // Joining also puts the cell into the network, which keeps later specials away from it, so
        // it ends with a single open side.
        board.Join(tee, special);
        return board.At(special);
    }

    std::optional<AuthoredLevel> Dress(Board& board, const End& source, const End& finish,
                                       const std::vector<std::size_t>& specials) {
        const auto size = static_cast<std::size_t>(board.Size());
        // Cells start out Empty, which is what the holes stay.
        std::vector<Cell> cells(size);
        std::vector<std::size_t> turnable;
        for (std::size_t i = 0; i < size; ++i) {
            if (board.hole[i])
                continue;
            if (board.network[i]) {
                if (std::find(specials.begin(), specials.end(), i) != specials.end()) {
                    const ShapeTypeEnum shape = m_Random.Sample(
                        std::vector<ShapeTypeEnum>(kSpecialShapes.begin(), kSpecialShapes.end()));
                    int turns = 0;
                    // Relies on the cell having a single open side and the shape a single opening;
                    // a cell with two would keep this loop running for ever.
                    while (Trace::OpenSidesOf(shape, turns) != board.sides[i])
                        ++turns;
                    cells[i] = {shape, turns, LinkTypeEnum::Regular};
                } else {
                    const auto [shape, turns] = ShapeFor(board.sides[i]);
                    cells[i] = {shape, turns, LinkTypeEnum::Regular};
                }
                // The ends are left out, so neither the fixing nor the scramble moves them from
                // their solved position.
                if (i != board.At(source.cell) && i != board.At(finish.cell))
                    turnable.push_back(i);
                continue;
            }
            // Cells off the network get a filler tile: about 40 in 100 are straights, 45 corners
            // and 15 tees. They already stand at random, so they are not listed as turnable.
            const int pick = m_Random.Range(0, 100);
            const ShapeTypeEnum shape = pick < 40   ? ShapeTypeEnum::Straight
                                        : pick < 85 ? ShapeTypeEnum::Corner
                                                    : ShapeTypeEnum::Tee;
            cells[i] = {shape, m_Random.Range(0, 4), LinkTypeEnum::Regular};
        }
        // Set after the loop, because the assignments in it write the whole cell, with a Regular
        // link.
        cells[board.At(source.cell)].link = LinkTypeEnum::In;
        cells[board.At(finish.cell)].link = LinkTypeEnum::Out;

        // Fixed tiles come from the pipes on the path; the one-ended tiles stay turnable.
        std::vector<std::size_t> pipes;
        for (std::size_t i : turnable)
            if (!IsSpecialShape(cells[i].shape))
                pipes.push_back(i);
        m_Random.Shuffle(pipes);
        // Leaves at least two pipes to turn: with 10 pipes and 12 asked for, 8 are fixed. With
        // fewer than two pipes the number is negative and the loop does not run.
        const int fixedCount = std::min(m_Footprint.fixed, static_cast<int>(pipes.size()) - 2);
        for (int k = 0; k < fixedCount; ++k) {
            const std::size_t i = pipes[static_cast<std::size_t>(k)];
            // Only the shape changes; the turns stay, so a fixed tile stands in its solved
            // position.
            cells[i].shape = FixedOf(cells[i].shape);
            // Taking the tile off the list is what keeps the scramble from turning it.
            turnable.erase(std::find(turnable.begin(), turnable.end(), i));
        }

        const std::string& name = m_Footprint.name;
        LevelScriptableObject solution = MakeDesign(name, m_Index, board, cells);
        if (!LevelAssetCheck::ScreenFitProblem(solution).empty())
            return std::nullopt;
        const auto trace = Trace::TraceWater(solution);
        const auto networkSize =
            static_cast<std::size_t>(std::count(board.network.begin(), board.network.end(), 1));
        // The solved board must win with water through every network tile, so the traced path has
        // to be as long as the network. At both ends, the side that leads off the board must also
        // be the one the farthest rule picks, or the water would enter or leave elsewhere.
        if (!trace.IsWin() || trace.path.size() != networkSize ||
            !EndIsFarthest(solution, board.At(source.cell), source.outward) ||
            !EndIsFarthest(solution, board.At(finish.cell), finish.outward))
            return std::nullopt;

        for (int scramble = 0; scramble < 20; ++scramble) {
            // Each scramble starts again from the solved cells, so failed tries do not add up.
            std::vector<Cell> played = cells;
            for (std::size_t i : turnable)
                played[i].turns += m_Random.Range(1, 4);
            LevelScriptableObject design = MakeDesign(name, m_Index, board, played);
            const LevelConfig stats = GameHelper::GetLevelConfig(design, solution);
            // A straight turned twice opens the same sides as before, so a scramble may come out
            // already solved; such a board is dropped and another is drawn.
            if (stats.minMove == 0 || Trace::TraceWater(design).IsWin())
                continue;
            auto& features = design.LevelFeatures;
            features.GameMode = m_Footprint.gameMode;
            if (features.GameMode == GameModesEnum::LimitedSteps)
                // A third more than the least taps, at least three spare.
                features.StepsNum = stats.minMove + std::max(3, stats.minMove / 2);
            if (features.GameMode == GameModesEnum::LimitedWater)
                // One tile's worth of water per tile on the solution's path, and two to spare.
                features.WaterNum = stats.gridSolutionCount + 2;
            // The solution was built before the features were known, so it receives them here and
            // the pair agrees.
            solution.LevelFeatures = features;
            return AuthoredLevel{std::move(design), std::move(solution)};
        }
        return std::nullopt;
    }

    const LevelFootprint& m_Footprint;
    int m_Index;
    RandomPro m_Random;
};

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // The result is not looked at: if the folder could not be made, opening the file fails and the
    // check below reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so an error such as a full disk shows in the
    // stream's state only after this line.
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

// Reads one footprint; problems go to `errors` with the entry's field.
class FootprintReader {
public:
    // Both arguments are kept by reference. The error list is shared with the caller and collects
    // the problems of all entries.
    FootprintReader(const std::string& file, std::vector<std::string>& errors)
        : m_File(file), m_Errors(errors) {}

    void Fail(const std::string& field, const std::string& what) {
        m_Errors.push_back(m_File + ": " + field + ": " + what);
    }

    // On a problem `out` keeps the value it had, so the caller can go on and report further
    // fields. An integer field refuses 3.0, while a floating-point field accepts 3.
    template <class T> bool Number(const JsonTree& node, const std::string& field, const char* key, T& out) {
        const auto it = node.find(key);
        const std::string at = field + "." + key;
        if (it == node.end()) {
            Fail(at, "missing");
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            if (!it->is_number_integer()) {
                Fail(at, "expected an integer, found " + it->dump());
                return false;
            }
            out = it->get<T>();
        } else {
            if (!it->is_number()) {
                Fail(at, "expected a number, found " + it->dump());
                return false;
            }
            out = it->get<T>();
        }
        return true;
    }

    std::optional<LevelFootprint> Read(const JsonTree& node, const std::string& field) {
        if (!node.is_object()) {
            Fail(field, "expected an object");
            return std::nullopt;
        }
        // The list may already hold errors of earlier entries, so this entry is judged by whether
        // the list has grown.
        const std::size_t before = m_Errors.size();
        LevelFootprint f;
        const auto name = node.find("name");
        // The name becomes a file name in WriteLevelSet, so slashes and dots are refused and the
        // file stays in its folder.
        if (name == node.end() || !name->is_string() || name->get<std::string>().empty() ||
            name->get<std::string>().find_first_of("/\\.") != std::string::npos)
            Fail(field + ".name", "must be a design name without path characters");
        else
            f.name = name->get<std::string>();
        int mode = 0;
        // The results of these calls are not used: a failure has been added to the errors, and the
        // count at the end rejects the entry.
        Number(node, field, "cols", f.cols);
        Number(node, field, "rows", f.rows);
        Number(node, field, "seed", f.seed);
        Number(node, field, "minPathRatio", f.minPathRatio);
        Number(node, field, "loops", f.loops);
        Number(node, field, "specials", f.specials);
        Number(node, field, "fixed", f.fixed);
        Number(node, field, "gameMode", mode);
        if (f.cols < 2 || f.rows < 2)
            Fail(field + ".cols", "the board must be at least 2 x 2, found " + std::to_string(f.cols) +
                                      " x " + std::to_string(f.rows));
        if (mode < 0 || mode > 2)
            Fail(field + ".gameMode", std::to_string(mode) + " is not a GameModesEnum value (0 to 2)");
        // An out-of-range value is cast too, but the error just recorded keeps the footprint from
        // being returned.
        f.gameMode = static_cast<GameModesEnum>(mode);
        // The upper limit matches the 0.9 that TryOnce uses for the longest walk, so the two
        // lengths leave a range to search.
        if (f.minPathRatio < 0.0 || f.minPathRatio > 0.9)
            Fail(field + ".minPathRatio", "must lie in [0, 0.9]");
        for (const auto& [key, value] :
             {std::pair{"loops", f.loops}, std::pair{"specials", f.specials}, std::pair{"fixed", f.fixed}})
            if (value < 0)
                Fail(field + "." + key, "must not be negative");
        const auto holes = node.find("holes");
        // The array is required even for a board without holes, where it is written as [].
        if (holes == node.end() || !holes->is_array()) {
            Fail(field + ".holes", "expected an array of [x, y] cells");
        } else {
            for (std::size_t i = 0; i < holes->size(); ++i) {
                const auto& h = (*holes)[i];
                const std::string at = field + ".holes[" + std::to_string(i) + "]";
                if (!h.is_array() || h.size() != 2 || !h[0].is_number_integer() ||
                    !h[1].is_number_integer()) {
                    Fail(at, "expected [x, y]");
                    continue;
                }
                const int x = h[0].get<int>(), y = h[1].get<int>();
                // Needs cols and rows, which is why the holes are read after the numbers.
                if (x < 0 || y < 0 || x >= f.cols || y >= f.rows)
                    Fail(at, "lies outside the board");
                else
                    f.holes.push_back({x, y});
            }
        }
        if (m_Errors.size() != before)
            return std::nullopt;
        return f;
    }

private:
    const std::string& m_File;
    std::vector<std::string>& m_Errors;
};

} // namespace

std::vector<LevelFootprint> ParseFootprints(const std::string& text, const std::string& file,
                                            std::vector<std::string>& errors) {
    std::vector<LevelFootprint> out;
    // With exceptions turned off, broken text gives a discarded value, which the next line reports
    // as an error.
    const auto tree = JsonTree::parse(text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) {
        errors.push_back(file + ": (root): not a JSON object");
        return out;
    }
    const auto list = tree.find("listFootprint");
    if (list == tree.end() || !list->is_array()) {
        errors.push_back(file + ": listFootprint: expected an array of footprints");
        return out;
    }
    FootprintReader reader(file, errors);
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = "listFootprint[" + std::to_string(i) + "]";
        if (auto f = reader.Read((*list)[i], field)) {
            // Two equal names would write to the same files. The second footprint is still added
            // to the result, so callers must look at `errors` before they use the list.
            if (!names.insert(f->name).second)
                reader.Fail(field + ".name", "\"" + f->name + "\" is used twice");
            out.push_back(std::move(*f));
        }
    }
    return out;
}

// Throws std::runtime_error if no attempt succeeds. `index` is the level's place in the list and
// decides its id.
AuthoredLevel AuthorLevel(const LevelFootprint& footprint, int index) {
    return Author(footprint, index).Make();
}

bool WriteLevelSet(const std::string& footprintFile, const std::string& outDir, std::string& error) {
    std::ifstream in(footprintFile, std::ios::binary);
    if (!in) {
        error = footprintFile + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    // All problems are gathered before anything is written, so a faulty list leaves the output
    // folder as it was.
    const auto footprints = ParseFootprints(text.str(), footprintFile, errors);
    if (!errors.empty()) {
        error.clear();
        for (const auto& e : errors)
            error += (error.empty() ? "" : "\n") + e;
        return false;
    }
    const std::filesystem::path root(outDir);
    ListLevelConfig list;
    std::set<std::string> written;
    for (std::size_t i = 0; i < footprints.size(); ++i) {
        // An exception from here passes through WriteLevelSet without setting `error`; levels
        // written before it stay on disk.
        const AuthoredLevel level = AuthorLevel(footprints[i], static_cast<int>(i));
        const std::string file = level.design.name + ".json";
        if (!WriteFile(root / "levels" / file, LevelLoader::WriteLevelDesign(level.design), error) ||
            !WriteFile(root / "levelsolutions" / file, LevelLoader::WriteLevelDesign(level.solution), error))
            return false;
        written.insert(file);
        LevelConfig config = GameHelper::GetLevelConfig(level.design, level.solution);
        // The list shares its own copy of the design, which outlives `level` at the end of this
        // round.
        config.levelData = std::make_shared<const LevelScriptableObject>(level.design);
        // The default variant: the game turns a board without its own rotation by (0, 90, 0). The
        // second stands the board the other way up, still upright on a phone.
        config.listRotateConfig.push_back({Platform::Vector3(0.0f), false});
        config.listRotateConfig.push_back({Platform::Vector3(0.0f, 270.0f, 0.0f), true});
        list.listLevelConfig.push_back(std::move(config));
    }
    // Designs the set no longer holds would still be verified and could be named by the tables.
    for (const char* folder : {"levels", "levelsolutions"}) {
        // With an error code, a folder that does not exist gives an empty range instead of an
        // exception. Only .json files that were not written in this run are removed.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec))
            if (entry.path().extension() == ".json" && !written.contains(entry.path().filename().string()))
                std::filesystem::remove(entry.path(), ec);
    }
    // Written last, so a run that stops early does not replace the list with one naming levels
    // that were not written.
    return WriteFile(root / "config" / "ListLevelConfig.json", LevelLoader::WriteListLevelConfig(list),
                     error);
}

} // namespace Kelvo::Tools
