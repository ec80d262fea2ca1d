/*
 * Tests how a pipe's filling passes fill and drain requests on to its water surface or, when it
 * has one, its animator. Each test builds a bare pipe, sets the ends' water states by hand and
 * calls the filling; the recording surface notes the requests in order of arrival instead of
 * moving a mesh. The checks then compare that record with the ends' states, so no frames are
 * stepped here.
 */
#include "PipeScene.h"

#include "presentation/WaterFilling.h"

#include <initializer_list>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using S = WaterStateEnum;
using T = ModuleConnectorType;

// A surface that only notes which of its operations was asked for, and the asking end's state.
class RecordingSurface final : public WaterMeshAnim {
public:
    // The state is copied at the moment of the call, so a test can tell whether the filling
    // switched the end before or after it asked the surface.
    struct Call {
        std::string kind;
        std::vector<ModuleConnector*> ends;
        bool slow;
        S stateOfEnd;
    };
    std::vector<Call> calls;

    void FillFromConnector(ModuleConnector* connector, bool slow) override {
        calls.push_back({"one", {connector}, slow, connector->WaterState});
    }
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override {
        // Several ends have no single state to note, so this value is only a filler and no test
        // compares it.
        calls.push_back({"many", connectors, slow, S::WaterTurnOff});
    }
    void DrainFromConnector(ModuleConnector* connector, bool slow) override {
        calls.push_back({"drain", {connector}, slow, connector->WaterState});
    }
};

class WaterFillingTest : public PipeScene {
protected:
    // A pipe holding the filling, its surface, its ends and, when asked, an animated model.
    void Build(std::initializer_list<T> types, bool withAnimator = false) {
        World& world = engine.world();
        world.BeginBatch();
        GameObject* pipe = GameObject::Create("Pipe");
        filling = pipe->AddComponent<WaterFilling>();
        surface = GameObject::Create("Water", pipe->transform())->AddComponent<RecordingSurface>();
        if (withAnimator)
            animator = GameObject::Create("Model", pipe->transform())->AddComponent<Animator>();
        // The ends are entered only in the surface's table. End() reads them back from the
        // filling, so the tests also depend on the filling having taken that table over.
        for (T type : types) {
            auto* end = GameObject::Create("End", pipe->transform())->AddComponent<ModuleConnector>();
            end->type = type;
            surface->moduleConnectors[static_cast<std::size_t>(type)] = end;
        }
        world.EndBatch();
    }
    ModuleConnector* End(T type) const { return filling->connectors[static_cast<std::size_t>(type)].Get(); }

    WaterFilling* filling = nullptr;
    RecordingSurface* surface = nullptr;
    Animator* animator = nullptr;
};

TEST_F(WaterFillingTest, EndsKeepTheFillingAndSurfaceOfTheirPipe) {
    Build({T::R0, T::R90, T::R180});
    for (T type : {T::R0, T::R90, T::R180}) {
        ASSERT_NE(End(type), nullptr);
        EXPECT_EQ(End(type)->waterFilling.Get(), filling);
        EXPECT_EQ(End(type)->waterMeshAnim.Get(), surface);
    }
    // A type that was not built stays null, as does the animator of a pipe without a model.
    EXPECT_EQ(End(T::R270), nullptr);
    EXPECT_EQ(filling->animator.Get(), nullptr);
    // A board tile has no filling.
    auto* tile = Place(TileTemplates::kStraight)->GetComponentInChildren<ModuleConnector>();
    EXPECT_FALSE(tile->waterFilling);
}

// The ends already on decide the request. With none or one on, the surface gets the asking end
// alone. From two upwards it gets the ends that are on, in type order, even if the asking end is
// not among them: with R180 and R0 on and R90 asking, the list is R0, R180.
TEST_F(WaterFillingTest, FillUsesTheMultiEndFillOnceTwoEndsAreOn) {
    struct Row {
        const char* name;
        std::vector<T> on;
        T from;
        bool slow;
        const char* kind;
        std::vector<T> ends;
    };
    const Row rows[] = {
        {"no end on", {}, T::R90, true, "one", {T::R90}},
        {"one end on", {T::R0}, T::R0, false, "one", {T::R0}},
        {"two ends on", {T::R180, T::R0}, T::R90, true, "many", {T::R0, T::R180}},
        {"three ends on", {T::R0, T::R90, T::R180}, T::R0, false, "many", {T::R0, T::R90, T::R180}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new pipe for each row, so the record starts empty and no end is on yet.
        Build({T::R0, T::R90, T::R180});
        for (T type : row.on)
            End(type)->WaterState = S::WaterTurnOn;
        EXPECT_EQ(filling->GetFilledConnectorsCount(), static_cast<int>(row.on.size()));

        // The slow rows leave the argument out, which also pins slow as the default.
        if (row.slow)
            filling->FillFromConnector(End(row.from));
        else
            filling->FillFromConnector(End(row.from), false);
        ASSERT_EQ(surface->calls.size(), 1u);
        const auto& call = surface->calls.front();
        EXPECT_EQ(call.kind, row.kind);
        EXPECT_EQ(call.slow, row.slow);
        std::vector<ModuleConnector*> expected;
        for (T type : row.ends)
            expected.push_back(End(type));
        EXPECT_EQ(call.ends, expected);
        // Filling leaves the ends' states to whoever asked.
        EXPECT_EQ(filling->GetFilledConnectorsCount(), static_cast<int>(row.on.size()));
    }
}

// The surface must find the end already off when the drain request arrives, and the other end must
// keep its water.
TEST_F(WaterFillingTest, DrainSwitchesTheEndOffBeforeTheSurfaceDrains) {
    Build({T::R0, T::R180});
    End(T::R0)->WaterState = S::WaterTurnOn;
    End(T::R180)->WaterState = S::WaterTurnOn;

    filling->DrainFromConnector(End(T::R180));
    ASSERT_EQ(surface->calls.size(), 1u);
    EXPECT_EQ(surface->calls[0].kind, "drain");
    EXPECT_EQ(surface->calls[0].ends, std::vector<ModuleConnector*>{End(T::R180)});
    EXPECT_TRUE(surface->calls[0].slow);
    EXPECT_EQ(surface->calls[0].stateOfEnd, S::WaterTurnOff);
    EXPECT_EQ(End(T::R0)->WaterState, S::WaterTurnOn);
}

// First means lowest type, not first created: R180 is built before R90, yet R90 is used. Drain
// switches off R90 alone, so R180 stays on.
TEST_F(WaterFillingTest, FillAndDrainWithoutAnEndUseTheFirstEndThePipeHas) {
    Build({T::R180, T::R90}); // a corner: no R0 end
    End(T::R180)->WaterState = S::WaterTurnOn;
    filling->Fill();
    filling->Drain();
    ASSERT_EQ(surface->calls.size(), 2u);
    EXPECT_EQ(surface->calls[0].kind, "one");
    EXPECT_EQ(surface->calls[0].ends, std::vector<ModuleConnector*>{End(T::R90)});
    EXPECT_TRUE(surface->calls[0].slow);
    EXPECT_EQ(surface->calls[1].kind, "drain");
    EXPECT_EQ(surface->calls[1].ends, std::vector<ModuleConnector*>{End(T::R90)});
    EXPECT_EQ(End(T::R180)->WaterState, S::WaterTurnOn);
}

// Both ends are on, which without an animator would lead to the multi-end fill. An empty record
// therefore shows that the animator takes over fills and drains alike.
TEST_F(WaterFillingTest, WithAnAnimatorTheSurfaceIsLeftAloneAndTheSpeedGoesToTheAnimator) {
    Build({T::R0, T::R180}, true);
    ASSERT_EQ(filling->animator.Get(), animator);
    End(T::R0)->WaterState = S::WaterTurnOn;
    End(T::R180)->WaterState = S::WaterTurnOn;

    filling->Fill();
    filling->FillFromConnector(End(T::R180), false);
    filling->DrainFromConnector(End(T::R180));
    filling->AnimateFromConnector(true, End(T::R0), true);
    EXPECT_TRUE(surface->calls.empty());
    // The end is still switched off.
    EXPECT_EQ(End(T::R180)->WaterState, S::WaterTurnOff);

    // The name and the stored hash must reach the same parameter.
    filling->WaterOutAnimSpeed(2.5f);
    EXPECT_EQ(animator->GetFloat("AnimSpeed"), 2.5f);
    EXPECT_EQ(animator->GetFloat(filling->animSpeedHash), 2.5f);
}

} // namespace
