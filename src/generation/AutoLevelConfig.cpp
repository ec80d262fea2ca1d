#include "generation/AutoLevelConfig.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <array>

namespace Kelvo {

std::string AutoLevelConfig::GetDirectID(const std::vector<Platform::Vector2Int>& directions) const {
    // The distinct direction indices in ascending order (-1 for none of them), as digits.
    if (m_ListDirection.size() > 9) {
        std::vector<int> indices;
        for (const auto& d : directions) {
            const auto it = std::find(m_ListDirection.begin(), m_ListDirection.end(), d);
            indices.push_back(it == m_ListDirection.end() ? -1
                                                          : static_cast<int>(it - m_ListDirection.begin()));
        }
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        std::string key;
        for (int i : indices)
            key += std::to_string(i);
        return key;
    }
    // Up to nine directions: one digit each, marked in place (this runs for every cell of a level).
    std::array<bool, 10> seen{};
    for (const auto& d : directions) {
        const auto it = std::find(m_ListDirection.begin(), m_ListDirection.end(), d);
        seen[it == m_ListDirection.end() ? 0 : static_cast<std::size_t>(it - m_ListDirection.begin()) + 1] =
            true;
    }
    std::string key;
    if (seen[0])
        key += "-1";
    for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i])
            key += static_cast<char>('0' + (i - 1));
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
