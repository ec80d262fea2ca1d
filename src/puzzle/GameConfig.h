#pragma once
// The configuration record that holds every configuration asset of the game. Later assets join it
// as their subsystems arrive.
#include "framework/Empty.h"

namespace Kelvo {

class GameConfig {
public:
    _EmptyConfig emptyConfig;
};

} // namespace Kelvo
