#include "generation/AutoLevelSheetConfig.h"

#include "framework/modules/GoogleSheetToCSV.h"
#include "generation/SheetImport.h"

#include "platform/engine/Log.h"
#include "puzzle/ListLevelConfig.h"

#include <algorithm>

namespace Kelvo {

bool AutoLevelStage::IsOverlap(const AutoLevelStage& other) const {
    const auto within = [&](std::int32_t v) { return v >= other.minPipe && v <= other.maxPipe; };
    return within(minPipe) || within(maxPipe);
}

std::optional<AutoLevelStage> AutoLevelSheetConfig::GetStage(int level) {
    if (const auto it = m_DictStage.find(level); it != m_DictStage.end())
        return it->second;
    std::vector<const AutoLevelStage*> ordered;
    for (const AutoLevelStage& stage : listStage)
        ordered.push_back(&stage);
    std::stable_sort(ordered.begin(), ordered.end(), [](const AutoLevelStage* a, const AutoLevelStage* b) {
        return a->levelStart != b->levelStart ? a->levelStart > b->levelStart : a->divide > b->divide;
    });
    for (const AutoLevelStage* stage : ordered) {
        if (stage->levelStart <= level && (stage->divide == 0 || level % stage->divide == 0)) {
            m_DictStage[level] = *stage;
            return *stage;
        }
    }
    return std::nullopt;
}

void AutoLevelSheetConfig::CheckPrevLevel(int level, std::vector<const LevelConfig*>& levelConfigs,
                                          const AutoLevelStage& stage) {
    for (int p = level - 1; p >= 1 && levelConfigs.size() > 1; --p) {
        const auto prev = GetStage(p);
        if (prev && stage.IsOverlap(*prev))
            levelConfigs.erase(levelConfigs.begin());
    }
}

const LevelConfig* AutoLevelSheetConfig::GetLevelConfig(int level, const ListLevelConfig& list) {
    if (const auto it = m_DictConfig.find(level); it != m_DictConfig.end())
        return it->second;
    const auto stage = GetStage(level);
    if (!stage)
        return &list.GetLevelConfig(level);
    auto candidates = list.GetLevelConfigByTotalPipe(stage->minPipe, stage->maxPipe);
    if (candidates.empty())
        Platform::Debug::LogError("Found no level config with stage : " + std::to_string(stage->minPipe) +
                                  " : " + std::to_string(stage->maxPipe));
    CheckPrevLevel(level, candidates, *stage);
    if (candidates.empty()) {
        Platform::Debug::LogError("Found no level config with stage (after check duplicate) : " +
                                  std::to_string(stage->minPipe) + " : " + std::to_string(stage->maxPipe));
        return nullptr;
    }
    m_DictConfig[level] = candidates.front();
    return candidates.front();
}

void AutoLevelSheetConfig::LoadGoogleSheetData(const std::function<void(bool)>& onLoadComplete) {
    _KelvoModules::GoogleSheetToCSV::DownLoadCsv(
        sheetURL, false,
        [this, onLoadComplete](const SheetImport::Rows& rows) {
            SheetImport::ParseCSVToScriptableObject(rows, *this, onLoadComplete);
        },
        [onLoadComplete](const std::string&) {
            if (onLoadComplete)
                onLoadComplete(false);
        });
}

} // namespace Kelvo
