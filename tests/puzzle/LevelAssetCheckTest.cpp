// The designers' checks on a copy of the shipped assets with one design, list entry or table broken in
// each way the checks know: every break is reported with its file and field.
#include "LevelDesignTestSupport.h"

#include "persistence/JsonFields.h"
#include "platform/engine/Resources.h"
#include "puzzle/LevelAssetCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace Kelvo {
namespace {

namespace fs = std::filesystem;

// Gives each test its own writable copy of the assets in a temporary folder, so a break never
// touches the source tree. GoogleTest makes a new fixture object per test, so edits and taken
// designs do not carry over from one test to the next.
class BrokenAssets : public Testing::LevelSwitchesTest {
public:
    // The root in force is saved before anything changes it, because both Verify and the
    // destructor put this value back.
    BrokenAssets() : m_OldRoot(Platform::Resources::Root()) {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string. After the call it holds the real folder name, which becomes m_Root.
        std::string pattern = (fs::temp_directory_path() / "pipeflow-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a scratch folder";
        m_Root = pattern;
        // The contents of the assets folder land directly in m_Root, which is why paths in the
        // tests begin with "levels/", "levelsolutions/" or "config/".
        fs::copy(PIPEFLOW_SOURCE_DIR "/assets", m_Root, fs::copy_options::recursive);
    }
    // The root is restored before the folder it may point to is deleted. The error_code overload
    // keeps a failed removal from throwing out of a destructor.
    ~BrokenAssets() override {
        Platform::Resources::SetRoot(m_OldRoot);
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }

    // Besides opening files, this builds the expected text of a report, since problems name a file
    // by its full path under the scratch root.
    std::string Path(const std::string& file) const { return (m_Root / file).string(); }

    JsonTree Read(const std::string& file) const {
        std::ifstream in(Path(file));
        std::stringstream text;
        text << in.rdbuf();
        return JsonTree::parse(text.str());
    }
    // Truncation matters because an edited tree can be shorter than the old text. The temporary
    // stream closes at the end of the statement, so a Read that follows sees the whole file.
    void Write(const std::string& file, const JsonTree& tree) const {
        std::ofstream(Path(file), std::ios::trunc) << tree.dump(4);
    }
    // Applies `change` to the design and, when `solutionToo`, to its solution.
    void Edit(const std::string& name, const std::function<void(JsonTree&)>& change,
              bool solutionToo = false) {
        // The design comes first so that the loop can stop before the solution. With `solutionToo`
        // the callback runs twice, once per tree, so it must be correct for both; an index it uses
        // has to mean the same cell in both files.
        for (const char* folder : {"levels/", "levelsolutions/"}) {
            if (std::string(folder) == "levelsolutions/" && !solutionToo)
                break;
            JsonTree tree = Read(folder + name + ".json");
            change(tree);
            Write(folder + name + ".json", tree);
        }
    }

    // Answers the index of the first matching cell, or -1 when none matches. The same index
    // appears in reports as "LevelGrid[i]", so callers reuse it for the expected field.
    static int Find(const JsonTree& design, const std::function<bool(const JsonTree&)>& match) {
        for (std::size_t i = 0; i < design["LevelGrid"].size(); ++i)
            if (match(design["LevelGrid"][i]))
                return static_cast<int>(i);
        return -1;
    }
    // The first design from Level_050 on that `match` accepts and no other break has taken.
    std::string FindDesign(const std::function<bool(const JsonTree&)>& match) {
        // Starting at 50 keeps the search clear of Level_021 to Level_026, which the breaks below
        // edit by name. Numbers are padded to three digits, so 50 gives "Level_050", and the first
        // missing number ends the search.
        for (int n = 50; n <= 999; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "Level_%03d", n);
            if (!fs::exists(Path(std::string("levels/") + name + ".json")))
                break;
            // Taking a name stops two breaks from landing in one design, where one could hide the
            // other. The search returns right after the first accepted design, so variables that
            // `match` sets by capture still describe that design; the second-neighbour break
            // relies on this.
            if (!m_Taken.contains(name) && match(Read(std::string("levels/") + name + ".json"))) {
                m_Taken.insert(name);
                return name;
            }
        }
        ADD_FAILURE() << "no shipped design fits the break";
        return "";
    }

    // The root points at the copy just for the duration of the check. The problems are held in a
    // local so that the old root is back before they are returned.
    std::vector<std::string> Verify() {
        Platform::Resources::SetRoot(m_Root.string());
        auto problems = LevelAssetCheck::VerifyLevelAssets().problems;
        Platform::Resources::SetRoot(m_OldRoot);
        return problems;
    }

    static void ExpectReported(const std::vector<std::string>& problems, const std::string& fileAndField,
                               const std::string& what) {
        // Both texts must occur in the same problem, so the right field in one report and the
        // right word in another do not count. Further problems are tolerated, as one break may
        // cause several reports.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(fileAndField) != std::string::npos && p.find(what) != std::string::npos;
        });
        std::string all;
        for (const auto& p : problems)
            all += "\n  " + p;
        EXPECT_TRUE(found) << "expected \"" << fileAndField << "\" ... \"" << what << "\" among:" << all;
    }

private:
    std::string m_OldRoot;
    fs::path m_Root;
    // Names handed out by FindDesign during this test.
    std::set<std::string> m_Taken;
};

// One way to damage the assets, paired with the report it should cause. `apply` returns the
// expectation instead of storing it beside the name because some breaks learn their design or cell
// index while they run.
struct Break {
    const char* what;
    // Breaks the copy and answers the file (under the assets), the field and a word of the message.
    std::function<std::array<std::string, 3>(BrokenAssets&)> apply;
};

// Compares the raw number in the JSON. In the breaks below, 0 is an empty cell and 4 to 6 are the
// fixed tiles.
bool IsCell(const JsonTree& c, int shape) {
    return c["ShapeType"].get<int>() == shape;
}

class BrokenAssetsTest : public BrokenAssets {
public:
    // Applies the whole set of breaks first and then checks the assets once. This works as long as
    // no break undoes or masks another, so a new break needs a design, table or entry of its own.
    std::vector<std::string> Run(const std::vector<Break>& breaks) {
        std::vector<std::array<std::string, 3>> expected;
        for (const Break& b : breaks)
            expected.push_back(b.apply(*this));
        const auto problems = Verify();
        for (std::size_t i = 0; i < breaks.size(); ++i) {
            SCOPED_TRACE(breaks[i].what);
            // A report starts with the file, a colon and the field, for example
            // ".../levels/Level_021.json: LevelGrid". Joining them here ties the field to its
            // file.
            ExpectReported(problems, Path(expected[i][0]) + ": " + expected[i][1], expected[i][2]);
        }
        // The problems go back to the caller because some breaks cause a second report that their
        // single expectation cannot hold.
        return problems;
    }
};

TEST_F(BrokenAssetsTest, EveryBrokenDesignListEntryAndTableIsReportedWithItsFileAndField) {
    const std::vector<Break> breaks = {
        {"a second source",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             // The first regular cell that is not empty becomes a source. With the design's own
             // source that makes the 2 in the expected message.
             a.Edit("Level_021", [](JsonTree& d) {
                 d["LevelGrid"][Find(d, [](const JsonTree& c) {
                     return c["LinkType"] == 0 && !IsCell(c, 0);
                 })]["LinkType"] = 1;
             });
             return {"levels/Level_021.json", "LevelGrid", "2 source cells"};
         }},
        {"no finish",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             // The finish cell becomes a regular one, so the count drops from 1 to 0.
             a.Edit("Level_022", [](JsonTree& d) {
                 d["LevelGrid"][Find(d, [](const JsonTree& c) { return c["LinkType"] == 2; })]["LinkType"] =
                     0;
             });
             return {"levels/Level_022.json", "LevelGrid", "0 finish cells"};
         }},
        {"a missing solution",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             fs::remove(a.Path("levelsolutions/Level_023.json"));
             return {"levelsolutions/Level_023.json", "file not found", ""};
         }},
        {"a solution that does not reach the finish",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree s = a.Read("levelsolutions/Level_024.json");
             // Shapes 1 to 3 turn by a quarter while source, finish and the other shapes stay put.
             // The fmod keeps the angle below a full turn: 270 + 90 = 360 becomes 0.
             for (auto& c : s["LevelGrid"])
                 if (c["LinkType"] == 0 && (IsCell(c, 1) || IsCell(c, 2) || IsCell(c, 3)))
                     c["Rotation"][1] = std::fmod(c["Rotation"][1].get<double>() + 90.0, 360.0);
             a.Write("levelsolutions/Level_024.json", s);
             return {"levelsolutions/Level_024.json", "LevelGrid", "does not reach the finish"};
         }},
        {"a fixed tile turned away from its solution",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             // The same predicate picks the design and then the cell, so the Find inside Edit
             // cannot come back with -1.
             const auto fixed = [](const JsonTree& c) {
                 return IsCell(c, 4) || IsCell(c, 5) || IsCell(c, 6);
             };
             const std::string name = a.FindDesign([&](const JsonTree& d) { return Find(d, fixed) >= 0; });
             int at = -1;
             // The solution is left alone, so the tile's angle in the design now differs from its
             // solved angle by 90 degrees. `at` is kept outside the callback because the expected
             // field needs the index.
             a.Edit(name, [&](JsonTree& d) {
                 at = Find(d, fixed);
                 d["LevelGrid"][at]["Rotation"][1] =
                     std::fmod(d["LevelGrid"][at]["Rotation"][1].get<double>() + 90.0, 360.0);
             });
             return {"levels/" + name + ".json", "LevelGrid[" + std::to_string(at) + "].Rotation",
                     "a fixed tile"};
         }},
        {"a design that starts solved",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             // The design is replaced by its own solution, so it needs no taps at all. The target
             // already exists in the copy, and copy_file would fail without overwrite_existing.
             fs::copy_file(a.Path("levelsolutions/Level_025.json"), a.Path("levels/Level_025.json"),
                           fs::copy_options::overwrite_existing);
             return {"levels/Level_025.json", "LevelGrid", "already solved"};
         }},
        {"a source with a second neighbour",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             // A design whose source has an empty cell beside it on the board.
             int source = -1, hole = -1;
             // Looks for an empty cell next to the source and leaves both indices in the captured
             // variables, which the edit and the expected field use afterwards.
             const auto holeBesideSource = [&](const JsonTree& d) {
                 source = Find(d, [](const JsonTree& c) { return c["LinkType"] == 1; });
                 const auto& p = d["LevelGrid"][source]["Position"];
                 hole = Find(d, [&](const JsonTree& c) {
                     // Distance is measured along x and z, leaving out the height. A source at (3,
                     // 2) has a neighbour at (3, 1), as 0 + 1 = 1, but not at (4, 3), where the
                     // sum is 2.
                     const double dx = c["Position"][0].get<double>() - p[0].get<double>();
                     const double dz = c["Position"][2].get<double>() - p[2].get<double>();
                     return IsCell(c, 0) && std::abs(dx) + std::abs(dz) == 1.0;
                 });
                 return hole >= 0;
             };
             const std::string name = a.FindDesign(holeBesideSource);
             // The hole is filled in design and solution alike, so the two still agree on their
             // shapes. The expected report names the solution, and the source now has 2 neighbours
             // instead of 1.
             a.Edit(
                 name, [&](JsonTree& d) { d["LevelGrid"][hole]["ShapeType"] = 1; }, true);
             return {"levelsolutions/" + name + ".json", "LevelGrid[" + std::to_string(source) + "]",
                     "2 non-empty neighbours"};
         }},
        {"too few steps for a limited-steps design",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             const std::string name =
                 a.FindDesign([](const JsonTree& d) { return d["LevelFeatures"]["GameMode"] == 1; });
             // The limit drops to a single step, too few for the chosen design, so the report has
             // to come from comparing the limit with the solution.
             a.Edit(name, [](JsonTree& d) { d["LevelFeatures"]["StepsNum"] = 1; });
             return {"levels/" + name + ".json", "LevelFeatures.StepsNum", "cannot solve"};
         }},
        {"an unknown shape",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             a.Edit("Level_026", [](JsonTree& d) { d["LevelGrid"][0]["ShapeType"] = 42; });
             return {"levels/Level_026.json", "LevelGrid[0].ShapeType", "not a ShapeTypeEnum value"};
         }},
        {"a level list entry with a wrong minMove and one without rotation variants",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree list = a.Read("config/ListLevelConfig.json");
             // Two neighbouring entries are broken in one write. The returned expectation covers
             // entry 40; entry 41 is checked after Run.
             list["listLevelConfig"][40]["minMove"] = 999;
             list["listLevelConfig"][41]["listRotateConfig"] = JsonTree::array();
             a.Write("config/ListLevelConfig.json", list);
             return {"config/ListLevelConfig.json", "listLevelConfig[40].minMove", "999"};
         }},
        {"a tile template missing",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree grids = a.Read("config/GridConfig.json");
             // A reference into `grids`, so erasing the entry changes the tree that is written
             // back.
             auto& list = grids["listGrid"];
             for (std::size_t i = 0; i < list.size(); ++i)
                 if (list[i]["type"] == 9)
                     list.erase(i);
             a.Write("config/GridConfig.json", grids);
             return {"config/GridConfig.json", "listGrid", "no template for Geyser"};
         }},
        {"a pipe-count range that no design fills",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree tables = a.Read("config/LevelDesignTotalPipeConfig.json");
             // The range 200 to 210 lies above the pipe count of any shipped design, and the
             // report quotes both bounds. Table 4 is damaged in the same write, with its first
             // range starting at level 2; that report is checked after Run.
             auto& info = tables["listLevelDesignTotalPipeConfig"][2]["listInfo"][3];
             info["minPipe"] = 200;
             info["maxPipe"] = 210;
             tables["listLevelDesignTotalPipeConfig"][4]["listInfo"][0]["levelStart"] = 2;
             a.Write("config/LevelDesignTotalPipeConfig.json", tables);
             return {"config/LevelDesignTotalPipeConfig.json",
                     "listLevelDesignTotalPipeConfig[2].listInfo[3].minPipe", "[200, 210]"};
         }},
        {"a stage whose move limit is below the fewest taps, out of step with its spreadsheet",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree sheet = a.Read("config/AutoLevelSheetConfig.json");
             // One changed number causes two reports: the limit is too low for the stage, and the
             // stage list no longer matches its spreadsheet. The second is checked after Run.
             sheet["listStage"][2]["limitMove"] = 0.5;
             a.Write("config/AutoLevelSheetConfig.json", sheet);
             return {"config/AutoLevelSheetConfig.json", "listStage[2].limitMove", "fewest taps"};
         }},
        {"a fixed-pipe share above one",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree fixed = a.Read("config/FixedPipeConfig.json");
             fixed["listFixedPipeInfo"][1]["maxPercent"] = 1.5;
             a.Write("config/FixedPipeConfig.json", fixed);
             return {"config/FixedPipeConfig.json", "listFixedPipeInfo[1].maxPercent", "[0, 1]"};
         }},
        {"no hint percentages",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree hints = a.Read("config/HintConfig.json");
             // The key stays and holds an empty array, so this exercises the check for an empty
             // list rather than for a missing field.
             hints["listHintGridPercent"] = JsonTree::array();
             a.Write("config/HintConfig.json", hints);
             return {"config/HintConfig.json", "listHintGridPercent", "empty"};
         }},
    };
    const auto problems = Run(breaks);
    // The remaining checks cover the second reports of the list, pipe-table and stage breaks, in
    // that order.
    ExpectReported(problems, Path("config/ListLevelConfig.json") + ": listLevelConfig[41].listRotateConfig",
                   "rotation variant");
    ExpectReported(problems,
                   Path("config/LevelDesignTotalPipeConfig.json") +
                       ": listLevelDesignTotalPipeConfig[4].listInfo[0].levelStart",
                   "must start at level 1");
    ExpectReported(problems, Path("config/AutoLevelSheetConfig.json") + ": listStage", "import-stages");
}

// These breaks need a copy of their own: cutting the list to 12 entries would remove entries 40
// and 41, which the test above edits.
TEST_F(BrokenAssetsTest, AShortListAndAnOpenEndedLastRangeAreReported) {
    Run({
        {"fewer than 20 usable designs",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree list = a.Read("config/ListLevelConfig.json");
             auto& entries = list["listLevelConfig"];
             // Entries 0 to 11 remain, which gives the 12 in the message. That is below the 20
             // designs the cyclic lookup needs.
             entries.erase(entries.begin() + 12, entries.end());
             a.Write("config/ListLevelConfig.json", list);
             return {"config/ListLevelConfig.json", "listLevelConfig", "12 usable designs"};
         }},
        {"a last range without pipe limits",
         [](BrokenAssets& a) -> std::array<std::string, 3> {
             JsonTree tables = a.Read("config/LevelDesignTotalPipeConfig.json");
             auto& infos = tables["listLevelDesignTotalPipeConfig"][0]["listInfo"];
             // With these limits at zero the range no longer restricts the pipe count, which is
             // refused for the last range of a table. Its index is the size minus one.
             for (const char* key : {"minPipe", "maxPipe", "divideConstraint", "divideConstraintMinPipe",
                                     "divideConstraintMaxPipe"})
                 infos.back()[key] = 0;
             a.Write("config/LevelDesignTotalPipeConfig.json", tables);
             return {"config/LevelDesignTotalPipeConfig.json",
                     "listLevelDesignTotalPipeConfig[0].listInfo[" + std::to_string(infos.size() - 1) + "]",
                     "cannot be the last one"};
         }},
    });
}

// The authoring command rebuilds the shipped designs, solutions and level list byte for byte.
TEST_F(BrokenAssets, AuthoringReproducesTheShippedSet) {
    const fs::path tool = PIPEFLOW_BINARY_DIR "/pipeflow-levels";
    // The command is a separate program, so a build without it skips the test instead of failing
    // it.
    if (!fs::exists(tool))
        GTEST_SKIP() << "pipeflow-levels is not built";
    // The output goes inside the scratch folder, so the destructor removes it along with the copy.
    const std::string out = Path("authored");
    const std::string command = tool.string() + " author --out " + out + " --footprints " +
                                Path("config/LevelFootprintConfig.json") + " >/dev/null";
    // An assertion, because the comparisons below mean nothing if the command failed.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Binary mode keeps line endings as they are, so the comparison is on exact bytes. A file that
    // cannot be opened reads as empty text and so differs from a shipped file with content.
    const auto same = [&](const fs::path& a, const fs::path& b) {
        std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
        std::stringstream tx, ty;
        tx << x.rdbuf();
        ty << y.rdbuf();
        return tx.str() == ty.str();
    };
    EXPECT_TRUE(same(Path("config/ListLevelConfig.json"), out + "/config/ListLevelConfig.json"));
    int count = 0;
    for (const char* folder : {"levels", "levelsolutions"})
        for (const auto& entry : fs::directory_iterator(Path(folder))) {
            ++count;
            EXPECT_TRUE(same(entry.path(), fs::path(out) / folder / entry.path().filename())) << entry.path();
        }
    // The loop finds shipped files that were not rebuilt or differ, but not extra authored ones.
    // The count closes that gap: 100 authored designs call for 200 shipped files, a design and a
    // solution each.
    EXPECT_EQ(count, static_cast<int>(std::distance(fs::directory_iterator(out + "/levels"), {})) * 2);
}

// The game frames a tall board whole between the buttons, so only tiles too small to tap are refused.
TEST(ScreenFit, TallBoardsFitBetweenTheButtonsAndOnlyTinyTilesAreRefused) {
    // The cases sit on both sides of each limit: 13 columns fit and 14 do not, 11 rows fit and 12
    // do not. Within such a pair the mode stays the same, so size alone decides.
    const struct {
        int cols, rows;
        GameModesEnum mode;
        bool fits;
    } cases[] = {
        {9, 9, GameModesEnum::Simple, true},
        {13, 4, GameModesEnum::LimitedSteps, true}, // 13 up the phone screen
        {14, 4, GameModesEnum::LimitedSteps, false},
        {4, 11, GameModesEnum::Simple, true}, // 11 across
        {4, 12, GameModesEnum::Simple, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
        LevelScriptableObject design;
        design.Cols = c.cols;
        design.Rows = c.rows;
        design.LevelFeatures.GameMode = c.mode;
        // The board is filled without gaps, so its tiles span the full Cols by Rows.
        for (int x = 0; x < c.cols; ++x)
            for (int z = 0; z < c.rows; ++z) {
                ScriptableObjStruct cell;
                cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
                cell.ShapeType = ShapeTypeEnum::Straight;
                design.LevelGrid.push_back(cell);
            }
        const std::string problem = LevelAssetCheck::ScreenFitProblem(design);
        EXPECT_EQ(problem.empty(), c.fits) << problem;
        // A refusal must also give tile size as its reason, so a board turned down for something
        // else does not pass.
        if (!c.fits) {
            EXPECT_NE(problem.find("too small to tap"), std::string::npos) << problem;
        }
    }
}

} // namespace
} // namespace Kelvo
