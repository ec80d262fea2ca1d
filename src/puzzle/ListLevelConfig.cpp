/*
 * Resolves a level number to an entry of the level list and runs the designers' checks and edits
 * over that list. A lookup asks the table of the current difficulty version first and falls back
 * to the cyclic rule when there is no table or the table returns null. Both steps read the pooled
 * Game on each call, so the same level can resolve differently once its settings change. The
 * design-time methods walk the list in order and either log what they find or edit rotation
 * variants and mark the list dirty.
 */
#include "puzzle/ListLevelConfig.h"

#include "framework/Pool.h"
#include "platform/engine/Log.h"
#include "puzzle/Game.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Kelvo {
namespace {
// Entries before this position are played once; the replay cycles over the rest.
constexpr int kReplayFrom = 19;

// Throws on an entry without a design, so one such entry ends a whole-list scan with an exception.
const LevelScriptableObject& DesignOf(const LevelConfig& config) {
    if (!config.levelData)
        throw std::logic_error("LevelConfig has no design");
    return *config.levelData;
}
} // namespace

const LevelDesignTotalPipeConfig* ListLevelConfig::GetLevelDesignTotalPipeConfig() const {
    const int v = Pool::Get<Game>()->levelDifficultyVer;
    if (v < 1)
        throw std::logic_error("levelDifficultyVer " + std::to_string(v) + " is below 1");
    // Version v uses entry v - 1: with two tables, version 2 takes the second and version 3 gets
    // null.
    if (static_cast<int>(listLevelDesignTotalPipeConfig.size()) < v)
        return nullptr;
    return &listLevelDesignTotalPipeConfig[static_cast<std::size_t>(v - 1)];
}

const LevelConfig& ListLevelConfig::GetLevelConfig(int level) const {
    if (const auto* table = GetLevelDesignTotalPipeConfig())
        if (const LevelConfig* config = table->GetLevelConfig(level, *this))
            return *config;
    return GetLevelConfigNormaly(level);
}

LevelConfig& ListLevelConfig::GetLevelConfig(int level) {
    // as_const selects the const overload; without it this method would call itself endlessly.
    return const_cast<LevelConfig&>(std::as_const(*this).GetLevelConfig(level));
}

const LevelConfig& ListLevelConfig::GetLevelConfigNormaly(int level) const {
    if (level < 1)
        throw std::out_of_range("level " + std::to_string(level) + " is below 1");
    const bool withWater = Pool::Get<Game>()->isHaveWaterModeLevel;
    std::vector<const LevelConfig*> usable;
    // With water levels on, the test short-circuits and designs are not looked at here, so an
    // entry without one still takes up a position.
    for (const LevelConfig& config : listLevelConfig)
        if (withWater || DesignOf(config).LevelFeatures.GameMode != GameModesEnum::LimitedWater)
            usable.push_back(&config);
    const int n = static_cast<int>(usable.size());
    if (n == 0)
        throw std::logic_error("the level list has no usable design");
    int i = (level - 1) % n;
    // With 50 usable designs, level 51 gives 0, then 0 % 31 + 19 = 19, the twentieth design; level
    // 82 gives 31, then 31 % 31 + 19 = 19 again. The size check keeps the divisor above zero.
    if (level > n) {
        if (n <= kReplayFrom)
            throw std::logic_error("the level list needs at least 20 usable designs to serve level " +
                                   std::to_string(level) + ", it has " + std::to_string(n));
        i = i % (n - kReplayFrom) + kReplayFrom;
    }
    return *usable[static_cast<std::size_t>(i)];
}

LevelConfig& ListLevelConfig::GetLevelConfigNormaly(int level) {
    return const_cast<LevelConfig&>(std::as_const(*this).GetLevelConfigNormaly(level));
}

// The pointers refer into listLevelConfig, so adding or removing entries there can invalidate
// them.
std::vector<const LevelConfig*> ListLevelConfig::GetLevelConfigByTotalPipe(int minTotal, int maxTotal) const {
    std::vector<const LevelConfig*> found;
    for (const LevelConfig& config : listLevelConfig) {
        const int total = DesignOf(config).TotalGrid();
        if (total >= minTotal && total <= maxTotal)
            found.push_back(&config);
    }
    return found;
}

const LevelScriptableObject& ListLevelConfig::GetLevel(int level) const {
    return DesignOf(GetLevelConfig(level));
}

void ListLevelConfig::CheckAddRotateConfig() {
    for (LevelConfig& config : listLevelConfig)
        config.AddRotateConfig();
    SetDirtyAndSave();
}

void ListLevelConfig::RemoveRotate() {
    // Drops only the second variant: three become two, and a single one stays.
    for (LevelConfig& config : listLevelConfig)
        if (config.listRotateConfig.size() > 1)
            config.listRotateConfig.erase(config.listRotateConfig.begin() + 1);
    SetDirtyAndSave();
}

void ListLevelConfig::FindWeirdLevel() const {
    for (const LevelConfig& config : listLevelConfig) {
        const auto& design = DesignOf(config);
        // Only duplicates are reported; a count of zero passes silently.
        if (design.GetCountSource() > 1 || design.GetCountFinish() > 1)
            Platform::Debug::LogError(design.name);
    }
}

void ListLevelConfig::FindTeeLevel() const {
    std::string line;
    // Logs 1-based list positions, which differ from level numbers when LimitedWater designs are
    // skipped or a table chooses.
    for (std::size_t i = 0; i < listLevelConfig.size(); ++i)
        if (DesignOf(listLevelConfig[i]).IsHaveTeeGrid())
            line += std::to_string(i + 1) + " - ";
    Platform::Debug::LogError(line);
}

void ListLevelConfig::GetGridNumber() const {
    std::string line;
    for (const LevelConfig& config : listLevelConfig)
        line += std::to_string(DesignOf(config).TotalGrid()) + " - ";
    Platform::Debug::LogError(line);
}

void ListLevelConfig::GetTeeGridCount() const {
    std::string lines;
    for (const LevelConfig& config : listLevelConfig)
        lines += std::to_string(DesignOf(config).CountTeeGrid()) + "\n";
    Platform::Debug::LogError(lines);
}

void ListLevelConfig::LogMaxMove() const {
    std::string lines;
    for (const LevelConfig& config : listLevelConfig)
        lines += std::to_string(DesignOf(config).LevelFeatures.StepsNum) + "\n";
    Platform::Debug::LogError(lines);
}

bool ListLevelConfig::SetRotateLevel(int level, const Platform::Vector3& rotation) {
    // Padding marks the list dirty, so it stays dirty even when the result is false.
    CheckAddRotateConfig();
    // Levels that resolve to the same entry share its rotation, so this changes them all.
    LevelConfig& config = GetLevelConfig(level);
    if (Platform::Approximately(config.Rotation(), rotation))
        return false;
    config.SetRotateConfig(rotation, true);
    SetDirtyAndSave();
    return true;
}

} // namespace Kelvo
