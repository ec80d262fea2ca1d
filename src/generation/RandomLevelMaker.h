#pragma once
// A generated level on the footprint of a stored design: the solved cells, the scrambled playable
// cells and the quarter turns needed to solve them, all from the level number.
#include "generation/AutoLevelConfig.h"
#include "generation/AutoLevelDesign.h"
#include "generation/GridGraph.h"
#include "puzzle/LevelScriptableObject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Kelvo {

struct RandomLevel {
    std::vector<ScriptableObjStruct> randomLevelSolution;
    std::vector<ScriptableObjStruct> randomLevelData;
    int randomLevelMinMove = 0;
};

class RandomLevelMaker {
public:
    GridGraph firstGraph;
    GridGraph secondGraph;

    RandomLevelMaker() { secondGraph.pathName = "2"; }

    // Nullopt when the design cannot be generated, so the stored design is played: no path joins
    // source and finish even with unlimited steps against the main direction, or the path has no cell
    // between them. The design needs a source and a finish cell.
    std::optional<RandomLevel> MakeRandomLevel(const LevelScriptableObject& design, std::int32_t levelNumber,
                                               const AutoLevelDesign& settings,
                                               const AutoLevelConfig& config);

private:
    void LayPaths(const LevelScriptableObject& design, std::int32_t seed, std::int32_t oppositeNumber,
                  const AutoLevelDesign& settings);
};

// ceil(maxMoveRatio * minMove) in single precision.
int GetMaxStepsMove(float maxMoveRatio, int minMove);

} // namespace Kelvo
