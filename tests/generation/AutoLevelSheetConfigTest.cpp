/*
 * Checks how a level gets a stage from a table and then one design from a list by pipe count. A
 * slow reference, ChoicesByWalkingEveryEarlierLevel, is compared level by level with the real
 * GetStage and GetLevelConfig, both expressed as positions in the list. Helpers build the stages
 * and lists. Other tests pin down the stage rule, the overlap rule, the remembered results and the
 * extreme level numbers with cases worked by hand.
 */
#include "generation/AutoLevelSheetConfig.h"
#include "persistence/JsonFields.h"
#include "platform/engine/Log.h"
#include "puzzle/ListLevelConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

using namespace Kelvo;

namespace {

// The pipe range may be left at 0..0 where a test looks only at the choice of stage.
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
        // Cols x Rows and the number of cells are both n, so the design's pipe count is n by
        // either measure.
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

// Null becomes -1, so a failed lookup shows up as a plain number in the test output.
int PipesOf(const LevelConfig* config) {
    return config ? config->levelData->TotalGrid() : -1;
}

// `copies` entries for each pipe count in [lo, hi], sharing one design per count.
ListLevelConfig ListWithCopies(int lo, int hi, int copies) {
    const ListLevelConfig designs = ListWithPipeCounts([&] {
        std::vector<int> counts;
        for (int n = lo; n <= hi; ++n)
            counts.push_back(n);
        return counts;
    }());
    ListLevelConfig list;
    // Appends whole runs, lo to hi and then lo to hi again. ListWithCopies(1, 12, 30) gives 360
    // entries in which the copies of one pipe count lie 12 places apart.
    for (int c = 0; c < copies; ++c)
        list.listLevelConfig.insert(list.listLevelConfig.end(), designs.listLevelConfig.begin(),
                                    designs.listLevelConfig.end());
    return list;
}

// The stage choice as first written: each level walks every earlier one, newest first, dropping a
// candidate for each whose stage overlaps. The stage of each level is looked up once and kept, which
// changes nothing but the time. Positions in the list, -1 for no stage or no design.
std::vector<int> ChoicesByWalkingEveryEarlierLevel(const std::vector<AutoLevelStage>& stages,
                                                   const ListLevelConfig& list, int levels) {
    std::vector<const AutoLevelStage*> ordered;
    for (const AutoLevelStage& stage : stages)
        ordered.push_back(&stage);
    // The latest start comes first and, among equal starts, the larger divide. The sort is stable,
    // so rows equal in both keep their table order and the earlier one wins.
    std::stable_sort(ordered.begin(), ordered.end(), [](const AutoLevelStage* a, const AutoLevelStage* b) {
        return a->levelStart != b->levelStart ? a->levelStart > b->levelStart : a->divide > b->divide;
    });
    // Indexed by the level itself, so slot 0 stays unused.
    std::vector<const AutoLevelStage*> stageOf(static_cast<std::size_t>(levels) + 1, nullptr);
    // The first stage that fits wins. With Stage(1, 0) and Stage(10, 5), level 10 takes the
    // second, while level 11 fails its divide and falls back to the first. A divide of 0 admits
    // any level from the start on and must be tested before the modulo.
    for (int level = 1; level <= levels; ++level)
        for (const AutoLevelStage* stage : ordered)
            if (stage->levelStart <= level && (stage->divide == 0 || level % stage->divide == 0)) {
                stageOf[static_cast<std::size_t>(level)] = stage;
                break;
            }
    std::vector<int> choices;
    for (int level = 1; level <= levels; ++level) {
        const AutoLevelStage* stage = stageOf[static_cast<std::size_t>(level)];
        if (!stage) {
            choices.push_back(-1);
            continue;
        }
        std::vector<const LevelConfig*> candidates =
            list.GetLevelConfigByTotalPipe(stage->minPipe, stage->maxPipe);
        // Stops at one candidate, so overlaps alone never empty the list and later levels settle
        // on the last design in range. Dropping from the front amounts to moving one place on for
        // each overlapping earlier level.
        for (int p = level - 1; p >= 1 && candidates.size() > 1; --p) {
            const AutoLevelStage* prev = stageOf[static_cast<std::size_t>(p)];
            if (prev && stage->IsOverlap(*prev))
                candidates.erase(candidates.begin());
        }
        // The subtraction gives a position only because the candidates point into the list's own
        // vector, not at copies.
        choices.push_back(
            candidates.empty() ? -1 : static_cast<int>(candidates.front() - list.listLevelConfig.data()));
    }
    return choices;
}

// Runs the real code over levels 1 to levels with a single config, so remembered results carry
// over from one level to the next.
std::vector<int> Choices(const std::vector<AutoLevelStage>& stages, const ListLevelConfig& list, int levels) {
    AutoLevelSheetConfig config;
    config.listStage = stages;
    std::vector<int> choices;
    for (int level = 1; level <= levels; ++level) {
        // GetStage is asked first because GetLevelConfig falls back to the list's own choice for a
        // level without a stage, where the reference records -1.
        const LevelConfig* chosen = config.GetStage(level) ? config.GetLevelConfig(level, list) : nullptr;
        choices.push_back(chosen ? static_cast<int>(chosen - list.listLevelConfig.data()) : -1);
    }
    // However many levels were asked for, neither memo may grow past its limit.
    EXPECT_LE(config.m_DictConfig.size(), AutoLevelSheetConfig::kMemoLevels);
    EXPECT_LE(config.m_DictStage.size(), AutoLevelSheetConfig::kMemoLevels);
    return choices;
}

void ExpectSameChoices(const std::vector<AutoLevelStage>& stages, const ListLevelConfig& list, int levels) {
    const std::vector<int> expected = ChoicesByWalkingEveryEarlierLevel(stages, list, levels);
    const std::vector<int> actual = Choices(stages, list, levels);
    // Reads as many entries of actual as expected has; both hold one per level, so the lengths
    // agree.
    const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin());
    // The message is evaluated only on failure, so the end iterators are never dereferenced. Index
    // 0 stands for level 1, hence the + 1.
    EXPECT_TRUE(e == expected.end()) << "first difference at level " << (e - expected.begin()) + 1 << ": "
                                     << *e << " expected, " << *a << " chosen";
}

} // namespace

TEST(BaseConfig, MemoCreatesOncePerKeyAndForgetsOnClear) {
    BaseConfig config;
    int calls = 0;
    // Each run returns the next multiple of ten, so the value tells which run made it: 10 twice
    // means the second request was answered from the memo.
    const auto make = [&] { return ++calls * 10; };
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make, "TotalGrid"), 10);
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make, "TotalGrid"), 10);
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make), 20) << "an unnamed value is keyed by its type";
    EXPECT_TRUE(config.CreateIfNotExistDictionary.contains("int"));
    config.SetSingleCreateIfNotExist(7, "TotalGrid");
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make, "TotalGrid"), 7);
    config.SingleClear("TotalGrid");
    config.SingleClear<int>();
    // Clearing a key that was never stored must be harmless.
    config.SingleClear("absent");
    EXPECT_TRUE(config.CreateIfNotExistDictionary.empty());
    // This is the third run of make. The 7 set by hand did not count as a run, and clearing the
    // key caused the value to be created again.
    EXPECT_EQ(config.SingleCreateIfNotExist<int>(make, "TotalGrid"), 30);
}

TEST(AutoLevelSheetConfig, StageIsTheLatestStartWhoseDivideAdmitsTheLevel) {
    // The later start wins even if both stages admit the level: 25 is a multiple of 5 but goes to
    // the stage starting at 20. Level 12 lies before 20 and is no multiple of 5, so it has no
    // stage. For equal starts the larger divide is tried first, whatever the table order.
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
    // Level 5 was looked up before the table was emptied and keeps its stage; level 6 is looked up
    // only now and finds none. Editing listStage does not change levels already asked for.
    config.listStage.clear();
    EXPECT_EQ(config.GetStage(5), Stage(1, 0, 3, 4));
    EXPECT_FALSE(config.GetStage(6));
}

TEST(AutoLevelStage, OverlapAsksWhetherAnEndOfThisRangeLiesInTheOther) {
    // The test is not symmetric: neither 5 nor 10 lies in 6..8, so the first case is false, while
    // the same ranges swapped are true. Ends are inclusive, so 1..5 meets 5..9. Callers must
    // therefore ask the current level's stage about the earlier one.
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
    // Level 4 can draw 5, 6 or 7 and has two overlapping levels before it, 1 and 2, so it moves
    // two places to 7. Level 5 has three and stays on the last. Level 6 draws from 9 and 10 and
    // counts only level 3, which gives 10.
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
    // No design has 20 to 30 pipes. The empty range is logged both at the search and after the
    // duplicate check, and the result is null.
    EXPECT_EQ(config.GetLevelConfig(4, list), nullptr);
    Platform::Debug::RemoveListener(handle);
    Platform::Debug::ResetSink();
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Found no level config with stage : 20 : 30",
                          "Found no level config with stage (after check duplicate) : 20 : 30"}));
}

TEST(AutoLevelSheetConfig, ShippedTableChoosesAsWalkingEveryEarlierLevelDid) {
    std::ifstream file(PIPEFLOW_SOURCE_DIR "/assets/config/AutoLevelSheetConfig.json");
    const auto tree = JsonTree::parse(std::string(std::istreambuf_iterator<char>(file), {}), nullptr, false);
    AutoLevelSheetConfig shipped;
    std::string error;
    ASSERT_TRUE(JsonFields::FromTree(tree, shipped, error)) << error;
    // With no stages both sides would give -1 for every level, and the comparison would prove
    // nothing.
    ASSERT_FALSE(shipped.listStage.empty());
    // Enough designs per pipe count that the choice keeps moving for hundreds of levels.
    ExpectSameChoices(shipped.listStage, ListWithCopies(4, 64, 30), 3000);
}

TEST(AutoLevelSheetConfig, AnyTableChoosesAsWalkingEveryEarlierLevelDid) {
    // Hand-made tables for the awkward orders: divides sharing a start, dividing one another, a
    // duplicate, negative and zero starts, a negative divide, late starts; then random tables.
    std::vector<std::vector<AutoLevelStage>> tables = {
        {Stage(1, 0, 5, 7), Stage(3, 3, 8, 10)},
        {Stage(1, 0, 2, 6), Stage(1, 2, 3, 5), Stage(1, 3, 4, 9), Stage(1, 6, 1, 3), Stage(40, 4, 2, 8)},
        {Stage(-5, 0, 1, 4), Stage(0, 4, 3, 6), Stage(10, 2, 1, 9), Stage(10, 2, 1, 9), Stage(50, 0, 6, 9)},
        {Stage(7, 5, 2, 3), Stage(7, -3, 2, 4), Stage(30, 10, 1, 12), Stage(31, 0, 3, 3),
         Stage(90, 15, 2, 5)},
        {Stage(20, 0, 4, 6)},
    };
    // The fixed seed repeats the same tables on each run of a build, so a failing table number can
    // be examined again.
    std::mt19937 random(20270103);
    const auto pick = [&](int lo, int hi) {
        // Both ends are included: pick(1, 7) is 1 plus a remainder from 0 to 6.
        return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1));
    };
    // Zero fills three of the twelve places, so stages without a divide are drawn more often. The
    // 11 in the pick below is the last index and must follow this array's length.
    const int divides[] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 10, 12, -4};
    for (int t = 0; t < 40; ++t) {
        std::vector<AutoLevelStage> table;
        for (int k = pick(1, 7); k > 0; --k) {
            // Drawn first because it is the lower bound for the maximum, so a range is never
            // reversed.
            const int minPipe = pick(1, 12);
            table.push_back(Stage(pick(-3, 150), divides[pick(0, 11)], minPipe, pick(minPipe, 12)));
        }
        tables.push_back(table);
    }
    const ListLevelConfig list = ListWithCopies(1, 12, 30);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        SCOPED_TRACE("table " + std::to_string(t));
        ExpectSameChoices(tables[t], list, 700);
    }
}

TEST(AutoLevelSheetConfig, ChoiceAtTheHighestLevelsCountsEarlierLevelsWithoutVisitingThem) {
    const ListLevelConfig list = ListWithCopies(2, 2, 9);
    AutoLevelSheetConfig config;
    // The levels lie close to INT_MAX, 2147483647. The multiple of 700000000 after 2100000000
    // would be 2800000000, which no longer fits in a 32-bit int, so counting must not step past
    // the level.
    config.listStage = {Stage(INT_MIN, 0, 1, 1), Stage(1, 0, 1, 1), Stage(1, 700000000, 2, 2),
                        Stage(1, 1000000007, 2, 2)};
    // Before 2100000000 = 3 x 700000000: two multiples of each divide, none shared.
    EXPECT_EQ(config.GetLevelConfig(2100000000, list), &list.listLevelConfig[4]);
    // Three earlier levels draw 2 pipes: 700000000, 1400000000 and 1000000007. The choice moves
    // from entry 0 to entry 3.
    EXPECT_EQ(config.GetLevelConfig(2000000014, list), &list.listLevelConfig[3]);
    const ListLevelConfig one = ListWithCopies(1, 1, 3);
    // Far more than two earlier levels overlap here, so the choice stops at the last of the three
    // entries.
    EXPECT_EQ(config.GetLevelConfig(INT_MAX, one), &one.listLevelConfig[2]);
    // Only the stage starting at INT_MIN admits this level, and the first entry is kept.
    EXPECT_EQ(config.GetLevelConfig(INT_MIN, one), &one.listLevelConfig[0]) << "no earlier level";
}
