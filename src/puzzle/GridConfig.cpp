/*
 * Picks the tile template for a shape and resolves its resource path on request, with the Straight
 * entry standing in for shapes that have none.
 */
#include "puzzle/GridConfig.h"

#include "platform/engine/Resources.h"

#include <algorithm>
#include <stdexcept>

namespace Kelvo {

Platform::GameObject* GridData::GetPrefab() const {
    return Platform::Resources::LoadTemplate(prefab);
}

const GridData& GridConfig::GetGridData(ShapeTypeEnum type) const {
    const auto find = [&](ShapeTypeEnum wanted) {
        return std::find_if(listGrid.begin(), listGrid.end(),
                            [&](const GridData& g) { return g.type == wanted; });
    };
    auto it = find(type);
    if (it == listGrid.end())
        it = find(ShapeTypeEnum::Straight);
    // Without a Straight entry there is nothing to fall back on, so the lookup throws rather than
    // return a reference to no entry.
    if (it == listGrid.end())
        throw std::logic_error("GridConfig has no template for shape " +
                               std::to_string(static_cast<int>(type)) + " and no Straight template");
    return *it;
}

} // namespace Kelvo
