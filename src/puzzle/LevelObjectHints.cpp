#include "puzzle/LevelObject.h"

#include <algorithm>

namespace Kelvo {

std::vector<BaseGrid*> LevelObject::GetListGridToHint() const {
    std::vector<BaseGrid*> path;
    path.reserve(listGridHaveWater.size());
    for (const auto& g : listGridHaveWater)
        path.push_back(g.Get());
    // Only the first occurrence of each end tile goes.
    for (BaseGrid* end : {SourceGrid(), FinishGrid()}) {
        if (!end)
            continue;
        const auto it = std::find(path.begin(), path.end(), end);
        if (it != path.end())
            path.erase(it);
    }
    return path;
}

} // namespace Kelvo
