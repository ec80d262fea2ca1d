// Design-time maintenance of the current level; no game path calls these.
#include "generation/GamePlayGroup.h"

#include "persistence/PlayerSecret.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/GameConfig.h"
#include "puzzle/LevelObject.h"

#include <algorithm>

namespace Kelvo {

void GamePlayGroup::SetRotateLevel() {
    // The list in the configuration is the live copy; the designers' tool writes lists it changed.
    Config()->levelConfig.SetRotateLevel(PlayerData()->level, levelRotation);
    RotateLevel();
}

void GamePlayGroup::RemoveUselessGrid() {
    if (!curLevelObj || !levelSolution)
        return;
    const auto& water = levelSolution->listGridHaveWater;
    auto& tiles = curLevelObj->listGrid;
    for (std::size_t i = 0; i < tiles.size();) {
        BaseGrid* tile = tiles[i].Get();
        const BaseGrid* twin = tile ? levelSolution->GetGrid(tile->boardId) : nullptr;
        const bool carriesWater =
            twin &&
            std::any_of(water.begin(), water.end(), [&](const Ref<BaseGrid>& w) { return w.Get() == twin; });
        if (carriesWater) {
            ++i;
            continue;
        }
        if (tile)
            tile->gameObject()->SetActive(false);
        tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace Kelvo
