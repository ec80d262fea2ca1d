#pragma once
// One built board: its tiles, the tiles the water reaches, the move counters, the background pipes
// that lead water on and off the board, and the rules that decide when the level is won or lost.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/LevelDesign.h"

#include <functional>
#include <vector>

namespace Kelvo {

class WaterMeshAnim;

struct MoveData {
    Ref<BaseGrid> grid;
    MoveData() = default;
    explicit MoveData(BaseGrid* g) : grid(g) {}
};

class LevelObject : public _BaseBehaviour, public IGridLookup {
public:
    // Background pipe ends this close to a tile's entry or exit feed or drain it.
    static constexpr float kBackgroundPipeDistance = 0.05f;
    // Long background pipes stand this far from the tile they serve.
    static constexpr float kLongPipeOffset = 6.5f;

    std::vector<Ref<BaseGrid>> listGrid;
    int maxMove = 0;
    int moveRemaining = 0;
    int moveCount = 0;
    Ref<GameObject> background;
    Ref<Component> sign;
    std::vector<Ref<BaseGrid>> listGridHaveWater;
    std::vector<MoveData> listMoveData;
    std::vector<Ref<WaterMeshAnim>> listWaterInBg;
    std::vector<Ref<Transform>> listPipeInBg;
    Ref<ModuleConnector> endingConnector;
    float m_WaterWaveOffset = 0.0f;

    BaseGrid* SourceGrid() const;
    BaseGrid* FinishGrid() const;
    Kelvo::LevelFeatures LevelFeatures() const;
    bool IsStepGameMode() const;
    bool IsWaterGameMode() const;
    bool IsNormalMode() const { return !IsStepGameMode() && !IsWaterGameMode(); }

    void AddGrid(BaseGrid* grid) { listGrid.emplace_back(grid); }
    // By board position through an index of listGrid, rebuilt when the list has changed.
    BaseGrid* GetGrid(Vector2Int id) const override;

    void InitLevel();
    // A tile of this board, or of a copy, has ended a turn: re-trace the water and test for the end
    // of the level. While a batch is open the answer waits for the batch to close.
    void OnTurnDone();
    // Only for turns that leave this board as it is (the solved copy's): a board traced again
    // unchanged stays as it was, so one trace answers them all; the end test still runs once per
    // turn. Batches nest.
    void BeginTurnBatch() { ++m_TurnBatch; }
    void EndTurnBatch();
    void CheckConnect();
    void SetListGridHaveWater();
    void SetFillWater();
    void SetDrainWater();
    void SetWaterfall();
    bool CheckWin() const;
    void CheckLose();
    void CheckGameOver();
    void SetGameModeValue();

    void CheckFillEndingConnector();
    void DrainEndingConnector();
    void SetEndWater();
    void CreateMapPipe();
    void CreateMapPipe(BaseGrid* grid, bool isStarter);
    void SetListWaterInBg();
    void StartFillInBg();

    // Turns tiles to the solution, one by one (0.2 s apart unless immediate).
    Routine IEAutoPlaySolve(std::vector<ScriptableObjStruct> solution, bool isImmediate,
                            std::function<void()> onComplete);

    // Moves and undo.
    void AddMoveData(BaseGrid* grid);
    void DoUndo();
    void ChangeMoveCount(bool isAdd, int number);
    const MoveData& LastMoveData() const { return listMoveData.back(); }
    bool IsCanUndo() const;

    // The game-mode sign. It stands outside the board but belongs to it: it goes when the board goes.
    void CreateSign();
    void SetTickSign(int max, int count);
    void SetSignRotation(Transform* signRotation);

    // The water path without the source and the finish tile; on the solved copy, the solution path.
    std::vector<BaseGrid*> GetListGridToHint() const;
    void ClearHintEffect();
    void DoWaterWave();

    // The moving level intros (drop down, move up): background pipes and tiles come into place one
    // after another.
    void StartIntro(LevelIntroType levelIntro);
    Routine DoIntro(LevelIntroType levelIntro);
    void SetupIntro();
    static constexpr float kIntroLift = 15.0f;
    static constexpr float kBgIntroTime = 0.3f;

    // Camera fitting: viewport x of the tiles' world positions.
    float GetCenterPos(const Camera& camera) const;
    float GetLevelViewWidth(const Camera& camera) const;

    bool Contains(const std::vector<Ref<BaseGrid>>& list, const BaseGrid* grid) const;

    void OnDestroy() override;

private:
    // Index into listGrid by board position (-1 none) over the tiles' bounding box; first tile wins.
    void IndexTiles() const;
    int TileIndex(const BaseGrid* tile) const;
    mutable std::vector<int> m_TileByCell;
    mutable Vector2Int m_CellMin;
    mutable int m_CellWidth = 0;
    mutable int m_CellHeight = 0;
    mutable std::size_t m_IndexedCount = static_cast<std::size_t>(-1);
    // Per listGrid entry: reached by the water in the last trace.
    std::vector<unsigned char> m_HaveWater;
    std::vector<Ref<BaseGrid>> m_Neighbours;
    int m_TurnBatch = 0;
    int m_TurnsWaiting = 0;
    std::vector<ModuleConnector*> BackgroundConnectors() const;
};

} // namespace Kelvo
