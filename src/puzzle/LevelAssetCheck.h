#pragma once
// Checks of the shipped level data under the resources root: every design and solution parses, each
// design has one source and one finish, its solution has the same cells and carries the water from
// the source to the finish without a leak, untappable tiles already stand solved, and the level list
// names existing designs with the statistics their solutions give.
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

} // namespace Kelvo::LevelAssetCheck
