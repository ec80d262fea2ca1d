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

// The reference phone screen and the in-game safe area on it (screen pixels from the bottom): the
// bottom buttons reach up to kPhoneSafeBottomPx, the top bar down to kPhoneSafeTopPx.
inline constexpr double kPhoneWidthPx = 720.0;
inline constexpr double kPhoneHeightPx = 1280.0;
inline constexpr double kPhoneSafeBottomPx = 194.0;
inline constexpr double kPhoneSafeTopPx = 1130.0;
// A tile smaller than this on the phone is too small to tap reliably.
inline constexpr double kMinTilePx = 64.0;

// Whether the design's tiles are big enough to tap on the reference phone screen as the game frames
// it: turned a quarter turn either way, the view sized to the board's width and grown until the board
// (and its move sign) fits between the in-game buttons. Empty when it does, else what does not.
std::string ScreenFitProblem(const LevelScriptableObject& design);

} // namespace Kelvo::LevelAssetCheck
