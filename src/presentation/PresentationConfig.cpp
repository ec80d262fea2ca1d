/*
 * Picks a water colour for a level and builds the default set of water materials.
 */
#include "presentation/PresentationConfig.h"

#include "generation/RandomPro.h"

namespace Kelvo {

Color WaterConfig::GetColor(int level) const {
    // Without a palette the normal material's colour is used, and a fixed blue when that material
    // is missing too.
    if (listColor.empty())
        return normalWaterMat ? normalWaterMat->GetColor("_Color") : Color{0.2f, 0.6f, 1.0f, 1.0f};
    // A new generator seeded with the level keeps earlier calls from shifting the draw. Editing
    // the palette can still change which colour a level gets.
    RandomPro random(level);
    return random.Sample(listColor);
}

WaterConfig WaterConfig::Default() {
    WaterConfig c;
    auto make = [](const char* name, Color color, const char* property) {
        auto m = std::make_shared<Material>("Water");
        m->name = name;
        m->SetColor(property, color);
        return m;
    };
    // IsEnvironmentWaterMat compares pointers, so materials from one Default call are not
    // recognised by a config from another.
    c.normalWaterMat = make("NormalWater", {0.23f, 0.62f, 0.98f, 1.0f}, "_Color");
    c.environmentWaterMat = make("EnvironmentWater", {0.18f, 0.55f, 0.85f, 1.0f}, "_Color");
    c.riverWaterMat = make("RiverWater", {0.16f, 0.5f, 0.8f, 1.0f}, "_Color");
    c.waterFoamMat = std::make_shared<Material>("WaterFoam");
    c.waterFoamMat->name = "WaterFoam";
    c.waterFoamMat->SetColor("_DepthGradientShallow", {0.3f, 0.75f, 1.0f, 1.0f});
    c.waterFoamMat->SetColor("_Color", {0.3f, 0.75f, 1.0f, 1.0f});
    c.waterFoamMat->SetTexture("_FoamTex", "foam");
    c.listColor = {
        {0.23f, 0.62f, 0.98f, 1}, {0.18f, 0.8f, 0.75f, 1}, {0.55f, 0.42f, 0.95f, 1},
        {0.95f, 0.45f, 0.6f, 1},  {0.35f, 0.8f, 0.35f, 1}, {0.98f, 0.7f, 0.25f, 1},
    };
    return c;
}

} // namespace Kelvo
