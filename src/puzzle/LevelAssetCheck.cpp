#include "puzzle/LevelAssetCheck.h"

#include "platform/engine/Resources.h"
#include "puzzle/GameHelper.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelWaterTrace.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace Kelvo::LevelAssetCheck {
namespace {

namespace Trace = LevelWaterTrace;
using Design = LevelScriptableObject;

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    const auto dir = std::filesystem::path(Platform::Resources::Root()) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            names.insert(entry.path().stem().string());
    return names;
}

std::string At(Platform::Vector2Int id) {
    return "(" + std::to_string(id.x) + ", " + std::to_string(id.y) + ")";
}
std::string Cell(std::size_t i) {
    return "LevelGrid[" + std::to_string(i) + "]";
}

class Checker {
public:
    explicit Checker(Report& report) : m_Report(report) {}

    void Problem(const std::string& file, const std::string& field, const std::string& what) {
        Add(file + ": " + field + ": " + what);
    }
    // A file's own errors reach the report once, however many loads met them.
    void Add(const std::string& problem) {
        if (m_Seen.insert(problem).second)
            m_Report.problems.push_back(problem);
    }
    void AddAll(const std::vector<std::string>& problems) {
        for (const auto& p : problems)
            Add(p);
    }

    void CheckLinks(const Design& design, const std::string& file) {
        if (design.GetCountSource() != 1)
            Problem(file, "LevelGrid",
                    "has " + std::to_string(design.GetCountSource()) +
                        " source cells (In), needs exactly one");
        if (design.GetCountFinish() != 1)
            Problem(file, "LevelGrid",
                    "has " + std::to_string(design.GetCountFinish()) +
                        " finish cells (Out), needs exactly one");
    }

    // Same board, same cells: positions, shapes and roles; only the turns may differ.
    void CheckSameCells(const Design& design, const Design& solution, const std::string& solutionFile) {
        if (design.Cols != solution.Cols || design.Rows != solution.Rows)
            Problem(solutionFile, "Cols",
                    "the board is " + std::to_string(solution.Cols) + " x " + std::to_string(solution.Rows) +
                        ", the design's " + std::to_string(design.Cols) + " x " +
                        std::to_string(design.Rows));
        for (std::size_t i = 0; i < solution.LevelGrid.size(); ++i) {
            const auto& cell = solution.LevelGrid[i];
            if (cell.IsEmpty())
                continue;
            const auto twin = Trace::FindCell(design, cell.BoardId());
            if (!twin) {
                Problem(solutionFile, Cell(i), "the design has no tile at " + At(cell.BoardId()));
                continue;
            }
            const auto& other = design.LevelGrid[*twin];
            if (other.ShapeType != cell.ShapeType)
                Problem(solutionFile, Cell(i) + ".ShapeType",
                        std::string(LevelLoader::ShapeTypeName(cell.ShapeType)) + " at " +
                            At(cell.BoardId()) + ", the design has " +
                            LevelLoader::ShapeTypeName(other.ShapeType));
            if (other.LinkType != cell.LinkType)
                Problem(solutionFile, Cell(i) + ".LinkType",
                        "differs from the design's at " + At(cell.BoardId()));
        }
        for (const auto& cell : design.LevelGrid)
            if (!cell.IsEmpty() && !Trace::FindCell(solution, cell.BoardId()))
                Problem(solutionFile, "LevelGrid",
                        "has no tile at " + At(cell.BoardId()) + ", the design has one");
    }

    void CheckSolved(const Design& solution, const std::string& file) {
        const auto trace = Trace::TraceWater(solution);
        if (!trace.source)
            return; // reported by CheckLinks
        if (trace.isEntryAmbiguous)
            Problem(file, Cell(*trace.source),
                    "two ends of the source are equally far from the board position; the entry is ambiguous");
        if (!trace.reachesFinish)
            Problem(file, "LevelGrid", "the water from the source does not reach the finish");
        for (const auto& leak : trace.leaks) {
            const auto& cell = solution.LevelGrid[leak.cell];
            Problem(file, Cell(leak.cell),
                    std::string("the open end facing ") + Trace::SideName(leak.side) + " at " +
                        At(cell.BoardId()) + " meets no pipe and leaks");
        }
    }

    // The source, the finish and the fixed shapes cannot be turned by the player.
    void CheckUntappable(const Design& design, const Design& solution, const std::string& designFile) {
        for (std::size_t i = 0; i < design.LevelGrid.size(); ++i) {
            const auto& cell = design.LevelGrid[i];
            const bool isLink = cell.LinkType != LinkTypeEnum::Regular;
            if (cell.IsEmpty() || (!isLink && !IsFixedShape(cell.ShapeType)))
                continue;
            const auto twin = Trace::FindCell(solution, cell.BoardId());
            if (!twin || solution.LevelGrid[*twin].ShapeType != cell.ShapeType)
                continue; // reported by CheckSameCells
            if (Trace::OpenSidesOf(cell) != Trace::OpenSidesOf(solution.LevelGrid[*twin]))
                Problem(designFile, Cell(i) + ".Rotation",
                        std::string(cell.LinkType == LinkTypeEnum::In    ? "the source"
                                    : cell.LinkType == LinkTypeEnum::Out ? "the finish"
                                                                         : "a fixed tile") +
                            " cannot be turned by the player and must stand as in the solution");
        }
        if (Trace::TraceWater(design).IsWin())
            Problem(designFile, "LevelGrid", "is already solved");
    }

    void CheckPair(const std::string& name) {
        LevelLoader::Errors errors;
        const auto design = LevelLoader::LoadLevelDesign(name, &errors);
        const auto solution = LevelLoader::LoadLevelSolution(name, &errors);
        AddAll(errors);
        const std::string designFile = Platform::Resources::FullPath("levels/" + name);
        const std::string solutionFile = Platform::Resources::FullPath("levelsolutions/" + name);
        if (design)
            CheckLinks(*design, designFile);
        if (solution)
            CheckLinks(*solution, solutionFile);
        if (!design || !solution)
            return;
        CheckSameCells(*design, *solution, solutionFile);
        CheckSolved(*solution, solutionFile);
        CheckUntappable(*design, *solution, designFile);
    }

    void CheckList(const std::set<std::string>& designs) {
        std::vector<std::string> errors;
        const ListLevelConfig& list = LoadListLevelConfig(&errors);
        AddAll(errors);
        const std::string file = Platform::Resources::FullPath("config/ListLevelConfig");
        int usable = 0;
        for (std::size_t i = 0; i < list.listLevelConfig.size(); ++i) {
            const LevelConfig& config = list.listLevelConfig[i];
            const Design& design = *config.levelData;
            const std::string field = "listLevelConfig[" + std::to_string(i) + "]";
            if (design.LevelFeatures.GameMode != GameModesEnum::LimitedWater)
                ++usable;
            if (!designs.contains(design.name))
                continue;
            const auto solution = LevelLoader::LoadLevelSolution(design.name);
            if (!solution || design.GetCountSource() != 1 || solution->GetCountSource() != 1 ||
                !Trace::TraceWater(*solution).IsWin())
                continue; // reported with the design
            LevelConfig measured;
            try {
                measured = GameHelper::GetLevelConfig(design, *solution);
            } catch (const std::invalid_argument&) {
                continue; // cells that differ are reported with the design
            }
            const auto compare = [&](const char* key, int stored, int wanted) {
                if (stored != wanted)
                    Problem(file, field + "." + key,
                            "is " + std::to_string(stored) + ", the design \"" + design.name + "\" gives " +
                                std::to_string(wanted));
            };
            compare("minMove", config.minMove, measured.minMove);
            compare("gridSolutionCount", config.gridSolutionCount, measured.gridSolutionCount);
            compare("gridMoveCount", config.gridMoveCount, measured.gridMoveCount);
            if (design.LevelFeatures.GameMode == GameModesEnum::LimitedSteps &&
                design.LevelFeatures.StepsNum < measured.minMove)
                Problem(Platform::Resources::FullPath("levels/" + design.name), "LevelFeatures.StepsNum",
                        std::to_string(design.LevelFeatures.StepsNum) +
                            " moves cannot solve a design that needs " + std::to_string(measured.minMove));
        }
        m_Report.listEntryCount = static_cast<int>(list.listLevelConfig.size());
        if (usable < kMinUsableDesigns)
            Problem(file, "listLevelConfig",
                    "has " + std::to_string(usable) + " usable designs, at least " +
                        std::to_string(kMinUsableDesigns) + " are needed to serve levels past its end");
    }

    void CheckGridConfig(const std::set<std::string>& designs) {
        const std::string file = Platform::Resources::FullPath("config/GridConfig");
        std::vector<std::string> errors;
        const GridConfig& grids = LoadGridConfig(&errors);
        AddAll(errors);
        if (!errors.empty())
            return;
        std::set<ShapeTypeEnum> used;
        for (const auto& name : designs)
            if (const auto design = LevelLoader::LoadLevelDesign(name))
                for (const auto& cell : design->LevelGrid)
                    if (!cell.IsEmpty())
                        used.insert(cell.ShapeType);
        for (ShapeTypeEnum shape : used)
            if (std::none_of(grids.listGrid.begin(), grids.listGrid.end(),
                             [&](const GridData& g) { return g.type == shape; }))
                Problem(file, "listGrid",
                        std::string("has no template for ") + LevelLoader::ShapeTypeName(shape) +
                            ", which the designs use");
    }

private:
    Report& m_Report;
    std::set<std::string> m_Seen;
};

} // namespace

Report VerifyLevelAssets() {
    Report report;
    Checker checker(report);
    const auto designs = NamesIn("levels");
    const auto solutions = NamesIn("levelsolutions");
    for (const auto& name : solutions)
        if (!designs.contains(name))
            checker.Problem(Platform::Resources::FullPath("levelsolutions/" + name), "name",
                            "no design of this name under levels/");
    for (const auto& name : designs)
        checker.CheckPair(name);
    report.designCount = static_cast<int>(designs.size());
    checker.CheckList(designs);
    checker.CheckGridConfig(designs);
    return report;
}

} // namespace Kelvo::LevelAssetCheck
