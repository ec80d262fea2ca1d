#pragma once
// The shared records and hubs every component reaches through the accessors. They are defined by
// the layers that own them; declaring them here lets the framework name them first.
namespace Kelvo {

class ServicesController;
class Game;
class GamePlayGroup;
struct PlayerSecret;
class UIGroup;
class GameConfig;

} // namespace Kelvo
