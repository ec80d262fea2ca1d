/*
 * Turns a set of directions into a digit key and returns the first table row carrying it, so the
 * order of the input does not matter.
 */
#include "generation/AutoLevelConfig.h"

#include "platform/engine/Log.h"

#include <algorithm>

namespace Kelvo {

std::string AutoLevelConfig::GetDirectID(const std::vector<Platform::Vector2Int>& directions) const {
    std::vector<int> indices;
    for (const auto& d : directions) {
        const auto it = std::find(m_ListDirection.begin(), m_ListDirection.end(), d);
        indices.push_back(it == m_ListDirection.end() ? -1 : static_cast<int>(it - m_ListDirection.begin()));
    }
    // Table keys are ascending and unique drops only adjacent repeats, so the sort must come
    // first: left, up, left gives 3, 0, 3, then 0, 3 and the key "03".
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::string key;
    for (int i : indices)
        key += std::to_string(i);
    return key;
}

ConvertTile AutoLevelConfig::GetConvertTile(const std::vector<Platform::Vector2Int>& directions) const {
    const std::string key = GetDirectID(directions);
    for (const auto& row : listConvert)
        if (row.directID == key)
            return row;
    Platform::Debug::LogError("convertTile: " + key);
    return {key, ShapeTypeEnum::Empty, 0.0f};
}

} // namespace Kelvo
