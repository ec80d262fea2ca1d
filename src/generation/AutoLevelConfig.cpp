#include "generation/AutoLevelConfig.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <array>

namespace Kelvo {

std::string AutoLevelConfig::GetDirectID(const std::vector<Platform::Vector2Int>& directions) const {
    // The distinct direction indices in ascending order (-1 for none of them), marked in place rather
    // than sorted, as this runs for every cell of a level; at() refuses a list longer than the marks.
    std::array<bool, 16> seen{};
    for (const auto& d : directions) {
        const auto it = std::find(m_ListDirection.begin(), m_ListDirection.end(), d);
        seen.at(it == m_ListDirection.end() ? 0
                                            : static_cast<std::size_t>(it - m_ListDirection.begin()) + 1) =
            true;
    }
    std::string key;
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (seen[i])
            key += std::to_string(static_cast<int>(i) - 1);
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
