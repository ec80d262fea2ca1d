/*
 * Runs one level from start to win: it picks the design, builds the playable board and a solved
 * copy, fits the camera, plays the intro and raises the win event after the ending.
 * StartLevelAction drives a fixed sequence in which each step reads what the one before left in
 * members: the configuration, then the board with its scenery, the water material, optional
 * generated cells, the tiles, the solved copy, the rotation, the camera size and the intro. Tiles
 * and pipe ends call back through the global PipeHooks, filled in Awake and emptied in OnDestroy.
 * Callbacks that may run later hold a Ref and test it, so they do nothing once their object is
 * gone. Update refits the camera when the screen size changes.
 */
#include "generation/GamePlayGroup.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "framework/Pool.h"
#include "generation/AutoLevelDesign.h"
#include "generation/RandomLevelMaker.h"
#include "generation/RandomPro.h"
#include "persistence/PlayerSecret.h"
#include "presentation/AnimalComponent.h"
#include "presentation/CloudsParticles.h"
#include "presentation/ConfettiGroup.h"
#include "presentation/EndingCameraPos.h"
#include "presentation/WaterMeshAnim.h"
#include "presentation/Waterfall.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelObject.h"
#include "puzzle/MathHelper.h"
#include "services/ServicesController.h"
#include "services/analytics/TrackingEvents.h"
#include "ui/ScreenUI.h"
#include "ui/SoundController.h"
#include "ui/UIGroup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace Kelvo {

namespace {
// LevelSolution returns a reference, so the empty answer has to be an object that outlives the
// call.
const std::vector<ScriptableObjStruct>& EmptyCells() {
    static const std::vector<ScriptableObjStruct> empty;
    return empty;
}
} // namespace

void GamePlayGroup::LocateGroup() {
    Pool::Set<GamePlayGroup>(this);
}

void GamePlayGroup::Awake() {
    // Tiles and pipe ends reach the level through these slots.
    PipeHooks& hooks = PipeHooks::Get();
    // The hooks are global and can be called after this object is gone, so the slots that need it
    // capture a Ref and test it instead of using a raw this.
    const Ref<GamePlayGroup> self(this);
    hooks.createWaterfall = [self](ModuleConnector& c) -> Waterfall* {
        return self ? self->CreateWaterfall(c) : nullptr;
    };
    hooks.waterMaterial = [self] { return self ? self->waterMat : nullptr; };
    hooks.checkFillEndingConnector = [self] {
        if (self && self->curLevelObj)
            self->curLevelObj->CheckFillEndingConnector();
    };
    hooks.playAnimsBG = [self] {
        if (self)
            self->PlayAnimsBG();
    };
    hooks.rotateHintedGrid = [](BaseGrid&) {
        if (auto* services = Controllers::Get<ServicesController>())
            services->PushEvent(TrackingEvent::RotateHintedGrid());
    };
    hooks.playRotatePipeSound = [] {
        if (auto* sound = Controllers::Get<SoundController>())
            sound->PlaySound({Config()->soundConfig.rotatePipe, false});
    };
    hooks.playWaterFlowSound = [] {
        if (auto* sound = Controllers::Get<SoundController>())
            sound->PlayOne({Config()->soundConfig.waterFlow, false});
    };
}

// Empties each slot Awake filled, including the three that do not use this object, so callers find
// an empty function here rather than a leftover one.
void GamePlayGroup::OnDestroy() {
    PipeHooks& hooks = PipeHooks::Get();
    hooks.createWaterfall = nullptr;
    hooks.waterMaterial = nullptr;
    hooks.checkFillEndingConnector = nullptr;
    hooks.playAnimsBG = nullptr;
    hooks.rotateHintedGrid = nullptr;
    hooks.playRotatePipeSound = nullptr;
    hooks.playWaterFlowSound = nullptr;
}

// Throws std::logic_error until SetLevelConfig has chosen a configuration that has a design; the
// members that read the design go through here instead of testing the pointers themselves.
const LevelScriptableObject& GamePlayGroup::LevelData() const {
    if (!curLevelConfig || !curLevelConfig->levelData)
        throw std::logic_error("GamePlayGroup: no level configuration is chosen");
    return *curLevelConfig->levelData;
}

// Generated cells win over the stored design. CreateLevel fills them before CreateGrid asks, and
// ClearOldLevel drops them.
const std::vector<ScriptableObjStruct>& GamePlayGroup::LevelGrid() const {
    return randomLevelData ? *randomLevelData : LevelData().LevelGrid;
}

// The same precedence as LevelGrid: the generated solution, then the loaded one, then an empty
// list when neither exists, so solving a level without a solution gets no cells rather than an
// error.
const std::vector<ScriptableObjStruct>& GamePlayGroup::LevelSolution() const {
    if (randomLevelSolution)
        return *randomLevelSolution;
    return solution ? solution->LevelGrid : EmptyCells();
}

// ---- starting a level ------------------------------------------------------------------------

void GamePlayGroup::StartLevel() {
    if (auto* confetti = Pool::Get<ConfettiGroup>())
        confetti->StopConfetti();
    // A restart during the cloud intro would otherwise leave the earlier sequence alive, and its
    // callback would build the level a second time.
    ClearTween();
    UIGroup* ui = Pool::Get<UIGroup>();
    const bool popupShown = ui && ui->CheckShowPopupRating();
    if (!popupShown) {
        CheckShowCloudIntro();
        return;
    }
    // With the rating popup up, the old board is removed now and the new one waits for the popup
    // to hide. StartLevelAction clears again later, which is harmless because the first pass
    // leaves the references null and the optionals empty.
    ClearOldLevel();
    const Ref<GamePlayGroup> self(this);
    ui->SetRatingOnHide([self] {
        if (self)
            self->CheckShowCloudIntro();
    });
}

namespace {
// The in-game screen's full-screen cover, shown in the given colour; none in a scene without it.
Image* ShowIntroCover(Color color) {
    // Any missing link (no UI group, no in-game screen, no cover image) gives null, and callers
    // then play the intro without a cover.
    UIGroup* ui = Pool::Get<UIGroup>();
    Image* cover = ui && ui->screenInGame ? ui->screenInGame->fadeIn.Get() : nullptr;
    if (!cover)
        return nullptr;
    cover->color = color;
    cover->gameObject()->SetActive(true);
    return cover;
}

// Fades the alpha from whatever it is now down to 0. The accessors go through a Ref because the
// image may be destroyed while the tween is still running.
TweenHandle FadeCover(Image* cover, float time) {
    const Ref<Image> ref(cover);
    return Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                      [ref](float a) {
                          if (ref)
                              ref->color.a = a;
                      },
                      0.0f, time)
        ->SetTarget(cover);
}

std::function<void()> HideCover(Image* cover) {
    return [ref = Ref<Image>(cover)] {
        if (ref)
            ref->gameObject()->SetActive(false);
    };
}
} // namespace

void GamePlayGroup::CheckShowCloudIntro() {
    const Kelvo::Game* game = Game();
    if (game->levelIntro != LevelIntroType::FadeInCloud) {
        StartLevelAction();
        return;
    }
    // The new level is built behind the cloud cover, on a real-time timer.
    const LevelIntroConfig& intro = Config()->levelIntroConfig;
    if (auto* clouds = Pool::Get<CloudsParticles>())
        clouds->OnRestart(intro.cloudRate, intro.showCloudTime, intro.cloudStartSpeed);
    const Ref<GamePlayGroup> self(this);
    auto seq = Tweens::Sequence();
    // The build starts part of the way through the cloud time: with showCloudTime 2 and
    // cloudDelayScale 0.5 it runs at 1 second, while the cover goes on fading until 2.
    seq->InsertCallback(intro.showCloudTime * intro.cloudDelayScale, [self] {
        if (self)
            self->StartLevelAction();
    });
    UIGroup* ui = Pool::Get<UIGroup>();
    Color coverColor{1.0f, 1.0f, 1.0f, 1.0f};
    if (ui && ui->screenLevelWinCloud && ui->screenLevelWinCloud->background) {
        // The win screen's colour; the cover starts opaque whatever that screen's own alpha.
        coverColor = ui->screenLevelWinCloud->background->color;
        coverColor.a = 1.0f;
    }
    if (Image* cover = ShowIntroCover(coverColor)) {
        seq->Insert(0.0f, FadeCover(cover, intro.showCloudTime));
        seq->OnComplete(HideCover(cover));
    }
    // This id is what lets ClearTween stop a pending build.
    seq->SetId(TweenStartIntroCloud());
    seq->SetUpdate(true);
    seq->SetTarget(this);
}

// The order matters. The camera returns to its base before RotateLevel fits it from there;
// CreateLevel sets the levelRotation that RotateLevel applies; and StartLevelIntro reads the
// orthographic size the fit has just written.
void GamePlayGroup::StartLevelAction() {
    ClearOldLevel();
    SetCameraBasePos();
    CreateLevel();
    RotateLevel();
    StartLevelIntro();
    CheckCreateFlyingBird();
}

void GamePlayGroup::SetCameraBasePos() {
    Camera* cam = mainCamera.Get();
    if (!cam)
        return;
    // The first call keeps an inactive copy of the camera as the record of its placement, so it
    // has to come before anything moves the camera. Later calls only restore position and rotation
    // from that copy; the orthographic size is left to FitCamera.
    if (!m_BaseCameraTrans) {
        GameObject* copy = GameObject::Instantiate(cam->gameObject(), transform(), true);
        copy->SetName("BaseCamera");
        copy->SetActive(false);
        m_BaseCameraTrans = copy->transform();
    }
    cam->transform()->SetPosition(m_BaseCameraTrans->position());
    cam->transform()->SetRotation(m_BaseCameraTrans->rotation());
}

void GamePlayGroup::StartLevelIntro() {
    switch (Game()->levelIntro) {
    case LevelIntroType::None:
        break;
    case LevelIntroType::FadeInCloud: {
        Camera* cam = mainCamera.Get();
        if (!cam)
            break;
        const LevelIntroConfig& intro = Config()->levelIntroConfig;
        // SetCameraFitLevel has already enlarged the view by cameraSizeScale for this intro, so
        // dividing brings it back to the fitted size: a fit of 10 with scale 1.2 starts at 12 and
        // settles at 12 / 1.2 = 10.
        const float s = cam->orthographicSize;
        auto seq = Tweens::Sequence();
        seq->Insert(0.0f, Tweens::DoOrthoSize(cam, s / intro.cameraSizeScale, intro.fadeInCloudTime)
                              ->SetEase(intro.fadeInCloudEase));
        seq->SetId(TweenIntro());
        break;
    }
    case LevelIntroType::FadeIn: {
        Camera* cam = mainCamera.Get();
        if (!cam)
            break;
        const LevelIntroConfig& intro = Config()->levelIntroConfig;
        // Here the fit was not enlarged, so s is the final size; the view jumps to s times the
        // scale and eases back to s.
        const float s = cam->orthographicSize;
        cam->orthographicSize = s * intro.cameraSizeScale;
        auto seq = Tweens::Sequence();
        seq->Insert(0.0f, Tweens::DoOrthoSize(cam, s, intro.fadeInTime));
        if (Image* cover = ShowIntroCover({1.0f, 1.0f, 1.0f, 1.0f})) {
            seq->Insert(0.0f, FadeCover(cover, intro.fadeInTime)->SetEase(intro.fadeInEase));
            seq->OnComplete(HideCover(cover));
        }
        seq->SetId(TweenIntro());
        break;
    }
    case LevelIntroType::DropDown:
    case LevelIntroType::MoveUp:
        if (curLevelObj)
            curLevelObj->StartIntro(Game()->levelIntro);
        break;
    }
}

GameObject* GamePlayGroup::GetLevelBackground() {
    const ReskinConfig& reskin = Config()->ReskinConfig();
    // Besides finding the template, this call settles isUseCommonBackground for the level.
    // CreateLevelObject and CreateGrid read the flag afterwards, so the background has to be
    // looked up before the tiles are made.
    isUseCommonBackground = Game()->isUseOneBg && !reskin.commonBackground.empty() &&
                            Resources::HasTemplate(reskin.commonBackground);
    if (isUseCommonBackground)
        return Resources::LoadTemplate(reskin.commonBackground);
    std::string name = LevelData().name;
    // The unsigned char parameter matters: std::tolower has undefined behaviour for negative
    // values, which a plain char can hold for non-ASCII bytes.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string path =
        (reskin.isUseNewBackground ? "levels_environments/" : "levels_environments_original/") + name;
    // Null is a valid answer: the level is then built without scenery and bgObj stays null.
    return Resources::HasTemplate(path) ? Resources::LoadTemplate(path) : nullptr;
}

// ---- building --------------------------------------------------------------------------------

void GamePlayGroup::ClearTween() {
    Tweens::Kill(TweenIntro());
    Tweens::Kill(TweenStartIntroCloud());
}

void GamePlayGroup::ClearOldLevel() {
    if (levelSample)
        levelSample->gameObject()->SetActive(false);
    if (curLevelObj) {
        // Switching the board off first takes it out of play at once, whenever the destruction
        // itself takes effect.
        curLevelObj->gameObject()->SetActive(false);
        GameObject::Destroy(curLevelObj->gameObject());
    }
    if (levelSolution) {
        levelSolution->gameObject()->SetActive(false);
        GameObject::Destroy(levelSolution->gameObject());
    }
    curLevelObj = nullptr;
    levelSolution = nullptr;
    // Left in place, these cells would be returned by LevelGrid and LevelSolution for the next
    // level, even when that level uses a stored design.
    randomLevelSolution.reset();
    randomLevelData.reset();
}

void GamePlayGroup::CreateLevel() {
    // Must come first: it sets curLevelConfig, which LevelData needs, and writes the stage's
    // values into the shared AutoLevelDesign that generation reads below.
    SetLevelConfig();
    CreateLevelObject();
    CreateWaterMat();
    if (Game()->isAutoLevel && Config()->autoLevelSheet.GetStage(PlayerData()->level)) {
        // Two layers with two meanings. An empty outer optional means no prepared result was
        // taken, so the level is made on the spot. An empty inner one means making it gave no
        // board, and LevelGrid then falls back to the stored design.
        std::optional<std::optional<RandomLevel>> prepared;
        // These inputs are put together as in GeneratedLevelInputs: the level's design, its
        // number, the design settings with the stage applied, and the generator configuration.
        if (m_NextLevel.level)
            prepared = m_NextLevel.level->Take({curLevelConfig->levelData, PlayerData()->level,
                                                *Pool::Get<AutoLevelDesign>(), Config()->autoLevel});
        if (!prepared) {
            RandomLevelMaker maker;
            prepared = maker.MakeRandomLevel(LevelData(), PlayerData()->level, *Pool::Get<AutoLevelDesign>(),
                                             Config()->autoLevel);
        }
        if (auto& made = *prepared) {
            randomLevelSolution = std::move(made->randomLevelSolution);
            randomLevelData = std::move(made->randomLevelData);
            randomLevelMinMove = made->randomLevelMinMove;
        }
    }
    // The tiles need the board object, the background flag and the generated cells, so they come
    // after all three. The solved copy is cloned from the finished, initialised board, so it comes
    // last.
    CreateGrid();
    curLevelObj->InitLevel();
    CreateLevelSolution();
    const Kelvo::Game* game = Game();
    if (game->isHaveReskin)
        SetReskin();
    if (Camera* cam = mainCamera.Get()) {
        const ReskinConfig& reskin = Config()->ReskinConfig();
        cam->backgroundColor = game->isHaveReskin ? reskin.reskinCameraColor : reskin.originCameraColor;
    }
    // Only stored here; RotateLevel applies it to both boards. A configuration without its own
    // rotation gets a yaw of 90 degrees.
    levelRotation = curLevelConfig->IsRotate() ? curLevelConfig->Rotation() : Vector3(0, 90, 0);
}

namespace {
// Stage ratios are whole percentages and become fractions, so a pipeWinRatio of 60 gives a
// minPathRatio of 0.6, while limitMove is copied unscaled. The pathType match is exact, including
// case: any other text means not a single path.
void ApplyStage(AutoLevelDesign& design, const AutoLevelStage& stage) {
    design.minPathRatio = static_cast<float>(stage.pipeWinRatio) / 100.0f;
    design.shuffleRatio = static_cast<float>(stage.wrongPipeWinRatio) / 100.0f;
    design.maxMoveRatio = stage.limitMove;
    design.oppositeNumber = stage.pathComplex;
    design.isSinglePath = stage.pathType == "Single";
    design.isRenewLevel = false;
}
} // namespace

// Gathers by value what making a level needs. Empty when automatic levels are off, when no stage
// covers the level, or when the level list throws.
std::optional<PreparedLevel::Inputs> GamePlayGroup::GeneratedLevelInputs(int level) const {
    GameConfig* config = Config();
    if (!Game()->isAutoLevel)
        return std::nullopt;
    const auto stage = config->autoLevelSheet.GetStage(level);
    if (!stage)
        return std::nullopt;
    PreparedLevel::Inputs inputs;
    inputs.level = level;
    // The stage is applied to a copy, because the shared AutoLevelDesign still holds the settings
    // of the level being played, and GetMaxStepsMove reads its move ratio from there.
    inputs.settings = *Pool::Get<AutoLevelDesign>();
    ApplyStage(inputs.settings, *stage);
    inputs.config = config->autoLevel;
    try {
        inputs.design = config->levelConfig.GetLevelConfig(level).levelData;
    } catch (const std::exception&) {
        // The build reports a broken list itself; nothing is made ahead for it.
        return std::nullopt;
    }
    return inputs;
}

void GamePlayGroup::PrepareNextLevel() {
    // Uses the stored level number as it stands, so the result serves the next level only if the
    // player's level has already moved on.
    auto inputs = GeneratedLevelInputs(PlayerData()->level);
    if (!inputs)
        return;
    if (!m_NextLevel.level)
        m_NextLevel.level = std::make_unique<PreparedLevel>();
    m_NextLevel.level->Prepare(std::move(*inputs));
}

void GamePlayGroup::SetLevelConfig() {
    const int level = PlayerData()->level;
    GameConfig* config = Config();
    if (Game()->isAutoLevel) {
        // Writes into the shared AutoLevelDesign and not into a copy: CreateLevel and
        // GetMaxStepsMove read it for the rest of the level. Without a stage the design keeps the
        // values it had.
        if (const auto stage = config->autoLevelSheet.GetStage(level))
            ApplyStage(*Pool::Get<AutoLevelDesign>(), *stage);
        // The stage's own template choice is only requested: it may log and fail, and the board
        // still rests on the level list's entry below.
        try {
            (void)config->autoLevelSheet.GetLevelConfig(level, config->levelConfig);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Stage template choice failed: ") + e.what());
        }
    }
    // A pointer to an entry owned by the configuration's level list; that entry has to stay in
    // place for as long as the level is played.
    curLevelConfig = &config->levelConfig.GetLevelConfig(level);
}

void GamePlayGroup::CreateLevelObject() {
    if (!levelSample)
        throw std::logic_error("GamePlayGroup: the level template is missing");
    const int level = PlayerData()->level;
    GameObject* board = GameObject::Instantiate(levelSample->gameObject(), transform());
    board->SetName("Level-" + std::to_string(level));
    // ClearOldLevel switches the template off, so the instance is switched on explicitly.
    board->SetActive(true);
    curLevelObj = board->GetComponent<LevelObject>();

    bgObj = nullptr;
    if (GameObject* bgTemplate = GetLevelBackground()) {
        GameObject* bg = GameObject::Instantiate(bgTemplate, board->transform());
        bg->transform()->SetLocalPosition(bgTemplate->transform()->localPosition());
        bg->transform()->SetLocalRotation(bgTemplate->transform()->localRotation());
        if (isUseCommonBackground) {
            // The generator is seeded with the level number, so the shared scenery is turned and
            // shifted the same way each time the level is built. The order of the draws (yaw,
            // direction, distance) is part of that result; adding or swapping one changes the look
            // of existing levels.
            RandomPro random(level);
            const Vector3 e = bg->transform()->localEulerAngles();
            const float yaw = random.Range(0.0f, 360.0f);
            bg->transform()->SetLocalEulerAngles({e.x, yaw, e.z});
            const Vector3 p = random.InsideUnitSphere();
            const float d = random.Range(0.0f, 5.0f);
            // Only the horizontal part of the random direction is used: p of (0.6, y, 0.2) with d
            // = 4 puts the scenery at (2.4, 0, 0.8).
            bg->transform()->SetLocalPosition({p.x * d, 0.0f, p.z * d});
        }
        // The scenery's animations wait for the win.
        for (Animation* anim : bg->GetComponentsInChildren<Animation>(true)) {
            anim->playAutomatically = false;
            // Every state is frozen at its first frame; PlayAnimsBG gives them speed again when
            // the level is won.
            for (AnimState& state : anim->states()) {
                state.speed = 0.0f;
                state.time = 0.0f;
            }
        }
        bgObj = bg;
    }
    // Recorded on the board so that CreateLevelSolution can hide the scenery of the copy.
    curLevelObj->background = bgObj.Get();
    solution = LevelLoader::LoadLevelSolution(LevelData().name);
    if (!solution)
        Debug::LogError("No solution design under levelsolutions/ for '" + LevelData().name + "'");
}

void GamePlayGroup::CreateGrid() {
    const LevelScriptableObject& design = LevelData();
    // The offset that centres the board on the origin, worked out from the design's size: 6
    // columns give 6 * 0.5 - 0.75 = 2.25, so a cell stored at x = 2.25 lands at 0.
    const Vector3 c(static_cast<float>(design.Cols) * 0.5f - 0.75f, 0.0f,
                    static_cast<float>(design.Rows) * 0.5f - 0.75f);
    const GridConfig& grids = Config()->gridConfig;
    const bool fixedPipes = Config()->fixedPipeConfig.IsHaveFixedPipe();
    for (const ScriptableObjStruct& cell : LevelGrid()) {
        if (cell.IsEmpty())
            continue;
        // On the shared background special cells take the straight tile's data and template, while
        // Init below still receives the original cell.
        const ShapeTypeEnum shape =
            isUseCommonBackground && cell.IsSpecial() ? ShapeTypeEnum::Straight : cell.ShapeType;
        const GridData& data = grids.GetGridData(shape);
        GameObject* prefab = data.GetPrefab();
        if (!prefab)
            throw std::logic_error("No tile template for shape " + std::to_string(static_cast<int>(shape)) +
                                   " (" + data.prefab + ")");
        GameObject* go = GameObject::Instantiate(prefab, curLevelObj->transform());
        // A world position and world angles, right only while the board itself is unrotated.
        // RotateLevel turns the finished board afterwards and carries the tiles with it.
        go->transform()->SetPosition(cell.Position - c);
        go->transform()->SetEulerAngles(cell.Rotation);
        auto* tile = go->GetComponent<BaseGrid>();
        tile->Init(cell, data, fixedPipes);
        const Vector2Int id = cell.BoardId();
        go->SetName(prefab->name() + "-(" + std::to_string(id.x) + ", " + std::to_string(id.y) + ")");
        curLevelObj->AddGrid(tile);
    }
}

void GamePlayGroup::CreateLevelSolution() {
    LevelObject* board = curLevelObj.Get();
    // Cloning the playable board gives the copy a tile for each board id, which is how
    // SetFixedGrid pairs the two later.
    GameObject* copy = GameObject::Instantiate(board->gameObject(), board->transform()->parent());
    copy->SetName(board->gameObject()->name() + " - Solution");
    // Parked 100 units to the side, away from the playable board.
    copy->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    LevelObject* solved = copy->GetComponent<LevelObject>();
    if (solved->background)
        solved->background->SetActive(false);
    levelSolution = solved;
    // The copy's turns leave the playable board as it is: it is traced once for all of them, before
    // the fixed tiles turn (each of those is answered on its own).
    const Ref<LevelObject> boardRef(board);
    board->BeginTurnBatch();
    // The completion reaches this local by reference, so it may only run before this function
    // returns. Switching the solve below to its gradual mode would break that.
    bool batchOpen = true;
    const auto closeBatch = [&batchOpen, boardRef] {
        // The exchange makes a second call do nothing, so the batch ends exactly once although
        // closeBatch is called from the completion and again after the solve. The later call
        // covers a solve that ends without reporting completion.
        if (std::exchange(batchOpen, false) && boardRef)
            boardRef->EndTurnBatch();
    };
    const Ref<GamePlayGroup> self(this);
    const Ref<LevelObject> solvedRef(solved);
    // Immediate: the routine, and with it the completion, ends within this call.
    solved->StartCoroutine(solved->IEAutoPlaySolve(LevelSolution(), true, [self, solvedRef, closeBatch] {
        closeBatch();
        if (!self || !solvedRef)
            return;
        // GetListFixedGrid picks from this list of watered tiles, so it has to be filled from the
        // solved state before SetFixedGrid runs.
        solvedRef->SetListGridHaveWater();
        self->SetFixedGrid();
    }));
    closeBatch();
}

// Picks tiles of the solved copy at random without repeats, and returns none when fixed pipes are
// not active for the player's level. The pointers belong to the solved board. Seeding with the
// level makes a rebuild of the same board fix the same tiles.
std::vector<BaseGrid*> GamePlayGroup::GetListFixedGrid(LevelObject& solved, int level) const {
    std::vector<BaseGrid*> picked;
    const FixedPipeConfig& fixed = Config()->fixedPipeConfig;
    if (!fixed.IsHaveFixedPipe())
        return picked;
    RandomPro random(level);
    std::vector<BaseGrid*> candidates;
    for (const auto& g : solved.listGridHaveWater)
        if (g && !g->isSource && !g->isFinish)
            candidates.push_back(g.Get());
    // The share is taken of all watered tiles, sources and finishes included, although those two
    // are never picked.
    const int m = MathHelper::RoundCeilToIntGreaterZero(fixed.FixedPipeInfo().maxPercent *
                                                        static_cast<float>(solved.listGridHaveWater.size()));
    // The upper bound is exclusive, hence m + 1: with maxPercent 0.25 and 12 watered tiles m is 3,
    // and Range(1, 4) gives 1, 2 or 3.
    const int n = random.Range(1, m + 1);
    // Asked for more than there are: every candidate is fixed.
    for (int i = 0; i < n && !candidates.empty(); ++i) {
        const int k = random.Range(0, static_cast<int>(candidates.size()));
        picked.push_back(candidates[static_cast<std::size_t>(k)]);
        // Removing the pick prevents a repeat, and erasing in place keeps the order of the rest,
        // on which the later draws of the seeded sequence depend.
        candidates.erase(candidates.begin() + k);
    }
    return picked;
}

// Called from the solve's completion, before RotateLevel. Both boards are still unrotated then, so
// the solved tile's world angles can be given to the playable tile directly.
void GamePlayGroup::SetFixedGrid() {
    if (!levelSolution || !curLevelObj)
        return;
    for (BaseGrid* solvedTile : GetListFixedGrid(*levelSolution, PlayerData()->level)) {
        // The pairing is by board id, not by list position; a solved tile with no partner on the
        // playable board is skipped.
        BaseGrid* tile = curLevelObj->GetGrid(solvedTile->boardId);
        if (!tile)
            continue;
        tile->RotateToSolution(solvedTile->transform()->eulerAngles());
        tile->SetLock(true);
    }
}

void GamePlayGroup::RotateLevel() {
    if (curLevelObj)
        curLevelObj->transform()->SetEulerAngles(levelRotation);
    if (levelSolution)
        levelSolution->transform()->SetEulerAngles(levelRotation);
    // Comes after the turn because the fit measures the board as the camera sees it.
    SetCameraFitLevel();
    if (curLevelObj)
        curLevelObj->SetSignRotation(signRotationT.Get());
}

void GamePlayGroup::SetCameraFitLevel() {
    // For the cloud intro the view starts enlarged, and StartLevelIntro then shrinks it back to
    // the fitted size.
    FitCamera(Game()->levelIntro == LevelIntroType::FadeInCloud);
}

Rect GamePlayGroup::ViewSafeArea() const {
    const UIGroup* ui = Pool::Get<UIGroup>();
    if (ui && ui->screenInGame)
        return ui->screenInGame->SafeArea();
    // In pixels like the safe area, which FitCamera relies on when it converts pixels to world
    // units.
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

namespace {
// The board's extent across (x) and up (y) the view, in world units along the camera's axes: every
// tile's whole square, and the move sign's room above when the sign shows.
struct ViewBox {
    // Coordinates are relative to the camera, so 0 is the middle of the view. The values mean
    // nothing while empty is true; the first corner sets all four sides, so the box is not
    // stretched to include 0.
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    bool empty = true;
};

ViewBox BoardViewBox(const LevelObject& board, const Camera& cam, float signRoom) {
    ViewBox box;
    const Transform* t = cam.transform();
    const Vector3 across = t->right();
    const Vector3 up = t->up();
    const Vector3 eye = t->position();
    for (const auto& tile : board.listGrid) {
        if (!tile || !tile->gameObject()->activeInHierarchy())
            continue;
        const Vector3 c = tile->transform()->position();
        // A tile is taken as a 1 by 1 square in the world's x and z, and all four corners are
        // projected because the camera may look at it from an angle.
        for (const float dx : {-0.5f, 0.5f})
            for (const float dz : {-0.5f, 0.5f}) {
                const Vector3 d = c + Vector3(dx, 0.0f, dz) - eye;
                const float x = glm::dot(d, across);
                const float y = glm::dot(d, up);
                if (box.empty) {
                    box = {x, x, y, y, false};
                    continue;
                }
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
    }
    if (!box.empty && board.sign && board.sign->gameObject()->activeInHierarchy())
        box.top += signRoom;
    return box;
}
} // namespace

// Chooses a size from the board's width, grows it until the tile squares fit the safe area,
// centres the board across, and then shifts the camera up or down only as far as needed. It starts
// from the camera's current placement, so callers restore the base placement first.
void GamePlayGroup::FitCamera(bool withCloudScale) {
    Camera* cam = mainCamera.Get();
    if (!cam || !curLevelObj)
        return;
    // Recorded before the work so that Update sees this screen size as handled.
    m_FittedScreen = {Screen::width(), Screen::height()};
    // The width is measured at a known size of 5, the same 5 the formula below multiplies by, so a
    // refit does not depend on the size left by the previous one.
    cam->orthographicSize = 5.0f;
    const float w = curLevelObj->GetLevelViewWidth(*cam);
    // A width of 1.4 gives (1.4 + 0.2) * 5 = 8. Widths below 0.76 stop at 4.8 and widths above 5.8
    // at 30, though the safe-area step below may still go past that upper limit.
    float size = std::clamp((w + 0.2f) * 5.0f, 4.8f, 30.0f);

    // On a wide or square screen the width alone lets a tall board run under the buttons: grow the
    // view until the board's squares fit the safe area less the margin both ways.
    const float screenH = static_cast<float>(std::max(1, Screen::height()));
    const UIGroup* ui = Pool::Get<UIGroup>();
    const float scale = ui && ui->canvasScaler
                            ? ui->canvasScaler->ScaleFactor(static_cast<float>(Screen::width()), screenH)
                            : 1.0f;
    const float margin = kFitMargin * scale;
    const Rect safe = ViewSafeArea();
    const ViewBox box = BoardViewBox(*curLevelObj, *cam, kSignRoom);
    // Across, the width-led size already keeps every square on screen (the look on the phone); the
    // margin keeps the board off the buttons above and below.
    const float roomW = std::max(1.0f, safe.width);
    // At least one pixel, so a tiny screen or a large margin cannot make the divisions below
    // divide by zero or turn negative.
    const float roomH = std::max(1.0f, safe.height - 2.0f * margin);
    if (!box.empty) {
        // A view of half height s shows 2s world units over screenH pixels.
        size = std::max(size, (box.right - box.left) * screenH / (2.0f * roomW));
        // For example, a board 12 units tall on a screen of 2000 pixels with 1600 free needs 12 *
        // 2000 / (2 * 1600) = 7.5.
        size = std::max(size, (box.top - box.bottom) * screenH / (2.0f * roomH));
    }
    // Kept apart from the enlarged intro size, because the vertical limits below have to hold for
    // the size the view settles at.
    const float fitted = size;
    if (withCloudScale)
        size *= Config()->levelIntroConfig.cameraSizeScale;
    cam->orthographicSize = size;
    // Each pass measures where the board's centre sits across the view (0.5 is the middle) and
    // shifts the camera by the world distance to it. It stops once the measured centre was within
    // 0.01 of the middle, and after ten passes at the latest.
    for (int moves = 0; moves < 10;) {
        const float centre = curLevelObj->GetCenterPos(*cam);
        const Vector3 p1 = cam->ViewportToWorldPoint({centre, 0.5f, 0.0f});
        const Vector3 p2 = cam->ViewportToWorldPoint({0.5f, 0.5f, 0.0f});
        Vector3 pos = cam->transform()->position();
        pos.x -= p2.x - p1.x;
        cam->transform()->SetPosition(pos);
        ++moves;
        if (std::fabs(centre - 0.5f) <= 0.01f)
            break;
    }
    if (box.empty)
        return;

    // Up the view: keep the camera where it stands unless the board (at the fitted size) reaches past
    // the safe area's top or bottom; then move it just enough.
    const ViewBox placed = BoardViewBox(*curLevelObj, *cam, kSignRoom);
    const float worldPerPx = 2.0f * fitted / screenH;
    // Pixel bounds become world offsets from the middle of the view. With size 10 and 2000 pixels
    // a pixel is 0.01 units; a safe area from 100 to 1900 with margin 100 gives 8 here and -8
    // below.
    const float topLimit = (safe.y + safe.height - margin - 0.5f * screenH) * worldPerPx;
    const float bottomLimit = (safe.y + margin - 0.5f * screenH) * worldPerPx;
    float shift = 0.0f; // along the camera's up
    // A board taller than the room is centred in it, since neither edge can be met. Otherwise only
    // the edge that sticks out counts: a top at 9 against a limit of 8 moves the camera up by 1,
    // which lowers the board in the view by 1.
    if (placed.top - placed.bottom > topLimit - bottomLimit)
        shift = 0.5f * (placed.top + placed.bottom) - 0.5f * (topLimit + bottomLimit);
    else if (placed.top > topLimit)
        shift = placed.top - topLimit;
    else if (placed.bottom < bottomLimit)
        shift = placed.bottom - bottomLimit;
    if (shift != 0.0f)
        cam->transform()->SetPosition(cam->transform()->position() + cam->transform()->up() * shift);
}

void GamePlayGroup::Update() {
    if (!curLevelObj || !mainCamera)
        return;
    // Nothing is done until the size differs from the one FitCamera last worked with.
    if (m_FittedScreen == Vector2Int(Screen::width(), Screen::height()))
        return;
    // The ending's flight owns the camera once the win is shown.
    const Kelvo::Game* game = Game();
    if (game->isShowWin && game->isHaveAnimEnding && curLevelObj->GetComponentInChildren<EndingCameraPos>()) {
        // Marks the new size as seen without fitting, so these checks do not repeat every frame of
        // the ending.
        m_FittedScreen = {Screen::width(), Screen::height()};
        return;
    }
    // A resize ends the intro's camera settle; the view is then fitted from the base placement.
    Tweens::Complete(TweenIntro());
    // The earlier fit moved the camera, so the new one has to start again from the base placement;
    // the size is fitted without the cloud scale because the intro is over.
    SetCameraBasePos();
    FitCamera(false);
}

int GamePlayGroup::GetMaxStepsMove() const {
    if (!curLevelConfig)
        return 0;
    // A generated board has its own minimum move count, so its limit comes from that and the
    // stage's ratio instead of the stored configuration. The Kelvo:: qualifier is needed because
    // this member hides the free function of the same name.
    if (IsGeneratedLevel())
        return Kelvo::GetMaxStepsMove(Pool::Get<AutoLevelDesign>()->maxMoveRatio, randomLevelMinMove);
    return curLevelConfig->GetMaxStepsMove();
}

void GamePlayGroup::PlaySolution() {
    if (!curLevelObj)
        return;
    // The gradual form of the solve, run on the playable board, unlike the immediate one in
    // CreateLevelSolution.
    curLevelObj->StartCoroutine(curLevelObj->IEAutoPlaySolve(LevelSolution(), false, {}));
}

// ---- water look ------------------------------------------------------------------------------

Waterfall* GamePlayGroup::CreateWaterfall(ModuleConnector& connector) {
    GameObject* prefab = Resources::LoadTemplate(Config()->prefabConfig.waterfallPrefab);
    if (!prefab) {
        Debug::LogError("No waterfall template (" + Config()->prefabConfig.waterfallPrefab + ")");
        return nullptr;
    }
    GameObject* go = GameObject::Instantiate(prefab, connector.transform());
    auto* fall = go->GetComponent<Waterfall>();
    if (!fall)
        return nullptr;
    // One material is cloned from the first waterfall that has one and handed to all later ones,
    // so the template's own material is not changed by recolouring.
    if (!waterfallMat && fall->meshRenderer && fall->meshRenderer->sharedMaterial())
        waterfallMat = std::make_shared<Material>(*fall->meshRenderer->sharedMaterial());
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalEulerAngles({0, -180, 0});
    go->transform()->SetLocalScale(prefab->transform()->localScale());
    const bool foam = Game()->isHaveWaterFoam;
    // The colour falls back in steps: the connector's own water if it has a material, else the
    // configured normal water, else a fixed blue. With foam the connector's tint is read from a
    // different shader property.
    Color color = Config()->waterConfig.normalWaterMat
                      ? Config()->waterConfig.normalWaterMat->GetColor("_Color")
                      : Color{0.2f, 0.6f, 1.0f, 1.0f};
    if (connector.waterMeshAnim && connector.waterMeshAnim->meshRenderer)
        if (auto mat = connector.waterMeshAnim->meshRenderer->sharedMaterial())
            color = mat->GetColor(foam ? "_DepthGradientShallow" : "_Color");
    if (waterfallMat)
        fall->SetWaterMat(waterfallMat);
    fall->SetColor(color);
    return fall;
}

void GamePlayGroup::CreateWaterMat() {
    const WaterConfig& water = Config()->waterConfig;
    const Kelvo::Game* game = Game();
    const auto& source = game->isHaveWaterFoam ? water.waterFoamMat : water.normalWaterMat;
    // A fresh copy for each level, so the tint below does not reach the configured material; a
    // missing source still gives a usable one.
    waterMat = source ? std::make_shared<Material>(*source) : std::make_shared<Material>("Water");
    if (!game->isRandomWaterColor)
        return;
    if (bgObj) {
        for (MeshRenderer* r : bgObj->GetComponentsInChildren<MeshRenderer>(true)) {
            if (r->GetComponent<WaterMeshAnim>())
                continue;
            // Scenery that already shows one of the configured environment waters leaves the pipe
            // water in its source colour. This needs bgObj, so CreateLevelObject has to run first.
            for (const auto& m : r->sharedMaterials)
                if (water.IsEnvironmentWaterMat(m.get()))
                    return;
        }
    }
    waterMat->SetColor(game->isHaveWaterFoam ? "_DepthGradientShallow" : "_Color",
                       water.GetColor(PlayerData()->level));
}

// ---- the ending ------------------------------------------------------------------------------

void GamePlayGroup::PlayAnimsBG() {
    Kelvo::Game* game = Game();
    if (bgObj)
        for (Animation* anim : bgObj->GetComponentsInChildren<Animation>()) {
            if (!anim->enabled())
                continue;
            // Undoes the zero speed set when the scenery was built; without it Play would stay on
            // the first frame.
            for (AnimState& state : anim->states())
                state.speed = 3.0f;
            anim->Play();
        }
    EndingCameraPos* ending = curLevelObj ? curLevelObj->GetComponentInChildren<EndingCameraPos>() : nullptr;
    if (ending) {
        MoveCameraAnimEnding(2.0f);
        // The camera flight takes 2 seconds, so with the ending animation on the win follows a
        // second after it lands. With it off MoveCameraAnimEnding does nothing, and the wait is 1
        // second.
        ShowWinGame(game->isHaveAnimEnding ? 3.0f : 1.0f);
    } else {
        ShowWinGame(0.3f);
    }
    // Update reads this flag to leave the camera to the ending's flight.
    game->isShowWin = true;
}

void GamePlayGroup::MoveCameraAnimEnding(float moveTime) {
    Camera* cam = mainCamera.Get();
    EndingCameraPos* ending = curLevelObj ? curLevelObj->GetComponentInChildren<EndingCameraPos>() : nullptr;
    // Without a camera, a marker in the level or the ending switch, the camera stays where it is.
    if (!cam || !ending || !Game()->isHaveAnimEnding)
        return;
    Transform* marker = ending->transform();
    const Camera* markerCam = ending->GetComponent<Camera>();
    auto seq = Tweens::Sequence();
    // All parts start at 0 and last equally long, so position, size and rotation arrive together;
    // the size only changes when the marker carries a camera.
    seq->Insert(0.0f, Tweens::DoMove(cam->transform(), marker->position(), moveTime));
    if (markerCam)
        seq->Insert(0.0f, Tweens::DoOrthoSize(cam, markerCam->orthographicSize, moveTime));
    seq->Insert(0.0f, Tweens::DoRotate(cam->transform(), marker->eulerAngles(), moveTime));
    seq->SetEase(Ease::Linear);
}

void GamePlayGroup::ShowWinGame(float delayShowWin) {
    float d = 0.0f;
    if (Game()->levelIntro == LevelIntroType::FadeInCloud) {
        if (Camera* cam = mainCamera.Get()) {
            const LevelIntroConfig& intro = Config()->levelIntroConfig;
            Tweens::DoOrthoSize(cam, cam->orthographicSize * intro.cameraSizeScale, intro.fadeInCloudTime)
                ->SetEase(intro.fadeInCloudEase);
            d = intro.fadeInCloudTime;
        }
    }
    // Only a third of the zoom-out is waited for: a fadeInCloudTime of 1.5 with a delay of 0.3
    // raises the event after 0.8 seconds, while the view is still widening.
    EventController::RaiseEventDelay(d / 3.0f + delayShowWin, EventList::GamePlay::LEVEL_WIN, EventParam());
}

void GamePlayGroup::CheckCreateFlyingBird() {
    if (!Game()->isHaveFlyingBird)
        return;
    // Birds of the previous level are removed before new ones are made; the entries may already be
    // null if a bird was destroyed elsewhere.
    for (const auto& bird : m_ListBrid)
        if (bird)
            GameObject::Destroy(bird->gameObject());
    m_ListBrid.clear();
    const std::string& path = Config()->prefabConfig.birdPrefab;
    GameObject* prefab = Resources::HasTemplate(path) ? Resources::LoadTemplate(path) : nullptr;
    if (!prefab) {
        Debug::LogWarning("Flying birds are switched on but there is no bird template (" + path + ")");
        return;
    }
    // The birds fly in a plane facing the camera: its x across the view, y up and down it, z towards
    // the viewer (height over the board).
    if (!m_BirdSky) {
        // Made once and kept between levels; only the birds below it are replaced.
        GameObject* sky = GameObject::Create("BirdSky", transform());
        sky->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        m_BirdSky = sky->transform();
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Instantiate(prefab, m_BirdSky.Get());
        if (auto* bird = go->GetComponent<AnimalComponent>()) {
            bird->OnInit();
            m_ListBrid.emplace_back(bird);
        }
    }
}

void GamePlayGroup::SetReskin() {
    const ReskinConfig& reskin = Config()->ReskinConfig();
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) {
        // A match by mesh replaces the mesh and all its materials together.
        if (ReskinObject* byMesh = reskin.GetReskinObjectByMesh(r->mesh.get())) {
            if (auto* src = byMesh->GetComponent<MeshRenderer>()) {
                r->mesh = src->mesh;
                r->sharedMaterials = src->sharedMaterials;
            }
        }
        // Looked up after the mesh step, so it sees the material that step may just have put in
        // place.
        if (ReskinObject* byMat = reskin.GetReskinObjectByMaterial(r->sharedMaterial().get()))
            if (auto* src = byMat->GetComponent<MeshRenderer>())
                r->SetSharedMaterial(src->sharedMaterial());
    }
}

} // namespace Kelvo
