#include "Author.h"

#include "generation/RandomPro.h"
#include "puzzle/GameHelper.h"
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
#include <stdexcept>
#include <vector>

namespace Kelvo::Tools {
namespace {

namespace Trace = LevelWaterTrace;
using Platform::Vector2Int;
using Trace::OpenSides;
using Trace::Side;

// One design of the set. Boards grow from a few tiles to 6 x 8; loops make tees.
struct Recipe {
    int cols;
    int rows;
    int loops;      // side branches that leave and rejoin the path, each closed by two tees
    int fixed;      // path tiles made untappable
    bool limited;   // LimitedSteps instead of Simple
    int extraHoles; // empty cells off the path
};

constexpr Recipe kRecipes[] = {
    {3, 2, 0, 0, false, 0}, {3, 2, 0, 0, false, 0}, {3, 3, 0, 0, false, 0}, {3, 3, 0, 0, false, 0},
    {4, 3, 0, 0, false, 0}, {3, 4, 0, 0, false, 0}, {4, 3, 0, 0, false, 1}, {4, 4, 0, 0, false, 0},
    {4, 4, 0, 1, false, 0}, {4, 4, 1, 0, false, 0}, {5, 4, 0, 0, true, 1},  {4, 5, 0, 0, false, 0},
    {5, 4, 1, 0, false, 1}, {4, 5, 0, 1, false, 0}, {5, 5, 0, 0, false, 1}, {5, 5, 1, 0, false, 0},
    {5, 5, 0, 0, true, 1},  {5, 5, 0, 1, false, 2}, {6, 5, 1, 0, false, 0}, {5, 6, 0, 0, false, 1},
    {6, 5, 0, 1, false, 2}, {5, 6, 1, 0, true, 0},  {6, 6, 0, 0, false, 1}, {6, 6, 1, 1, false, 2},
    {6, 6, 0, 0, false, 0}, {6, 6, 1, 0, false, 2}, {5, 7, 0, 1, true, 1},  {6, 7, 1, 0, false, 0},
    {6, 7, 0, 0, false, 2}, {6, 7, 1, 1, false, 1}, {6, 7, 0, 0, false, 3}, {6, 8, 1, 0, true, 0},
    {6, 8, 0, 1, false, 2}, {6, 8, 1, 0, false, 1}, {6, 8, 1, 1, false, 3}, {6, 8, 2, 0, false, 0},
};
constexpr int kSeedBase = 7001;
constexpr int kAttempts = 500;
constexpr long kSearchBudget = 200000;

std::size_t SideIndex(Side side) {
    return static_cast<std::size_t>(side);
}

class Board {
public:
    Board(int width, int height)
        : cols(width), rows(height), hole(Size(), 0), network(Size(), 0), sides(Size(), OpenSides{}) {}

    int Size() const { return cols * rows; }
    bool Inside(Vector2Int p) const { return p.x >= 0 && p.y >= 0 && p.x < cols && p.y < rows; }
    std::size_t At(Vector2Int p) const { return static_cast<std::size_t>(p.y * cols + p.x); }
    Vector2Int Pos(std::size_t i) const { return {static_cast<int>(i) % cols, static_cast<int>(i) / cols}; }
    bool IsEdge(Vector2Int p) const { return p.x == 0 || p.y == 0 || p.x == cols - 1 || p.y == rows - 1; }
    bool IsFree(Vector2Int p) const { return Inside(p) && !hole[At(p)]; }

    std::vector<Side> SidesWhere(Vector2Int p, bool inside) const {
        std::vector<Side> found;
        for (Side side : Trace::kSides)
            if (Inside(p + Trace::Step(side)) == inside)
                found.push_back(side);
        return found;
    }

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
    std::vector<OpenSides> sides;
};

int Distance(Vector2Int a, Vector2Int b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// A straight, corner or tee standing so that exactly `want` is open.
std::pair<ShapeTypeEnum, int> ShapeFor(const OpenSides& want) {
    for (ShapeTypeEnum shape : {ShapeTypeEnum::Straight, ShapeTypeEnum::Corner, ShapeTypeEnum::Tee})
        for (int turns = 0; turns < 4; ++turns)
            if (Trace::OpenSidesOf(shape, turns) == want)
                return {shape, turns};
    throw std::logic_error("no tile opens these sides");
}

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
    PathSearch(const Board& board, const std::vector<char>& blocked, RandomPro& random, int minLength,
               int maxLength)
        : m_Board(board), m_Blocked(blocked), m_Random(random), m_Min(minLength), m_Max(maxLength),
          m_Visited(static_cast<std::size_t>(board.Size()), 0) {}

    std::vector<Vector2Int> Find(Vector2Int from, Vector2Int to) {
        m_Target = to;
        if (Walk(from))
            return m_Current;
        return {};
    }

private:
    bool Walk(Vector2Int p) {
        if (--m_Budget < 0)
            return false;
        m_Current.push_back(p);
        m_Visited[m_Board.At(p)] = 1;
        const int length = static_cast<int>(m_Current.size());
        if (p == m_Target) {
            if (length >= m_Min)
                return true;
        } else if (length < m_Max) {
            std::vector<Side> order(Trace::kSides.begin(), Trace::kSides.end());
            m_Random.Shuffle(order);
            for (Side side : order) {
                const Vector2Int q = p + Trace::Step(side);
                if (m_Board.IsFree(q) && !m_Blocked[m_Board.At(q)] && !m_Visited[m_Board.At(q)] && Walk(q))
                    return true;
            }
        }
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
    const auto open = [&](Vector2Int p) {
        return board.IsFree(p) && !board.network[board.At(p)] && !blocked[board.At(p)];
    };
    std::vector<int> parent(static_cast<std::size_t>(board.Size()), -2);
    std::vector<Vector2Int> queue;
    for (Side side : Trace::kSides) {
        const Vector2Int p = a + Trace::Step(side);
        if (open(p) && parent[board.At(p)] == -2) {
            parent[board.At(p)] = -1;
            queue.push_back(p);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Vector2Int p = queue[head];
        if (Distance(p, b) == 1) {
            std::vector<Vector2Int> route;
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
    int turns = 0;
    LinkTypeEnum link = LinkTypeEnum::Regular;
};

LevelScriptableObject MakeDesign(const std::string& name, int index, const Board& board,
                                 const std::vector<Cell>& cells) {
    LevelScriptableObject design;
    design.name = name;
    design.id = {index / 12 + 1, index + 1};
    design.Cols = board.cols;
    design.Rows = board.rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Vector2Int p = board.Pos(i);
        ScriptableObjStruct cell;
        cell.Position = {static_cast<float>(p.x), 0.0f, static_cast<float>(p.y)};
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
    bool tie = false;
    if (Trace::FarthestEnd(design, design.LevelGrid[cell], &tie) != side || tie)
        return false;
    const auto& c = design.LevelGrid[cell];
    const auto open = Trace::OpenSidesOf(c);
    const auto distance = [&](Side s) {
        const Vector2Int step = Trace::Step(s);
        const double dx = c.BoardId().x + 0.5 * step.x - (design.Cols - 1) * 0.5;
        const double dy = c.BoardId().y + 0.5 * step.y - (design.Rows - 1) * 0.5;
        return dx * dx + dy * dy;
    };
    for (Side other : Trace::kSides)
        if (other != side && open[SideIndex(other)] && distance(other) >= distance(side))
            return false;
    return true;
}

class Author {
public:
    Author(const Recipe& recipe, int index)
        : m_Recipe(recipe), m_Index(index), m_Random(kSeedBase + index * 101) {}

    AuthoredLevel Make() {
        for (int attempt = 0; attempt < kAttempts; ++attempt)
            if (auto level = TryOnce())
                return *level;
        throw std::runtime_error("no design found for " + Name());
    }

private:
    std::string Name() const {
        char text[32];
        std::snprintf(text, sizeof text, "Level_%02d", m_Index + 1);
        return text;
    }

    struct End {
        Vector2Int cell;
        Side outward;
        Vector2Int inward;
    };

    // An edge cell with one way off the board and one way in; its other neighbours become holes.
    std::optional<End> PickEnd(Board& board, const std::vector<Vector2Int>& candidates) {
        if (candidates.empty())
            return std::nullopt;
        const Vector2Int cell = m_Random.Sample(candidates);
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

    std::optional<AuthoredLevel> TryOnce() {
        Board board(m_Recipe.cols, m_Recipe.rows);
        std::vector<Vector2Int> edges;
        for (int i = 0; i < board.Size(); ++i)
            if (board.IsEdge(board.Pos(static_cast<std::size_t>(i))))
                edges.push_back(board.Pos(static_cast<std::size_t>(i)));

        const auto source = PickEnd(board, edges);
        if (!source)
            return std::nullopt;
        const int spread = std::max(2, (m_Recipe.cols + m_Recipe.rows) / 3);
        std::vector<Vector2Int> far;
        for (const Vector2Int& p : edges)
            if (Distance(p, source->cell) >= spread && board.IsFree(p) && !(p == source->inward))
                far.push_back(p);
        const auto finish = PickEnd(board, far);
        if (!finish || finish->inward == source->inward || board.hole[board.At(source->inward)] ||
            Distance(finish->inward, source->cell) == 1)
            return std::nullopt;

        // The walk between the two inner neighbours, over the free cells.
        std::vector<char> blocked(static_cast<std::size_t>(board.Size()), 0);
        blocked[board.At(source->cell)] = blocked[board.At(finish->cell)] = 1;
        int freeCells = 0;
        for (int i = 0; i < board.Size(); ++i)
            freeCells += !board.hole[static_cast<std::size_t>(i)] && !blocked[static_cast<std::size_t>(i)];
        const double progress = static_cast<double>(m_Index) / static_cast<double>(std::size(kRecipes) - 1);
        const int minLength = std::max(2, static_cast<int>(freeCells * (0.35 + 0.3 * progress)));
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
        board.sides[board.At(source->cell)][SideIndex(source->outward)] = true;
        board.sides[board.At(finish->cell)][SideIndex(finish->outward)] = true;

        for (int loop = 0; loop < m_Recipe.loops; ++loop)
            if (!AddLoop(board, path, blocked))
                return std::nullopt;

        return Dress(board, *source, *finish);
    }

    // A detour from one path tile to a later one: both become tees.
    bool AddLoop(Board& board, const std::vector<Vector2Int>& path, const std::vector<char>& blocked) {
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t i = 1; i + 1 < path.size(); ++i)
            for (std::size_t j = i + 2; j + 1 < path.size(); ++j)
                pairs.emplace_back(i, j);
        m_Random.Shuffle(pairs);
        const auto openCount = [&](Vector2Int p) {
            const auto& s = board.sides[board.At(p)];
            return std::count(s.begin(), s.end(), true);
        };
        for (const auto& [i, j] : pairs) {
            if (openCount(path[i]) != 2 || openCount(path[j]) != 2)
                continue;
            const auto route = FindDetour(board, path[i], path[j], blocked);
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

    std::optional<AuthoredLevel> Dress(Board& board, const End& source, const End& finish) {
        const auto size = static_cast<std::size_t>(board.Size());
        std::vector<Cell> cells(size);
        std::vector<std::size_t> fillers, turnable;
        for (std::size_t i = 0; i < size; ++i) {
            if (board.hole[i])
                continue;
            if (board.network[i]) {
                const auto [shape, turns] = ShapeFor(board.sides[i]);
                cells[i] = {shape, turns, LinkTypeEnum::Regular};
                if (i != board.At(source.cell) && i != board.At(finish.cell))
                    turnable.push_back(i);
                continue;
            }
            fillers.push_back(i);
            const int pick = m_Random.Range(0, 100);
            const ShapeTypeEnum shape = pick < 40   ? ShapeTypeEnum::Straight
                                        : pick < 85 ? ShapeTypeEnum::Corner
                                                    : ShapeTypeEnum::Tee;
            cells[i] = {shape, m_Random.Range(0, 4), LinkTypeEnum::Regular};
        }
        cells[board.At(source.cell)].link = LinkTypeEnum::In;
        cells[board.At(finish.cell)].link = LinkTypeEnum::Out;

        m_Random.Shuffle(fillers);
        for (int k = 0; k < m_Recipe.extraHoles && k < static_cast<int>(fillers.size()); ++k)
            cells[fillers[static_cast<std::size_t>(k)]] = Cell{};

        m_Random.Shuffle(turnable);
        const int fixedCount = std::min(m_Recipe.fixed, static_cast<int>(turnable.size()) - 2);
        for (int k = 0; k < fixedCount; ++k) {
            auto& cell = cells[turnable.back()];
            cell.shape = FixedOf(cell.shape);
            turnable.pop_back();
        }

        const std::string name = Name();
        const LevelScriptableObject solution = MakeDesign(name, m_Index, board, cells);
        const auto trace = Trace::TraceWater(solution);
        const auto networkSize =
            static_cast<std::size_t>(std::count(board.network.begin(), board.network.end(), 1));
        if (!trace.IsWin() || trace.path.size() != networkSize ||
            !EndIsFarthest(solution, board.At(source.cell), source.outward) ||
            !EndIsFarthest(solution, board.At(finish.cell), finish.outward))
            return std::nullopt;

        for (int scramble = 0; scramble < 20; ++scramble) {
            std::vector<Cell> played = cells;
            for (std::size_t i : turnable)
                played[i].turns += m_Random.Range(1, 4);
            LevelScriptableObject design = MakeDesign(name, m_Index, board, played);
            const LevelConfig stats = GameHelper::GetLevelConfig(design, solution);
            if (stats.minMove == 0 || Trace::TraceWater(design).IsWin())
                continue;
            if (m_Recipe.limited) {
                design.LevelFeatures.GameMode = GameModesEnum::LimitedSteps;
                design.LevelFeatures.StepsNum = stats.minMove + std::max(3, stats.minMove / 2);
            }
            LevelScriptableObject solved = solution;
            solved.LevelFeatures = design.LevelFeatures;
            return AuthoredLevel{std::move(design), std::move(solved)};
        }
        return std::nullopt;
    }

    const Recipe& m_Recipe;
    int m_Index;
    RandomPro m_Random;
};

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace

std::vector<AuthoredLevel> AuthorStarterSet() {
    std::vector<AuthoredLevel> levels;
    for (std::size_t i = 0; i < std::size(kRecipes); ++i)
        levels.push_back(Author(kRecipes[i], static_cast<int>(i)).Make());
    return levels;
}

bool WriteStarterSet(const std::string& outDir, std::string& error) {
    const std::filesystem::path root(outDir);
    ListLevelConfig list;
    for (const auto& level : AuthorStarterSet()) {
        const std::string file = level.design.name + ".json";
        if (!WriteFile(root / "levels" / file, LevelLoader::WriteLevelDesign(level.design), error) ||
            !WriteFile(root / "levelsolutions" / file, LevelLoader::WriteLevelDesign(level.solution), error))
            return false;
        LevelConfig config = GameHelper::GetLevelConfig(level.design, level.solution);
        config.levelData = std::make_shared<const LevelScriptableObject>(level.design);
        // The default variant: the game turns a board without its own rotation by (0, 90, 0).
        config.listRotateConfig.push_back({Platform::Vector3(0.0f), false});
        list.listLevelConfig.push_back(std::move(config));
    }
    return WriteFile(root / "config" / "ListLevelConfig.json", LevelLoader::WriteListLevelConfig(list),
                     error);
}

} // namespace Kelvo::Tools
