/*
 * Turns the hint version into a share of the solution path, and that share into a number of tiles.
 */
#include "puzzle/HintConfig.h"

#include "framework/Pool.h"
#include "puzzle/Game.h"
#include "puzzle/MathHelper.h"

#include <algorithm>

namespace Kelvo {

float HintConfig::HintGridPercent() const {
    return HintGridPercent(Pool::Get<Game>()->hintVer);
}

float HintConfig::HintGridPercent(int hintVer) const {
    if (listHintGridPercent.empty())
        return 0.0f;
    const int last = static_cast<int>(listHintGridPercent.size()) - 1;
    // Version 1 reads index 0. With three shares, version 0 also reads the first and version 7 the
    // last.
    return listHintGridPercent[static_cast<size_t>(std::clamp(hintVer - 1, 0, last))];
}

int HintConfig::HintCount(int pathLength) const {
    return MathHelper::RoundCeilToIntGreaterZero(HintGridPercent() * static_cast<float>(pathLength));
}

} // namespace Kelvo
