/*
 * Checks the meshes and objects built by the registered scene templates: their geometry, triangle
 * budget, plates, lock, water channel and move sign. The fixture registers the templates before a
 * test body loads them. Geometry is examined directly on the vertex and triangle arrays, while
 * tests of behaviour place live tiles or copy a template and then read the objects' state. The
 * last test matches the stored level files against the environment templates by name.
 */
#include "PipeScene.h"

#include "presentation/Indicator.h"
#include "presentation/SceneTemplates.h"
#include "puzzle/TileTemplates.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

class ArtTemplatesTest : public PipeScene {
protected:
    ArtTemplatesTest() { SceneTemplates::RegisterAll(); }
};

const char* const kTiles[] = {
    TileTemplates::kStraight,      TileTemplates::kCorner,      TileTemplates::kTee,
    TileTemplates::kStraightFixed, TileTemplates::kCornerFixed, TileTemplates::kTeeFixed,
    TileTemplates::kWatermill,     TileTemplates::kScrew,       TileTemplates::kGeyser,
};

// Every array of a mesh has one entry per vertex and every triangle names vertices it has.
void ExpectWellFormed(const Mesh& mesh) {
    SCOPED_TRACE(mesh.name);
    const std::size_t n = mesh.vertices.size();
    // An empty mesh stops here, since the size comparisons that follow would pass with every array
    // empty.
    ASSERT_GT(n, 0u);
    EXPECT_EQ(mesh.colors.size(), n);
    EXPECT_EQ(mesh.normals.size(), n);
    EXPECT_EQ(mesh.uv.size(), n);
    ASSERT_FALSE(mesh.triangles.empty());
    EXPECT_EQ(mesh.triangles.size() % 3, 0u);
    for (int i : mesh.triangles)
        ASSERT_TRUE(i >= 0 && static_cast<std::size_t>(i) < n) << i;
    for (const Vector3& normal : mesh.normals)
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-3f);
}

// Height of the mesh's highest triangle over the point (x, z) of its own frame, if any covers it.
std::optional<float> HeightOver(const Mesh& mesh, float x, float z) {
    // Stays empty until a triangle covers the point, so the caller can tell "nothing here" from a
    // height of zero.
    std::optional<float> best;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vector3& a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
        const Vector3& b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
        const Vector3& c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
        // Twice the signed area of the triangle seen from above. Both weights are divided by it,
        // so the winding cancels out and a triangle counts whichever way it faces.
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-9f)
            continue; // seen edge-on from above
        // Weights of the corners at the point. For a, b, c at (0, 0), (1, 0), (0, 1) in x and z, d
        // is 1 and the point (0.25, 0.25) gets 0.5, 0.25 and 0.25; corner heights of 0, 0.4 and
        // 0.8 then make y = 0.1 + 0.2 = 0.3.
        const float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        const float wc = 1.0f - wa - wb;
        // One negative weight puts the point outside. A weight of exactly zero is on an edge and
        // still counts, so no gap opens between neighbouring triangles.
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f)
            continue;
        const float y = wa * a.y + wb * b.y + wc * c.y;
        best = best ? std::max(*best, y) : y;
    }
    return best;
}

// Triangles of the renderers a copy of the template shows (the lock counted as shown).
int ShownTriangles(const GameObject* root) {
    int count = 0;
    // Passing true brings in inactive children as well, which the walk up the parents then sorts
    // out.
    for (const MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        bool shown = true;
        // A renderer counts when it and each ancestor below the root are active. The root's own
        // flag is left out, and so is the renderer's enabled flag, which is how a lock that is
        // switched off still adds its triangles.
        for (const Transform* t = r->transform(); t && t != root->transform(); t = t->parent())
            shown = shown && t->gameObject()->activeSelf();
        if (shown)
            count += static_cast<int>(r->mesh->triangles.size() / 3);
    }
    return count;
}

TEST_F(ArtTemplatesTest, EveryTemplateDrawsWellFormedMeshesAndATileStaysCheap) {
    std::vector<const char*> paths(std::begin(kTiles), std::end(kTiles));
    paths.insert(paths.end(), {TileTemplates::kLongStraight, TileTemplates::kCross, TileTemplates::kWaterfall,
                               SceneTemplates::kStepSign, SceneTemplates::kGround});
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const GameObject* root = Resources::LoadTemplate(path);
        ASSERT_NE(root, nullptr);
        const auto renderers = root->GetComponentsInChildren<MeshRenderer>(true);
        ASSERT_FALSE(renderers.empty());
        for (const MeshRenderer* r : renderers) {
            // Mesh and material are asserted first because the call below dereferences the mesh.
            ASSERT_NE(r->mesh, nullptr) << r->gameObject()->name();
            ASSERT_NE(r->sharedMaterial(), nullptr) << r->gameObject()->name();
            ExpectWellFormed(*r->mesh);
        }
    }
    // A plain tile as drawn, lock included, stays within the budget of a 63-tile board.
    for (const char* path : kTiles)
        EXPECT_LE(ShownTriangles(Resources::LoadTemplate(path)), 400) << path;
}

TEST_F(ArtTemplatesTest, ThePipeBodyNeverRisesOverItsWaterAndCarriesTheHintBlend) {
    for (const char* path : kTiles) {
        SCOPED_TRACE(path);
        const GameObject* root = Resources::LoadTemplate(path);
        const auto* grid = root->GetComponent<BaseGrid>();
        const Mesh& pipe = *grid->gridMesh->mesh;
        // HeightOver works in the pipe mesh's own frame. Water points may be passed to it only
        // because both meshes hang in the container's frame, so this parent is checked before any
        // height is compared.
        ASSERT_EQ(grid->gridMesh->transform()->parent(), grid->container.Get());
        EXPECT_TRUE(grid->gridMesh->sharedMaterial()->HasFloat("_Blend"));
        // Pipe and water share the container's frame apart from the water's lift.
        const Mesh& water = *grid->water->meshRenderer->mesh;
        const float waterFloor = grid->water->transform()->localPosition().y;
        for (std::size_t t = 0; t + 2 < water.triangles.size(); t += 3) {
            // The centre lies inside its triangle, away from the rims where pipe and water meet
            // and where rounding could decide the answer.
            const Vector3 centre = (water.vertices[static_cast<std::size_t>(water.triangles[t])] +
                                    water.vertices[static_cast<std::size_t>(water.triangles[t + 1])] +
                                    water.vertices[static_cast<std::size_t>(water.triangles[t + 2])]) /
                                   3.0f;
            const auto height = HeightOver(pipe, centre.x, centre.z);
            ASSERT_TRUE(height.has_value())
                << "no channel under the water at " << centre.x << ", " << centre.z;
            // The comparison is strict: a pipe surface level with the water would compete with it
            // for the same pixels.
            EXPECT_LT(*height, waterFloor) << "the pipe covers the water at " << centre.x << ", " << centre.z;
        }
    }
}

TEST_F(ArtTemplatesTest, SourceAndFinishTilesShowTheirOwnPlateAndTheLockStaysUpright) {
    BaseGrid* source = AddTile(ShapeTypeEnum::Straight, {0, 0}, 1, LinkTypeEnum::In);
    BaseGrid* finish = AddTile(ShapeTypeEnum::Corner, {1, 0}, 2, LinkTypeEnum::Out);
    BaseGrid* plain = AddTile(ShapeTypeEnum::TeeFixed, {2, 0}, 3);
    // One frame passes before the plates are read.
    Step();
    const auto shown = [](const BaseGrid* g, const char* plate) {
        return g->container->Find(plate)->gameObject()->activeSelf();
    };
    EXPECT_TRUE(shown(source, "SourcePlate"));
    EXPECT_FALSE(shown(source, "Plate"));
    EXPECT_TRUE(shown(finish, "FinishPlate"));
    EXPECT_FALSE(shown(finish, "SourcePlate"));
    EXPECT_TRUE(shown(plain, "Plate"));
    EXPECT_FALSE(shown(plain, "FinishPlate"));

    // A fixed tile is locked; its padlock reads the same whichever way the tile is turned.
    ASSERT_TRUE(plain->isLock);
    EXPECT_TRUE(plain->ivyMesh->enabled());
    // Compares the world rotation, not the local one, so any turn inherited from the tile has to
    // be cancelled out by the lock.
    EXPECT_LT(Angle(plain->ivyMesh->transform()->rotation(), QuaternionIdentity()), 0.01f);
}

TEST_F(ArtTemplatesTest, TheMoveSignWritesItsCountAndLiesFlatUnderTheLevelsTurn) {
    GameObject* go = GameObject::Instantiate(Resources::LoadTemplate(SceneTemplates::kStepSign));
    // The copy is switched on by hand, as a move sign that is inactive ignores its ticks.
    go->SetActive(true);
    auto* sign = go->GetComponent<StepsIndicator>();
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(sign->counterText);
    // The count pulses with the board.
    EXPECT_TRUE(sign->counterText->transform()->IsChildOf(sign->animObject.Get()));

    sign->SetTick(12, 12);
    EXPECT_EQ(sign->counterText->text, "12");
    sign->SetTick(12, 11);
    EXPECT_EQ(sign->counterText->text, "11");
    // A count below zero is written as 0, never with a minus sign.
    sign->SetTick(12, -1);
    EXPECT_EQ(sign->counterText->text, "0");

    // The level turns the pulsing part like the top-down camera; the text then faces the camera
    // and reads with +z up the screen.
    sign->animObject->SetRotation(Euler(90.0f, 0.0f, 0.0f));
    const Transform* text = sign->counterText->transform();
    // Up is +y and forward +z, the world's own axes. The board above was turned by 90 degrees, so
    // the text's own rotation has to undo exactly that turn.
    EXPECT_TRUE(Approximately(text->up(), Vector3(0.0f, 1.0f, 0.0f), 1e-4f));
    EXPECT_TRUE(Approximately(text->forward(), Vector3(0.0f, 0.0f, 1.0f), 1e-4f));
    EXPECT_GT(text->position().y, 0.3f);
}

TEST_F(ArtTemplatesTest, EveryStoredDesignStandsOnTheGround) {
    // Counted so that a folder without any design fails the test instead of passing with nothing
    // checked.
    int designs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() + "/levels")) {
        if (entry.path().extension() != ".json")
            continue;
        // Template names are lower case while file names need not be: a file "Lake.json" asks for
        // "levels_environments/lake". The cast to unsigned char below is needed because tolower is
        // undefined for negative values.
        std::string name = entry.path().stem().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_TRUE(Resources::HasTemplate("levels_environments/" + name)) << name;
        ++designs;
    }
    EXPECT_GT(designs, 0);
}

} // namespace
