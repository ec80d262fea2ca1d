/*
 * Picks the skin settings for the current reskinVer, which is read from the shared Game on every
 * call.
 */
#include "puzzle/GameConfig.h"

#include "framework/Pool.h"
#include "puzzle/Game.h"

#include <stdexcept>

namespace Kelvo {

const Kelvo::ReskinConfig& GameConfig::ReskinConfig() const {
    const int ver = Pool::Get<Kelvo::Game>()->reskinVer;
    if (ver >= 1 && static_cast<std::size_t>(ver) <= listReskin.size())
        return listReskin[static_cast<std::size_t>(ver - 1)];
    // With four entries, versions 0 and 5 both fall back to the third.
    if (listReskin.size() < 3)
        throw std::logic_error("GameConfig.listReskin has no entry for reskinVer " + std::to_string(ver) +
                               " and no third entry to fall back on");
    return listReskin[2];
}

} // namespace Kelvo
