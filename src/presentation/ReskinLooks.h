#pragma once
// The game's alternative looks: six reskins, each tinting the pipes and the plates, swapping the
// scenery's ground for a recoloured one and giving the camera its own colour. Fills a configuration's
// reskin list while the game scene is built; entries already filled are kept.
#include "presentation/Reskin.h"

#include <vector>

namespace Kelvo::ReskinLooks {

inline constexpr int kCount = 6;

void Fill(std::vector<ReskinConfig>& listReskin);

} // namespace Kelvo::ReskinLooks
