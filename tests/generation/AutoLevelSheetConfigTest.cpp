/*
 * Pins how a level number becomes a design: a stage is picked from a table of start levels and
 * divides, and the stage's pipe range then selects an entry of a design list. The config remembers
 * its answers, so earlier questions influence later ones, and every config here is built fresh
 * inside its test. Stage and ListWithPipeCounts build the inputs, and PipesOf reduces the chosen
 * entry to a pipe count that a table can state.
 */
#include "generation/AutoLevelSheetConfig.h"
#include "platform/engine/Log.h"
#include "puzzle/ListLevelConfig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Kelvo;

namespace {

AutoLevelStage Stage(int levelStart, int divide, int minPipe = 0, int maxPipe = 0) {
    AutoLevelStage s;
    s.levelStart = levelStart;
    s.divide = divide;
    s.minPipe = minPipe;
    s.maxPipe = maxPipe;
    return s;
}

// One entry per pipe count, each a design of that many straight cells in a row.
ListLevelConfig ListWithPipeCounts(const std::vector<int>& counts) {
    ListLevelConfig list;
    for (int n : counts) {
        auto design = std::make_shared<LevelScriptableObject>();
        design->name = "Pipes" + std::to_string(n);
        design->Cols = n;
        design->Rows = 1;
        for (int x = 0; x < n; ++x)
            design->LevelGrid.push_back({{static_cast<float>(x), 0, 0}, {}, ShapeTypeEnum::Straight, {}});
        LevelConfig entry;
        entry.levelData = design;
        entry.listRotateConfig = {{}};
        list.listLevelConfig.push_back(entry);
    }
    return list;
}

// A missing config gives -1, a count no design can have, so a failed lookup shows up as a mismatch
// instead of a null dereference.
int PipesOf(const LevelConfig* config) {
    return config ? config->levelData->TotalGrid() : -1;
}

} // namespace

TEST(BaseConfig, MemoCreatesOncePerKeyAndForgetsOnClear) {
    BaseConfig config;
    int calls = 0;
    // The value grows with each call and so tells how often the factory ran: 10 twice means the
    // second lookup was answered from the memo, and 30 after clearing means a third run.
    const auto make = [&] { return ++calls * 10; };
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make, "TotalGrid"), 10);
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make, "TotalGrid"), 10);
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make), 20) << "an unnamed value is keyed by its type";
    EXPECT_TRUE(config.CreateIfNotExistDictionary.contains("int"));
    // Storing a value replaces the remembered one without running the factory, so calls stays at
    // 2.
    config.SetSingleCreateIfNotExist(7, "TotalGrid");
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make, "TotalGrid"), 7);
    config.SingleClear("TotalGrid");
    config.SingleClear<int>();
    config.SingleClear("absent");
    EXPECT_TRUE(config.CreateIfNotExistDictionary.empty());
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make, "TotalGrid"), 30);
}

// The highest start not above the level wins if its divide is 0 or fits: with starts 1 and 10 and
// a divide of 5 on the second row, level 15 takes the second and level 11 falls back to the first.
// At equal starts a fitting divide goes before 0, and between rows equal in both the first one
// wins.
TEST(AutoLevelSheetConfig, StageIsTheLatestStartWhoseDivideAdmitsTheLevel) {
    const struct {
        std::vector<AutoLevelStage> stages;
        int level;
        int expected; // index into stages, -1 for none
    } cases[] = {
        {{Stage(1, 0), Stage(10, 5)}, 9, 0},
        {{Stage(1, 0), Stage(10, 5)}, 10, 1},
        {{Stage(1, 0), Stage(10, 5)}, 15, 1},
        {{Stage(1, 0), Stage(10, 5)}, 11, 0},
        {{Stage(10, 5), Stage(20, 0)}, 25, 1},
        {{Stage(10, 5), Stage(20, 0)}, 12, -1},
        {{Stage(10, 0), Stage(10, 5)}, 20, 1},
        {{Stage(10, 5), Stage(10, 0)}, 21, 1},
        {{Stage(5, 0, 1, 1), Stage(5, 0, 2, 2)}, 7, 0},
        {{Stage(5, 0)}, 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        AutoLevelSheetConfig config;
        config.listStage = c.stages;
        const auto stage = config.GetStage(c.level);
        if (c.expected < 0)
            EXPECT_FALSE(stage.has_value());
        else
            EXPECT_EQ(stage, c.stages[static_cast<std::size_t>(c.expected)]);
    }
}

TEST(AutoLevelSheetConfig, StageLookupIsRememberedAcrossTableEdits) {
    AutoLevelSheetConfig config;
    config.listStage = {Stage(1, 0, 3, 4)};
    ASSERT_TRUE(config.GetStage(5));
    config.listStage.clear();
    // Level 5 was looked up while the row existed and still gets it; level 6 is first asked now
    // and finds an empty table.
    EXPECT_EQ(config.GetStage(5), Stage(1, 0, 3, 4));
    EXPECT_FALSE(config.GetStage(6));
}

// The check is not symmetric: 5..10 against 6..8 is false because neither 5 nor 10 lies in 6..8,
// while 6..8 against 5..10 is true. Bounds are inclusive, so 1..5 meets 5..9.
TEST(AutoLevelStage, OverlapAsksWhetherAnEndOfThisRangeLiesInTheOther) {
    const struct {
        int min, max, otherMin, otherMax;
        bool overlap;
    } cases[] = {{5, 10, 6, 8, false}, {6, 8, 5, 10, true}, {1, 5, 5, 9, true},
                 {9, 12, 5, 9, true},  {1, 4, 5, 9, false}, {5, 9, 5, 9, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Stage(1, 0, c.min, c.max).IsOverlap(Stage(1, 0, c.otherMin, c.otherMax)), c.overlap)
            << c.min << ".." << c.max << " vs " << c.otherMin << ".." << c.otherMax;
}

TEST(AutoLevelSheetConfig, LevelConfigMovesOnePerEarlierOverlappingLevelAndKeepsTheLast) {
    const ListLevelConfig list = ListWithPipeCounts({3, 5, 6, 7, 9, 10});
    AutoLevelSheetConfig config;
    // Regular levels draw 5..7; every third level from 3 on draws 8..10, which never overlaps.
    config.listStage = {Stage(1, 0, 5, 7), Stage(3, 3, 8, 10)};
    // The range 5..7 leaves the designs with 5, 6 and 7 pipes. Level 4 has two earlier levels in
    // that range, 1 and 2, and takes the third design; level 5 has three and stays on the last.
    const struct {
        int level;
        int pipes;
    } cases[] = {{1, 5}, {2, 6}, {3, 9}, {4, 7}, {5, 7}, {6, 10}, {9, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(PipesOf(config.GetLevelConfig(c.level, list)), c.pipes) << "level " << c.level;
}

TEST(AutoLevelSheetConfig, LevelWithoutStageUsesTheListsChoiceAndAnEmptyRangeFails) {
    const ListLevelConfig list = ListWithPipeCounts({3, 5});
    AutoLevelSheetConfig config;
    config.listStage = {Stage(4, 0, 20, 30)};
    EXPECT_EQ(config.GetLevelConfig(2, list), &list.listLevelConfig[1]);
    EXPECT_TRUE(config.m_DictConfig.empty()) << "the list's own choice is not remembered";

    std::vector<std::string> errors;
    Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    const int handle = Platform::Debug::AddListener([&](Platform::LogType type, const std::string& message) {
        if (type == Platform::LogType::Error)
            errors.push_back(message);
    });
    // A failed check must not leave the test here, since the listener and the sink still have to
    // be undone. The listener refers to errors and has to go before that vector does.
    EXPECT_EQ(config.GetLevelConfig(4, list), nullptr);
    Platform::Debug::RemoveListener(handle);
    Platform::Debug::ResetSink();
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Found no level config with stage : 20 : 30",
                          "Found no level config with stage (after check duplicate) : 20 : 30"}));
}
