#pragma once
// The game's one scene: camera, the event bus with its controllers, the controllers that survive
// scene loads, the level group with its board template, the interface group and the confetti.
#include "app/Options.h"
#include "services/ServicesConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo {

class GameConfig;

// The configuration assets under assets/config, with defaults where a file is absent.
std::shared_ptr<GameConfig> LoadGameConfig(std::vector<std::string>& errors);

// Builds the scene into the running engine (inside a scene load). `services` is the hub's
// configuration (LoadServicesConfig); without one the hub has no A/B tests and no ids.
void BuildGameScene(const Options& options, std::shared_ptr<GameConfig> config, ServicesConfig services = {});

} // namespace Kelvo
