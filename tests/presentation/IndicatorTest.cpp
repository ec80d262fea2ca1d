/*
 * Checks how the step sign and the water bar show a count and pulse when it changes. A helper
 * builds each sign from bare objects, sets it up and runs one frame; the tests then send ticks and
 * step time to watch text, fill and scale.
 */
#include "presentation/Indicator.h"
#include "presentation/PipeScene.h"
#include "puzzle/GameConfig.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

class IndicatorTest : public PipeScene {
protected:
    template <class T> T* MakeSign(bool active = true) {
        GameObject* root = GameObject::Create("Sign");
        root->SetActive(active);
        GameObject* anim = GameObject::Create("Board", root->transform());
        // The resting scale is 2 rather than 1, so a pulse that forgot the board's own size would
        // be noticed.
        anim->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
        T* sign = root->AddComponent<T>();
        sign->animObject = anim->transform();
        if constexpr (std::is_same_v<T, WaterIndicator>) {
            GameObject* bar = GameObject::Create("Bar", root->transform());
            bar->transform()->SetLocalScale({0.5f, 0.25f, 1.0f});
            sign->waterIndicator = bar->transform();
        }
        // Comes after the object references are assigned.
        sign->Setup();
        Step();
        return sign;
    }
    static float Scale(const Indicator* s) { return s->animObject->localScale().x; }
};

TEST_F(IndicatorTest, StepSignShowsTheLimitWithoutPulsingThenPulsesOnEveryChange) {
    auto* sign = MakeSign<StepsIndicator>();
    // The first tick brings the full limit and must not pulse.
    sign->SetTick(10, 10);
    EXPECT_EQ(sign->counter, "10");
    EXPECT_FALSE(sign->IsPulsing());

    sign->SetTick(10, -1);
    EXPECT_EQ(sign->counter, "0");
    EXPECT_TRUE(sign->IsPulsing());
    Step(3);
    EXPECT_GT(Scale(sign), 2.0f);
    StepSeconds(Pool::Get<GameConfig>()->style.indicatorPulseDuration + 0.1f);
    EXPECT_FALSE(sign->IsPulsing());
    EXPECT_NEAR(Scale(sign), 2.0f, 1e-4f);
}

TEST_F(IndicatorTest, AnInactiveStepSignIgnoresTicks) {
    auto* sign = MakeSign<StepsIndicator>(false);
    sign->SetTick(10, 7);
    EXPECT_EQ(sign->counter, "");
    EXPECT_EQ(sign->curValue, 0);
    EXPECT_FALSE(sign->IsPulsing());
}

TEST_F(IndicatorTest, ASecondTickWithinAPulseStartsItAgain) {
    auto* sign = MakeSign<StepsIndicator>();
    sign->SetTick(10, 9);
    Step();
    const float firstFrame = Scale(sign);
    Step(3);
    // Makes sure the pulse has moved on; otherwise the equality below would hold even without a
    // restart.
    ASSERT_NE(Scale(sign), firstFrame);
    sign->SetTick(10, 8);
    Step();
    EXPECT_NEAR(Scale(sign), firstFrame, 1e-5f);
}

TEST_F(IndicatorTest, BarShrinksWithTheCountAndPulsesOnChange) {
    auto* bar = MakeSign<WaterIndicator>();
    struct Tick {
        int count;
        bool pulses;
        float fill;
    };
    // The fill is count over limit, so 5 of 10 gives 0.5. Repeating 5 changes nothing and stays
    // still, while -2 pulses but leaves the bar at its last fill.
    const Tick ticks[] = {{10, false, 1.0f}, {5, true, 0.5f}, {5, false, 0.5f}, {-2, true, 0.5f}};
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.count);
        // Clears the pulse of the previous row, so that IsPulsing answers for this tick alone.
        bar->m_Pulse = {};
        bar->StopAllCoroutines();
        bar->WaterTick(10, t.count);
        EXPECT_EQ(bar->IsPulsing(), t.pulses);
        const Vector3 s = bar->waterIndicator->localScale();
        // Only z carries the fill; x and y keep the bar's original thickness.
        EXPECT_FLOAT_EQ(s.x, 0.5f);
        EXPECT_FLOAT_EQ(s.y, 0.25f);
        EXPECT_FLOAT_EQ(s.z, t.fill);
    }
}

} // namespace
