#pragma once
// Checks of the shipped level data under the resources root: every design and solution parses, each
// design has one source and one finish, its solution has the same cells and carries the water from
// the source to the finish without a leak, untappable tiles already stand solved, and the level list
// names existing designs with the statistics their solutions give.
#include "puzzle/LevelScriptableObject.h"

#include <string>
#include <vector>

namespace Kelvo::LevelAssetCheck {

struct Report {
    // "<file>: <field>: <what is wrong>", one per problem.
    std::vector<std::string> problems;
    int designCount = 0;
    int listEntryCount = 0;
};

// A level list needs this many usable designs to serve levels past its end.
inline constexpr int kMinUsableDesigns = 20;

Report VerifyLevelAssets();

// Whether every tile of the design can be tapped on the reference phone screen (720 x 1280) as the
// game frames it: turned a quarter turn either way, the camera fitted to the board's width, tile
// centres clear of the in-game buttons at the top and the bottom. Empty when it fits, else what
// does not.
std::string ScreenFitProblem(const LevelScriptableObject& design);

} // namespace Kelvo::LevelAssetCheck
