/*
 * Tests the animated water surface of the pipe templates: first the vertex tables that steer it,
 * then its behaviour over time. A table lists groups of vertices in the order the water reaches
 * them, and a fill raises the mesh group by group along the table of the entry end. Once water
 * shows at a far end, it passes to the joined pipe or spills there. Fills and drains take their
 * first step inside the call and the rest in later frames, so the tests place a template, start it
 * from an end and step the scene.
 */
#include "PipeScene.h"

#include "presentation/WaterMeshAnimKinds.h"
#include "puzzle/GameConfig.h"

#include <map>
#include <set>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using Groups = WaterMeshAnim::VertexGroups;
using Type = ModuleConnectorType;

class WaterMeshAnimTest : public PipeScene {
protected:
    // A fill takes its first step inside the call, using the time of the latest frame. Without a
    // frame before it, the heights expected right after the call would not hold.
    WaterMeshAnimTest() { Step(); } // a frame time for the first fill step

    // The height of a full surface, in the mesh's own units; water levels, by contrast, are
    // fractions of it from 0 to 1.
    static float Full() { return Pool::Get<GameConfig>()->style.yAtFullFilled; }

    // The surface of a placed template, set up with the hand-over.
    WaterMeshAnim* Surface(const std::string& path, Vector2Int at = {}, int quarterTurns = 0) {
        auto* water = Place(path, at, quarterTurns)->GetComponentInChildren<WaterMeshAnim>();
        water->Init(nullptr);
        return water;
    }
    static ModuleConnector* End(WaterMeshAnim* water, Type type) {
        return water->moduleConnectors[static_cast<std::size_t>(type)].Get();
    }
    static float Height(const WaterMeshAnim* water, int vertex) {
        return water->mesh->vertices[static_cast<std::size_t>(vertex)].y;
    }
    // The comparison is exact, so a rise has to end on the full height itself and not merely near
    // it.
    static bool IsFull(const WaterMeshAnim* water) {
        return std::all_of(water->mesh->vertices.begin(), water->mesh->vertices.end(),
                           [](const Vector3& v) { return v.y == Full(); });
    }
};

// One template and the ways to reach its tables. The functions return pointers into the surface
// component, so they are valid only while that component lives. The path must name a template
// whose surface is of the class the functions cast to.
struct Kind {
    const char* path;
    std::size_t vertexCount;
    // The single-end tables, by the end the water enters through.
    std::function<std::map<Type, const Groups*>(WaterMeshAnim*)> singles;
    // Every table of the kind.
    std::function<std::vector<const Groups*>(WaterMeshAnim*)> all;
};

// A new table in one of these classes has to be added to the second function of its row, or the
// agreement test will not see it. The first function takes only tables with a single entry end.
const Kind kKinds[] = {
    {TileTemplates::kStraight, 10,
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<StraightWaterMeshAnim*>(w);
         return std::map<Type, const Groups*>{{Type::R0, &s->vertexGroupsFrom0},
                                              {Type::R180, &s->vertexGroupsFrom180}};
     },
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<StraightWaterMeshAnim*>(w);
         return std::vector<const Groups*>{&s->vertexGroupsFrom0, &s->vertexGroupsFrom180,
                                           &s->vertexGroupsFrom0and180, &s->vertexGroupsFlat};
     }},
    {TileTemplates::kCorner, 10,
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<CornerWaterMeshAnim*>(w);
         return std::map<Type, const Groups*>{{Type::R90, &s->vertexGroupsFrom90},
                                              {Type::R180, &s->vertexGroupsFrom180}};
     },
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<CornerWaterMeshAnim*>(w);
         return std::vector<const Groups*>{&s->vertexGroupsFrom90, &s->vertexGroupsFrom180,
                                           &s->vertexGroupsFrom90and180, &s->vertexGroupsFlat};
     }},
    {TileTemplates::kTee, 16,
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<TeeWaterMeshAnim*>(w);
         return std::map<Type, const Groups*>{{Type::R0, &s->vertexGroupsFrom0},
                                              {Type::R90, &s->vertexGroupsFrom90},
                                              {Type::R180, &s->vertexGroupsFrom180}};
     },
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<TeeWaterMeshAnim*>(w);
         return std::vector<const Groups*>{&s->vertexGroupsFrom0,
                                           &s->vertexGroupsFrom90,
                                           &s->vertexGroupsFrom180,
                                           &s->vertexGroupsFrom0and180,
                                           &s->vertexGroupsFrom0and90,
                                           &s->vertexGroupsFrom90and180,
                                           &s->vertexGroupsFrom0and90and180,
                                           &s->vertexGroupsFlat};
     }},
    {TileTemplates::kCross, 18,
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<CrossWaterMeshAnim*>(w);
         return std::map<Type, const Groups*>{{Type::R0, &s->vertexGroupsFrom0},
                                              {Type::R90, &s->vertexGroupsFrom90},
                                              {Type::R180, &s->vertexGroupsFrom180},
                                              {Type::R270, &s->vertexGroupsFrom270}};
     },
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<CrossWaterMeshAnim*>(w);
         return std::vector<const Groups*>{&s->vertexGroupsFrom0,
                                           &s->vertexGroupsFrom90,
                                           &s->vertexGroupsFrom180,
                                           &s->vertexGroupsFrom270,
                                           &s->vertexGroupsFrom0and90,
                                           &s->vertexGroupsFrom90and180,
                                           &s->vertexGroupsFrom180and270,
                                           &s->vertexGroupsFrom270and0,
                                           &s->vertexGroupsFrom0and180,
                                           &s->vertexGroupsFrom90and270,
                                           &s->vertexGroupsFrom0and90and180,
                                           &s->vertexGroupsFrom90and180and270,
                                           &s->vertexGroupsFrom180and270and0,
                                           &s->vertexGroupsFrom270and0and90,
                                           &s->vertexGroupsFillFromAll,
                                           &s->vertexGroupsFlat};
     }},
    {TileTemplates::kLongStraight, 60,
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<StraightLongWaterMeshAnim*>(w);
         return std::map<Type, const Groups*>{{Type::R0, &s->vertexGroupsFrom0},
                                              {Type::R180, &s->vertexGroupsFrom180}};
     },
     [](WaterMeshAnim* w) {
         auto* s = dynamic_cast<StraightLongWaterMeshAnim*>(w);
         return std::vector<const Groups*>{&s->vertexGroupsFrom0, &s->vertexGroupsFrom180,
                                           &s->vertexGroupsFrom0and180, &s->vertexGroupsFlat};
     }},
};

// Guards the hand-written link between tables, mesh and ends. Each table must name each vertex
// exactly once, and each single-end table must begin at its end and lead away from it.
TEST_F(WaterMeshAnimTest, MeshesAgreeWithTheirTables) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.path);
        WaterMeshAnim* water = Surface(kind.path);
        ASSERT_EQ(water->mesh->vertices.size(), kind.vertexCount);

        for (const Groups* table : kind.all(water)) {
            // A multiset keeps repeats, so both mistakes show up. In a table of ten entries with
            // vertex 3 twice and vertex 4 left out, the size is still right, but the two counts
            // are 2 and 0.
            std::multiset<int> seen;
            for (const auto& group : *table)
                seen.insert(group.begin(), group.end());
            ASSERT_EQ(seen.size(), kind.vertexCount);
            for (int v = 0; v < static_cast<int>(kind.vertexCount); ++v)
                EXPECT_EQ(seen.count(v), 1u) << "vertex " << v;
        }

        // The ends' positions are in world space, so the vertices are brought there before
        // distances are taken.
        const auto world = [water](int v) {
            return water->transform()->TransformPoint(water->vertices[static_cast<std::size_t>(v)]);
        };
        // Only single-end tables are measured, because a table with several entries has no one
        // point to measure the flow from.
        for (const auto& [type, table] : kind.singles(water)) {
            SCOPED_TRACE(static_cast<int>(type));
            const ModuleConnector* end = End(water, type);
            ASSERT_NE(end, nullptr);
            const Vector3 at = end->transform()->position();
            const Vector3 out = end->transform()->forward();
            // The end's vertices lie across the pipe at the end, and a table from it starts with them.
            const auto& endVertices = water->vertexPerConnector[static_cast<std::size_t>(type)];
            for (int v : endVertices) {
                // The dot product is the distance from the end along its outward direction; zero
                // means that the vertex lies in the plane across the pipe at that end.
                EXPECT_NEAR(glm::dot(world(v) - at, out), 0.0f, 1e-5f) << "vertex " << v;
                EXPECT_LE(glm::distance(world(v), at), 0.2f + 1e-5f) << "vertex " << v;
            }
            // Compared as sets, since the order of vertices within a group does not matter here.
            EXPECT_EQ(std::set<int>(table->front().begin(), table->front().end()),
                      std::set<int>(endVertices.begin(), endVertices.end()));
            // Groups run along the flow: each lies farther from the entry than the one before.
            float last = -1.0f;
            // The start value of -1 lies below every possible distance, so the first group passes.
            // After that the mean distance has to grow strictly, and two groups equally far from
            // the entry would fail.
            for (const auto& group : *table) {
                float sum = 0.0f;
                for (int v : group)
                    sum += glm::distance(world(v), at);
                const float mean = sum / static_cast<float>(group.size());
                EXPECT_GT(mean, last);
                last = mean;
            }
        }
    }
}

// Fills each listed pipe slowly from one end and notes when each vertex first leaves the bottom.
// The groups must start in the order of that end's table, so a surface that picked the wrong table
// for its entry would be caught.
TEST_F(WaterMeshAnimTest, WaterRisesGroupByGroupFromTheEndItEntersBy) {
    struct Case {
        const char* path;
        Type entry;
        const char* order; // which table must govern the rise
    };
    const Case cases[] = {
        {TileTemplates::kStraight, Type::R0, "From0"},
        {TileTemplates::kStraight, Type::R180, "From180"},
        {TileTemplates::kCorner, Type::R90, "From90"},
        {TileTemplates::kCorner, Type::R180, "From180"},
        {TileTemplates::kTee, Type::R90, "From90"},
        {TileTemplates::kTee, Type::R180, "From180"},
        {TileTemplates::kLongStraight, Type::R180, "From180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.order);
        WaterMeshAnim* water = Surface(c.path);
        // Each path used in the cases also has a row in the list of kinds, so the search finds one
        // and the result can be dereferenced.
        const Kind& kind = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                         [&](const Kind& k) { return std::string(k.path) == c.path; });
        const Groups& table = *kind.singles(water).at(c.entry);

        End(water, c.entry)->Fill(true);
        // The frame in which each vertex first rose above 0.
        std::vector<int> firstRise(water->mesh->vertices.size(), -1);
        // Heights are read before the step, so frame 0 shows what the Fill call did by itself. The
        // limit of 400 frames, ten seconds, keeps a surface that never fills from looping for
        // ever.
        for (int frame = 0; frame < 400 && !IsFull(water); ++frame) {
            for (std::size_t v = 0; v < firstRise.size(); ++v)
                if (firstRise[v] < 0 && water->mesh->vertices[v].y > 0.0f)
                    firstRise[v] = frame;
            Step();
        }
        EXPECT_TRUE(IsFull(water));
        for (int v : table.front())
            EXPECT_EQ(firstRise[static_cast<std::size_t>(v)], 0); // a slow fill moves at once
        int earliest = 0;
        // A group starts with its earliest vertex, and that has to come strictly later than the
        // start of the group before. A vertex that never rose keeps -1, which becomes the minimum
        // of its group and fails the check.
        for (std::size_t g = 1; g < table.size(); ++g) {
            int groupStart = 1 << 30;
            for (int v : table[g])
                groupStart = std::min(groupStart, firstRise[static_cast<std::size_t>(v)]);
            EXPECT_GT(groupStart, earliest) << "group " << g;
            earliest = groupStart;
        }
    }
}

// With a water speed of 1 the rate is 0.1 a second, or 0.0025 a frame. A slow fill stands at
// 0.0025 after the call and at 0.005 one frame later. A fast fill stands at 0 and then at 0.00375,
// since it skips the first step and then rises at one and a half times the rate.
TEST_F(WaterMeshAnimTest, FastFillHoldsItsFirstFrameAndRisesFasterInItsFirstTwoGroups) {
    for (bool slow : {true, false}) {
        SCOPED_TRACE(slow ? "slow" : "fast");
        WaterMeshAnim* water = Surface(TileTemplates::kStraight);
        End(water, Type::R0)->Fill(slow);
        const float rate = 0.1f * Pool::Get<::Kelvo::Game>()->waterSpeed;
        // The first step runs inside the call.
        EXPECT_NEAR(Height(water, 0), slow ? rate * kDt : 0.0f, 1e-6f);
        Step();
        EXPECT_NEAR(Height(water, 0), slow ? 2.0f * rate * kDt : 1.5f * rate * kDt, 1e-6f);
    }
}

TEST_F(WaterMeshAnimTest, FullSurfaceHandsWaterToTheJoinedPipeAndSpillsWhereNothingIsJoined) {
    int waterfalls = 0;
    // The hook counts the requests and returns null, so no waterfall object is made. The end must
    // take the spilling state all the same.
    Hooks().createWaterfall = [&waterfalls](ModuleConnector&) -> Waterfall* {
        ++waterfalls;
        return nullptr;
    };
    // Two unturned straights side by side: the R180 end of a meets the R0 end of b. JoinAll has to
    // run after both are placed, because each tile writes only its own side of a join.
    BaseGrid* a = AddTile(ShapeTypeEnum::Straight, {0, 0});
    BaseGrid* b = AddTile(ShapeTypeEnum::Straight, {1, 0});
    JoinAll();
    ModuleConnector* aOut = End(a->water, Type::R180);
    ModuleConnector* bIn = End(b->water, Type::R0);
    ASSERT_EQ(aOut->connectedConnector.Get(), bIn);

    End(a->water, Type::R0)->Fill(true);
    ASSERT_TRUE(engine.StepUntil([&] { return bIn->IsHaveWater(); }, 200, kDt));
    // Handed over once the water shows at a's far end; b's entry then follows a's level there.
    EXPECT_EQ(aOut->WaterState, WaterStateEnum::WaterTurnOn);
    // Vertex 9 lies at a's exit. The hand-over waits for the visible mark there, not for the whole
    // surface to reach its full height.
    EXPECT_GT(Height(a->water, 9), Pool::Get<GameConfig>()->style.yBecomeVisible);
    EXPECT_TRUE(a->water->isFullFilled);
    EXPECT_GT(Height(b->water, 0), 0.0f);
    Step();
    // The level at a's exit is a fraction, so it is multiplied by the full height to give b's
    // height at the entry.
    EXPECT_FLOAT_EQ(Height(b->water, 0), aOut->GetWaterLevel() * Full());
    EXPECT_EQ(Height(b->water, 9), 0.0f);
    EXPECT_EQ(waterfalls, 0);

    // Only b's open exit may spill. The R0 end of a has no neighbour either, but the water enters
    // there, and the count of one shows that it does not pour out again.
    ASSERT_TRUE(engine.StepUntil([&] { return IsFull(a->water) && IsFull(b->water); }, 400, kDt));
    EXPECT_EQ(waterfalls, 1);
    EXPECT_EQ(End(b->water, Type::R180)->WaterState, WaterStateEnum::WaterFall);
    EXPECT_EQ(End(a->water, Type::R0)->GetWaterLevel(), 1.0f);
}

// The end callback comes from a step that finds nothing left to lower, not from the one that
// brings the last vertex down. Even an empty surface therefore needs two steps: one inside the
// call and one in the next frame.
TEST_F(WaterMeshAnimTest, DrainEmptiesTheSurfaceAndEndsOnTheStepAfterTheLastVertexIsDown) {
    WaterMeshAnim* water = Surface(TileTemplates::kTee);
    int ends = 0;
    water->onEndAnim = [&ends] { ++ends; };

    // Already empty: nothing is lowered in the first step, so the second finishes.
    water->DrainFromConnector(End(water, Type::R0), true);
    EXPECT_EQ(ends, 0);
    Step();
    EXPECT_EQ(ends, 1);

    // SetFilled fills the surface at once, without frames. The full flag then has to drop as soon
    // as the drain starts, while water is still in the pipe.
    water->SetFilled();
    EXPECT_TRUE(water->isFullFilled);
    EXPECT_EQ(water->GetWaterLevelForConnector(static_cast<int>(Type::R90)), 1.0f);
    water->DrainFromConnector(End(water, Type::R0), true);
    EXPECT_FALSE(water->isFullFilled);
    // The callback counts on from the first drain, so 2 means that this second drain has ended
    // too.
    ASSERT_TRUE(engine.StepUntil([&] { return ends == 2; }, 100, kDt));
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ(water->GetWaterLevelForConnector(type), 0.0f);
    for (const Color& c : water->mesh->colors)
        EXPECT_LT(c.a, 0.0f); // below the visible mark
}

} // namespace
