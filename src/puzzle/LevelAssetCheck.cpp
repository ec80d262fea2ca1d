/*
 * Cross-checks the level designs, their stored solutions and the configuration tables, and turns
 * what does not fit into messages that name file, field and reason. VerifyLevelAssets lists both
 * folders, checks each design against its solution, then goes through the tables that refer to the
 * designs or steer generation. One Checker carries the report and the set of messages already
 * given through all of these steps. Where a fault belongs to another check, a step skips the item
 * silently, so the checks are only complete when run together. ScreenFitProblem works from a
 * design alone and needs no Checker.
 */
#include "puzzle/LevelAssetCheck.h"

#include "app/ConfigFiles.h"
#include "generation/AutoLevelSheetConfig.h"
#include "generation/FixedPipeConfig.h"
#include "generation/SheetImport.h"
#include "persistence/PlayerSecret.h"
#include "platform/engine/Resources.h"
#include "puzzle/GameHelper.h"
#include "puzzle/HintConfig.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelWaterTrace.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace Kelvo::LevelAssetCheck {
namespace {

namespace Trace = LevelWaterTrace;
using Design = LevelScriptableObject;

// Gives the file names without ".json", sorted, from this folder only and not its subfolders. A
// folder that cannot be opened gives an empty set, because the error code form of the iterator
// starts at its end instead of throwing.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    const auto dir = std::filesystem::path(Platform::Resources::Root()) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            names.insert(entry.path().stem().string());
    return names;
}

// to_chars writes the shortest text that reads back as the same float, so 0.2 prints as "0.2" and
// not as "0.200000". It adds no terminating zero, so the string is built from the end pointer.
std::string Number(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string At(Platform::Vector2Int id) {
    return "(" + std::to_string(id.x) + ", " + std::to_string(id.y) + ")";
}
// The index is the position in the loaded LevelGrid, not a board position; messages that need the
// latter add At.
std::string Cell(std::size_t i) {
    return "LevelGrid[" + std::to_string(i) + "]";
}

// The camera fit of the game (GamePlayGroup::FitCamera) on the reference phone: size 5 first, then
// (width in view + 0.2) x 5, at least 4.8; grown where the board's squares, the move sign's room
// above them included, would reach past the safe area less a 12 px margin above and below.
constexpr double kFitMarginPx = 12.0;
// Measured in tiles and added to the board's height for LimitedSteps designs only.
constexpr double kSignRoom = 1.0;

// Works on a report owned by the caller. The checks do not depend on each other's results, only on
// the shared message set, but several leave out faults that another one reports.
class Checker {
public:
    // Keeps a reference, so the report must outlive the checker.
    explicit Checker(Report& report) : m_Report(report) {}

    // Builds "file: field: what", for example a path followed by "LevelGrid[3].Rotation" and the
    // reason.
    void Problem(const std::string& file, const std::string& field, const std::string& what) {
        Add(file + ": " + field + ": " + what);
    }
    // A file's own errors reach the report once, however many loads met them.
    void Add(const std::string& problem) {
        // insert reports through second whether the text was new. The set answers that question
        // while the vector keeps the messages in the order they were found.
        if (m_Seen.insert(problem).second)
            m_Report.problems.push_back(problem);
    }
    void AddAll(const std::vector<std::string>& problems) {
        for (const auto& p : problems)
            Add(p);
    }

    // Run on the design and on the solution separately, since either file can break the rule
    // alone. The water trace and the move counts rest on there being one source.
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
        // A size mismatch does not end the check: the cells are compared all the same, so one run
        // shows every difference.
        if (design.Cols != solution.Cols || design.Rows != solution.Rows)
            Problem(solutionFile, "Cols",
                    "the board is " + std::to_string(solution.Cols) + " x " + std::to_string(solution.Rows) +
                        ", the design's " + std::to_string(design.Cols) + " x " +
                        std::to_string(design.Rows));
        for (std::size_t i = 0; i < solution.LevelGrid.size(); ++i) {
            const auto& cell = solution.LevelGrid[i];
            if (cell.IsEmpty())
                continue;
            // Cells are paired by board position and not by index, so the two files may list their
            // tiles in a different order.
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
        // The loop above starts from the solution's tiles and cannot see one that only the design
        // has. This pass closes that gap; it names the whole LevelGrid because the solution has no
        // cell to point at.
        for (const auto& cell : design.LevelGrid)
            if (!cell.IsEmpty() && !Trace::FindCell(solution, cell.BoardId()))
                Problem(solutionFile, "LevelGrid",
                        "has no tile at " + At(cell.BoardId()) + ", the design has one");
    }

    // The stored solution must win as it stands: a clear entry at the source, water that arrives
    // at the finish, and no open end on the way. Each leak becomes a message of its own, so one
    // badly turned tile can give several.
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

    // A generated level keeps the source and the finish as designed and lays its path from their one
    // neighbour, so each must open toward its only non-empty neighbour and off the board.
    void CheckEnds(const Design& solution, const std::string& file) {
        const auto trace = Trace::TraceWater(solution);
        for (std::size_t i = 0; i < solution.LevelGrid.size(); ++i) {
            const auto& cell = solution.LevelGrid[i];
            if (cell.IsEmpty() || cell.LinkType == LinkTypeEnum::Regular)
                continue;
            const char* role = cell.LinkType == LinkTypeEnum::In ? "the source" : "the finish";
            // has_value counts as 0 or 1, so the sum is the number of sides with a tile next to
            // them.
            int neighbours = 0;
            for (Trace::Side side : Trace::kSides)
                neighbours += Trace::FindCell(solution, cell.BoardId() + Trace::Step(side)).has_value();
            if (neighbours != 1)
                Problem(file, Cell(i),
                        std::string(role) + " at " + At(cell.BoardId()) + " has " +
                            std::to_string(neighbours) +
                            " non-empty neighbours; generated levels need exactly one");
            // The trace knows the entry only for the source it started from. The finish, and any
            // further source in a faulty file, take their farthest end instead.
            const auto outer = cell.LinkType == LinkTypeEnum::In && trace.source == i
                                   ? trace.entry
                                   : Trace::FarthestEnd(solution, cell);
            if (!outer)
                continue;
            // One step out from the tile must leave the board. Valid positions run from 0 to Cols
            // - 1 and 0 to Rows - 1, so x = -1 or x = Cols is outside, while x = 0 is still on the
            // board and gets reported.
            const auto beyond = cell.BoardId() + Trace::Step(*outer);
            if (beyond.x >= 0 && beyond.y >= 0 && beyond.x < solution.Cols && beyond.y < solution.Rows)
                Problem(file, Cell(i) + ".Rotation",
                        std::string(role) + "'s outer end faces " + Trace::SideName(*outer) +
                            ", onto the board; it must face off the board");
        }
    }

    // The source, the finish and the fixed shapes cannot be turned by the player.
    void CheckUntappable(const Design& design, const Design& solution, const std::string& designFile) {
        for (std::size_t i = 0; i < design.LevelGrid.size(); ++i) {
            const auto& cell = design.LevelGrid[i];
            const bool isLink = cell.LinkType != LinkTypeEnum::Regular;
            // Leaves only the tiles a player cannot turn; the turns of ordinary tiles are expected
            // to differ from the solution.
            if (cell.IsEmpty() || (!isLink && !IsFixedShape(cell.ShapeType)))
                continue;
            const auto twin = Trace::FindCell(solution, cell.BoardId());
            if (!twin || solution.LevelGrid[*twin].ShapeType != cell.ShapeType)
                continue; // reported by CheckSameCells
            // Compares the open sides and not the angles, so a tile stored with another angle but
            // the same openings is accepted.
            if (Trace::OpenSidesOf(cell) != Trace::OpenSidesOf(solution.LevelGrid[*twin]))
                Problem(designFile, Cell(i) + ".Rotation",
                        std::string(cell.LinkType == LinkTypeEnum::In    ? "the source"
                                    : cell.LinkType == LinkTypeEnum::Out ? "the finish"
                                                                         : "a fixed tile") +
                            " cannot be turned by the player and must stand as in the solution");
        }
        // A design whose water already reaches the finish would leave the player nothing to do.
        if (Trace::TraceWater(design).IsWin())
            Problem(designFile, "LevelGrid", "is already solved");
    }

    // Loads both files before judging either, so the loading errors of both show up in one run.
    // Checks that need one file run on whichever loaded; the comparisons need both.
    void CheckPair(const std::string& name) {
        LevelLoader::Errors errors;
        const auto design = LevelLoader::LoadLevelDesign(name, &errors);
        const auto solution = LevelLoader::LoadLevelSolution(name, &errors);
        AddAll(errors);
        const std::string designFile = Platform::Resources::FullPath("levels/" + name);
        const std::string solutionFile = Platform::Resources::FullPath("levelsolutions/" + name);
        if (design) {
            CheckLinks(*design, designFile);
            // Measured on the design alone, as CheckSameCells already demands that the solution
            // has its tiles at the same positions.
            if (const std::string fit = ScreenFitProblem(*design); !fit.empty())
                Problem(designFile, "Cols", fit);
        }
        if (solution)
            CheckLinks(*solution, solutionFile);
        if (!design || !solution)
            return;
        CheckSameCells(*design, *solution, solutionFile);
        CheckSolved(*solution, solutionFile);
        CheckEnds(*solution, solutionFile);
        CheckUntappable(*design, *solution, designFile);
    }

    // Compares the numbers stored in the level list with those worked out from the design files,
    // and checks that list and folder name the same designs. The list is read twice: once through
    // the loader for its values, once as raw JSON for the original positions.
    void CheckList(const std::set<std::string>& designs) {
        std::vector<std::string> errors;
        const ListLevelConfig& list = LoadListLevelConfig(&errors);
        AddAll(errors);
        const std::string file = Platform::Resources::FullPath("config/ListLevelConfig");
        // Entries that failed to load are left out of the list; messages name the file's own position.
        std::vector<std::string> fileNames;
        if (const auto text = Platform::Resources::LoadText("config/ListLevelConfig")) {
            // With exceptions turned off, broken JSON gives a discarded value that is no object,
            // so fileNames stays empty and the loaded index is used in the messages.
            const auto tree = JsonTree::parse(*text, nullptr, false);
            if (tree.is_object() && tree.contains("listLevelConfig") && tree["listLevelConfig"].is_array())
                for (const auto& entry : tree["listLevelConfig"])
                    fileNames.push_back(entry.is_object() && entry.contains("levelData") &&
                                                entry["levelData"].is_string()
                                            ? entry["levelData"].get<std::string>()
                                            : std::string());
        }
        std::size_t position = 0;
        int usable = 0;
        for (std::size_t i = 0; i < list.listLevelConfig.size(); ++i) {
            const LevelConfig& config = list.listLevelConfig[i];
            const Design& design = *config.levelData;
            std::size_t at = i;
            // Walks forward only, relying on the loader keeping the file's order. With A, Bad, C
            // in the file and A, C loaded, A takes position 0, then Bad is passed over and C takes
            // 2, so its messages say listLevelConfig[2] and not [1]. If the names run out, the
            // loaded index stands.
            while (position < fileNames.size() && fileNames[position] != design.name)
                ++position;
            if (position < fileNames.size())
                at = position++;
            const std::string field = "listLevelConfig[" + std::to_string(at) + "]";
            // Counted before the checks that skip an entry, so a design with a faulty solution
            // still counts toward the minimum.
            if (design.LevelFeatures.GameMode != GameModesEnum::LimitedWater)
                ++usable;
            if (!designs.contains(design.name))
                continue;
            // Loaded without an error list because CheckPair has already collected the errors.
            // Measuring needs one source on each side and a solution that wins, otherwise the
            // water path is no valid yardstick.
            const auto solution = LevelLoader::LoadLevelSolution(design.name);
            if (!solution || design.GetCountSource() != 1 || solution->GetCountSource() != 1 ||
                !Trace::TraceWater(*solution).IsWin())
                continue; // reported with the design
            LevelConfig measured;
            try {
                // Walks the solution's water path and throws when a tile on it has no playable
                // twin in the design.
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
            // A limit equal to minMove is still solvable: with 12 needed, 12 passes and 11 is
            // reported. The measured value is used, so a wrong minMove in the list does not
            // disturb this test.
            if (design.LevelFeatures.GameMode == GameModesEnum::LimitedSteps &&
                design.LevelFeatures.StepsNum < measured.minMove)
                Problem(Platform::Resources::FullPath("levels/" + design.name), "LevelFeatures.StepsNum",
                        std::to_string(design.LevelFeatures.StepsNum) +
                            " moves cannot solve a design that needs " + std::to_string(measured.minMove));
        }
        m_Report.listEntryCount = static_cast<int>(list.listLevelConfig.size());
        std::set<std::string> listed;
        for (const LevelConfig& config : list.listLevelConfig)
            listed.insert(config.levelData->name);
        // With an empty list every design would be reported as unlisted, which would bury the real
        // cause.
        if (!list.listLevelConfig.empty())
            for (const auto& name : designs)
                if (!listed.contains(name))
                    Problem(Platform::Resources::FullPath("levels/" + name), "name",
                            "no entry of the level list names this design, so it is never played");
        if (usable < kMinUsableDesigns)
            Problem(file, "listLevelConfig",
                    "has " + std::to_string(usable) + " usable designs, at least " +
                        std::to_string(kMinUsableDesigns) + " are needed to serve levels past its end");
    }

    // GridConfig::GetGridData falls back to the Straight template for a shape it does not know, so
    // a gap in the table shows no error in play, only a wrong tile. This check finds it
    // beforehand.
    void CheckGridConfig(const std::set<std::string>& designs) {
        const std::string file = Platform::Resources::FullPath("config/GridConfig");
        std::vector<std::string> errors;
        const GridConfig& grids = LoadGridConfig(&errors);
        AddAll(errors);
        if (!errors.empty())
            return;
        // Generated levels and the background pipes use shapes no design names, so every shape needs
        // its own template.
        std::set<ShapeTypeEnum> used;
        // Only affects the wording: a missing template is reported for unused shapes as well, but
        // the message says when a design needs it.
        for (const auto& name : designs)
            if (const auto design = LevelLoader::LoadLevelDesign(name))
                for (const auto& cell : design->LevelGrid)
                    if (!cell.IsEmpty())
                        used.insert(cell.ShapeType);
        // The shapes are written out by number, so a shape added to the enumeration must be added
        // here too or its template goes unchecked.
        for (int value : {1, 2, 3, 4, 5, 6, 7, 8, 9, 99}) {
            const auto shape = static_cast<ShapeTypeEnum>(value);
            if (std::none_of(grids.listGrid.begin(), grids.listGrid.end(),
                             [&](const GridData& g) { return g.type == shape; }))
                Problem(file, "listGrid",
                        std::string("has no template for ") + LevelLoader::ShapeTypeName(shape) +
                            (used.contains(shape) ? ", which the designs use" : ""));
        }
    }

    // Every level from 1 on must find a design in the table of each difficulty version.
    void CheckPipeTables() {
        // The tables pick their designs from this list, so with an empty one each range would fail
        // for the same reason.
        const ListLevelConfig& list = LoadListLevelConfig();
        if (list.listLevelConfig.empty())
            return;
        const std::string tablesPath = Platform::Resources::FullPath("config/LevelDesignTotalPipeConfig");
        // The tables can come from a file of their own or from the level list file; messages name
        // the first when it exists.
        const std::string file = Platform::Resources::LoadText("config/LevelDesignTotalPipeConfig")
                                     ? tablesPath
                                     : Platform::Resources::FullPath("config/ListLevelConfig");
        for (std::size_t v = 0; v < list.listLevelDesignTotalPipeConfig.size(); ++v) {
            const auto& table = list.listLevelDesignTotalPipeConfig[v];
            const std::string field = "listLevelDesignTotalPipeConfig[" + std::to_string(v) + "]";
            if (table.listInfo.empty())
                continue; // reported by the loader
            // Levels before the first range would belong to no range, so the rest of the table is
            // not examined until this is right.
            if (table.listInfo.front().levelStart != 1) {
                Problem(file, field + ".listInfo[0].levelStart",
                        "is " + std::to_string(table.listInfo.front().levelStart) +
                            "; the first range must start at level 1 so that every level has one");
                continue;
            }
            // Maps each range, by its start level and by normal or divide kind, to the designs it
            // may use. Building it can throw, which becomes a message and ends the work on this
            // table only.
            LevelDesignTotalPipeConfig::DictLevelConfig dict;
            try {
                dict = table.GetDictLevelConfig(list);
            } catch (const std::exception& e) {
                Problem(file, field + ".listInfo", e.what());
                continue;
            }
            // Stays true only if each range has designs for the limits it sets. All gaps are
            // reported first, and the walk over the levels is then skipped, since it would stumble
            // over the same gaps.
            bool complete = true;
            for (std::size_t k = 0; k < table.listInfo.size(); ++k) {
                const auto& info = table.listInfo[k];
                const std::string at = field + ".listInfo[" + std::to_string(k) + "]";
                const auto empty = [&](bool isDivide) {
                    // A missing key and an empty list mean the same here: nothing to choose from.
                    const auto it =
                        dict.find(LevelDesignTotalPipeConfig::DictNameTemplate(info.levelStart, isDivide));
                    return it == dict.end() || it->second.empty();
                };
                if (info.IsHaveNormalLimit() && empty(false)) {
                    Problem(file, at + ".minPipe",
                            "no design left by the earlier ranges has a pipe count in [" +
                                std::to_string(info.minPipe) + ", " + std::to_string(info.maxPipe) + "]");
                    complete = false;
                }
                if (info.IsHaveDivideLimit() && empty(true)) {
                    Problem(file, at + ".divideConstraintMinPipe",
                            "no design left by the earlier ranges has a pipe count in [" +
                                std::to_string(info.divideConstraintMinPipe) + ", " +
                                std::to_string(info.divideConstraintMaxPipe) + "]");
                    complete = false;
                }
            }
            if (!complete)
                continue;
            // Past the last range's start the lookup repeats, so a few of its cycles cover every level.
            // Counted in 64 bits and no further than the last level a player can reach, whatever the
            // table holds.
            std::int64_t last = table.listInfo.back().levelStart;
            // Example: ranges starting at 1 and 40 with divideConstraint 0 and 5 give 1 + 2 = 3
            // and 40 + 10 = 50, so last is 50 and levels up to 70 are tried, or up to kMaxLevel if
            // that is lower. The inner max keeps a constraint of 0 or less from pulling the end
            // back.
            for (const auto& info : table.listInfo)
                last = std::max(last, info.levelStart + 2 * std::max<std::int64_t>(info.divideConstraint, 1));
            const int lastChecked =
                static_cast<int>(std::min<std::int64_t>(last + 20, PlayerSecret::kMaxLevel));
            for (int level = 1; level <= lastChecked; ++level) {
                try {
                    // A null result is turned into an exception, so that it shares one message
                    // path with a lookup that throws.
                    if (!table.GetLevelConfig(level, list))
                        throw std::runtime_error("no design");
                } catch (const std::exception& e) {
                    Problem(file, field + ".listInfo", "level " + std::to_string(level) + ": " + e.what());
                    // One failing level is enough; going on could repeat nearly the same message
                    // for each level after it.
                    break;
                }
            }
        }
    }

    void CheckStageTable() {
        const std::string file = Platform::Resources::FullPath("config/AutoLevelSheetConfig");
        AutoLevelSheetConfig sheet;
        std::vector<std::string> errors;
        // A failed load without any error text is taken to mean that the file is absent. A
        // generation table is required, so this becomes an error and not a silent default.
        if (!ConfigFiles::Load("AutoLevelSheetConfig", sheet, errors) && errors.empty())
            errors.push_back(file + ": file not found; generated levels need a stage table");
        AddAll(errors);
        if (!errors.empty())
            return;
        if (sheet.listStage.empty())
            Problem(file, "listStage", "is empty; no level is ever generated");
        // Only stages with divide 0 count here, whatever their place in the list; a stage with a
        // divide does not cover the first levels on its own.
        const bool startsAtOne =
            std::any_of(sheet.listStage.begin(), sheet.listStage.end(),
                        [](const auto& s) { return s.divide == 0 && s.levelStart <= 1; });
        if (!sheet.listStage.empty() && !startsAtOne)
            Problem(file, "listStage",
                    "no regular stage (divide 0) starts at level 1; the levels before the "
                    "first one are never generated");
        const ListLevelConfig& list = LoadListLevelConfig();
        for (std::size_t k = 0; k < sheet.listStage.size(); ++k) {
            const auto& stage = sheet.listStage[k];
            const std::string at = "listStage[" + std::to_string(k) + "]";
            if (stage.levelStart < 1)
                Problem(file, at + ".levelStart",
                        "must be at least 1, found " + std::to_string(stage.levelStart));
            if (stage.divide < 0)
                Problem(file, at + ".divide", "must not be negative");
            // The design lookup runs only for a range in the right order and a list that has
            // entries, so a reversed range gives one message and not two.
            if (stage.minPipe > stage.maxPipe)
                Problem(file, at + ".minPipe", "is above maxPipe");
            else if (!list.listLevelConfig.empty() &&
                     list.GetLevelConfigByTotalPipe(stage.minPipe, stage.maxPipe).empty())
                Problem(file, at + ".minPipe",
                        "no design of the level list has a pipe count in [" + std::to_string(stage.minPipe) +
                            ", " + std::to_string(stage.maxPipe) + "]");
            // Both bounds are allowed: 0 and 100 pass, -1 and 101 are reported.
            for (const auto& [key, value] : {std::pair{"pipeWinRatio", stage.pipeWinRatio},
                                             std::pair{"wrongPipeWinRatio", stage.wrongPipeWinRatio}})
                if (value < 0 || value > 100)
                    Problem(file, at + "." + key, "is a percentage, found " + std::to_string(value));
            if (stage.pathComplex < 0)
                Problem(file, at + ".pathComplex", "must not be negative");
            // Written as a negated comparison so that NaN is caught as well: it fails every
            // comparison, and limitMove < 1 would let it through.
            if (!(stage.limitMove >= 1.0f))
                Problem(file, at + ".limitMove",
                        "is " + Number(stage.limitMove) +
                            "; below 1 the move limit is smaller than the fewest taps that solve the level");
        }
        // The table is made from the spreadsheet export kept beside the assets.
        const std::string csvResource = "sheets/AutoLevelSheetConfig.csv";
        const auto csv = Platform::Resources::LoadText(csvResource);
        // The export is optional; without it the stage table simply has nothing to be compared
        // with.
        if (!csv)
            return;
        AutoLevelSheetConfig imported;
        try {
            SheetImport::ParseCSVToScriptableObject(SheetImport::ParseCsv(*csv, false), imported);
        } catch (const std::exception& e) {
            Problem(Platform::Resources::FullPath(csvResource), "(rows)", e.what());
            return;
        }
        // The whole lists are compared, so a changed value, a missing stage and a different order
        // all count as a difference.
        if (imported.listStage != sheet.listStage)
            Problem(file, "listStage",
                    "differs from the import of " + Platform::Resources::FullPath(csvResource) +
                        "; run pipeflow-levels import-stages --csv on it");
    }

    void CheckFixedPipes() {
        const std::string file = Platform::Resources::FullPath("config/FixedPipeConfig");
        FixedPipeConfig fixed;
        std::vector<std::string> errors;
        if (!ConfigFiles::Load("FixedPipeConfig", fixed, errors) && errors.empty())
            errors.push_back(file + ": file not found");
        AddAll(errors);
        if (!errors.empty())
            return;
        if (fixed.listFixedPipeInfo.empty())
            Problem(file, "listFixedPipeInfo", "is empty; it needs one entry per fixed-pipe version");
        for (std::size_t k = 0; k < fixed.listFixedPipeInfo.size(); ++k) {
            const auto& info = fixed.listFixedPipeInfo[k];
            const std::string at = "listFixedPipeInfo[" + std::to_string(k) + "]";
            if (info.startLevel < 0)
                Problem(file, at + ".startLevel", "must not be negative");
            // The negated form also refuses NaN. A range of 0.2 to 0.4 passes, 0.5 to 0.4 fails
            // here, and equal bounds are fine.
            if (!(info.minPercent >= 0.0f && info.minPercent <= info.maxPercent))
                Problem(file, at + ".minPercent", "must lie in [0, maxPercent]");
            // Tested apart from the lower bound, so 0.2 to 1.4 gives a message on maxPercent
            // alone.
            if (!(info.maxPercent >= 0.0f && info.maxPercent <= 1.0f))
                Problem(file, at + ".maxPercent", "is a share of the water path and must lie in [0, 1]");
        }
    }

    void CheckHints() {
        const std::string file = Platform::Resources::FullPath("config/HintConfig");
        HintConfig hints;
        // HintConfig starts with built-in shares. They are cleared first, so that a file which
        // leaves the list out shows up as empty here and is not hidden behind the defaults.
        hints.listHintGridPercent.clear();
        std::vector<std::string> errors;
        if (!ConfigFiles::Load("HintConfig", hints, errors) && errors.empty())
            errors.push_back(file + ": file not found");
        AddAll(errors);
        if (!errors.empty())
            return;
        if (hints.listHintGridPercent.empty())
            Problem(file, "listHintGridPercent", "is empty; it needs one share per hint version");
        for (std::size_t k = 0; k < hints.listHintGridPercent.size(); ++k) {
            const float share = hints.listHintGridPercent[k];
            // A share of 1 fixes the whole path and is allowed; 0, negative numbers and NaN are
            // refused.
            if (!(share > 0.0f && share <= 1.0f))
                Problem(file, "listHintGridPercent[" + std::to_string(k) + "]",
                        "is " + Number(share) + "; a hint fixes a share of the path in (0, 1]");
        }
    }

private:
    Report& m_Report;
    // Holds complete message texts, so the same fault in two files is still reported for both.
    std::set<std::string> m_Seen;
};

} // namespace

// Works out how large a tile appears on the reference phone and returns a message when it is too
// small to tap, else an empty string. It repeats the game's camera fit, so a change in
// GamePlayGroup::FitCamera has to be made here too.
std::string ScreenFitProblem(const LevelScriptableObject& design) {
    // The minima start past the board and the maxima before it, so the first tile sets all four.
    // If xMax is still -1 after the loop, the design has no tiles and nothing has to fit.
    int xMin = design.Cols, xMax = -1, zMin = design.Rows, zMax = -1;
    for (const auto& cell : design.LevelGrid) {
        if (cell.IsEmpty())
            continue;
        const auto id = cell.BoardId();
        xMin = std::min(xMin, id.x);
        xMax = std::max(xMax, id.x);
        zMin = std::min(zMin, id.y);
        zMax = std::max(zMax, id.y);
    }
    if (xMax < 0)
        return "";
    // Turned, rows run across the screen and columns up it.
    const double across = zMax - zMin;
    // Counts whole squares, hence the + 1, while across is the distance between the centres of the
    // outermost tiles and gets its + 1 only where whole squares must fit.
    const double up =
        xMax - xMin + 1 + (design.LevelFeatures.GameMode == GameModesEnum::LimitedSteps ? kSignRoom : 0.0);
    // The camera size is half the visible height in tiles, so size 5 shows 10 tiles of height and
    // this many of width.
    const double viewWidthAtFive = 2.0 * 5.0 * kPhoneWidthPx / kPhoneHeightPx;
    // On a phone twice as tall as wide the view at size 5 is 5 tiles wide: across = 6 gives (1.2 +
    // 0.2) x 5 = 7, and across = 2 gives 3, raised to 4.8.
    double size = std::clamp((across / viewWidthAtFive + 0.2) * 5.0, 4.8, 30.0);
    // Lets the outer halves of the edge tiles fit the width as well. In the same example across =
    // 6 needs 7 x 2 / 2 = 7, no more than before; a narrower phone needs a larger size.
    size = std::max(size, (across + 1.0) * kPhoneHeightPx / (2.0 * kPhoneWidthPx));
    const double room = kPhoneSafeTopPx - kPhoneSafeBottomPx - 2.0 * kFitMarginPx;
    // Solved from up x tile height <= room, where a tile is phone height / (2 x size) pixels tall.
    // A larger size means smaller tiles, so taking the maximum satisfies all the limits together.
    size = std::max(size, up * kPhoneHeightPx / (2.0 * room));
    const double tilePx = kPhoneHeightPx / (2.0 * size);
    if (tilePx >= kMinTilePx)
        return "";
    // The width is given in z and the height in x because the board is shown turned. The tile size
    // is cut to whole pixels, so 59.9 would read as 59.
    return "the board stands " + std::to_string(zMax - zMin + 1) + " tiles wide and " +
           std::to_string(xMax - xMin + 1) +
           " tall on the phone screen; framed whole between the in-game "
           "buttons its tiles are " +
           std::to_string(static_cast<int>(tilePx)) + " px, too small to tap (at least " +
           std::to_string(static_cast<int>(kMinTilePx)) + ")";
}

// Runs all checks and returns what they found; faults in the assets end up in the report and do
// not stop the run. CheckPair has to cover each design, because CheckList passes over faulty pairs
// in silence.
Report VerifyLevelAssets() {
    Report report;
    Checker checker(report);
    const auto designs = NamesIn("levels");
    const auto solutions = NamesIn("levelsolutions");
    // Finds solutions left without a design, which the loop over the designs below would never
    // visit.
    for (const auto& name : solutions)
        if (!designs.contains(name))
            checker.Problem(Platform::Resources::FullPath("levelsolutions/" + name), "name",
                            "no design of this name under levels/");
    for (const auto& name : designs)
        checker.CheckPair(name);
    report.designCount = static_cast<int>(designs.size());
    checker.CheckList(designs);
    checker.CheckGridConfig(designs);
    checker.CheckPipeTables();
    checker.CheckStageTable();
    checker.CheckFixedPipes();
    checker.CheckHints();
    return report;
}

} // namespace Kelvo::LevelAssetCheck
