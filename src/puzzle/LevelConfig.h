#pragma once
// One entry of the level list: the design, its move statistics and the board orientation variants.
#include "platform/engine/Math.h"
#include "platform/reflect/Fields.h"
#include "puzzle/LevelScriptableObject.h"

#include <memory>
#include <vector>

namespace Kelvo {

struct LevelRotateConfig {
    Platform::Vector3 rotation{0.0f};
    bool isRotate = false;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(LevelRotateConfig, rotation),
                                   KELVO_FIELD(LevelRotateConfig, isRotate));
    }
};

class LevelConfig {
public:
    // Entry 0 is the default.
    std::vector<LevelRotateConfig> listRotateConfig;
    // Shared: several entries and lookups may rest on one loaded design.
    std::shared_ptr<const LevelScriptableObject> levelData;
    int minMove = 0;
    int gridSolutionCount = 0;
    int gridMoveCount = 0;

    // The variant for Game.levelRotateVer, variant 0 when that version has none. Throws
    // std::logic_error when there is no variant at all.
    const LevelRotateConfig& GetLevelRotateConfig() const;
    LevelRotateConfig& GetLevelRotateConfig();
    Platform::Vector3 Rotation() const { return GetLevelRotateConfig().rotation; }
    bool IsRotate() const { return GetLevelRotateConfig().isRotate; }

    // The design's StepsNum, raised for the harder difficulty versions. Throws std::logic_error without
    // a design.
    int GetMaxStepsMove() const;

    // Design time: pad the variants with copies of variant 0 up to Game.levelRotateVer.
    void AddRotateConfig();
    // Design time: overwrite the chosen variant.
    void SetRotateConfig(const Platform::Vector3& rotation, bool isRotate);
};

} // namespace Kelvo
