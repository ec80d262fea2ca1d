/*
 * Checks how a pipe end answers Fill, CreateWaterfall and SetWaterState, and what it reports about
 * the end joined to it. The fixture lays one straight tile at the origin and puts counting hooks
 * in place of waterfall creation and the flow sound, so a repeated call can be told from one that
 * had an effect. The tests drive the ends directly and let frames pass where water or a waterfall
 * needs time to change. The join test adds a second tile, and its ends count as joined only after
 * JoinAll.
 */
#include "presentation/PipeScene.h"
#include "presentation/Waterfall.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using Type = ModuleConnectorType;
using State = WaterStateEnum;

class ConnectorTest : public PipeScene {
protected:
    ConnectorTest() {
        Step();
        // Hung on the end as the gameplay group does it.
        Hooks().createWaterfall = [this](ModuleConnector& end) {
            ++waterfallsMade;
            GameObject* go =
                GameObject::Instantiate(Resources::LoadTemplate(TileTemplates::kWaterfall), end.transform());
            go->transform()->SetLocalEulerAngles(Vector3(0.0f, -180.0f, 0.0f));
            return go->GetComponent<Waterfall>();
        };
        Hooks().playWaterFlowSound = [this] { ++sounds; };
        grid = AddTile(ShapeTypeEnum::Straight, {0, 0});
        left = End(grid, Type::R0);
        right = End(grid, Type::R180);
    }

    // The enum value is the index into moduleConnectors, so the list has to keep the enum's order.
    static ModuleConnector* End(const BaseGrid* g, Type type) {
        return g->water->moduleConnectors[static_cast<std::size_t>(type)].Get();
    }
    static bool Pouring(const ModuleConnector* end) { return end->waterfall->meshRenderer->enabled(); }

    int waterfallsMade = 0;
    int sounds = 0;
    BaseGrid* grid = nullptr;
    ModuleConnector* left = nullptr;
    ModuleConnector* right = nullptr;
};

TEST_F(ConnectorTest, FillStartsTheSurfaceOnceAndIgnoresAnEndThatAlreadyFlows) {
    left->Fill(true);
    EXPECT_EQ(left->WaterState, State::WaterTurnOn);
    EXPECT_EQ(sounds, 1);
    Step(4);
    const float level = left->GetWaterLevel();
    // The level has to be above 0 here, or a second Fill that restarted the rise would go
    // unnoticed.
    EXPECT_GT(level, 0.0f);

    left->Fill(true); // would restart the rise from 0
    EXPECT_EQ(sounds, 1);
    EXPECT_FLOAT_EQ(left->GetWaterLevel(), level);
}

TEST_F(ConnectorTest, FillOnASpillingEndStopsTheWaterfallAndFills) {
    right->CreateWaterfall();
    ASSERT_EQ(right->WaterState, State::WaterFall);
    Step();
    ASSERT_TRUE(Pouring(right));

    right->Fill(true);
    EXPECT_EQ(right->WaterState, State::WaterTurnOn);
    EXPECT_EQ(sounds, 1);
    StepSeconds(0.5f);
    EXPECT_FALSE(Pouring(right));
    EXPECT_GT(right->GetWaterLevel(), 0.0f);
}

TEST_F(ConnectorTest, AnEndKeepsOneWaterfallAndTheEntryNeverSpills) {
    right->CreateWaterfall();
    Waterfall* first = right->waterfall.Get();
    right->CreateWaterfall();
    EXPECT_EQ(waterfallsMade, 1);

    // Turning the end off hides the waterfall but keeps the object, so the next CreateWaterfall
    // shows the same one again and the hook is not called a second time.
    right->SetWaterState(State::WaterTurnOff);
    StepSeconds(0.5f);
    EXPECT_FALSE(Pouring(right));
    right->CreateWaterfall();
    EXPECT_EQ(waterfallsMade, 1);
    EXPECT_EQ(right->waterfall.Get(), first);
    EXPECT_EQ(right->WaterState, State::WaterFall);
    EXPECT_TRUE(Pouring(right));

    left->IsStarter = true;
    left->CreateWaterfall();
    EXPECT_EQ(waterfallsMade, 1);
    EXPECT_EQ(left->WaterState, State::WaterTurnOff);
}

TEST_F(ConnectorTest, JoinedLevelAndWhetherTheJoinStillHolds) {
    BaseGrid* other = AddTile(ShapeTypeEnum::Straight, {1, 0});
    ModuleConnector* facing = End(other, Type::R0);
    // -1 stands for no joined end, which keeps it apart from an empty neighbour at level 0.
    EXPECT_EQ(right->GetYAtSameConnector(), -1.0f);
    EXPECT_FALSE(right->IsStillConnect());

    JoinAll();
    other->water->SetFilled();
    EXPECT_EQ(right->GetYAtSameConnector(), 1.0f);
    EXPECT_TRUE(right->IsStillConnect());
    // A full neighbour is not enough here: the answer turns true only once the facing end spills.
    EXPECT_FALSE(right->IsConnectWithWater());

    // A shift of 0.031 along z keeps the recorded join but already exceeds the distance at which
    // the ends still count as touching.
    other->transform()->SetPosition(Vector3(1.0f, 0.0f, 0.031f));
    EXPECT_TRUE(right->IsHaveConnector());
    EXPECT_FALSE(right->IsStillConnect());
    facing->CreateWaterfall();
    EXPECT_TRUE(right->IsConnectWithWater());

    // The entry holds without a neighbour.
    left->IsStarter = true;
    EXPECT_TRUE(left->IsStillConnect());
}

} // namespace
