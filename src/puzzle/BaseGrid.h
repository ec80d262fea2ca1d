#pragma once
// One pipe tile on the board. A tap turns it a quarter turn clockwise about the vertical axis; the
// tile reports the start and the end of the turn on the event bus, empties its water when it turns,
// and tells the board which neighbours its pipe ends meet.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"
#include "puzzle/Game.h"
#include "puzzle/GridConfig.h"
#include "puzzle/LevelDesign.h"
#include "puzzle/ModuleConnector.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Kelvo {

class BaseGrid;
class WaterMeshAnim;
struct ConnectorSet;

// The board as a tile sees it when it looks for its neighbours.
class IGridLookup {
public:
    virtual ~IGridLookup() = default;
    // The first tile of the board standing at this cell, or null.
    virtual BaseGrid* GetGrid(Vector2Int id) const = 0;
};

class BaseGrid : public _BaseBehaviour {
public:
    // Open sides seen from above: row 0 is up (+y of the board), column 0 left; 1 is open.
    using Line = std::array<std::array<int, 3>, 3>;

    static constexpr float kLiftHeight = 0.2f;
    static constexpr float kLiftDuration = 0.075f;
    static constexpr float kTurnDuration = 0.15f;
    static constexpr float kShakeDuration = 0.3f;

    Vector2Int boardId;
    ShapeTypeEnum shapeType = ShapeTypeEnum::Empty;
    Ref<Transform> container;
    Ref<WaterMeshAnim> water;
    Ref<MeshRenderer> gridMesh;
    Ref<MeshRenderer> ivyMesh;
    bool isLock = false;
    // Marked by the player as known to be right: taps do nothing, and it costs no move. The mark
    // lives on the tile, so it goes with the level.
    bool isHandLock = false;
    Ref<MeshRenderer> handLockMesh;
    bool isRotating = false;
    bool isShaking = false;
    bool isSource = false;
    bool isFinish = false;
    bool isHinted = false;
    std::vector<Ref<BaseGrid>> listPair;
    std::vector<Ref<BaseGrid>> listGridConnect;
    Line CurLine{};
    Vector3 m_BasePos{0.0f};

    virtual const Line& OriginLine() const = 0;
    virtual void OnMouseDownHandle();
    // The quarter turn: clockwise seen from above, or back for an undo.
    virtual void DoRotate(bool isUndo);

    // Set-up after the tile is copied from its template. A fixed shape is locked unless the level has
    // the fixed-pipe feature (isHaveFixedPipe, from the fixed-pipe table).
    void Init(const ScriptableObjStruct& gridInfo, const GridData& gridData, bool isHaveFixedPipe);
    void SetLock(bool lock);
    void SetHandLock(bool lock);
    // Whether the player may mark this tile: one a tap could turn.
    bool CanHandLock() const;
    void Undo() { DoRotate(true); }
    // The turn to given world Euler angles (hints): no sound, no move, no turn-start event.
    void DoRotate(const Vector3& solution, std::function<void()> onComplete);
    // Sets the local rotation at once and reports the turn done.
    void RotateToSolution(const Vector3& solution);
    void RotatePair(bool isUndo);
    void RotatePair(const Vector3& delta);

    // The neighbours whose pipe ends meet this tile's, in up, down, left, right order; also writes this
    // tile's side of each join found.
    const std::vector<Ref<BaseGrid>>& GetListGridCanConnect(const IGridLookup& level);
    void CheckGridConnect(const IGridLookup& level, Vector2Int id);

    // On the source tile: the end farthest from the board's position becomes the entry and fills.
    void SetStarterConnector(const Vector3& boardPosition);
    // On the finish tile: the end farthest from the board's position becomes the exit.
    void SetFinishConnector(const Vector3& boardPosition);
    // Empties the surface and cuts every join of the tile's ends, on both sides.
    void Drain(bool isSlow);

    void CreateDust();
    void CreateDustAfterRotate();

    // The tile's part of a moving level intro: it drops onto or rises into its resting place.
    void DoIntro(LevelIntroType levelIntro);
    void DoDropDownIntro();
    void DoMoveUpIntro();
    static constexpr float kDropHeight = 15.0f;
    static constexpr float kRiseDepth = 5.0f;

    // The pulsing highlight of a hinted tile, on the pipe and on its water.
    void StartHintEffect(const std::string& gridHintShader, const std::string& waterHintShader);
    void ClearHintEffect();
    SequenceHandle DoHintEffect(MeshRenderer* meshRenderer, const std::string& setName,
                                const std::string& shader);

    bool IsSpecialGrid() const { return IsSpecialShape(shapeType); }
    std::vector<ModuleConnector*> ListActiveConnector() const;
    // The same without a heap list.
    ConnectorSet ActiveConnectors() const;
    ModuleConnector* StarterConnector() const;
    ModuleConnector* FinishConnector() const;
    // A free end other than the entry lets water spill; the finish tile never leaks.
    bool IsCanLeakWater() const;
    // World position of the container when first asked, kept for the tile's life.
    Vector3 ContainerStartPos();

    std::string TweenID() const { return "Rotate" + InstanceSuffix(); }
    std::string TweenHintWater() const { return "HintWater" + InstanceSuffix(); }
    std::string TweenHintGrid() const { return "HintGrid" + InstanceSuffix(); }
    std::string TweenIntro() const { return "Intro" + InstanceSuffix(); }
    std::string TweenShake() const { return "Shake" + InstanceSuffix(); }

    // The engine's press on the collider: only a real tap reaches OnMouseDownHandle.
    void OnMouseDown() override;
    void OnDestroy() override;

private:
    std::string InstanceSuffix() const { return std::to_string(gameObject()->GetInstanceID()); }
    ModuleConnector* FarthestConnector(const Vector3& from) const;
    // The live ends with their world positions, in end order; returns how many.
    using PlacedEnds = std::array<std::pair<ModuleConnector*, Vector3>, 4>;
    int PlaceEnds(PlacedEnds& ends) const;
    void ConnectTo(BaseGrid* grid, const PlacedEnds& mine, int mineCount);
    // The lift of the container and the turn of the tile, as one sequence under TweenID.
    void PlayTurn(const Vector3& targetEuler, std::function<void()> onDone);
};

} // namespace Kelvo
