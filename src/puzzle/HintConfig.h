#pragma once
// How much of the solution path one hint fixes, per hint version, and the highlight shaders.
#include "platform/reflect/Fields.h"

#include <string>
#include <vector>

namespace Kelvo {

struct HintConfig {
    std::vector<float> listHintGridPercent{0.2f, 0.25f, 0.3f};
    std::string gridHintShader = "Kelvo/HintBlendGrid";
    std::string waterHintShader = "Kelvo/HintBlendWater";

    // The share for Game.hintVer (1-based), clamped to the list; 0 when the list is empty.
    float HintGridPercent() const;
    float HintGridPercent(int hintVer) const;
    // Tiles one hint fixes on a path of pathLength tiles: at least one.
    int HintCount(int pathLength) const;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(HintConfig, listHintGridPercent),
                                   KELVO_FIELD(HintConfig, gridHintShader),
                                   KELVO_FIELD(HintConfig, waterHintShader));
    }
};

} // namespace Kelvo
