#pragma once
// The tile-template table: which template is copied for each shape.
#include "platform/reflect/Fields.h"
#include "puzzle/LevelDesign.h"

#include <string>
#include <vector>

namespace Kelvo::Platform {
class GameObject;
}

namespace Kelvo {

struct GridData {
    ShapeTypeEnum type = ShapeTypeEnum::Empty;
    // Resource path of the template ("grids/Straight"): a code-built template registered with
    // Resources::RegisterTemplate, resolved when first asked for so that the table can load before
    // the templates are registered.
    std::string prefab;

    bool IsFixed() const { return IsFixedShape(type); }
    // The template, or null when nothing is registered under `prefab`. Needs a running engine.
    Platform::GameObject* GetPrefab() const;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(GridData, type), KELVO_FIELD(GridData, prefab));
    }
};

class GridConfig {
public:
    std::vector<GridData> listGrid;

    // The first entry for `type`, else the first Straight entry. Throws std::logic_error when there is
    // neither.
    const GridData& GetGridData(ShapeTypeEnum type) const;

    static constexpr auto Fields() { return Platform::FieldList(KELVO_FIELD(GridConfig, listGrid)); }
};

} // namespace Kelvo
