/*
 * Turns board tiles to the rotation they have in the solved level. DoHint takes the path tiles
 * from levelSolution and the number to turn from the hint config, then follows one of two routes.
 * The WCF route has GetListHintData pick tiles that are still wrong, and locks or highlights them
 * in the rotation callback. The other walks the path in order, whatever the tiles' present
 * rotation, and keeps its place between calls in lastGridHint.
 */
#include "generation/GamePlayGroup.h"

#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/HintData.h"
#include "puzzle/LevelObject.h"

#include <algorithm>
#include <cmath>

namespace Kelvo {

namespace {
constexpr float kRightTolerance = 0.3f;

// Into [0, 360); a value a hair below 360 is 0, so a full turn's float noise does not read as wrong.
Vector3 NormalizedEuler(Vector3 e) {
    for (int i = 0; i < 3; ++i) {
        float a = std::fmod(e[i], 360.0f);
        // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
        if (a < 0.0f)
            a += 360.0f;
        if (a > 360.0f - 0.01f)
            a = 0.0f;
        e[i] = a;
    }
    return e;
}

// A tile at 270 against a solved 90 gives a distance of 180, which passes for a straight pipe and
// fails for other shapes.
bool IsRight(const BaseGrid& grid, const BaseGrid& solved) {
    const float d = glm::length(NormalizedEuler(grid.transform()->localEulerAngles()) -
                                NormalizedEuler(solved.transform()->localEulerAngles()));
    if (d <= kRightTolerance)
        return true;
    // A straight pipe looks the same after half a turn.
    return grid.shapeType == ShapeTypeEnum::Straight && std::fabs(d - 180.0f) < kRightTolerance;
}
} // namespace

std::vector<HintData> GamePlayGroup::GetListHintData(const std::vector<BaseGrid*>& listGridSolution,
                                                     int hintCount) const {
    std::vector<HintData> result;
    if (!curLevelObj || hintCount <= 0)
        return result;
    for (BaseGrid* s : listGridSolution) {
        if (!s)
            continue;
        // Tiles are matched by boardId. Skipped ones do not use up hintCount, so the result is the
        // first wrong, unlocked tiles in solution order.
        BaseGrid* g = curLevelObj->GetGrid(s->boardId);
        if (!g || g->isLock || IsRight(*g, *s))
            continue;
        result.emplace_back(g, s);
        if (static_cast<int>(result.size()) >= hintCount)
            break;
    }
    return result;
}

void GamePlayGroup::DoHint() {
    LevelObject* board = curLevelObj.Get();
    if (!board || !levelSolution)
        return;
    board->ClearHintEffect();
    const std::vector<BaseGrid*> path = levelSolution->GetListGridToHint();
    const HintConfig& config = Config()->hintConfig;
    const int hintCount = config.HintCount(static_cast<int>(path.size()));
    const Kelvo::Game* game = Game();

    if (game->hintVersionType == HintVersion::WCF) {
        const bool isLock = game->isLockHintedPipe;
        for (const HintData& h : GetListHintData(path, hintCount)) {
            const Ref<BaseGrid> tile = h.gridHint;
            const std::string gridShader = config.gridHintShader;
            const std::string waterShader = config.waterHintShader;
            tile->DoRotate(h.gridSolution->transform()->eulerAngles(),
                           [tile, isLock, gridShader, waterShader] {
                               if (!tile)
                                   return;
                               if (isLock)
                                   tile->SetLock(true);
                               else
                                   tile->StartHintEffect(gridShader, waterShader);
                           });
        }
        return;
    }

    // Walks on from the last hinted tile; one that is not on this path starts the path again.
    size_t i = 0;
    if (BaseGrid* last = lastGridHint.Get()) {
        const auto it = std::find(path.begin(), path.end(), last);
        i = it == path.end() ? 0 : static_cast<size_t>(it - path.begin()) + 1;
    }
    // With ten tiles, the last hint at index 3 and hintCount 2, this turns indices 4 and 5.
    const size_t e = std::min(i + static_cast<size_t>(hintCount), path.size());
    for (size_t k = i; k < e; ++k) {
        BaseGrid* s = path[k];
        if (!s)
            continue;
        if (BaseGrid* t = board->GetGrid(s->boardId)) {
            Transform* target = s->container ? s->container.Get() : s->transform();
            t->DoRotate(target->eulerAngles(), nullptr);
        }
        // Stores the solution tile, not the board's, because the search above compares pointers
        // from the solution path.
        lastGridHint = s;
    }
}

} // namespace Kelvo
