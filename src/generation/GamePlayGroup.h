#pragma once
// Turns the player's level number into a playable board: picks the configuration, builds the board
// with its tiles, a hidden solved copy and the fixed tiles, turns it and fits the camera; keeps what
// other parts read about the current level, and runs the win ending.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "generation/PreparedLevel.h"
#include "platform/Platform.h"
#include "puzzle/LevelConfig.h"
#include "puzzle/LevelDesign.h"
#include "puzzle/LevelScriptableObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

class AnimalComponent;
class BaseGrid;
class LevelObject;
class ModuleConnector;
class Waterfall;
struct HintData;

class GamePlayGroup : public _BaseBehaviour, public IGroup {
public:
    Ref<Camera> mainCamera;
    Ref<Camera> uiCamera;
    Ref<LevelObject> levelSample;
    Ref<Transform> signRotationT;
    const LevelConfig* curLevelConfig = nullptr;
    Ref<LevelObject> curLevelObj;
    Ref<GameObject> bgObj;
    std::shared_ptr<const LevelScriptableObject> solution;
    Ref<LevelObject> levelSolution;
    Vector3 levelRotation{0.0f};
    Ref<BaseGrid> lastGridHint;
    std::optional<std::vector<ScriptableObjStruct>> randomLevelSolution;
    std::optional<std::vector<ScriptableObjStruct>> randomLevelData;
    int randomLevelMinMove = 0;
    bool isUseCommonBackground = false;
    std::shared_ptr<Material> waterfallMat;
    std::shared_ptr<Material> waterMat;
    Ref<Transform> m_BaseCameraTrans;
    std::vector<Ref<AnimalComponent>> m_ListBrid;

    void LocateGroup() override;

    const LevelScriptableObject& LevelData() const;
    const std::vector<ScriptableObjStruct>& LevelGrid() const;
    const std::vector<ScriptableObjStruct>& LevelSolution() const;
    bool IsGeneratedLevel() const { return randomLevelData.has_value(); }
    std::string TweenIntro() const { return "Intro" + std::to_string(gameObject()->GetInstanceID()); }
    std::string TweenStartIntroCloud() const {
        return "StartIntroCloud" + std::to_string(gameObject()->GetInstanceID());
    }

    // The level cycle's entry: starts the player's current level.
    void StartLevel();
    void CheckShowCloudIntro();
    void SetCameraBasePos();
    void StartLevelIntro();
    GameObject* GetLevelBackground();

    void CreateLevel();
    // When the player's current level is a generated one, starts making it ahead; the game flow
    // calls this once a won level is counted, so the next start finds it made.
    void PrepareNextLevel();
    bool IsNextLevelPrepared() const { return m_NextLevel.level && m_NextLevel.level->IsPrepared(); }
    // Waits until the level being made ahead is done.
    void FinishPreparingNextLevel() {
        if (m_NextLevel.level)
            m_NextLevel.level->Wait();
    }
    void ClearOldLevel();
    void ClearTween();
    void SetLevelConfig();
    void CreateLevelObject();
    void CreateGrid();
    void CreateLevelSolution();
    void SetFixedGrid();
    // The tiles of the solved copy to lock in place, picked with the level's seeded generator.
    std::vector<BaseGrid*> GetListFixedGrid(LevelObject& solved, int level) const;
    void RotateLevel();
    void SetCameraFitLevel();
    // The fit itself: the view sized to the board's width as on the phone, grown where needed so
    // the whole board (and its move sign) stays inside the safe area, clear of the buttons; the cloud
    // intro's zoom-out on top when asked.
    void FitCamera(bool withCloudScale);
    // Where the board may lie on screen (pixels): between the in-game top bar and bottom buttons,
    // the whole screen without an interface.
    Rect ViewSafeArea() const;
    int GetMaxStepsMove() const;
    void PlaySolution();
    // Design time: store levelRotation as the level's configured rotation, then turn the board.
    void SetRotateLevel();
    // Design time: drop from the board every tile whose solved twin carries no water.
    void RemoveUselessGrid();

    // One hint: turns tiles of the board to the solved copy's rotation.
    void DoHint();
    // The first hintCount tiles of the path that are unlocked and not yet right.
    std::vector<HintData> GetListHintData(const std::vector<BaseGrid*>& listGridSolution,
                                          int hintCount) const;

    // Water look.
    Waterfall* CreateWaterfall(ModuleConnector& connector);
    void CreateWaterMat();

    // The win ending.
    void PlayAnimsBG();
    void MoveCameraAnimEnding(float moveTime);
    void ShowWinGame(float delayShowWin);
    void CheckCreateFlyingBird();
    void SetReskin();

    // Installs the hooks through which tiles and pipe ends reach the level.
    void Awake() override;
    void OnDestroy() override;
    // Fits the view again when the window changes size.
    void Update() override;

    // Margin kept between the board and the top bar and bottom buttons, in reference pixels.
    static constexpr float kFitMargin = 12.0f;
    // Room above the board for the move sign, in world units.
    static constexpr float kSignRoom = 1.0f;

private:
    void StartLevelAction();
    // What the generator makes the level from, as the build would call it; none when the level is
    // not a generated one.
    std::optional<PreparedLevel::Inputs> GeneratedLevelInputs(int level) const;
    // A copy of the group starts without a prepared level.
    struct NextLevelSlot {
        std::unique_ptr<PreparedLevel> level;
        NextLevelSlot() = default;
        NextLevelSlot(const NextLevelSlot&) {}
        NextLevelSlot& operator=(const NextLevelSlot&) { return *this; }
    };
    NextLevelSlot m_NextLevel;
    bool m_PendingLevelStart = false;
    Vector2Int m_FittedScreen{0, 0};
    Ref<Transform> m_BirdSky;
};

} // namespace Kelvo
