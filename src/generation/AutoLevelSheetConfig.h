#pragma once
// The stage table of generated levels: which difficulty stage applies to a level number, and the
// stored design whose pipe count suits that stage.
#include "generation/BaseConfig.h"
#include "platform/reflect/Fields.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

class LevelConfig;
class ListLevelConfig;

struct AutoLevelStage {
    std::int32_t levelStart = 0;
    // 0: every level; n > 0: only level numbers divisible by n.
    std::int32_t divide = 0;
    std::int32_t minPipe = 0;
    std::int32_t maxPipe = 0;
    std::int32_t pipeWinRatio = 0;
    std::int32_t wrongPipeWinRatio = 0;
    std::int32_t pathComplex = 0;
    std::string pathType;
    float limitMove = 0.0f;

    std::int32_t RangeSize() const { return maxPipe - minPipe; }
    // Either end of this range lies within the other's (bounds included); a range strictly containing
    // the other's does not count.
    bool IsOverlap(const AutoLevelStage& other) const;

    friend bool operator==(const AutoLevelStage&, const AutoLevelStage&) = default;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(AutoLevelStage, levelStart), KELVO_FIELD(AutoLevelStage, divide),
            KELVO_FIELD(AutoLevelStage, minPipe), KELVO_FIELD(AutoLevelStage, maxPipe),
            KELVO_FIELD(AutoLevelStage, pipeWinRatio), KELVO_FIELD(AutoLevelStage, wrongPipeWinRatio),
            KELVO_FIELD(AutoLevelStage, pathComplex), KELVO_FIELD(AutoLevelStage, pathType),
            KELVO_FIELD(AutoLevelStage, limitMove));
    }
};

class AutoLevelSheetConfig : public BaseConfig {
public:
    std::string sheetURL;
    std::vector<AutoLevelStage> listStage;
    // Memos of the levels asked for most recently (at most kMemoLevels each, the ones farthest from
    // the latest level go first), so a long run keeps them small; editing listStage does not clear
    // them. Entries point into the level list they were chosen from.
    static constexpr std::size_t kMemoLevels = 16;
    std::map<int, const LevelConfig*> m_DictConfig;
    std::map<int, AutoLevelStage> m_DictStage;

    // The stage with the highest levelStart at or below the level whose divide admits it (a divide
    // stage before a regular one of the same start); none when no stage starts early enough.
    std::optional<AutoLevelStage> GetStage(int level);
    // A design of the list in the stage's pipe range, moved one candidate on for each earlier level
    // of an overlapping stage. Without a stage: the list's own choice. Null (with the error logged)
    // when the range holds no design.
    const LevelConfig* GetLevelConfig(int level, const ListLevelConfig& list);
    // Drops the first candidate for each earlier level (1 .. level - 1) whose stage the given one
    // overlaps, keeping the last. The earlier levels are counted per stage in closed form, so the
    // cost does not grow with the level number.
    void CheckPrevLevel(int level, std::vector<const LevelConfig*>& levelConfigs,
                        const AutoLevelStage& stage);
    // Design time: replaces the stages with the rows of the sheet at sheetURL once they arrive; the
    // stored table stays when the download fails (or is not available outside the design tool).
    // The asset must outlive the download.
    void LoadGoogleSheetData(const std::function<void(bool)>& onLoadComplete = {});

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(AutoLevelSheetConfig, sheetURL),
                                   KELVO_FIELD(AutoLevelSheetConfig, listStage));
    }

private:
    // Earlier levels (1 .. level - 1) with a stage that `stage` overlaps, by the current table.
    std::int64_t EarlierOverlappingLevels(int level, const AutoLevelStage& stage) const;
    template <class T> static void Remember(std::map<int, T>& memo, int level, const T& value);
};

} // namespace Kelvo
