/*
 * Checks the easing curves as plain functions of progress, without an engine or any tween. Two
 * tests walk every enum value up to the last one, checking the curve ends and the conversions
 * between value, name and index. The others compare chosen curves with hand-computed points or
 * sample them densely to bound how far they overshoot. Nothing is shared between the tests except
 * the constant for the last curve.
 */
#include "platform/engine/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Kelvo::Platform;

namespace {

// The loops below cast each integer from 0 to this value, so the enum must stay contiguous and
// this must remain its last curve.
constexpr int kLastEase = static_cast<int>(Ease::InOutFlash);

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= kLastEase; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        // The ends are compared exactly, and progress outside 0 to 1 is clamped, so a finished
        // tween lands on its end value without rounding error.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    }
}

TEST(TweenEase, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked points: InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375, and InBounce at 0.5 mirrors
    // OutBounce as 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::Unset, 0.5f, 0.75f}, // the default curve is OutQuad
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEase, BackAndElasticOvershootWhileBounceStaysInside) {
    // Each minimum and maximum starts at the opposite end of the range, so that the samples have
    // to move it.
    float maxOutBack = 0.0f, minInBack = 0.0f, maxOutElastic = 0.0f, minBounce = 1.0f, maxBounce = 0.0f;
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        maxOutBack = std::max(maxOutBack, EaseValue(Ease::OutBack, t));
        minInBack = std::min(minInBack, EaseValue(Ease::InBack, t));
        maxOutElastic = std::max(maxOutElastic, EaseValue(Ease::OutElastic, t));
        minBounce = std::min(minBounce, EaseValue(Ease::OutBounce, t));
        maxBounce = std::max(maxBounce, EaseValue(Ease::OutBounce, t));
    }
    // The standard overshoot of 1.70158 peaks about 10% past the end.
    EXPECT_NEAR(maxOutBack, 1.1f, 0.01f);
    // InBack is OutBack mirrored, so a peak near 1.1 becomes a dip near -0.1.
    EXPECT_NEAR(minInBack, -0.1f, 0.01f);
    EXPECT_GT(maxOutElastic, 1.0f);
    EXPECT_GE(minBounce, 0.0f);
    EXPECT_LE(maxBounce, 1.0f);
    // A larger overshoot goes further.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, {3.0f, 0.0f}), EaseValue(Ease::OutBack, 0.6f));
}

TEST(TweenEase, FlashBlinksAndEndsLit) {
    // Three flashes by default: up, down, up.
    EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f / 3.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 2.0f / 3.0f), 0.0f, 1e-5f);
    // For the flash curves the first parameter is the number of flashes. Five of them last 0.2
    // each, so the first peak falls at 0.2.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.2f, {5.0f, 0.0f}), 1.0f, 1e-5f);
}

TEST(TweenEase, NamesRoundTripAndAcceptCommonSpellings) {
    for (int i = 0; i <= kLastEase; ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
        EXPECT_EQ(EaseFromIndex(i), e);
    }
    for (const char* name : {"OutBack", "outBack", "outback", "out_back", "Out Back", "OUT-BACK"})
        EXPECT_EQ(EaseFromName(name), Ease::OutBack) << name;
    EXPECT_EQ(EaseFromName("Sideways"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
    EXPECT_EQ(EaseFromIndex(-1), std::nullopt);
    // One past the last curve must give no value rather than a cast to an undefined enumerator.
    EXPECT_EQ(EaseFromIndex(kLastEase + 1), std::nullopt);
    EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6); // stored numbers of authored settings
}

} // namespace
