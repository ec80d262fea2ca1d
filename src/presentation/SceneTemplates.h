#pragma once
// Code-built templates of the scene pieces that are not tiles: the move sign.
namespace Kelvo::SceneTemplates {

inline constexpr const char* kStepSign = "effects/StepSign";

void RegisterAll();

} // namespace Kelvo::SceneTemplates
