// The scenery's ambience (a bird, a watermill) at rest: a crossing ends first, then all stands still
// until the player is back.
#include "PipeScene.h"

#include "presentation/AnimalComponent.h"
#include "presentation/Watermill.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using AmbientRestTest = PipeScene;

TEST_F(AmbientRestTest, ABirdFinishesItsCrossingThenBirdAndMillStandStillUntilThePlayerIsBack) {
    BirdTemplate::Register();
    auto* bird = GameObject::Instantiate(Resources::LoadTemplate(BirdTemplate::kPath))
                     ->GetComponent<AnimalComponent>();
    bird->OnInit();
    auto* mill = GameObject::Create("Wheel")->AddComponent<Watermill>();
    mill->rotationSpeed = {0.0f, 30.0f, 0.0f};
    const auto millAngle = [mill] { return mill->transform()->localEulerAngles().y; };
    ASSERT_TRUE(engine.StepUntil([&] { return bird->m_IsMoving; }, 400, kDt));
    Step(4);

    // The player has long been away: the rest is due at once, but the bird is seen across first.
    engine.SetAmbientRestSeconds(0.5);
    while (bird->m_IsMoving) {
        Step();
        ASSERT_FALSE(engine.ambientResting()) << Time::realtimeSinceStartup();
        ASSERT_LT(Time::realtimeSinceStartup(), 30.0f);
    }
    EXPECT_NEAR(std::abs(bird->transform()->localPosition().x), 6.0f, 0.1f);
    Step();
    ASSERT_TRUE(engine.ambientResting());
    const float wait = bird->m_TimeCountDelay;
    const float angle = millAngle();
    StepSeconds(20.0f);
    EXPECT_FALSE(bird->m_IsMoving);
    EXPECT_EQ(bird->m_TimeCountDelay, wait);
    EXPECT_EQ(millAngle(), angle);
    EXPECT_FALSE(engine.NextDemand().moving) << engine.MovingSources();

    engine.NoteActivity();
    Step();
    EXPECT_FALSE(engine.ambientResting());
    EXPECT_NEAR(bird->m_TimeCountDelay - wait, kDt, 1e-5f);
    EXPECT_NEAR(millAngle() - angle, 30.0f * kDt, 0.05f);
}

} // namespace
