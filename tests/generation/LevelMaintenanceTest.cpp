// Design-time maintenance of a level: the board's rotation stored into its list entry, and the tiles
// the water never needs dropped, on the live board and on the stored cells alike.
#include "puzzle/LevelMaintenance.h"
#include "generation/GamePlayGroup.h"
#include "puzzle/BoardTestScene.h"

#include <algorithm>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using LevelMaintenanceTest = BoardScene;

// The path runs along row 0 from the source to the finish; above it stand tiles the water never
// reaches: a branch of two at (1, 1) and (1, 2), and a loose corner at (3, 1).
TestBoard DeadBranchBoard() {
    TestBoard b{"DeadBranch", 4, 3, {}};
    b.cells = {
        {0, 0, ShapeTypeEnum::Straight, 0, 0, LinkTypeEnum::In},
        {1, 0, ShapeTypeEnum::Straight, 1, 0},
        {2, 0, ShapeTypeEnum::Straight, 1, 0},
        {3, 0, ShapeTypeEnum::Straight, 0, 0, LinkTypeEnum::Out},
        {1, 1, ShapeTypeEnum::Straight, 0, 0},
        {1, 2, ShapeTypeEnum::Corner, 0, 0},
        {3, 1, ShapeTypeEnum::Corner, 2, 0},
    };
    return b;
}

std::vector<Vector2Int> Sorted(std::vector<Vector2Int> ids) {
    std::sort(ids.begin(), ids.end(),
              [](Vector2Int a, Vector2Int b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return ids;
}

TEST_F(LevelMaintenanceTest, RemoveUselessGridKeepsTheWaterPathOnBoardAndInTheStoredCells) {
    const TestBoard board = DeadBranchBoard();
    Start(board);
    std::vector<GameObject*> branch = {Tile(1, 1)->gameObject(), Tile(1, 2)->gameObject(),
                                       Tile(3, 1)->gameObject()};
    Group().RemoveUselessGrid();

    std::vector<Vector2Int> kept;
    for (const auto& tile : Board().listGrid)
        kept.push_back(tile->boardId);
    const std::vector<Vector2Int> path = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(Sorted(kept), path);
    for (GameObject* object : branch)
        EXPECT_FALSE(object->activeSelf());

    // The stored cells give the same answer without a board.
    const auto trimmed =
        LevelMaintenance::RemoveUselessCells(*MakeDesign(board, false), *MakeDesign(board, true));
    EXPECT_EQ(trimmed.removed, 3u);
    std::vector<Vector2Int> designIds, solutionIds;
    for (const auto& cell : trimmed.design.LevelGrid)
        designIds.push_back(cell.BoardId());
    for (const auto& cell : trimmed.solution.LevelGrid)
        solutionIds.push_back(cell.BoardId());
    EXPECT_EQ(Sorted(designIds), path);
    EXPECT_EQ(Sorted(solutionIds), path);
    EXPECT_EQ(trimmed.design.TotalGrid(), 4);
    EXPECT_EQ(trimmed.design.Cols, 4);
    EXPECT_EQ(trimmed.design.Rows, 3);
}

TEST_F(LevelMaintenanceTest, SetRotateLevelStoresTheBoardsRotationAndTurnsTheBoard) {
    Start(RowBoard("Turned", 3));
    Group().levelRotation = {0.0f, 180.0f, 0.0f};
    Group().SetRotateLevel();
    const LevelConfig& entry = Pool::Get<GameConfig>()->levelConfig.GetLevelConfig(Player().level);
    EXPECT_TRUE(entry.IsRotate());
    EXPECT_NEAR(entry.Rotation().y, 180.0f, 1e-4f);
    EXPECT_TRUE(Pool::Get<GameConfig>()->levelConfig.IsDirty());
    EXPECT_NEAR(Board().transform()->eulerAngles().y, 180.0f, 1e-3f);
}

} // namespace
