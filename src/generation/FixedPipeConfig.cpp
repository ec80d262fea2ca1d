#include "generation/FixedPipeConfig.h"

#include "framework/Pool.h"
#include "persistence/PlayerSecret.h"
#include "puzzle/Game.h"

#include <algorithm>
#include <stdexcept>

namespace Kelvo {
namespace {
// Version v is entry v - 1; versions below 1 take the first entry and those past the end the last.
// No arithmetic on a version below 2, which may be anything down to the smallest int.
std::size_t EntryOf(int version, std::size_t entries) {
    return version < 2 ? 0 : std::min(static_cast<std::size_t>(version - 1), entries - 1);
}
} // namespace

const ::Kelvo::FixedPipeInfo& FixedPipeConfig::FixedPipeInfo() const {
    if (listFixedPipeInfo.empty())
        throw std::logic_error("FixedPipeConfig.listFixedPipeInfo is empty");
    return listFixedPipeInfo[EntryOf(Pool::Get<Game>()->fixedPipeVer, listFixedPipeInfo.size())];
}

bool FixedPipeConfig::IsHaveFixedPipe(int fixedPipeVer, int level) const {
    if (listFixedPipeInfo.empty())
        return false;
    const auto& info = listFixedPipeInfo[EntryOf(fixedPipeVer, listFixedPipeInfo.size())];
    return info.isActive && level >= info.startLevel;
}

bool FixedPipeConfig::IsHaveFixedPipe() const {
    return IsHaveFixedPipe(Pool::Get<Game>()->fixedPipeVer, Pool::Get<PlayerSecret>()->level);
}

} // namespace Kelvo
