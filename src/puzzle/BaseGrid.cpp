/*
 * Runs one pipe tile: it takes a tap, plays the quarter turn, drops the water and the joins, and
 * finds which neighbouring ends meet its own. A turn cuts the joins first, then plays as a tween
 * and raises the done event when it lands; ConnectTo makes the joins anew when the board asks for
 * them. Init comes before the intros, since they animate towards the resting place it records.
 * Tween ids contain the tile's instance id, which lets OnDestroy stop this tile's tweens alone.
 * Tween callbacks that touch the tile hold a Ref and test it, as the tile may be gone by then.
 */
#include "puzzle/BaseGrid.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "presentation/WaterMeshAnim.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/TileTemplates.h"

namespace Kelvo {

// ---- set-up ----------------------------------------------------------------------------------

void BaseGrid::Init(const ScriptableObjStruct& gridInfo, const GridData& gridData, bool isHaveFixedPipe) {
    if (water)
        water->Init(nullptr);
    CurLine = OriginLine();
    boardId = gridInfo.BoardId();
    isFinish = gridInfo.LinkType == LinkTypeEnum::Out;
    isSource = gridInfo.LinkType == LinkTypeEnum::In;
    // The intros offset the tile from this position and bring it back, so the tile must already
    // stand in its final place here.
    m_BasePos = transform()->localPosition();
    if (water && water->meshRenderer)
        if (const auto& material = PipeHooks::Get().waterMaterial)
            water->meshRenderer->SetSharedMaterial(material());
    SetLock(gridData.IsFixed() && !isHaveFixedPipe);
}

void BaseGrid::SetLock(bool lock) {
    isLock = lock;
    if (ivyMesh)
        ivyMesh->SetEnabled(lock);
}

void BaseGrid::SetHandLock(bool lock) {
    isHandLock = lock;
    if (handLockMesh)
        handLockMesh->gameObject()->SetActive(lock);
}

bool BaseGrid::CanHandLock() const {
    return !isLock && !isSource && !isFinish && !IsFixedShape(shapeType) &&
           shapeType != ShapeTypeEnum::LongStraight && shapeType != ShapeTypeEnum::Empty;
}

// ---- taps ------------------------------------------------------------------------------------

void BaseGrid::OnMouseDown() {
    // A second finger on the screen makes the press count as no tap at all, and a press that lands
    // on the UI is not passed through to the tile beneath.
    if (Input::touchCount() != 1)
        return;
    const Touch& touch = Input::GetTouch(0);
    if (touch.phase != TouchPhase::Began)
        return;
    if (Engine* engine = Engine::Current(); engine && engine->ui().IsPointerOverUi(touch.position))
        return;
    OnMouseDownHandle();
}

void BaseGrid::OnMouseDownHandle() {
    if (Game()->gameState != GameState::Playing || isHandLock)
        return;
    // The lock is tested before the source and finish flags, so a locked tile answers with a shake
    // even if it is one of those. isShaking drops further taps until the shake completes, so
    // shakes do not pile up and shift the tile.
    if (isLock) {
        if (isShaking)
            return;
        isShaking = true;
        Tweens::DoShakePosition(transform(), kShakeDuration, 0.1f, 30, 90.0f, true)
            ->SetId(TweenShake())
            ->OnComplete([self = Ref<BaseGrid>(this)] {
                if (self)
                    self->isShaking = false;
            });
        return;
    }
    if (isRotating || isSource || isFinish)
        return;
    DoRotate(false);
}

// ---- turns -----------------------------------------------------------------------------------

Vector3 BaseGrid::ContainerStartPos() {
    // The lambda runs only on the first request; later turns get the stored position even if the
    // container is in mid-lift.
    return SingleCreateIfNotExist<Vector3>("ContainerStartPos", [this] { return container->position(); });
}

void BaseGrid::PlayTurn(const Vector3& targetEuler, std::function<void()> onDone) {
    auto turn = Tweens::Sequence();
    if (container) {
        const Vector3 start = ContainerStartPos();
        // Going back to the stored position first keeps a lift that was cut short from raising the
        // container a little more with each turn.
        container->SetPosition(start);
        // Up and back are two loops of 0.075 s, together 0.15 s, so the container lands just as
        // the joined turn of kTurnDuration ends.
        turn->Append(Tweens::DoMove(container, start + Vector3(0.0f, kLiftHeight, 0.0f), kLiftDuration)
                         ->SetLoops(2, LoopType::Yoyo));
    }
    turn->Join(Tweens::DoRotate(transform(), targetEuler, kTurnDuration, RotateMode::Fast));
    turn->SetId(TweenID());
    turn->OnComplete(std::move(onDone));
}

void BaseGrid::DoRotate(bool isUndo) {
    if (!isUndo) {
        // Raised before the tile drains, so listeners still find its water and joins as they were.
        // An undo skips it and the analytics call.
        EventController::RaiseEvent(EventList::GamePlay::ON_GRID_ROTATE, EventParam(this, this));
        if (isHinted)
            if (const auto& analytics = PipeHooks::Get().rotateHintedGrid)
                analytics(*this);
    }
    // Partners go through the whole of DoRotate themselves, with their own events, sound and
    // drain. Their pair lists must not lead back to this tile, because the calls recurse.
    RotatePair(isUndo);
    if (const auto& sound = PipeHooks::Get().playRotatePipeSound)
        sound();
    isRotating = true;
    Drain(true);
    // The target builds on the present angle, which is why isRotating shuts out taps during a
    // turn: starting from 45 degrees would aim at 135 instead of a quarter position.
    const Vector3 target = transform()->eulerAngles() + Vector3(0.0f, isUndo ? -90.0f : 90.0f, 0.0f);
    PlayTurn(target, [self = Ref<BaseGrid>(this)] {
        if (!self)
            return;
        self->CreateDustAfterRotate();
        self->isRotating = false;
        EventController::RaiseEvent(EventList::GamePlay::ON_GRID_ROTATE_DONE);
    });
}

void BaseGrid::DoRotate(const Vector3& solution, std::function<void()> onComplete) {
    isRotating = true;
    Drain(true);
    // Partners receive the difference, not the solution: a tile going from 90 to 270 passes on
    // 180, so a partner at 0 ends at 180. It must be taken before the tween changes this tile's
    // angle.
    RotatePair(solution - transform()->eulerAngles());
    PlayTurn(solution, [self = Ref<BaseGrid>(this), onComplete = std::move(onComplete)] {
        if (!self)
            return;
        self->CreateDustAfterRotate();
        // The caller's callback runs while isRotating is still true and ahead of the done event.
        // Partners are given no callback, so it runs once per request.
        if (onComplete)
            onComplete();
        self->isRotating = false;
        EventController::RaiseEvent(EventList::GamePlay::ON_GRID_ROTATE_DONE);
    });
}

void BaseGrid::RotateToSolution(const Vector3& solution) {
    // These are local angles, whereas the animated DoRotate works in world angles. Partners, water
    // and joins are left alone here.
    transform()->SetLocalEulerAngles(solution);
    EventController::RaiseEvent(EventList::GamePlay::ON_GRID_ROTATE_DONE);
}

void BaseGrid::RotatePair(bool isUndo) {
    for (const Ref<BaseGrid>& pair : listPair)
        if (pair)
            pair->DoRotate(isUndo);
}

void BaseGrid::RotatePair(const Vector3& delta) {
    for (const Ref<BaseGrid>& pair : listPair)
        if (pair)
            pair->DoRotate(pair->transform()->eulerAngles() + delta, nullptr);
}

// ---- pipe ends -------------------------------------------------------------------------------

std::vector<ModuleConnector*> BaseGrid::ListActiveConnector() const {
    return water ? water->ListActiveConnector() : std::vector<ModuleConnector*>{};
}

ConnectorSet BaseGrid::ActiveConnectors() const {
    return water ? water->ActiveConnectors() : ConnectorSet{};
}

ModuleConnector* BaseGrid::StarterConnector() const {
    for (ModuleConnector* c : ActiveConnectors())
        if (c->IsStarter)
            return c;
    return nullptr;
}

ModuleConnector* BaseGrid::FinishConnector() const {
    for (ModuleConnector* c : ActiveConnectors())
        if (c->IsFinal)
            return c;
    return nullptr;
}

bool BaseGrid::IsCanLeakWater() const {
    if (isFinish)
        return false;
    // The answer depends on the joins as last written, so after a turn it means something only
    // once the neighbours have been looked up again.
    for (const ModuleConnector* c : ActiveConnectors())
        if (!c->IsHaveConnector() && !c->IsStarter)
            return true;
    return false;
}

// The result is a reference to the tile's own list, which the next call clears and refills;
// CheckGridConnect adds to the same list without clearing it.
const std::vector<Ref<BaseGrid>>& BaseGrid::GetListGridCanConnect(const IGridLookup& level) {
    listGridConnect.clear();
    // Each world position is a walk up the tree: this tile's ends are placed once for all four sides.
    PlacedEnds mine;
    const int count = PlaceEnds(mine);
    ConnectTo(level.GetGrid({boardId.x, boardId.y + 1}), mine, count);
    ConnectTo(level.GetGrid({boardId.x, boardId.y - 1}), mine, count);
    ConnectTo(level.GetGrid({boardId.x - 1, boardId.y}), mine, count);
    ConnectTo(level.GetGrid({boardId.x + 1, boardId.y}), mine, count);
    return listGridConnect;
}

void BaseGrid::CheckGridConnect(const IGridLookup& level, Vector2Int id) {
    BaseGrid* grid = level.GetGrid(id);
    if (!grid)
        return;
    PlacedEnds mine;
    const int count = PlaceEnds(mine);
    ConnectTo(grid, mine, count);
}

int BaseGrid::PlaceEnds(PlacedEnds& ends) const {
    int count = 0;
    // The index cannot run past the array, since a ConnectorSet holds at most four ends, the size
    // of PlacedEnds.
    for (ModuleConnector* c : ActiveConnectors())
        ends[static_cast<std::size_t>(count++)] = {c, c->transform()->position()};
    return count;
}

void BaseGrid::ConnectTo(BaseGrid* grid, const PlacedEnds& mine, int mineCount) {
    if (!grid)
        return;
    PlacedEnds others;
    const int otherCount = grid->PlaceEnds(others);
    for (int i = 0; i < mineCount; ++i)
        for (int k = 0; k < otherCount; ++k) {
            const auto& [c, cp] = mine[static_cast<std::size_t>(i)];
            const auto& [o, op] = others[static_cast<std::size_t>(k)];
            // Ends meet when they lie closer than the connect distance, whatever the tiles' shapes
            // or angles. A neighbour is listed once per meeting pair of ends, and its own side of
            // the join is left for its own lookup.
            if (glm::distance(cp, op) < ModuleConnector::kConnectDistance) {
                listGridConnect.emplace_back(grid);
                c->SetConnect(o);
            }
        }
}

ModuleConnector* BaseGrid::FarthestConnector(const Vector3& from) const {
    ModuleConnector* farthest = nullptr;
    // Starting below zero lets an end at distance 0 still be chosen; null comes back only when the
    // tile has no live ends.
    float best = -1.0f;
    for (ModuleConnector* c : ActiveConnectors()) {
        // Strictly farther: on a tie the earlier end stays.
        const float d = glm::distance(c->transform()->position(), from);
        if (d > best) {
            best = d;
            farthest = c;
        }
    }
    return farthest;
}

void BaseGrid::SetStarterConnector(const Vector3& boardPosition) {
    if (!isSource)
        return;
    if (ModuleConnector* entry = FarthestConnector(boardPosition)) {
        entry->IsStarter = true;
        entry->Fill(true);
    }
}

void BaseGrid::SetFinishConnector(const Vector3& boardPosition) {
    if (!isFinish)
        return;
    if (ModuleConnector* exit = FarthestConnector(boardPosition))
        exit->IsFinal = true;
}

void BaseGrid::Drain(bool isSlow) {
    const ConnectorSet ends = ActiveConnectors();
    if (ends.empty())
        return;
    // Having at least one end implies that water is set, so no further null check is needed. The
    // surface is drained by one call, not once per end.
    water->DrainFromConnector(ends.front(), isSlow);
    for (ModuleConnector* c : ends) {
        // The partner's side is cut first, while this end still points to it; clearing this end
        // first would leave the neighbour joined to a tile that has turned away.
        if (c->connectedConnector)
            c->connectedConnector->SetConnect(nullptr);
        c->SetConnect(nullptr);
        c->SetWaterState(WaterStateEnum::WaterTurnOff);
    }
}

// ---- dust and hints --------------------------------------------------------------------------

void BaseGrid::DoIntro(LevelIntroType levelIntro) {
    if (levelIntro == LevelIntroType::DropDown)
        DoDropDownIntro();
    else if (levelIntro == LevelIntroType::MoveUp)
        DoMoveUpIntro();
}

void BaseGrid::DoDropDownIntro() {
    const LevelIntroConfig& intro = Config()->levelIntroConfig;
    // The start is measured from m_BasePos rather than the current position, so playing the intro
    // again does not add another 15 units of height.
    transform()->SetLocalPosition(m_BasePos + Vector3(0.0f, kDropHeight, 0.0f));
    const Ref<BaseGrid> self(this);
    Tweens::DoLocalMove(transform(), m_BasePos, intro.dropDownTime)
        ->SetEase(intro.dropDownEase)
        ->SetId(TweenIntro())
        ->SetTarget(this)
        ->OnComplete([self] {
            if (self)
                self->CreateDust();
        });
}

void BaseGrid::DoMoveUpIntro() {
    const LevelIntroConfig& intro = Config()->levelIntroConfig;
    transform()->SetLocalPosition(m_BasePos - Vector3(0.0f, kRiseDepth, 0.0f));
    Tweens::DoLocalMove(transform(), m_BasePos, intro.moveUpTime)
        ->SetEase(intro.moveUpEase)
        ->SetId(TweenIntro())
        ->SetTarget(this);
}

void BaseGrid::CreateDust() {
    const GameObject* dustTemplate = Resources::LoadTemplate(Config()->prefabConfig.dustPrefab);
    if (!dustTemplate)
        return;
    GameObject* dust = GameObject::Instantiate(dustTemplate, transform());
    dust->transform()->SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
}

void BaseGrid::CreateDustAfterRotate() {
    if (Game()->isHaveDustRotate)
        CreateDust();
}

void BaseGrid::StartHintEffect(const std::string& gridHintShader, const std::string& waterHintShader) {
    isHinted = true;
    if (gridMesh)
        DoHintEffect(gridMesh, "_Blend", gridHintShader)->SetId(TweenHintGrid());
    if (water && water->meshRenderer)
        DoHintEffect(water->meshRenderer, "_Blend", waterHintShader)->SetId(TweenHintWater());
}

// Killing the pulses also puts the shared materials back, through their OnKill handlers. isHinted
// stays as it is, so DoRotate goes on reporting turns of this tile.
void BaseGrid::ClearHintEffect() {
    Tweens::Kill(TweenHintGrid());
    Tweens::Kill(TweenHintWater());
}

SequenceHandle BaseGrid::DoHintEffect(MeshRenderer* meshRenderer, const std::string& setName,
                                      const std::string& shader) {
    // The list is copied before materials() is called, because that call gives the renderer its
    // own material copies and the shared ones are needed for the restore.
    const auto shared = meshRenderer->sharedMaterials;
    for (auto& material : meshRenderer->materials())
        if (material)
            material->SetShader(shader);
    const Ref<MeshRenderer> renderer(meshRenderer);
    const auto write = [renderer, setName](float value) {
        if (renderer)
            for (auto& material : renderer->materials())
                if (material)
                    material->SetFloat(setName, value);
    };
    auto pulse = Tweens::Sequence();
    pulse->Append(Tweens::Value(0.0f, 1.0f, 0.8f, write)->SetEase(Ease::OutCubic));
    pulse->Append(Tweens::Value(1.0f, 0.0f, 0.8f, write)->SetEase(Ease::InCubic));
    pulse->SetTarget(meshRenderer);
    // One pulse takes 0.8 s up and 0.8 s down and repeats without end, so it never completes; the
    // clean-up therefore hangs on the kill.
    pulse->SetLoops(-1);
    pulse->OnKill([renderer, shared] {
        if (renderer) {
            // Back to shared materials: the first through the setter, which drops the own copies.
            renderer->SetSharedMaterial(shared.empty() ? nullptr : shared.front());
            renderer->sharedMaterials = shared;
        }
    });
    return pulse;
}

// ---- tear-down -------------------------------------------------------------------------------

void BaseGrid::OnDestroy() {
    // With no engine left, as at shutdown, there is nothing to stop. Otherwise the tweens must go
    // now, since they work on a transform that is about to disappear.
    if (!Engine::Current())
        return;
    Tweens::Kill(TweenID());
    Tweens::Kill(TweenIntro());
    Tweens::Kill(TweenShake());
    ClearHintEffect();
}

} // namespace Kelvo
