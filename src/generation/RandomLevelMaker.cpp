/*
 * Makes a playable random level from a design by driving two path generators and collecting the
 * solved and scrambled cells. MakeRandomLevel calls LayPaths, retries once with looser rules if no
 * path came out, then has firstGraph write the output for both paths. A missing path gives
 * nullopt, while a design without a source or finish cell lets MakeGridGraph's exception through.
 */
#include "generation/RandomLevelMaker.h"

#include <cmath>
#include <limits>
#include <random>

namespace Kelvo {

int GetMaxStepsMove(float maxMoveRatio, int minMove) {
    // A ratio of 1.5 with minMove 7 gives 10.5, so 11 steps.
    const float limit = maxMoveRatio * static_cast<float>(minMove);
    return static_cast<int>(std::ceil(limit));
}

void RandomLevelMaker::LayPaths(const LevelScriptableObject& design, std::int32_t seed,
                                std::int32_t oppositeNumber, const AutoLevelDesign& settings) {
    for (GridGraph* g : {&firstGraph, &secondGraph}) {
        g->maxCountOppositeDirect = oppositeNumber;
        g->pathFillMinMaxRatio = {settings.minPathRatio, 1.0f};
    }
    firstGraph.randomSeed = seed;
    // A different seed keeps the second search from repeating the first one's draws on the same
    // design.
    secondGraph.randomSeed = seed + 1000;
    firstGraph.MakeGridGraph(design);
    firstGraph.MakeRandomPath();
    secondGraph.preGraph = &firstGraph;
    // Runs even for a single path, because it clears the path left by an earlier call; otherwise
    // that path would end up in the output.
    secondGraph.MakeGridGraph(design);
    if (!settings.isSinglePath)
        secondGraph.MakeRandomPath();
}

std::optional<RandomLevel> RandomLevelMaker::MakeRandomLevel(const LevelScriptableObject& design,
                                                             std::int32_t levelNumber,
                                                             const AutoLevelDesign& settings,
                                                             const AutoLevelConfig& config) {
    std::int32_t seed = levelNumber;
    if (settings.isRenewLevel) {
        std::random_device device;
        seed = std::uniform_int_distribution<std::int32_t>(0, 999)(device);
    }
    LayPaths(design, seed, settings.oppositeNumber, settings);
    // The direction limit can cut the finish off; without it a connected footprint always has a path.
    if (!firstGraph.objPath)
        LayPaths(design, seed, std::numeric_limits<std::int32_t>::max(), settings);
    if (!firstGraph.objPath)
        return std::nullopt;

    firstGraph.MakeOutputLevel(firstGraph.objPath.get(), secondGraph.objPath.get(), config);
    // Happens when source and finish are neighbours joined directly, with no tile between them to
    // turn.
    if (firstGraph.solutionPath.empty())
        return std::nullopt;

    std::vector<ScriptableObjStruct> ends;
    for (const auto& cell : design.LevelGrid)
        if (cell.LinkType == LinkTypeEnum::In || cell.LinkType == LinkTypeEnum::Out)
            ends.push_back(cell);

    RandomLevel level;
    level.randomLevelSolution = firstGraph.resultPath;
    level.randomLevelSolution.insert(level.randomLevelSolution.end(), ends.begin(), ends.end());
    // Also fills in randomLevelMinMove. The ends are appended to both lists exactly as designed.
    level.randomLevelData = firstGraph.GetShufflePath(settings.shuffleRatio, level.randomLevelMinMove);
    level.randomLevelData.insert(level.randomLevelData.end(), ends.begin(), ends.end());
    return level;
}

} // namespace Kelvo
