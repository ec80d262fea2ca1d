/*
 * Pins the seeded generator to known raw values, then runs pairs of generators side by side. The
 * state under test is how far each has moved along its sequence: after equivalent seeds, or after
 * drawing on one side and skipping on the other, both must go on with the same NextRaw values. A
 * draw too many or too few on one side shows in the values that follow.
 */
#include "generation/RandomPro.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace Kelvo;

// Reference values of this subtractive generator (the well-known seeded sequences).
TEST(RandomPro, ReproducesTheReferenceSequences) {
    struct Case {
        int seed;
        std::vector<int> first;
    };
    const Case cases[] = {
        {0, {1559595546}},
        {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
    };
    for (const auto& c : cases) {
        RandomPro r(c.seed);
        for (int expected : c.first)
            EXPECT_EQ(r.NextRaw(), expected) << "seed " << c.seed;
    }
}

TEST(RandomPro, NegativeSeedsAndTheMinimumSeed) {
    // The sign of a seed is dropped. The minimum int has no positive counterpart, so it shares the
    // sequence of the maximum.
    RandomPro a(-5), b(5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.NextRaw(), b.NextRaw());
    RandomPro m(std::numeric_limits<int>::min()), x(std::numeric_limits<int>::max());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m.NextRaw(), x.NextRaw());
}

TEST(RandomPro, RangesStayInsideTheirBoundsAndShuffleIsAPermutation) {
    RandomPro r(42);
    for (int i = 0; i < 1000; ++i) {
        // Range leaves out its upper bound for integers, while RangeFromTo includes it.
        const int v = r.Range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        const int w = r.RangeFromTo(1, 2);
        EXPECT_TRUE(w == 1 || w == 2);
        const float f = r.Range(0.0f, 5.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 5.0f);
    }
    // An empty range returns its bound, but a reversed one throws.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_THROW(r.Range(5, 4), std::invalid_argument);
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    RandomPro s(7), t(7);
    s.Shuffle(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    // One draw per step: a shuffle consumes ShuffleDraws draws, which Skip stands for.
    EXPECT_EQ(RandomPro::ShuffleDraws(20), 19);
    EXPECT_EQ(RandomPro::ShuffleDraws(1), 0);
    EXPECT_EQ(RandomPro::ShuffleDraws(0), 0);
    // s has made 19 draws for its shuffle, so skipping 19 puts t at the same point.
    t.Skip(RandomPro::ShuffleDraws(20));
    EXPECT_EQ(s.NextRaw(), t.NextRaw());
    std::vector<int> one{5};
    // Neither a list of one element nor Skip(0) may draw, or s would run ahead of t.
    s.Shuffle(one);
    s.Skip(0);
    EXPECT_EQ(s.NextRaw(), t.NextRaw());
}

// Skip goes on exactly as that many draws do, from any point of the generator's two indices.
TEST(RandomPro, SkipMatchesDrawingFromEveryPoint) {
    for (const int before : {0, 1, 20, 33, 34, 54, 55, 56, 200}) {
        for (const int draws : {0, 1, 2, 20, 21, 34, 35, 55, 56, 110, 2620}) {
            RandomPro skipped(1234), drawn(1234);
            // The starting point is itself reached by Skip, so two skips in a row are covered too.
            skipped.Skip(before);
            for (int i = 0; i < before; ++i)
                drawn.NextRaw();
            skipped.Skip(draws);
            for (int i = 0; i < draws; ++i)
                drawn.NextRaw();
            // Compares a long run, because a wrong entry in the state may show only some draws
            // later.
            for (int i = 0; i < 60; ++i)
                ASSERT_EQ(skipped.NextRaw(), drawn.NextRaw())
                    << before << " then " << draws << ", draw " << i;
        }
    }
}
