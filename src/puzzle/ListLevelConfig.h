#pragma once
// The level list: the stored designs in level order, and the pipe-count tables that may pick a
// different design for a level number.
#include "generation/LevelDesignTotalPipeConfig.h"
#include "puzzle/LevelConfig.h"

#include <vector>

namespace Kelvo {

class ListLevelConfig {
public:
    std::vector<LevelConfig> listLevelConfig;
    // One table per difficulty version.
    std::vector<LevelDesignTotalPipeConfig> listLevelDesignTotalPipeConfig;

    // The table of Game.levelDifficultyVer, or null when the list has none for it. Throws
    // std::logic_error for a version below 1.
    const LevelDesignTotalPipeConfig* GetLevelDesignTotalPipeConfig() const;

    // For a 1-based level: the table's choice when it makes one, else the cyclic lookup.
    const LevelConfig& GetLevelConfig(int level) const;
    LevelConfig& GetLevelConfig(int level);

    // Levels past the end of the list replay the designs from the twentieth on; designs in
    // LimitedWater mode are skipped unless Game.isHaveWaterModeLevel is on. Throws std::out_of_range for
    // a level below 1, and std::logic_error when the usable designs cannot serve the level (none, or 19
    // or fewer for a level past their end).
    const LevelConfig& GetLevelConfigNormaly(int level) const;
    LevelConfig& GetLevelConfigNormaly(int level);

    // Entries whose design's TotalGrid lies in [minTotal, maxTotal], in list order.
    std::vector<const LevelConfig*> GetLevelConfigByTotalPipe(int minTotal, int maxTotal) const;

    const LevelScriptableObject& GetLevel(int level) const;

    // Design time. Changes mark the list dirty; the designers' tool saves dirty lists, the game never
    // does. Log entries are error-level so they show in development builds.
    void CheckAddRotateConfig();
    void RemoveRotate();
    void FindWeirdLevel() const;
    void FindTeeLevel() const;
    void GetGridNumber() const;
    void GetTeeGridCount() const;
    void LogMaxMove() const;
    // Pads every entry's variants (CheckAddRotateConfig), then stores `rotation`, turned on, as the
    // chosen variant of the level's entry when its configured rotation differs. True when that entry
    // changed.
    bool SetRotateLevel(int level, const Platform::Vector3& rotation);

    void SetDirtyAndSave() { m_IsDirty = true; }
    bool IsDirty() const { return m_IsDirty; }

private:
    bool m_IsDirty = false;
};

} // namespace Kelvo
