#pragma once
// Code-built templates of the scene pieces that are not tiles: the move sign and the ground under the
// board.
namespace Kelvo::SceneTemplates {

inline constexpr const char* kStepSign = "effects/StepSign";
// The ground every level stands on; also registered under each stored design's background path.
inline constexpr const char* kGround = "levels_environments/default";

void RegisterAll();

} // namespace Kelvo::SceneTemplates
