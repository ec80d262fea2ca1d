/*
 * Sorts the stored designs into lists keyed by level range and picks the design for a level number
 * from them. GetLevelConfig takes the dictionary from CachedDict, finds the last table row
 * starting at or before the level, turns the level into a position with GetLevelId and wraps it
 * around the row's list. Lists are cut from one shrinking pool in row order, so earlier rows have
 * first choice and reordering rows changes later lists. The keys written while building and those
 * read by GetListLevel must stay in step.
 */
#include "generation/LevelDesignTotalPipeConfig.h"

#include "generation/RandomPro.h"
#include "puzzle/ListLevelConfig.h"

#include <stdexcept>

namespace Kelvo {
namespace {

using ConfigList = std::vector<const LevelConfig*>;

// An entry without a design fits no range, so it stays in the pool, where a row without limits can
// still pick it.
bool InRange(const LevelConfig* config, int min, int max) {
    if (!config->levelData)
        return false;
    const int total = config->levelData->TotalGrid();
    return total >= min && total <= max;
}

// Moves the configurations with a pipe count in [min, max] out of `pool`, keeping their order.
ConfigList TakeInRange(ConfigList& pool, int min, int max) {
    ConfigList taken, kept;
    for (const LevelConfig* config : pool)
        (InRange(config, min, max) ? taken : kept).push_back(config);
    pool = std::move(kept);
    return taken;
}

} // namespace

std::string LevelDesignTotalPipeConfig::DictNameTemplate(int levelStart, bool isDivide) {
    return std::to_string(levelStart) + "-" + (isDivide ? "divide" : "normal");
}

LevelDesignTotalPipeConfig::DictLevelConfig
LevelDesignTotalPipeConfig::GetDictLevelConfig(const ListLevelConfig& list) const {
    ConfigList pool;
    for (const LevelConfig& config : list.listLevelConfig)
        pool.push_back(&config);
    // One generator with a fixed seed serves all the lists, so the order repeats on each build,
    // but a change in one list's length can shift the draws for the shuffles after it.
    RandomPro random(0);
    DictLevelConfig dict;
    for (std::size_t i = 0; i < listInfo.size(); ++i) {
        const auto& info = listInfo[i];
        if (info.IsHaveNormalLimit()) {
            ConfigList normal = TakeInRange(pool, info.minPipe, info.maxPipe);
            if (isShuffleLevel)
                random.Shuffle(normal);
            dict[DictNameTemplate(info.levelStart, false)] = std::move(normal);
        }
        if (info.IsHaveDivideLimit()) {
            // Runs on what the normal range left over: a design that fits both ranges goes to the
            // normal list.
            ConfigList divide = TakeInRange(pool, info.divideConstraintMinPipe, info.divideConstraintMaxPipe);
            if (isShuffleLevel)
                random.Shuffle(divide);
            dict[DictNameTemplate(info.levelStart, true)] = std::move(divide);
        }
        if (info.IsNoLimit()) {
            if (i + 1 == listInfo.size())
                throw std::runtime_error("LevelDesignTotalPipeConfig: the range from level " +
                                         std::to_string(info.levelStart) + " has no pipe limit and no end");
            // Designs in list order, one per level number of the range.
            const long first = static_cast<long>(info.levelStart) - 1;
            // With levelStart 1 and the next row at 21, first is 0 and last is 19: twenty designs.
            // Positions count in the remaining pool.
            const long last = static_cast<long>(listInfo[i + 1].levelStart) - 2;
            if (first < 0 || last < first || last >= static_cast<long>(pool.size()))
                throw std::runtime_error("LevelDesignTotalPipeConfig: the range from level " +
                                         std::to_string(info.levelStart) + " asks for designs " +
                                         std::to_string(first) + " to " + std::to_string(last) + " of " +
                                         std::to_string(pool.size()) + " left");
            const auto begin = pool.begin() + first;
            const auto end = pool.begin() + last + 1;
            // Copied before the erase, which invalidates both iterators.
            dict[std::to_string(info.levelStart)] = ConfigList(begin, end);
            pool.erase(begin, end);
        }
    }
    return dict;
}

const std::vector<const LevelConfig*>&
LevelDesignTotalPipeConfig::GetListLevel(const DictLevelConfig& dict, const LevelDesignTotalPipeInfo& info,
                                         bool isDivide) {
    const std::string key =
        info.IsNoLimit() ? std::to_string(info.levelStart) : DictNameTemplate(info.levelStart, isDivide);
    const auto it = dict.find(key);
    if (it == dict.end())
        throw std::runtime_error("LevelDesignTotalPipeConfig: no design list '" + key + "'");
    // GetLevelConfig takes a remainder by the list's size, so an empty list must not get past
    // here. A row with minPipe 30 and maxPipe 0 counts as limited but matches nothing, and its
    // levels end here.
    if (it->second.empty())
        throw std::runtime_error("LevelDesignTotalPipeConfig: the design list '" + key + "' is empty");
    return it->second;
}

std::int64_t LevelDesignTotalPipeConfig::GetLevelId(int level, const LevelDesignTotalPipeInfo& info,
                                                    bool isDivide) {
    // In 64 bits: no int level or table entry can overflow it.
    const std::int64_t offset = static_cast<std::int64_t>(level) - info.levelStart;
    // Also keeps a zero divideConstraint away from the division below.
    if (!info.IsHaveDivideLimit())
        return offset;
    const std::int64_t n = info.divideConstraint;
    const std::int64_t q = offset / n;
    // With levelStart 1 and divideConstraint 5, levels 5 and 10 have q 0 and 1, their divide
    // positions. Level 4 gives 4 + 0 - 1 = 3 and level 6 gives 1 + 4 - 1 = 4, so normal positions
    // run on across the skipped level 5.
    return isDivide ? q : (level % n) + q * (n - 1) - 1;
}

bool LevelDesignTotalPipeConfig::DictCache::Matches(const ListLevelConfig& l,
                                                    const LevelDesignTotalPipeConfig& table) const {
    if (list != &l || isShuffleLevel != table.isShuffleLevel || info != table.listInfo ||
        designs.size() != l.listLevelConfig.size())
        return false;
    // Designs are shared and never edited in place: the entries and their designs, by address,
    // stand for the pipe counts the map was sorted by.
    for (std::size_t i = 0; i < designs.size(); ++i)
        if (designs[i].first != &l.listLevelConfig[i] || designs[i].second != l.listLevelConfig[i].levelData)
            return false;
    return true;
}

std::shared_ptr<const LevelDesignTotalPipeConfig::DictCache>
LevelDesignTotalPipeConfig::CachedDict(const ListLevelConfig& list) const {
    if (m_Cache && m_Cache->Matches(list, *this))
        return m_Cache;
    auto cache = std::make_shared<DictCache>();
    // If this throws, m_Cache still holds the previous dictionary, since it is replaced only at
    // the end.
    cache->dict = GetDictLevelConfig(list);
    cache->list = &list;
    for (const LevelConfig& config : list.listLevelConfig)
        cache->designs.emplace_back(&config, config.levelData);
    cache->info = listInfo;
    cache->isShuffleLevel = isShuffleLevel;
    m_Cache = std::move(cache);
    return m_Cache;
}

const LevelConfig* LevelDesignTotalPipeConfig::GetLevelConfig(int level, const ListLevelConfig& list) const {
    // Holding the pointer keeps the dictionary alive while levels refers into it.
    const std::shared_ptr<const DictCache> cache = CachedDict(list);
    const DictLevelConfig& dict = cache->dict;
    const LevelDesignTotalPipeInfo* info = nullptr;
    // No early exit: the last match wins, which is the nearest start only because listInfo is
    // ascending.
    for (const auto& entry : listInfo)
        if (entry.levelStart <= level)
            info = &entry;
    if (!info)
        throw std::runtime_error("LevelDesignTotalPipeConfig: no range at or before level " +
                                 std::to_string(level));
    const bool isDivide =
        info->IsHaveDivideLimit() && static_cast<std::int64_t>(level) % info->divideConstraint == 0;
    const auto& levels = GetListLevel(dict, *info, isDivide);
    // Positions past the end start over: with 30 designs, position 30 is the first one again.
    const auto count = static_cast<std::int64_t>(levels.size());
    // The remainder keeps the sign of the id; a negative id only comes from a malformed range.
    const std::int64_t id = GetLevelId(level, *info, isDivide) % count;
    if (id < 0)
        throw std::runtime_error("LevelDesignTotalPipeConfig: level " + std::to_string(level) +
                                 " gives no position in its range");
    return levels[static_cast<std::size_t>(id)];
}

} // namespace Kelvo
