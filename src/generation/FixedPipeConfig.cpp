/*
 * Picks the list entry for a fixed-pipe version and decides from it whether a level gets locked
 * tiles. An empty list makes the entry getter throw, while the test answers false, so ask the test
 * first.
 */
#include "generation/FixedPipeConfig.h"

#include "framework/Pool.h"
#include "persistence/PlayerSecret.h"
#include "puzzle/Game.h"

#include <algorithm>
#include <stdexcept>

namespace Kelvo {

const ::Kelvo::FixedPipeInfo& FixedPipeConfig::FixedPipeInfo() const {
    if (listFixedPipeInfo.empty())
        throw std::logic_error("FixedPipeConfig.listFixedPipeInfo is empty");
    const int ver = Pool::Get<Game>()->fixedPipeVer;
    // Versions count from 1: with three entries, version 2 reads index 1, while 0 and 9 clamp to 0
    // and 2.
    const int i = std::clamp(ver - 1, 0, static_cast<int>(listFixedPipeInfo.size()) - 1);
    return listFixedPipeInfo[static_cast<std::size_t>(i)];
}

bool FixedPipeConfig::IsHaveFixedPipe(int fixedPipeVer, int level) const {
    if (listFixedPipeInfo.empty())
        return false;
    const int i = std::clamp(fixedPipeVer - 1, 0, static_cast<int>(listFixedPipeInfo.size()) - 1);
    const auto& info = listFixedPipeInfo[static_cast<std::size_t>(i)];
    return info.isActive && level >= info.startLevel;
}

bool FixedPipeConfig::IsHaveFixedPipe() const {
    return IsHaveFixedPipe(Pool::Get<Game>()->fixedPipeVer, Pool::Get<PlayerSecret>()->level);
}

} // namespace Kelvo
