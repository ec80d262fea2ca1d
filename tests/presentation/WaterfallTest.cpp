/*
 * Checks the sheet of water that falls from an open pipe end: how it unrolls when started and how
 * it hides when stopped. The fixture fills one straight tile's water and hangs a waterfall on its
 * R180 connector, and the tests drive both by fixed steps. The water level at that connector
 * decides where the sheet sits, so each test sets the water before it starts or stops the fall.
 */
#include "PipeScene.h"

#include "presentation/Waterfall.h"
#include "puzzle/GameConfig.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

class WaterfallTest : public PipeScene {
protected:
    WaterfallTest() {
        Step();
        water = Place(TileTemplates::kStraight)->GetComponentInChildren<WaterMeshAnim>();
        water->Init(nullptr);
        // The connector list is indexed by the enum's value, so its order has to match
        // ModuleConnectorType.
        end = water->moduleConnectors[static_cast<std::size_t>(ModuleConnectorType::R180)].Get();
        GameObject* go =
            GameObject::Instantiate(Resources::LoadTemplate(TileTemplates::kWaterfall), end->transform());
        waterfall = go->GetComponent<Waterfall>();
        sheet = waterfall->meshRenderer->transform();
    }

    WaterMeshAnim* water = nullptr;
    ModuleConnector* end = nullptr;
    Waterfall* waterfall = nullptr;
    Transform* sheet = nullptr;
};

TEST_F(WaterfallTest, FromAFullEndTheSheetUnrollsInAQuarterSecondAndHolds) {
    water->SetFilled();
    const StyleScriptableObject& style = Pool::Get<GameConfig>()->style;
    waterfall->StartWaterfall();
    EXPECT_TRUE(waterfall->meshRenderer->enabled());
    EXPECT_TRUE(waterfall->particleSystem->activeSelf());
    // Height is measured from the level at which water becomes visible, so a full end lifts the
    // sheet by the difference of the two marks.
    EXPECT_NEAR(sheet->localPosition().y, style.yAtFullFilled - style.yBecomeVisible, 1e-6f);
    EXPECT_LT(sheet->localScale().y, 0.2f);

    StepSeconds(0.25f - kDt); // 1 / (4 x speed), the first step ran at once
    EXPECT_NEAR(sheet->localScale().y, 1.0f, 1e-4f);
    EXPECT_NEAR(sheet->localScale().x, 1.015f, 1e-4f);
    EXPECT_NEAR(waterfall->mesh->colors.front().a, 1.0f, 1e-4f);
    StepSeconds(1.0f);
    EXPECT_NEAR(sheet->localScale().y, 1.0f, 1e-4f);
    // Once full nothing of it looks again every frame (the spray is ambience).
    EXPECT_FALSE(engine.routines().NextDemand().everyFrame);
}

TEST_F(WaterfallTest, StoppedAtAnEmptyEndItDropsBelowTheVisibleMarkAndHidesOnTheNextStep) {
    water->SetFilled();
    waterfall->StartWaterfall();
    StepSeconds(0.5f);
    water->DrainFromConnector(end, true);
    StepSeconds(0.5f);
    // The drain must have finished, because the drop checked below is the one for an empty end.
    ASSERT_EQ(end->GetWaterLevel(), 0.0f);

    waterfall->StopWaterfall();
    EXPECT_LE(sheet->localPosition().y, Pool::Get<GameConfig>()->style.yBecomeVisible);
    // The spray goes off within the call, while the sheet stays enabled until a step has run.
    EXPECT_TRUE(waterfall->meshRenderer->enabled());
    EXPECT_FALSE(waterfall->particleSystem->activeSelf());
    Step();
    EXPECT_FALSE(waterfall->meshRenderer->enabled());
}

} // namespace
