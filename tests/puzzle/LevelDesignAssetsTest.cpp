/*
 * Loads the shipped level set through the game's own loaders and checks that it can be played. The
 * fixture points the resources root at the source assets, so the list, the designs and their
 * solutions are read in place. One test traces the water through each listed solution and compares
 * the result with the list entry. The others run the full asset check, look up levels in each
 * difficulty version, and measure how board sizes and game modes are spread over the set.
 */
#include "LevelDesignTestSupport.h"

#include "platform/engine/Resources.h"
#include "puzzle/LevelAssetCheck.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelWaterTrace.h"

#include <algorithm>

namespace Kelvo {
namespace {

namespace Trace = LevelWaterTrace;

// Works on the source folder without a copy, since these tests write no files. The root is set in
// the constructor because the loaders must find it in place at their first call.
class ShippedLevels : public Testing::LevelSwitchesTest {
protected:
    ShippedLevels() : m_OldRoot(Platform::Resources::Root()) {
        Platform::Resources::SetRoot(PIPEFLOW_SOURCE_DIR "/assets");
    }
    ~ShippedLevels() override { Platform::Resources::SetRoot(m_OldRoot); }

    // The end faces off the board: water enters and leaves through the board's edge.
    static bool FacesOffBoard(const LevelScriptableObject& d, std::size_t cell, Trace::Side side) {
        // Takes one step from the cell towards the side. With 7 columns, x = 6 is still on the
        // board and x = 7 is off it.
        const auto p = d.LevelGrid[cell].BoardId() + Trace::Step(side);
        return p.x < 0 || p.y < 0 || p.x >= d.Cols || p.y >= d.Rows;
    }

    static int NonEmptyNeighbours(const LevelScriptableObject& d, std::size_t cell) {
        int count = 0;
        // has_value counts as 0 or 1, so the result lies between 0 and the number of sides.
        for (Trace::Side side : Trace::kSides)
            count += Trace::FindCell(d, d.LevelGrid[cell].BoardId() + Trace::Step(side)).has_value();
        return count;
    }

private:
    std::string m_OldRoot;
};

TEST_F(ShippedLevels, EveryDesignLoadsAndItsSolutionCarriesTheWaterWithoutALeak) {
    std::vector<std::string> errors;
    const ListLevelConfig& list = LoadListLevelConfig(&errors);
    // The message after << is built only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_GE(list.listLevelConfig.size(), 30u);
    for (const LevelConfig& config : list.listLevelConfig) {
        const LevelScriptableObject& design = *config.levelData;
        SCOPED_TRACE(design.name);
        const auto solution = LevelLoader::LoadLevelSolution(design.name);
        ASSERT_NE(solution, nullptr);
        const auto trace = Trace::TraceWater(*solution);
        EXPECT_TRUE(trace.reachesFinish);
        EXPECT_TRUE(trace.leaks.empty());
        // The entry must exist before the lines below dereference it.
        ASSERT_TRUE(trace.entry);
        EXPECT_FALSE(trace.isEntryAmbiguous);
        EXPECT_TRUE(FacesOffBoard(*solution, *trace.source, *trace.entry));
        EXPECT_EQ(NonEmptyNeighbours(*solution, *trace.source), 1);
        const auto finishAt = std::find_if(solution->LevelGrid.begin(), solution->LevelGrid.end(),
                                           [](const auto& c) { return c.LinkType == LinkTypeEnum::Out; });
        ASSERT_NE(finishAt, solution->LevelGrid.end());
        // The helpers take a cell index, so the iterator is turned into one.
        const auto finish = static_cast<std::size_t>(finishAt - solution->LevelGrid.begin());
        EXPECT_EQ(NonEmptyNeighbours(*solution, finish), 1);
        const auto exit = Trace::FarthestEnd(*solution, solution->LevelGrid[finish]);
        ASSERT_TRUE(exit);
        EXPECT_TRUE(FacesOffBoard(*solution, finish, *exit));
        // Ties the list to the solution: the stored count must equal the number of cells the water
        // passes.
        EXPECT_EQ(static_cast<int>(trace.path.size()), config.gridSolutionCount);
        // The design as the player gets it must still be unsolved.
        EXPECT_FALSE(Trace::TraceWater(design).IsWin());
        EXPECT_GT(config.minMove, 0);
    }
}

TEST_F(ShippedLevels, VerifyFindsNoProblemAndEveryLevelHasADesignInEveryDifficultyVersion) {
    const auto report = LevelAssetCheck::VerifyLevelAssets();
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_GE(report.designCount, 250);
    const ListLevelConfig& list = LoadListLevelConfig();
    ASSERT_EQ(list.listLevelDesignTotalPipeConfig.size(), 8u);
    // The eight tables serve versions 1 to 8. Each version is asked for 500 levels, so lookups
    // past the end of a shorter list are covered too.
    for (int version = 1; version <= 9; ++version) {
        game().levelDifficultyVer = version; // 9 has no table: the plain cyclic lookup
        for (int level = 1; level <= 500; ++level)
            EXPECT_NO_THROW(list.GetLevel(level)) << "version " << version << ", level " << level;
    }
}

// From a few tiles to boards of about 7 x 9, with limited-steps and limited-water designs among them.
TEST_F(ShippedLevels, TheSetRisesFromAFewTilesToFullBoards) {
    const ListLevelConfig& list = LoadListLevelConfig();
    ASSERT_GE(list.listLevelConfig.size(), 250u);
    int limitedSteps = 0, limitedWater = 0, largest = 0;
    for (const LevelConfig& config : list.listLevelConfig) {
        const auto& features = config.levelData->LevelFeatures;
        limitedSteps += features.GameMode == GameModesEnum::LimitedSteps;
        limitedWater += features.GameMode == GameModesEnum::LimitedWater;
        largest = std::max(largest, config.levelData->TotalGrid());
        // Strictly more steps than the fewest moves, so the player has at least one to spare.
        if (features.GameMode == GameModesEnum::LimitedSteps) {
            EXPECT_GT(features.StepsNum, config.minMove) << config.levelData->name;
        }
    }
    EXPECT_LE(list.listLevelConfig.front().levelData->TotalGrid(), 6);
    // A full 7 x 9 board has 63 cells, so 55 accepts a largest board slightly below that.
    EXPECT_GE(largest, 55);
    EXPECT_GE(limitedSteps, 20);
    EXPECT_GE(limitedWater, 3);
    // Pins the version, because the level lookup depends on it and the sizes below are compared
    // within one version.
    game().levelDifficultyVer = 1;
    EXPECT_LT(list.GetLevel(10).TotalGrid(), list.GetLevel(100).TotalGrid());
    EXPECT_LT(list.GetLevel(100).TotalGrid(), list.GetLevel(250).TotalGrid());
}

} // namespace
} // namespace Kelvo
