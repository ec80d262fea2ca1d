/*
 * Checks how a table of level ranges maps a level number to a design of the list by its pipe
 * count. A lookup finds the range the level falls in, turns the level into a position within that
 * range, and takes the design at that position from the range's pool, starting over when the pool
 * runs out. Ranges and pools are served in order, and a design taken by an earlier one is not
 * offered again. Most tests therefore name the expected designs, "D0" being the first of the list.
 */
#include "LevelDesignTestSupport.h"

#include "generation/LevelDesignTotalPipeConfig.h"
#include "generation/RandomPro.h"

#include <stdexcept>

namespace Kelvo {
namespace {

using Testing::MakeList;
using Testing::NameOf;

// Plays the given levels in turn and returns the design names, so a whole sequence compares in one
// check.
std::vector<std::string> Picks(const LevelDesignTotalPipeConfig& table, const ListLevelConfig& list,
                               const std::vector<int>& levels) {
    std::vector<std::string> names;
    for (int level : levels)
        names.push_back(NameOf(*table.GetLevelConfig(level, list)));
    return names;
}

TEST(LevelDesignTotalPipe, DivideLevelsAndTheOthersCountWithoutGaps) {
    const LevelDesignTotalPipeInfo info{.levelStart = 10,
                                        .minPipe = 3,
                                        .maxPipe = 5,
                                        .divideConstraint = 5,
                                        .divideConstraintMinPipe = 6,
                                        .divideConstraintMaxPipe = 8};
    // Levels 10 and 15 count among themselves as 0 and 1, while 11, 12, 13, 14 and 16 count as 0
    // to 4. Neither sequence skips a number where the other one steps in.
    const int expected[] = {0, 0, 1, 2, 3, 1, 4};
    for (int level = 10; level <= 16; ++level)
        EXPECT_EQ(LevelDesignTotalPipeConfig::GetLevelId(level, info, level % 5 == 0), expected[level - 10])
            << "level " << level;
}

TEST(LevelDesignTotalPipe, ARangeWithoutLimitsPlaysTheListInOrder) {
    const ListLevelConfig list = MakeList(30, [](int i) { return 3 + i; });
    LevelDesignTotalPipeConfig table;
    table.listInfo = {{.levelStart = 1}, {.levelStart = 20, .minPipe = 3, .maxPipe = 100}};
    for (int level = 1; level <= 19; ++level)
        EXPECT_EQ(NameOf(*table.GetLevelConfig(level, list)), "D" + std::to_string(level - 1));
    // The second range accepts all 30 designs by pipe count, yet level 20 starts at D19, because
    // the first range has used D0 to D18. Level 30 reaches D29, the last one, and level 31 goes
    // back to D19, not to D0.
    EXPECT_EQ(Picks(table, list, {20, 21, 30, 31}), (std::vector<std::string>{"D19", "D20", "D29", "D19"}));
}

TEST(LevelDesignTotalPipe, EveryNthLevelDrawsFromItsOwnPoolAndEachDesignSitsInOnePool) {
    const int pipes[] = {3, 3, 5, 5, 5, 8, 8, 8, 8, 3};
    const ListLevelConfig list = MakeList(10, [&](int i) { return pipes[i]; });
    LevelDesignTotalPipeConfig table;
    table.listInfo = {{.levelStart = 1,
                       .minPipe = 3,
                       .maxPipe = 5,
                       .divideConstraint = 3,
                       .divideConstraintMinPipe = 5,
                       .divideConstraintMaxPipe = 8}};
    // The 5-pipe designs went to the ordinary pool first.
    EXPECT_EQ(Picks(table, list, {3, 6, 9, 12, 15}),
              (std::vector<std::string>{"D5", "D6", "D7", "D8", "D5"}));
    // The ordinary pool holds six designs, D0 to D4 and D9. Level 10 is the seventh ordinary
    // level, position 6, and 6 % 6 leads back to D0.
    EXPECT_EQ(Picks(table, list, {1, 2, 4, 5, 7, 8, 10}),
              (std::vector<std::string>{"D0", "D1", "D2", "D3", "D4", "D9", "D0"}));
}

TEST(LevelDesignTotalPipe, ShuffledPoolsFollowTheSeededGenerator) {
    const ListLevelConfig list = MakeList(8, [](int i) { return i < 5 ? 3 : 9; });
    LevelDesignTotalPipeConfig table;
    table.isShuffleLevel = true;
    table.listInfo = {{.levelStart = 1, .minPipe = 3, .maxPipe = 3},
                      {.levelStart = 100, .minPipe = 9, .maxPipe = 9}};
    std::vector<std::string> first = {"D0", "D1", "D2", "D3", "D4"};
    std::vector<std::string> second = {"D5", "D6", "D7"};
    // One generator serves both pools, so the second order depends on the numbers the first
    // shuffle has drawn. Swapping the two calls, or using a fresh generator for each, would give
    // other expectations.
    RandomPro random(0);
    random.Shuffle(first);
    random.Shuffle(second);
    EXPECT_EQ(Picks(table, list, {1, 2, 3, 4, 5}), first);
    EXPECT_EQ(Picks(table, list, {100, 101, 102}), second);
    EXPECT_EQ(Picks(table, list, {1, 2, 3, 4, 5}), first); // rebuilt alike on every lookup
}

TEST(LevelDesignTotalPipe, ConfigurationErrorsAreRaised) {
    const ListLevelConfig list = MakeList(5);
    LevelDesignTotalPipeConfig table;
    // All five designs have 3 pipes, so the range of 50 to 60 starting at level 10 finds none.
    table.listInfo = {{.levelStart = 5, .minPipe = 3, .maxPipe = 3},
                      {.levelStart = 10, .minPipe = 50, .maxPipe = 60}};
    EXPECT_THROW(table.GetLevelConfig(4, list), std::runtime_error);  // no range yet
    EXPECT_THROW(table.GetLevelConfig(10, list), std::runtime_error); // no design in the range
    // A range without limits takes its length from the start of the next one, as with levels 1 to
    // 19 above. As the last range it has no such end.
    table.listInfo = {{.levelStart = 1}};
    EXPECT_THROW(table.GetLevelConfig(1, list), std::runtime_error); // a no-limit range never ends
}

} // namespace
} // namespace Kelvo
