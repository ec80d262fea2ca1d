#pragma once
// The tester's run: plays levels the way a player does — taps on tiles through the input layer,
// frames stepped, next pressed — and reports one JSON line per level and a summary.
#include "platform/engine/Math.h"

#include <ostream>
#include <string>
#include <vector>

namespace Kelvo {
namespace Platform {
class Engine;
}

class LevelObject;

// Screen points (pixels, y up) a player taps to turn the board into its solution, one per quarter
// turn; empty when a tile that needs turning cannot be turned.
std::vector<Platform::Vector2> SolutionTapPoints(LevelObject& board, LevelObject& solved);

struct AutoplaySummary {
    int played = 0;
    int won = 0;
    int lost = 0;
    int failed = 0;          // timed out or could not be played
    std::string saveProblem; // why progress did not reach the disk; empty when every save worked
};

// A first start's consent panel, answered as a player does: waits for it to ask and presses accept
// through the input layer. Answers whether the game is past the consent screen.
bool AcceptConsent(Platform::Engine& engine);

// Plays `levels` levels from the player's current one. `mistakes` wrong taps are made first in each
// level and then taken back with the undo button.
// `waste` further wrong taps are never taken back.
AutoplaySummary RunAutoplay(Platform::Engine& engine, int levels, int mistakes, int waste, std::ostream& out);

} // namespace Kelvo
