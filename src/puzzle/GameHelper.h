#pragma once
// Small helpers on cells and boards: quarter turns, the picture turn, and the move statistics of a
// scrambled board against its solved copy.
#include "platform/engine/Math.h"
#include "puzzle/LevelConfig.h"
#include "puzzle/LevelDesign.h"
#include "puzzle/LevelScriptableObject.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace Kelvo {

// One tile of the solved board's water path.
struct WaterPathTile {
    Platform::Vector2Int boardId;
    ShapeTypeEnum shapeType = ShapeTypeEnum::Empty;
    // World turn about the vertical axis, degrees.
    float turnAngle = 0.0f;
};

class GameHelper {
public:
    using IntMatrix = std::vector<std::vector<int>>;
    template <std::size_t N> using SquareMatrix = std::array<std::array<int, N>, N>;
    // World turn angle of the playable tile at a board position; nullopt when there is none.
    using TurnLookup = std::function<std::optional<float>(Platform::Vector2Int)>;

    // Halves go to the even neighbour.
    static int RoundToEven(double value);
    // Quarter turns in rotation.y: the nearest integer to rotation.y / 90, halves to even.
    static int GetRotateTime(const Platform::Vector3& rotation);

    // A quarter turn clockwise: result[r][c] = matrix[n - 1 - c][r]. `matrix` must be square.
    static IntMatrix RotateMatrixClockwise(const IntMatrix& matrix);
    template <std::size_t N> static SquareMatrix<N> RotateMatrixClockwise(const SquareMatrix<N>& matrix) {
        SquareMatrix<N> result{};
        for (std::size_t r = 0; r < N; ++r)
            for (std::size_t c = 0; c < N; ++c)
                result[r][c] = matrix[N - 1 - c][r];
        return result;
    }

    // Taps that bring a tile at `levelAngle` to `solutionAngle`; a tap turns it by +90 degrees and a
    // straight looks the same after half a turn.
    static int GetTapCount(ShapeTypeEnum shape, float levelAngle, float solutionAngle);

    // minMove, gridSolutionCount and gridMoveCount over the solved water path, in trace order. Throws
    // std::invalid_argument when a path tile has no playable twin. The result has no rotation
    // variant and no design.
    static LevelConfig GetLevelConfig(const std::vector<WaterPathTile>& solutionWaterPath,
                                      const TurnLookup& levelTurnAt);

    // The same for stored cells: the solution's path is traced by the open-side rule and every cell's
    // Rotation.y stands for its world turn (the board turns all tiles alike).
    static LevelConfig GetLevelConfig(const LevelScriptableObject& level,
                                      const LevelScriptableObject& solution);

    // For built boards (LevelObject and its tiles): reads the solved copy's listGridHaveWater and the
    // playable board's GetGrid. Instantiated only once a board type provides these.
    template <class Board>
    requires requires(Board& b) { b.listGridHaveWater; }
    static LevelConfig GetLevelConfig(Board& level, Board& solution) {
        std::vector<WaterPathTile> path;
        for (const auto& tile : solution.listGridHaveWater)
            path.push_back({tile->boardId, tile->shapeType, tile->transform()->eulerAngles().y});
        return GetLevelConfig(path, [&level](Platform::Vector2Int id) -> std::optional<float> {
            const auto* tile = level.GetGrid(id);
            if (!tile)
                return std::nullopt;
            return tile->transform()->eulerAngles().y;
        });
    }
};

} // namespace Kelvo
