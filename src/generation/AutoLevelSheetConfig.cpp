#include "generation/AutoLevelSheetConfig.h"

#include "framework/modules/GoogleSheetToCSV.h"
#include "generation/SheetImport.h"

#include "platform/engine/Log.h"
#include "puzzle/ListLevelConfig.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <numeric>

namespace Kelvo {
namespace {

// Stages in lookup order: the latest start first, a divide stage before a regular one of the same
// start, and stages equal in both in list order.
std::vector<const AutoLevelStage*> LookupOrder(const std::vector<AutoLevelStage>& stages) {
    std::vector<const AutoLevelStage*> ordered;
    ordered.reserve(stages.size());
    for (const AutoLevelStage& stage : stages)
        ordered.push_back(&stage);
    std::stable_sort(ordered.begin(), ordered.end(), [](const AutoLevelStage* a, const AutoLevelStage* b) {
        return a->levelStart != b->levelStart ? a->levelStart > b->levelStart : a->divide > b->divide;
    });
    return ordered;
}

// The step between the level numbers a stage admits; 1 for a regular stage. Wide enough for any
// stored divide, negative ones included (divisibility ignores the sign).
std::int64_t StepOf(const AutoLevelStage& stage) {
    return stage.divide == 0 ? 1 : std::abs(static_cast<std::int64_t>(stage.divide));
}

bool Admits(const AutoLevelStage& stage, std::int64_t level) {
    return stage.levelStart <= level && level % StepOf(stage) == 0;
}

// Least common multiple, or `cap` when it would exceed `cap` (no multiple of it then lies in range).
std::int64_t LcmCapped(std::int64_t a, std::int64_t b, std::int64_t cap) {
    const std::int64_t x = a / std::gcd(a, b);
    return x > cap / b ? cap : std::min(x * b, cap);
}

std::int64_t MultiplesIn(std::int64_t step, std::int64_t lo, std::int64_t hi) {
    return hi / step - (lo - 1) / step;
}

// Level numbers in [lo, hi] (lo >= 1) divisible by `step` and by none of `excluded`, by inclusion and
// exclusion; a combined step past hi contributes nothing, and neither does anything built on it.
std::int64_t CountAvoiding(std::int64_t step, const std::vector<std::int64_t>& excluded, std::size_t from,
                           std::int64_t lo, std::int64_t hi) {
    std::int64_t count = MultiplesIn(step, lo, hi);
    for (std::size_t k = from; k < excluded.size() && count > 0; ++k) {
        const std::int64_t combined = LcmCapped(step, excluded[k], hi + 1);
        if (combined <= hi)
            count -= CountAvoiding(combined, excluded, k + 1, lo, hi);
    }
    return count;
}

// How many level numbers in [lo, hi] (lo >= 1) take the stage at `index` of the lookup order: they
// lie at or past its start, its divide admits them, and no stage earlier in the order takes them.
// The earlier stages all start at or after it, so [lo, hi] splits where each of them starts.
std::int64_t LevelsOfStage(const std::vector<const AutoLevelStage*>& ordered, std::size_t index,
                           std::int64_t lo, std::int64_t hi) {
    const AutoLevelStage& stage = *ordered[index];
    lo = std::max<std::int64_t>(lo, stage.levelStart);
    const std::int64_t step = StepOf(stage);
    std::vector<std::int64_t> excluded;
    std::int64_t count = 0;
    std::size_t next = index; // earlier stages not started yet: ordered[0, next)
    while (lo <= hi) {
        while (next > 0 && ordered[next - 1]->levelStart <= lo) {
            const AutoLevelStage& earlier = *ordered[--next];
            if (earlier.divide == 0)
                return count; // a started regular stage takes every later level
            const std::int64_t combined = LcmCapped(step, StepOf(earlier), hi + 1);
            if (combined == step)
                return count; // it takes every level this stage would
            // A step that is a multiple of one already excluded removes nothing more.
            if (std::none_of(excluded.begin(), excluded.end(),
                             [&](std::int64_t e) { return combined % e == 0; })) {
                std::erase_if(excluded, [&](std::int64_t e) { return e % combined == 0; });
                excluded.push_back(combined);
            }
        }
        const std::int64_t end =
            next > 0 ? std::min<std::int64_t>(hi, ordered[next - 1]->levelStart - 1) : hi;
        count += CountAvoiding(step, excluded, 0, lo, end);
        lo = end + 1;
    }
    return count;
}

} // namespace

bool AutoLevelStage::IsOverlap(const AutoLevelStage& other) const {
    const auto within = [&](std::int32_t v) { return v >= other.minPipe && v <= other.maxPipe; };
    return within(minPipe) || within(maxPipe);
}

template <class T> void AutoLevelSheetConfig::Remember(std::map<int, T>& memo, int level, const T& value) {
    if (memo.size() >= kMemoLevels) {
        // Keep the levels nearest the one asked for: a run moves on one level at a time.
        const auto first = memo.begin();
        const auto last = std::prev(memo.end());
        const auto distance = [level](int other) {
            return std::abs(static_cast<std::int64_t>(other) - level);
        };
        memo.erase(distance(first->first) >= distance(last->first) ? first : last);
    }
    memo[level] = value;
}

std::optional<AutoLevelStage> AutoLevelSheetConfig::GetStage(int level) {
    if (const auto it = m_DictStage.find(level); it != m_DictStage.end())
        return it->second;
    for (const AutoLevelStage* stage : LookupOrder(listStage)) {
        if (Admits(*stage, level)) {
            Remember(m_DictStage, level, *stage);
            return *stage;
        }
    }
    return std::nullopt;
}

std::int64_t AutoLevelSheetConfig::EarlierOverlappingLevels(int level, const AutoLevelStage& stage) const {
    const std::vector<const AutoLevelStage*> ordered = LookupOrder(listStage);
    const std::int64_t hi = static_cast<std::int64_t>(level) - 1;
    std::int64_t count = 0;
    for (std::size_t i = 0; i < ordered.size() && hi >= 1; ++i)
        if (stage.IsOverlap(*ordered[i]))
            count += LevelsOfStage(ordered, i, 1, hi);
    return count;
}

void AutoLevelSheetConfig::CheckPrevLevel(int level, std::vector<const LevelConfig*>& levelConfigs,
                                          const AutoLevelStage& stage) {
    if (levelConfigs.size() <= 1)
        return;
    const auto keepLast = static_cast<std::int64_t>(levelConfigs.size() - 1);
    const std::int64_t moved = std::min(EarlierOverlappingLevels(level, stage), keepLast);
    levelConfigs.erase(levelConfigs.begin(), levelConfigs.begin() + static_cast<std::ptrdiff_t>(moved));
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
    Remember(m_DictConfig, level, candidates.front());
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
