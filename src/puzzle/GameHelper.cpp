/*
 * Works out how many taps separate a scrambled board from its solved copy, along with the rounding
 * and turning helpers this needs. Stored cells are first reduced to a traced water path and a
 * lookup of playable angles. The general GetLevelConfig then sums GetTapCount over that path, so
 * built boards and stored designs are measured by the same rule.
 */
#include "puzzle/GameHelper.h"

#include "puzzle/LevelWaterTrace.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Kelvo {

int GameHelper::RoundToEven(double value) {
    // Flooring keeps the fraction in [0, 1) for negative values too: 2.5 gives 2, 3.5 gives 4 and
    // -0.5 gives 0.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return static_cast<int>(below);
    if (fraction > 0.5)
        return static_cast<int>(below) + 1;
    return static_cast<int>(std::fmod(below, 2.0) == 0.0 ? below : below + 1.0);
}

int GameHelper::GetRotateTime(const Platform::Vector3& rotation) {
    return RoundToEven(rotation.y / 90.0f);
}

GameHelper::IntMatrix GameHelper::RotateMatrixClockwise(const IntMatrix& matrix) {
    const std::size_t n = matrix.size();
    for (const auto& row : matrix)
        if (row.size() != n)
            throw std::invalid_argument("RotateMatrixClockwise needs a square matrix");
    IntMatrix result(n, std::vector<int>(n));
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c)
            result[r][c] = matrix[n - 1 - c][r];
    return result;
}

int GameHelper::GetTapCount(ShapeTypeEnum shape, float levelAngle, float solutionAngle) {
    const int d = RoundToEven(static_cast<double>(levelAngle) - static_cast<double>(solutionAngle));
    if (d % 360 == 0)
        return 0;
    if (shape == ShapeTypeEnum::Straight && std::abs(d) == 180)
        return 0;
    // A straight has only two distinct stands, so 90 or 270 degrees off is one tap.
    if (shape == ShapeTypeEnum::Straight)
        return 1;
    // Taps turn one way only. From 0 to 90, d is -90 and one tap does it; from 90 to 0, d is 90
    // and |90 - 360| / 90 gives three. Both angles are expected in [0, 360).
    return (d < 0 ? std::abs(d) : std::abs(d - 360)) / 90;
}

LevelConfig GameHelper::GetLevelConfig(const std::vector<WaterPathTile>& solutionWaterPath,
                                       const TurnLookup& levelTurnAt) {
    LevelConfig config;
    for (const auto& t : solutionWaterPath) {
        const auto p = levelTurnAt(t.boardId);
        if (!p)
            throw std::invalid_argument("no playable tile at (" + std::to_string(t.boardId.x) + ", " +
                                        std::to_string(t.boardId.y) + ") for the solution's water path");
        // Tiles needing 0, 1 and 3 taps give minMove 4, gridMoveCount 2 and gridSolutionCount 3.
        const int taps = GetTapCount(t.shapeType, *p, t.turnAngle);
        config.minMove += taps;
        if (taps > 0)
            ++config.gridMoveCount;
    }
    config.gridSolutionCount = static_cast<int>(solutionWaterPath.size());
    return config;
}

LevelConfig GameHelper::GetLevelConfig(const LevelScriptableObject& level,
                                       const LevelScriptableObject& solution) {
    // World angles read in [0, 360); stored ones may be written otherwise.
    const auto worldTurn = [](const ScriptableObjStruct& cell) {
        return Platform::MathF::Repeat(cell.Rotation.y, 360.0f);
    };
    std::vector<WaterPathTile> path;
    // The path holds indices into the solution's LevelGrid. The level is searched by board
    // position instead, so the two grids may list their cells in different orders.
    for (std::size_t index : LevelWaterTrace::TraceWater(solution).path) {
        const auto& cell = solution.LevelGrid[index];
        path.push_back({cell.BoardId(), cell.ShapeType, worldTurn(cell)});
    }
    return GetLevelConfig(path, [&](Platform::Vector2Int id) -> std::optional<float> {
        const auto index = LevelWaterTrace::FindCell(level, id);
        if (!index)
            return std::nullopt;
        return worldTurn(level.LevelGrid[*index]);
    });
}

} // namespace Kelvo
