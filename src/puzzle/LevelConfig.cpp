/*
 * Picks a level entry's board orientation and move limit from version numbers held by the pooled
 * Game. Reading and overwriting go through the same choice of variant, so both land on one
 * element. A changed version changes the answers without touching the entry.
 */
#include "puzzle/LevelConfig.h"

#include "framework/Pool.h"
#include "puzzle/Game.h"

#include <cmath>
#include <stdexcept>

namespace Kelvo {

const LevelRotateConfig& LevelConfig::GetLevelRotateConfig() const {
    if (listRotateConfig.empty())
        throw std::logic_error("LevelConfig" + (levelData ? " '" + levelData->name + "'" : std::string()) +
                               " has no rotation variant");
    const int v = Pool::Get<Game>()->levelRotateVer;
    // Versions count from 1: version 2 picks index 1, while 0 or a number past the end falls back
    // to variant 0.
    if (v >= 1 && v <= static_cast<int>(listRotateConfig.size()))
        return listRotateConfig[static_cast<std::size_t>(v - 1)];
    return listRotateConfig.front();
}

LevelRotateConfig& LevelConfig::GetLevelRotateConfig() {
    return const_cast<LevelRotateConfig&>(std::as_const(*this).GetLevelRotateConfig());
}

int LevelConfig::GetMaxStepsMove() const {
    if (!levelData)
        throw std::logic_error("LevelConfig has no design");
    const int s = levelData->LevelFeatures.StepsNum;
    // Floating point on purpose: a StepsNum of 0 gives an infinite or undefined ratio, not a crash.
    const float r = static_cast<float>(minMove) / static_cast<float>(s);
    const int v = Pool::Get<Game>()->levelDifficultyVer;
    // With StepsNum 10 and minMove 6 (ratio 0.6), version 6 gives 20 and version 2 gives 15; with
    // minMove 4 they give 15 and 10.
    if (v == 6)
        return static_cast<int>(r >= 0.5f ? std::ceil(2.0 * s) : std::ceil(1.5 * s));
    if (v == 2 && r >= 0.5f)
        return static_cast<int>(std::ceil(1.5 * s));
    return s;
}

void LevelConfig::AddRotateConfig() {
    if (listRotateConfig.empty())
        throw std::logic_error("LevelConfig has no rotation variant to copy");
    const int v = Pool::Get<Game>()->levelRotateVer;
    while (static_cast<int>(listRotateConfig.size()) < v)
        listRotateConfig.push_back(listRotateConfig.front());
}

// If the version has no variant of its own, this overwrites variant 0, the shared fallback, unless
// AddRotateConfig has run first.
void LevelConfig::SetRotateConfig(const Platform::Vector3& rotation, bool isRotate) {
    auto& chosen = GetLevelRotateConfig();
    chosen.rotation = rotation;
    chosen.isRotate = isRotate;
}

} // namespace Kelvo
