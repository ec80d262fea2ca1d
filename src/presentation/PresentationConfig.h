#pragma once
// Configuration records of the scene's look: templates, water materials and colours, waves.
#include "platform/Platform.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo {

// Template paths of the scene pieces that levels copy.
struct PrefabConfig {
    std::string waterfallPrefab = "effects/Waterfall";
    std::string stepSignPrefab = "effects/StepSign";
    std::string dustPrefab = "effects/Dust";
    std::string birdPrefab = "effects/Bird";
    std::string audioPrefab = "effects/AudioSource";
};

class WaterConfig {
public:
    std::shared_ptr<Material> normalWaterMat;
    std::shared_ptr<Material> environmentWaterMat;
    std::shared_ptr<Material> riverWaterMat;
    std::shared_ptr<Material> waterFoamMat;
    std::vector<Color> listColor;

    bool IsEnvironmentWaterMat(const Material* mat) const {
        return mat && (mat == normalWaterMat.get() || mat == environmentWaterMat.get() ||
                       mat == riverWaterMat.get());
    }
    // The same level always gets the same colour.
    Color GetColor(int level) const;

    // The game's own water: clear blue pipe water, a foam variant and a palette for random colours.
    static WaterConfig Default();
};

struct WaveConfig {
    float amplitude = 0.004f;
    float length = 0.35f;
    float speed = 2.0f;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(WaveConfig, amplitude), KELVO_FIELD(WaveConfig, length),
                                   KELVO_FIELD(WaveConfig, speed));
    }
};

} // namespace Kelvo
