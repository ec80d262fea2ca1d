/*
 * Runs one level's board: it finds tiles by cell, traces water from the sources, judges win or
 * loss, and drives the background pipes, intro, move count and sign. A finished turn leads to
 * CheckConnect, which rebuilds listGridHaveWater and then fills, drains and spills from it;
 * CheckGameOver reads that same list, so it must follow the trace. Tiles are held as handles that
 * can become null, hence the checks in the loops. InitLevel has to run its steps in the given
 * order, since later ones read what earlier ones set.
 */
#include "puzzle/LevelObject.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "generation/GamePlayGroup.h"
#include "presentation/Indicator.h"
#include "presentation/WaterMeshAnim.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/StraightGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Kelvo {

// Yields the first tile flagged as source. The water trace, by contrast, starts from every such
// tile.
BaseGrid* LevelObject::SourceGrid() const {
    for (const auto& g : listGrid)
        if (g && g->isSource)
            return g.Get();
    return nullptr;
}

BaseGrid* LevelObject::FinishGrid() const {
    for (const auto& g : listGrid)
        if (g && g->isFinish)
            return g.Get();
    return nullptr;
}

LevelFeatures LevelObject::LevelFeatures() const {
    if (auto* group = GamePlay())
        return group->LevelData().LevelFeatures;
    return {};
}

// Free movement switches the step rules off altogether: no count on the sign, no change to
// moveRemaining and no loss.
bool LevelObject::IsStepGameMode() const {
    return LevelFeatures().GameMode == GameModesEnum::LimitedSteps && !Game()->isFreeMove;
}

bool LevelObject::IsWaterGameMode() const {
    return LevelFeatures().GameMode == GameModesEnum::LimitedWater;
}

// Builds a flat table over the smallest box holding all tiles, one slot per cell, with -1 for an
// empty cell. Tiles at (2,1) and (4,3) give a minimum of (2,1) and a 3 by 3 box; the second tile
// becomes (2,2) relative to it and lands in slot 2 * 3 + 2 = 8.
void LevelObject::IndexTiles() const {
    m_IndexedCount = listGrid.size();
    bool any = false;
    Vector2Int lo, hi;
    for (const auto& g : listGrid) {
        if (!g)
            continue;
        const Vector2Int p = g->boardId;
        lo = any ? Vector2Int(std::min(lo.x, p.x), std::min(lo.y, p.y)) : p;
        hi = any ? Vector2Int(std::max(hi.x, p.x), std::max(hi.y, p.y)) : p;
        any = true;
    }
    m_CellMin = lo;
    m_CellWidth = any ? hi.x - lo.x + 1 : 0;
    m_CellHeight = any ? hi.y - lo.y + 1 : 0;
    m_TileByCell.assign(static_cast<std::size_t>(m_CellWidth) * static_cast<std::size_t>(m_CellHeight), -1);
    for (std::size_t i = 0; i < listGrid.size(); ++i) {
        if (!listGrid[i])
            continue;
        const Vector2Int p = listGrid[i]->boardId - m_CellMin;
        int& slot = m_TileByCell[static_cast<std::size_t>(p.y * m_CellWidth + p.x)];
        // When two tiles share a cell the earlier one in listGrid keeps the slot, which agrees
        // with the first-match search in GetGrid.
        if (slot < 0)
            slot = static_cast<int>(i);
    }
}

BaseGrid* LevelObject::GetGrid(Vector2Int id) const {
    // The table is rebuilt whenever the list's length differs from the length it was built for.
    if (m_IndexedCount != listGrid.size())
        IndexTiles();
    const Vector2Int p = id - m_CellMin;
    if (p.x >= 0 && p.y >= 0 && p.x < m_CellWidth && p.y < m_CellHeight) {
        const int i = m_TileByCell[static_cast<std::size_t>(p.y * m_CellWidth + p.x)];
        if (i < 0)
            return nullptr;
        const auto& g = listGrid[static_cast<std::size_t>(i)];
        // A slot counts only while its handle is alive and its tile still reports this cell;
        // otherwise the search below decides.
        if (g && g->boardId == id)
            return g.Get();
    }
    // Off the indexed box, or a tile gone or moved since: look through the list and index again.
    BaseGrid* found = nullptr;
    for (const auto& g : listGrid)
        if (g && g->boardId == id) {
            found = g.Get();
            break;
        }
    // Only a hit rebuilds the table. Asking for a cell beyond the board's edge is an ordinary miss
    // and should not cost a rebuild.
    if (found)
        IndexTiles();
    return found;
}

int LevelObject::TileIndex(const BaseGrid* tile) const {
    // Besides refusing unknown cells, the GetGrid call brings the table up to date, so the cell is
    // sure to lie inside the box when the slot is read next.
    if (!tile || !GetGrid(tile->boardId))
        return -1;
    const Vector2Int p = tile->boardId - m_CellMin;
    const int i = m_TileByCell[static_cast<std::size_t>(p.y * m_CellWidth + p.x)];
    if (i >= 0 && listGrid[static_cast<std::size_t>(i)].Get() == tile)
        return i;
    // A second tile on a taken cell is not indexed.
    for (std::size_t k = 0; k < listGrid.size(); ++k)
        if (listGrid[k].Get() == tile)
            return static_cast<int>(k);
    return -1;
}

bool LevelObject::Contains(const std::vector<Ref<BaseGrid>>& list, const BaseGrid* grid) const {
    return std::any_of(list.begin(), list.end(), [grid](const Ref<BaseGrid>& g) { return g.Get() == grid; });
}

// ---- set-up ----------------------------------------------------------------------------------

void LevelObject::InitLevel() {
    // The sign must exist before SetGameModeValue, which writes the move count on it. The starter
    // and finish connectors are set before the background steps that read them, and StartFillInBg
    // gathers the background pipes that SetEndWater then searches.
    CreateSign();
    SetGameModeValue();
    CheckConnect();
    const Vector3 boardPos = transform()->position();
    if (BaseGrid* source = SourceGrid())
        source->SetStarterConnector(boardPos);
    if (BaseGrid* finish = FinishGrid())
        finish->SetFinishConnector(boardPos);
    StartFillInBg();
    SetEndWater();
}

void LevelObject::SetGameModeValue() {
    if (!IsStepGameMode())
        return;
    maxMove = moveRemaining = GamePlay()->GetMaxStepsMove();
    SetTickSign(maxMove, moveRemaining);
}

// ---- tracing and flow ------------------------------------------------------------------------

void LevelObject::OnTurnDone() {
    // While a batch is open a finished turn is only counted; the trace and the end check wait for
    // EndTurnBatch.
    if (m_TurnBatch > 0) {
        ++m_TurnsWaiting;
        return;
    }
    CheckConnect();
    CheckGameOver();
}

void LevelObject::EndTurnBatch() {
    // Batches nest, and only closing the outermost one does the work. With depth 2 and three
    // waiting turns, the first call lowers the depth to 1 and returns; the second reaches 0,
    // traces once and checks for the end three times. A call with no open batch does nothing.
    if (m_TurnBatch == 0 || --m_TurnBatch > 0 || m_TurnsWaiting == 0)
        return;
    // Zeroed before the trace, so a batch opened by its effects starts counting afresh.
    const int turns = std::exchange(m_TurnsWaiting, 0);
    CheckConnect();
    for (int i = 0; i < turns; ++i)
        CheckGameOver();
}

void LevelObject::CheckConnect() {
    // Must come first: the three steps after it all work from the list it builds.
    SetListGridHaveWater();
    SetFillWater();
    SetDrainWater();
    SetWaterfall();
}

void LevelObject::SetListGridHaveWater() {
    // Breadth-first flood from each source. listGridHaveWater is both the result and the queue:
    // neighbours are appended while the loop walks on, until nothing new turns up. m_HaveWater
    // marks tiles by their index in listGrid to spare a search of the list at every step.
    listGridHaveWater.clear();
    m_HaveWater.assign(listGrid.size(), 0);
    const auto reached = [&](const BaseGrid* tile) {
        const int i = TileIndex(tile);
        // A tile that is not in listGrid has no mark, so it is looked for in the result list
        // instead.
        return i >= 0 ? m_HaveWater[static_cast<std::size_t>(i)] != 0 : Contains(listGridHaveWater, tile);
    };
    const auto add = [&](const Ref<BaseGrid>& tile) {
        listGridHaveWater.push_back(tile);
        if (const int i = TileIndex(tile.Get()); i >= 0)
            m_HaveWater[static_cast<std::size_t>(i)] = 1;
    };
    for (const auto& start : listGrid) {
        // A source already reached from an earlier one is not added a second time.
        if (!start || !start->isSource || reached(start.Get()))
            continue;
        add(start);
        // Walked by index because add() appends to this vector, which may reallocate and would
        // invalidate iterators.
        for (std::size_t i = 0; i < listGridHaveWater.size(); ++i) {
            BaseGrid* tile = listGridHaveWater[i].Get();
            if (!tile)
                continue;
            // Copy: the query's list belongs to the tile and is rewritten by its next query.
            const auto& found = tile->GetListGridCanConnect(*this);
            m_Neighbours.assign(found.begin(), found.end());
            for (const auto& nb : m_Neighbours)
                if (nb && !reached(nb.Get()))
                    add(nb);
        }
    }
}

void LevelObject::SetFillWater() {
    for (const auto& tile : listGridHaveWater) {
        if (!tile)
            continue;
        // Water passes over a joint only from a connector that has both a partner and water; the
        // first test also guards the use of connectedConnector.
        for (ModuleConnector* c : tile->ActiveConnectors())
            if (c->IsHaveConnector() && c->IsHaveWater())
                c->connectedConnector->Fill(true);
    }
}

void LevelObject::SetDrainWater() {
    BaseGrid* finish = FinishGrid();
    // The marks are set anew from listGridHaveWater, so draining does not depend on what filling
    // may have changed since the trace.
    m_HaveWater.assign(listGrid.size(), 0);
    for (const auto& tile : listGridHaveWater)
        if (const int i = TileIndex(tile.Get()); i >= 0)
            m_HaveWater[static_cast<std::size_t>(i)] = 1;
    for (std::size_t i = 0; i < listGrid.size(); ++i) {
        const auto& tile = listGrid[i];
        if (!tile || m_HaveWater[i])
            continue;
        tile->Drain(true);
        // The background pipe behind the exit is not in listGrid, so it is emptied along with the
        // finish tile.
        if (tile.Get() == finish)
            DrainEndingConnector();
    }
}

void LevelObject::SetWaterfall() {
    for (const auto& tile : listGridHaveWater) {
        if (!tile)
            continue;
        // An open end spills only if water has reached it; a dry open end is left alone.
        for (ModuleConnector* c : tile->ActiveConnectors())
            if (!c->IsStillConnect() && c->IsHaveWater())
                c->CreateWaterfall();
    }
}

// ---- end of level ----------------------------------------------------------------------------

bool LevelObject::CheckWin() const {
    // Winning takes both a reached finish tile and no leak among the reached tiles. Tiles without
    // water are not looked at, so loose pieces elsewhere do not prevent a win.
    bool hasFinish = false;
    for (const auto& tile : listGridHaveWater) {
        if (!tile)
            continue;
        if (tile->isFinish)
            hasFinish = true;
        if (tile->IsCanLeakWater())
            return false;
    }
    return hasFinish;
}

void LevelObject::CheckLose() {
    // Only step mode can be lost here, once moveRemaining is down to 0 or below.
    if (IsWaterGameMode() || !IsStepGameMode() || moveRemaining > 0)
        return;
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_LOSE, EventParam());
}

void LevelObject::CheckGameOver() {
    // The win is tested first, so a last allowed move that solves the board counts as a win even
    // with no moves left.
    if (!CheckWin()) {
        CheckLose();
        return;
    }
    Kelvo::Game* game = Game();
    game->SetGameState(GameState::Win);
    BaseGrid* finish = FinishGrid();
    ModuleConnector* exit = finish ? finish->FinishConnector() : nullptr;
    // Otherwise the ending starts from the water hand-over when the water reaches the exit.
    if (exit && exit->IsHaveWater() && !game->isShowWin)
        GamePlay()->PlayAnimsBG();
}

// ---- background pipes ------------------------------------------------------------------------

std::vector<ModuleConnector*> LevelObject::BackgroundConnectors() const {
    std::vector<ModuleConnector*> out;
    for (const auto& w : listWaterInBg)
        if (w)
            for (ModuleConnector* c : w->ListActiveConnector())
                out.push_back(c);
    return out;
}

void LevelObject::SetListWaterInBg() {
    listWaterInBg.clear();
    // Either way listWaterInBg ends up holding the background water: CreateMapPipe appends the
    // pipes it makes, while the other branch gathers those already in the scenery.
    if (Game()->isCreateBgLongPipe) {
        // The created pipes take the place of the scenery's own.
        if (background)
            for (Transform* t : background->transform()->children())
                if (t->gameObject()->name() == "BgLongPipe")
                    t->gameObject()->SetActive(false);
        CreateMapPipe();
    } else if (background) {
        for (WaterMeshAnim* w : background->GetComponentsInChildren<WaterMeshAnim>(true)) {
            if (auto* r = w->meshRenderer.Get(); r && GamePlay() && GamePlay()->waterMat)
                r->SetSharedMaterial(GamePlay()->waterMat);
            listWaterInBg.emplace_back(w);
        }
    }
    // Done after both branches, so created and scenery pipes are initialised alike.
    for (const auto& w : listWaterInBg)
        if (w)
            w->Init(std::function<void()>());
}

void LevelObject::StartFillInBg() {
    SetListWaterInBg();
    BaseGrid* source = SourceGrid();
    ModuleConnector* entry = source ? source->StarterConnector() : nullptr;
    if (!entry)
        return;
    // The pipe end lying within kBackgroundPipeDistance of the starter connector is taken as the
    // feed. If several are that close, the last one found is used.
    ModuleConnector* feeding = nullptr;
    for (ModuleConnector* c : BackgroundConnectors())
        if (glm::distance(c->transform()->position(), entry->transform()->position()) <
            kBackgroundPipeDistance)
            feeding = c;
    if (feeding && feeding->waterMeshAnim)
        feeding->waterMeshAnim->SetFilled();
}

void LevelObject::SetEndWater() {
    BaseGrid* finish = FinishGrid();
    ModuleConnector* exit = finish ? finish->FinishConnector() : nullptr;
    if (!exit)
        return;
    // Matches by distance as StartFillInBg does, but keeps the result in endingConnector for the
    // later fill and drain. With no match it is left as it was, and those steps do nothing while
    // it is null.
    for (ModuleConnector* c : BackgroundConnectors())
        if (glm::distance(c->transform()->position(), exit->transform()->position()) <
            kBackgroundPipeDistance)
            endingConnector = c;
}

void LevelObject::CheckFillEndingConnector() {
    if (!endingConnector)
        return;
    if (BaseGrid* finish = FinishGrid())
        if (ModuleConnector* exit = finish->FinishConnector())
            exit->SetConnect(endingConnector.Get());
}

void LevelObject::DrainEndingConnector() {
    if (!endingConnector)
        return;
    if (endingConnector->waterMeshAnim)
        endingConnector->waterMeshAnim->DrainFromConnector(endingConnector.Get(), false);
    endingConnector->SetWaterState(WaterStateEnum::WaterTurnOff);
}

void LevelObject::CreateMapPipe() {
    CreateMapPipe(SourceGrid(), true);
    CreateMapPipe(FinishGrid(), false);
}

void LevelObject::CreateMapPipe(BaseGrid* grid, bool isStarter) {
    // A missing tile or a special grid simply gets no long pipe; the other end is still handled by
    // its own call.
    if (!grid || grid->IsSpecialGrid())
        return;
    ModuleConnector* end = isStarter ? grid->StarterConnector() : grid->FinishConnector();
    if (!end)
        return;
    const GridData& data = Config()->gridConfig.GetGridData(ShapeTypeEnum::LongStraight);
    GameObject* prefab = data.GetPrefab();
    if (!prefab) {
        Debug::LogError("No template for the long background pipe (" + data.prefab + ")");
        return;
    }
    const Vector3 d = end->transform()->forward();
    GameObject* pipe = GameObject::Instantiate(prefab, transform());
    pipe->transform()->SetPosition(grid->transform()->position() + kLongPipeOffset * d);
    // A connector facing along z needs the pipe turned a quarter about y. Rounding absorbs float
    // noise: a z of -0.9999 becomes -1 and turns the pipe, while 0.0001 becomes 0 and keeps the
    // template's rotation.
    if (std::lround(d.z) != 0)
        pipe->transform()->SetEulerAngles({0, 90, 0});
    auto* longPipe = pipe->GetComponent<LongStraightGrid>();
    if (longPipe) {
        longPipe->SetActiveGateway(GamePlay()->isUseCommonBackground);
        if (longPipe->water) {
            if (auto* r = longPipe->water->meshRenderer.Get(); r && GamePlay()->waterMat)
                r->SetSharedMaterial(GamePlay()->waterMat);
            // Registering the water here is what lets the connector searches, Init and the wave
            // reach this pipe.
            listWaterInBg.emplace_back(longPipe->water.Get());
        }
    }
}

// ---- solving ---------------------------------------------------------------------------------

Routine LevelObject::IEAutoPlaySolve(std::vector<ScriptableObjStruct> cells, bool isImmediate,
                                     std::function<void()> onComplete) {
    // Walk over handles: a turn raises events that may change the board.
    const std::vector<Ref<BaseGrid>> tiles = listGrid;
    for (const auto& tile : tiles) {
        if (!tile)
            continue;
        // Stays default-constructed if no stored cell matches, so such a tile is compared with the
        // default rotation.
        ScriptableObjStruct cell;
        for (const auto& c : cells)
            if (c.BoardId() == tile->boardId) {
                cell = c;
                break;
            }
        const Quaternion want = Euler(cell.Rotation);
        // Tiles already standing right are skipped and cost neither a turn nor a wait.
        if (Angle(tile->transform()->localRotation(), want) <= 0.01f)
            continue;
        tile->RotateToSolution(cell.Rotation);
        // Only turned tiles are spaced out: ten of them take about 2 seconds. In immediate mode
        // the loop never suspends.
        if (!isImmediate)
            co_await WaitForSeconds(0.2f);
    }
    if (onComplete)
        onComplete();
}

// ---- intro -----------------------------------------------------------------------------------

void LevelObject::StartIntro(LevelIntroType levelIntro) {
    StartCoroutine(DoIntro(levelIntro));
}

void LevelObject::SetupIntro() {
    listPipeInBg.clear();
    // For other intros listPipeInBg stays empty, so DoIntro moves no background pipe and goes
    // straight on to the tiles.
    if (!Game()->IsIntroMoveGrid())
        return;
    if (background)
        for (BoxCollider* c : background->GetComponentsInChildren<BoxCollider>(true))
            listPipeInBg.emplace_back(c->transform());
    // Pipes and tiles are raised by the same amount, keeping them aligned until the intro moves
    // them back.
    const Vector3 lift(0.0f, kIntroLift, 0.0f);
    for (const auto& t : listPipeInBg)
        t->SetPosition(t->position() + lift);
    for (const auto& g : listGrid)
        if (g)
            g->transform()->SetPosition(g->transform()->position() + lift);
}

Routine LevelObject::DoIntro(LevelIntroType levelIntro) {
    SetupIntro();
    for (const auto& t : listPipeInBg) {
        if (!t)
            continue;
        const Vector3 p = t->position();
        if (levelIntro == LevelIntroType::MoveUp) {
            // Up from 5 below where it stood before the lift.
            t->SetPosition(p - Vector3(0.0f, 20.0f, 0.0f));
            // A pipe that stood at y = 0 is lifted to 15, dropped to -5 here and then rises to 15
            // - 15 = 0. These literals assume a lift of 15 and must change together with
            // kIntroLift.
            Tweens::DoMoveY(t.Get(), p.y - 15.0f, kBgIntroTime)->SetTarget(t.Get());
        } else {
            Tweens::DoMoveY(t.Get(), p.y - kIntroLift, kBgIntroTime)->SetTarget(t.Get());
        }
    }
    const float delay = Config()->levelIntroConfig.delayTime;
    // One delay passes before the first tile and one after each. With a delay of 0.1 the first
    // tile starts at 0.1 s and the fourth at 0.4 s; a tile that has gone still uses up its turn.
    co_await WaitForSeconds(delay);
    // Over handles: the level may be replaced while the routine waits.
    const std::vector<Ref<BaseGrid>> tiles = listGrid;
    for (const auto& g : tiles) {
        if (g)
            g->DoIntro(levelIntro);
        co_await WaitForSeconds(delay);
    }
}

// ---- moves -----------------------------------------------------------------------------------

void LevelObject::AddMoveData(BaseGrid* grid) {
    // moveCount counts every call, while the undo list and the step limit may not. Turning A, A, B
    // with isRotateLastGridNotCountMove set gives a moveCount of 3 but two undo entries and two
    // steps used.
    ++moveCount;
    if (!listMoveData.empty() && listMoveData.back().grid.Get() == grid &&
        Game()->isRotateLastGridNotCountMove)
        return;
    listMoveData.emplace_back(grid);
    ChangeMoveCount(false, 1);
}

void LevelObject::ChangeMoveCount(bool isAdd, int number) {
    if (!IsStepGameMode())
        return;
    // There is no clamp, so moveRemaining can pass below 0 or above maxMove; CheckLose therefore
    // tests for anything not above 0.
    moveRemaining += isAdd ? number : -number;
    SetTickSign(maxMove, moveRemaining);
}

bool LevelObject::IsCanUndo() const {
    // The newest move can be undone only if its tile still exists and has stopped turning.
    return !listMoveData.empty() && listMoveData.back().grid && !listMoveData.back().grid->isRotating;
}

void LevelObject::DoUndo() {
    if (listMoveData.empty())
        return;
    // Copied so that the entry does not depend on the list while Undo runs. If the tile has gone,
    // the entry is still removed and the step given back; moveCount is not lowered.
    const MoveData m = listMoveData.back();
    if (m.grid)
        m.grid->Undo();
    listMoveData.pop_back();
    ChangeMoveCount(true, 1);
}

// ---- sign ------------------------------------------------------------------------------------

void LevelObject::CreateSign() {
    // Clears the previous sign first, so calling this again does not leave two on screen.
    if (sign)
        GameObject::Destroy(sign->gameObject());
    GameObject* holder = GameObject::Find("game_mode_signs");
    Transform* parent = holder ? holder->transform() : transform();
    GameObject* prefab = Resources::LoadTemplate(Config()->prefabConfig.stepSignPrefab);
    if (!prefab)
        return;
    GameObject* go = GameObject::Instantiate(prefab, parent);
    auto* indicator = go->GetComponent<Indicator>();
    sign = indicator;
    // Shown only under the scene's holder and outside normal mode. Without a holder the sign hangs
    // on the level itself and stays hidden.
    go->SetActive(holder != nullptr && !IsNormalMode());
    go->transform()->SetLocalEulerAngles({0, 0, -60});
    go->transform()->SetLocalScale(Vector3(1.5f));
}

void LevelObject::OnDestroy() {
    // The sign may be parented to the holder rather than to this level, so it would not go away
    // with the level by itself.
    if (sign)
        GameObject::Destroy(sign->gameObject());
}

void LevelObject::SetTickSign(int max, int count) {
    // The cast gives null when there is no sign, and the update is then skipped.
    if (auto* indicator = dynamic_cast<Indicator*>(sign.Get()))
        indicator->SetTick(max, count);
}

void LevelObject::SetSignRotation(Transform* signRotation) {
    auto* indicator = dynamic_cast<Indicator*>(sign.Get());
    if (!indicator || !signRotation)
        return;
    // Turns the inner animated object if the sign has one, leaving the sign's own transform alone.
    Transform* anim = indicator->animObject ? indicator->animObject.Get() : indicator->transform();
    anim->SetRotation(signRotation->rotation());
}

void LevelObject::ClearHintEffect() {
    for (const auto& g : listGrid)
        if (g)
            g->ClearHintEffect();
}

void LevelObject::DoWaterWave() {
    if (!Game()->isHaveWaterWave)
        return;
    const WaveConfig& wave = Config()->waveConfig;
    if (!Time::ambientRunning())
        return; // ambience: the wave stands still while the board is left alone
    // Scaled by frame time, so the pace does not depend on the frame rate: a speed of 2 and a
    // frame of 0.02 s add 0.04. The offset is kept during a pause, and the wave resumes where it
    // stood.
    m_WaterWaveOffset += Time::deltaTime() * wave.speed;
    // Only tiles reached in the latest trace ripple, whereas the background pipes all do.
    for (const auto& g : listGridHaveWater)
        if (g && g->water)
            g->water->WaterWave(m_WaterWaveOffset, wave.amplitude, wave.length);
    for (const auto& w : listWaterInBg)
        if (w)
            w->WaterWave(m_WaterWaveOffset, wave.amplitude, wave.length);
}

// ---- camera ----------------------------------------------------------------------------------

namespace {
std::pair<float, float> ViewportSpan(const std::vector<Ref<BaseGrid>>& tiles, const Camera& camera) {
    // The limits start reversed, so lo > hi afterwards means no tile was seen. The result is then
    // the middle of the view with a width of 0.
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    for (const auto& t : tiles) {
        if (!t)
            continue;
        const float x = camera.WorldToViewportPoint(t->transform()->position()).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    if (lo > hi)
        return {0.5f, 0.5f};
    return {lo, hi};
}
} // namespace

float LevelObject::GetCenterPos(const Camera& camera) const {
    const auto [lo, hi] = ViewportSpan(listGrid, camera);
    // Midway between the outermost tiles, not the average of all: tiles at 0.2, 0.3 and 0.8 give
    // 0.5.
    return (lo + hi) * 0.5f;
}

float LevelObject::GetLevelViewWidth(const Camera& camera) const {
    const auto [lo, hi] = ViewportSpan(listGrid, camera);
    // Measured between tile positions, without the tiles' own width, so a single tile gives 0.
    return hi - lo;
}

} // namespace Kelvo
