#pragma once
// One tile a hint turns: the playable tile and the solved copy's tile at the same board position.
#include "puzzle/BaseGrid.h"

namespace Kelvo {

struct HintData {
    Ref<BaseGrid> gridHint;
    Ref<BaseGrid> gridSolution;
    HintData() = default;
    HintData(BaseGrid* hint, BaseGrid* solution) : gridHint(hint), gridSolution(solution) {}
};

} // namespace Kelvo
