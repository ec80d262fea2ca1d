/*
 * Checks the rounding of floats to whole numbers, and the lookup that picks a version's entry and
 * compares the level with that entry's start level.
 */
#include "generation/FixedPipeConfig.h"
#include "persistence/PlayerSecret.h"
#include "puzzle/MathHelper.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Kelvo;

TEST(MathHelper, ExactHalvesGoUpEverythingElseToTheNearest) {
    struct Case {
        float in;
        int out;
        int greaterZero;
    };
    // The floor of the value plus a half gives the first result, so -2.5 becomes -2. The second
    // differs only where the first is 0, which becomes 1; negatives stay.
    const Case cases[] = {{2.5f, 3, 3},    {2.4f, 2, 2}, {0.1f, 0, 1}, {0.5f, 1, 1},
                          {-2.5f, -2, -2}, {2.6f, 3, 3}, {0.0f, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(MathHelper::RoundCeilToInt(c.in), c.out) << c.in;
        EXPECT_EQ(MathHelper::RoundCeilToIntGreaterZero(c.in), c.greaterZero) << c.in;
    }
}

TEST(FixedPipeConfig, VersionIsClampedAndStartLevelGates) {
    FixedPipeConfig cfg;
    // Version 1 is switched off at any level; version 2 opens at level 10, so level 9 is still
    // refused.
    cfg.listFixedPipeInfo = {{false, 1, 0, 0}, {true, 10, 0.1f, 0.2f}};
    EXPECT_FALSE(cfg.IsHaveFixedPipe(1, 50));
    EXPECT_FALSE(cfg.IsHaveFixedPipe(2, 9));
    EXPECT_TRUE(cfg.IsHaveFixedPipe(2, 10));
    EXPECT_TRUE(cfg.IsHaveFixedPipe(9, 10)) << "versions past the end use the last entry";
    EXPECT_FALSE(cfg.IsHaveFixedPipe(0, 50)) << "versions below 1 use the first entry";
    EXPECT_FALSE(cfg.IsHaveFixedPipe(INT_MIN, 50));
    EXPECT_TRUE(cfg.IsHaveFixedPipe(INT_MAX, PlayerSecret::kMaxLevel));
    EXPECT_FALSE(FixedPipeConfig{}.IsHaveFixedPipe(1, 50));
}
