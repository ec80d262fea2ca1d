#pragma once
// A pipe-count difficulty table: which stored design is played at a level number, chosen by the
// designs' pipe counts, with every n-th level drawn from its own pool.
#include "platform/reflect/Fields.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo {

class LevelConfig;
class LevelScriptableObject;
class ListLevelConfig;

struct LevelDesignTotalPipeInfo {
    std::int32_t levelStart = 0;
    std::int32_t minPipe = 0;
    std::int32_t maxPipe = 0;
    std::int32_t divideConstraint = 0;
    std::int32_t divideConstraintMinPipe = 0;
    std::int32_t divideConstraintMaxPipe = 0;

    bool IsHaveNormalLimit() const { return minPipe != 0 || maxPipe != 0; }
    bool IsHaveDivideLimit() const {
        return divideConstraint != 0 && (divideConstraintMinPipe != 0 || divideConstraintMaxPipe != 0);
    }
    bool IsNoLimit() const { return !IsHaveNormalLimit() && !IsHaveDivideLimit(); }
    friend bool operator==(const LevelDesignTotalPipeInfo&, const LevelDesignTotalPipeInfo&) = default;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(LevelDesignTotalPipeInfo, levelStart),
                                   KELVO_FIELD(LevelDesignTotalPipeInfo, minPipe),
                                   KELVO_FIELD(LevelDesignTotalPipeInfo, maxPipe),
                                   KELVO_FIELD(LevelDesignTotalPipeInfo, divideConstraint),
                                   KELVO_FIELD(LevelDesignTotalPipeInfo, divideConstraintMinPipe),
                                   KELVO_FIELD(LevelDesignTotalPipeInfo, divideConstraintMaxPipe));
    }
};

class LevelDesignTotalPipeConfig {
public:
    using DictLevelConfig = std::map<std::string, std::vector<const LevelConfig*>>;

    // By ascending levelStart.
    std::vector<LevelDesignTotalPipeInfo> listInfo;
    bool isShuffleLevel = false;

    // The entry of `list` for the level. Throws std::runtime_error on the configuration errors (no
    // range at or before the level, a range whose design list is missing or empty).
    const LevelConfig* GetLevelConfig(int level, const ListLevelConfig& list) const;

    // Design lists by range key; every design lands in at most one list. It depends only on the
    // configuration: lookups reuse the last one while the table and the list are unchanged.
    DictLevelConfig GetDictLevelConfig(const ListLevelConfig& list) const;
    static const std::vector<const LevelConfig*>&
    GetListLevel(const DictLevelConfig& dict, const LevelDesignTotalPipeInfo& info, bool isDivide);
    static std::int64_t GetLevelId(int level, const LevelDesignTotalPipeInfo& info, bool isDivide);
    static std::string DictNameTemplate(int levelStart, bool isDivide);

    // Design time: builds the map once.
    void Test(const ListLevelConfig& list) const { (void)GetDictLevelConfig(list); }

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(LevelDesignTotalPipeConfig, listInfo),
                                   KELVO_FIELD(LevelDesignTotalPipeConfig, isShuffleLevel));
    }

private:
    // The last map and what it was built from: each lookup of a level would rebuild it otherwise.
    struct DictCache {
        const ListLevelConfig* list = nullptr;
        // Per entry of the list: its address and its design, held so neither address is reused.
        std::vector<std::pair<const LevelConfig*, std::shared_ptr<const LevelScriptableObject>>> designs;
        std::vector<LevelDesignTotalPipeInfo> info;
        bool isShuffleLevel = false;
        DictLevelConfig dict;
        bool Matches(const ListLevelConfig& list, const LevelDesignTotalPipeConfig& table) const;
    };
    std::shared_ptr<const DictCache> CachedDict(const ListLevelConfig& list) const;
    mutable std::shared_ptr<const DictCache> m_Cache;
};

} // namespace Kelvo
