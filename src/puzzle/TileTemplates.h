#pragma once
// Code-built templates of the pipe tiles, the background pipes, the dust puff and the waterfall.
//
// Every tile is laid out the same way: the tile object (its kind, a collider for presses), a
// "Container" child that lifts during a turn, holding the cell's plate ("Plate", with "SourcePlate"
// and "FinishPlate" shown instead on the source and finish tiles), the pipe body ("Pipe": an open
// channel the water lies in), the lock decoration ("Ivy": a frame and a padlock kept upright on
// screen), the one-ended tiles' device, and the water surface ("Water"), whose pipe ends ("End R0"
// ...) sit at the middles of the open sides, one unit cell apart from the neighbour's, each facing
// outwards (its forward axis). The art is built by presentation/ArtMeshes.
// At rotation 0: straight left and right, corner right and down, tee up, left and down, the special
// tiles left; a +90 degree turn about y carries up onto right, right onto down, down onto left.
#include "puzzle/LevelDesign.h"

#include <memory>
#include <string>

namespace Kelvo::Platform {
class GameObject;
class Material;
class Mesh;
} // namespace Kelvo::Platform

namespace Kelvo::TileTemplates {

inline constexpr const char* kStraight = "grids/Straight";
inline constexpr const char* kCorner = "grids/Corner";
inline constexpr const char* kTee = "grids/Tee";
inline constexpr const char* kStraightFixed = "grids/StraightFixed";
inline constexpr const char* kCornerFixed = "grids/CornerFixed";
inline constexpr const char* kTeeFixed = "grids/TeeFixed";
inline constexpr const char* kWatermill = "grids/Watermill";
inline constexpr const char* kScrew = "grids/Screw";
inline constexpr const char* kGeyser = "grids/Geyser";
inline constexpr const char* kLongStraight = "grids/LongStraight";
// A four-ended background pipe (scenery; no tile uses it).
inline constexpr const char* kCross = "pipes/Cross";
inline constexpr const char* kDust = "effects/Dust";
inline constexpr const char* kWaterfall = "effects/Waterfall";

// Height of the water surface and its pipe ends above the tile's origin.
inline constexpr float kWaterHeight = 0.1f;
// The long pipe reaches this far either side of its centre: placed 6.5 from a tile, its near end
// meets the tile's side.
inline constexpr float kLongPipeHalfLength = 6.0f;

// Template path of a shape's tile; empty for Empty.
std::string PathFor(ShapeTypeEnum shape);
// The materials every tile's pipe body and plates (with their decorations) share.
const std::shared_ptr<Platform::Material>& SharedPipeMaterial();
const std::shared_ptr<Platform::Material>& SharedPlateMaterial();

// Registers every template above with the resource loader (built on first use).
void RegisterAll();
// Shows every tile under root in the current palette (Accessibility::colorBlindPalette).
void ApplyPalette(Platform::GameObject* root);

// The water meshes of the five surface kinds, empty (every height 0), in the surface's own frame.
std::shared_ptr<Platform::Mesh> StraightWaterMesh();
std::shared_ptr<Platform::Mesh> CornerWaterMesh();
std::shared_ptr<Platform::Mesh> TeeWaterMesh();
std::shared_ptr<Platform::Mesh> CrossWaterMesh();
std::shared_ptr<Platform::Mesh> LongStraightWaterMesh();

} // namespace Kelvo::TileTemplates
