#pragma once
// Code-built background scenes of the levels: a meadow with a pond, a desert canyon, snowy hills and
// a farm with a watermill. Each stands under the board with animated objects (frozen until the win),
// an ending view, and the water bodies the long background pipes run from and to. Registered under
// every stored design's background path; a design's scene follows from its name, so the scenes
// change every few levels. Builds templates only; never touches a running level.
#include "platform/Platform.h"
#include "puzzle/LevelScriptableObject.h"

#include <string>

namespace Kelvo::Scenery {

enum class Theme { Meadow, Desert, Snow, Farm };
inline constexpr int kThemeCount = 4;
// Consecutive levels share a scene for this many designs.
inline constexpr int kLevelsPerTheme = 5;

const char* ThemeName(Theme theme);
// The scene for a design: "Level_NNN" by its number, any other name by a hash of it.
Theme ThemeFor(const std::string& designName);

// The scene laid out for the design (its long pipes at the source's entry and the finish's exit);
// without a design, just the scenery.
GameObject* Build(Theme theme, const LevelScriptableObject* design);

// The scene's ground (shared by every level of the theme).
std::shared_ptr<Mesh> GroundMeshOf(Theme theme);

// Registers a scene under levels_environments/<name> and levels_environments_original/<name> for
// every stored design.
void RegisterAll();

} // namespace Kelvo::Scenery
