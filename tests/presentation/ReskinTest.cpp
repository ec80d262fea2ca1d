// The reskins the live switches can pick: each swaps the pipes' and plates' materials for its own
// and gives the camera its colour; without the switch nothing is replaced.
#include "presentation/ReskinLooks.h"
#include "puzzle/BoardTestScene.h"
#include "puzzle/TileTemplates.h"

#include <set>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using ReskinTest = BoardScene;

// Returns null when no child renderer is named "Pipe". The test asserts this once up front and
// dereferences the result directly afterwards.
MeshRenderer* PipeOf(BaseGrid* tile) {
    for (MeshRenderer* r : tile->GetComponentsInChildren<MeshRenderer>(true))
        if (r->gameObject()->name() == "Pipe")
            return r;
    return nullptr;
}

TEST_F(ReskinTest, EveryReskinReplacesThePipeMaterialWithItsOwnAndSetsTheCameraColour) {
    Start(RowBoard("Skins", 3));
    ASSERT_NE(PipeOf(Tile(1, 0)), nullptr);
    EXPECT_EQ(PipeOf(Tile(1, 0))->sharedMaterial(), TileTemplates::SharedPipeMaterial());
    // Holds addresses, so two versions count as different only if they use separate material
    // objects, whatever their colours.
    std::set<const Material*> seen;
    std::set<std::tuple<float, float, float>> cameras;
    for (int ver = 1; ver <= ReskinLooks::kCount; ++ver) {
        SCOPED_TRACE(ver);
        game().isHaveReskin = true;
        game().reskinVer = ver;
        // The switches are set before the level starts and the checks come a frame later. Tile(1,
        // 0) is looked up again after each start, not kept from the previous level.
        Group().StartLevel();
        Step();
        const Material* pipe = PipeOf(Tile(1, 0))->sharedMaterial().get();
        EXPECT_NE(pipe, TileTemplates::SharedPipeMaterial().get());
        seen.insert(pipe);
        const Color c = Group().mainCamera->backgroundColor;
        cameras.insert({c.r, c.g, c.b});
        EXPECT_EQ(c.r, Pool::Get<GameConfig>()->ReskinConfig().reskinCameraColor.r);
    }
    // A material or colour shared by two versions would collapse into one entry and leave the set
    // one short of kCount.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(ReskinLooks::kCount));
    EXPECT_EQ(cameras.size(), static_cast<std::size_t>(ReskinLooks::kCount));
    // reskinVer still holds the last version here, so the shared material can only come back
    // because of isHaveReskin.
    game().isHaveReskin = false;
    Group().StartLevel();
    Step();
    EXPECT_EQ(PipeOf(Tile(1, 0))->sharedMaterial(), TileTemplates::SharedPipeMaterial());
}

} // namespace

namespace {

// A look's ground is the theme's own mesh under the look's tinting material, not a tinted copy.
TEST_F(ReskinTest, GroundLooksKeepTheThemesMeshAndTintItThroughTheirMaterial) {
    std::vector<ReskinConfig> looks;
    ReskinLooks::Fill(looks);
    ASSERT_EQ(looks.size(), static_cast<std::size_t>(ReskinLooks::kCount));
    std::set<std::tuple<float, float, float>> tints;
    for (const ReskinConfig& look : looks) {
        // Without this guard an empty list would skip the inner checks unnoticed.
        ASSERT_FALSE(look.listReskinByMesh.empty());
        for (const auto& reskin : look.listReskinByMesh) {
            const auto* r = reskin->GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->mesh, reskin->originMesh);
            const Color tint = r->sharedMaterial()->GetColor("_Color");
            // Entries of one look that share a tint collapse into one, so the set reaches kCount
            // when each look keeps to a single tint that no other look uses.
            tints.insert({tint.r, tint.g, tint.b});
        }
    }
    EXPECT_EQ(tints.size(), static_cast<std::size_t>(ReskinLooks::kCount));
}

} // namespace
