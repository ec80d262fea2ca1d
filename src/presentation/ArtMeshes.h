#pragma once
// Mesh builders for the game's code-made art: pipe bodies, tile plates, decorations, the ground.
//
// Everything is shaped for the top-down orthographic camera (looking down -y, +z up the screen) and
// shaded mostly through vertex colours, with normals for the back end's soft light. Distances are in
// cells. Pipe bodies are open channels: the water surface of a tile (half width kWaterHalfWidth,
// from kWaterHeight up) lies in the channel, between rims that never cover it.
#include "platform/Platform.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Art {

// ---- palette -------------------------------------------------------------------------------------

namespace Palette {
inline constexpr Color kPipeFloor{0.24f, 0.38f, 0.42f, 1.0f};
inline constexpr Color kPipeWall{0.3f, 0.47f, 0.51f, 1.0f};
inline constexpr Color kPipeLip{0.5f, 0.72f, 0.74f, 1.0f};
inline constexpr Color kPipeTop{0.82f, 0.95f, 0.94f, 1.0f};
inline constexpr Color kPipeShoulder{0.4f, 0.64f, 0.68f, 1.0f};
inline constexpr Color kPipeOutline{0.12f, 0.22f, 0.26f, 1.0f};
inline constexpr Color kCollarTop{0.86f, 0.88f, 0.9f, 1.0f};
inline constexpr Color kCollarSide{0.36f, 0.4f, 0.46f, 1.0f};

inline constexpr Color kPlateFace{0.97f, 0.92f, 0.79f, 1.0f};
inline constexpr Color kPlateCentre{1.0f, 0.96f, 0.86f, 1.0f};
inline constexpr Color kPlateEdge{0.78f, 0.66f, 0.5f, 1.0f};
inline constexpr Color kFixedTop{0.66f, 0.72f, 0.78f, 1.0f};
inline constexpr Color kFixedCentre{0.74f, 0.79f, 0.84f, 1.0f};
inline constexpr Color kFixedEdge{0.4f, 0.45f, 0.52f, 1.0f};
inline constexpr Color kRivet{0.9f, 0.92f, 0.95f, 1.0f};
inline constexpr Color kSourceTop{1.0f, 0.68f, 0.3f, 1.0f};
inline constexpr Color kSourceCentre{1.0f, 0.78f, 0.45f, 1.0f};
inline constexpr Color kSourceEdge{0.78f, 0.4f, 0.14f, 1.0f};
inline constexpr Color kValve{0.88f, 0.2f, 0.16f, 1.0f};
inline constexpr Color kFinishTop{1.0f, 0.86f, 0.32f, 1.0f};
inline constexpr Color kFinishCentre{1.0f, 0.93f, 0.55f, 1.0f};
inline constexpr Color kFinishEdge{0.8f, 0.6f, 0.12f, 1.0f};
inline constexpr Color kChecker{0.2f, 0.17f, 0.15f, 1.0f};

inline constexpr Color kLockFrame{0.33f, 0.3f, 0.34f, 1.0f};
inline constexpr Color kLockBody{0.98f, 0.76f, 0.2f, 1.0f};
inline constexpr Color kLockShackle{0.72f, 0.74f, 0.78f, 1.0f};
inline constexpr Color kLockDark{0.35f, 0.22f, 0.08f, 1.0f};

inline constexpr Color kWood{0.62f, 0.42f, 0.24f, 1.0f};
inline constexpr Color kWoodDark{0.38f, 0.24f, 0.12f, 1.0f};
inline constexpr Color kStone{0.6f, 0.58f, 0.55f, 1.0f};
inline constexpr Color kStoneDark{0.36f, 0.34f, 0.33f, 1.0f};
inline constexpr Color kBrass{0.86f, 0.68f, 0.3f, 1.0f};
inline constexpr Color kPool{0.62f, 0.88f, 1.0f, 1.0f};

inline constexpr Color kGroundCentre{0.93f, 0.84f, 0.6f, 1.0f};
inline constexpr Color kGroundMid{0.7f, 0.8f, 0.45f, 1.0f};
inline constexpr Color kGroundEdge{0.42f, 0.62f, 0.32f, 1.0f};

inline constexpr Color kSignFace{0.99f, 0.92f, 0.74f, 1.0f};
inline constexpr Color kSignWood{0.78f, 0.5f, 0.26f, 1.0f};
inline constexpr Color kSignOutline{0.42f, 0.24f, 0.1f, 1.0f};
inline constexpr Color kSignText{0.32f, 0.18f, 0.08f, 1.0f};

inline constexpr Color kWater{0.2f, 0.55f, 0.95f, 1.0f};
inline constexpr Color kHint{1.0f, 0.88f, 0.35f, 1.0f};

// The colour-blind-safe set (after Okabe and Ito): hues that stay apart under red-green and
// blue-yellow deficiencies and differ in lightness too, so the source, the finish, fixed tiles and
// water never read as one another.
inline constexpr Color kSafeWater{0.0f, 0.45f, 0.7f, 1.0f};
inline constexpr Color kSafeSourceTop{0.84f, 0.37f, 0.0f, 1.0f};
inline constexpr Color kSafeSourceCentre{0.9f, 0.5f, 0.2f, 1.0f};
inline constexpr Color kSafeSourceEdge{0.55f, 0.22f, 0.0f, 1.0f};
inline constexpr Color kSafeFinishTop{0.94f, 0.89f, 0.26f, 1.0f};
inline constexpr Color kSafeFinishCentre{0.98f, 0.95f, 0.55f, 1.0f};
inline constexpr Color kSafeFinishEdge{0.6f, 0.55f, 0.1f, 1.0f};
inline constexpr Color kSafeFixedTop{0.38f, 0.4f, 0.44f, 1.0f};
inline constexpr Color kSafeFixedCentre{0.46f, 0.48f, 0.52f, 1.0f};
inline constexpr Color kSafeFixedEdge{0.16f, 0.17f, 0.2f, 1.0f};
} // namespace Palette

Color Mix(const Color& a, const Color& b, float t);

// ---- building ------------------------------------------------------------------------------------

// Vertices with normals, colours and uvs, and triangles that face where their vertices' normals
// point (clockwise seen from that side).
class MeshBuilder {
public:
    int Add(const Vector3& position, const Vector3& normal, const Color& color,
            const Vector2& uv = Vector2(0.0f));
    void Tri(int a, int b, int c);
    // a, b, c, d in order around the quad.
    void Quad(int a, int b, int c, int d);
    std::shared_ptr<Mesh> Build(std::string name) const;

private:
    std::vector<Vector3> m_Positions;
    std::vector<Vector3> m_Normals;
    std::vector<Color> m_Colors;
    std::vector<Vector2> m_Uvs;
    std::vector<int> m_Triangles;
};

// Which sides of a cell a pipe opens to (up is +z, right is +x).
struct Sides {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

inline constexpr float kWaterHalfWidth = 0.2f;
inline constexpr float kRimWidth = 0.1f;
inline constexpr float kPipeHalfWidth = kWaterHalfWidth + kRimWidth;
inline constexpr float kPlateHalf = 0.47f;
inline constexpr float kPlateTop = 0.03f;

// ---- pipes (a channel with rounded rims, collars at the open ends) ---------------------------------

// Arms from a square core to each open side, joined with mitres; two opposite sides make a straight.
void JunctionPipe(MeshBuilder& mb, const Sides& open);
// The quarter ring between the right and the down side.
void CornerPipe(MeshBuilder& mb);
// From the left side to just past the centre, where a device sits on it.
void StubPipe(MeshBuilder& mb);
// A long straight along x from -halfLength to halfLength with a collar every `collarEvery` units.
void LongPipe(MeshBuilder& mb, float halfLength, float collarEvery);
// A see-through soft shadow under a long pipe lying on the ground.
void LongPipeShadow(MeshBuilder& mb, float halfLength);
// Soft darkening of the plate around a pipe's outline (edgeColor is the plate colour it fades to).
void JunctionShadow(MeshBuilder& mb, const Sides& open, const Color& plate);
void CornerShadow(MeshBuilder& mb, const Color& plate);
void StubShadow(MeshBuilder& mb, const Color& plate);

// ---- plates and decorations ------------------------------------------------------------------------

struct PlateLook {
    Color top;
    Color centre;
    Color edge;
};
PlateLook RegularPlate();
PlateLook FixedPlate();
PlateLook SourcePlate();
PlateLook FinishPlate();
PlateLook SafeFixedPlate();
PlateLook SafeSourcePlate();
PlateLook SafeFinishPlate();

// A bevelled rounded square under the pipe, top at kPlateTop.
void Plate(MeshBuilder& mb, const PlateLook& look);
// Four round bolt heads in the corners of a fixed tile's plate.
void Rivets(MeshBuilder& mb);
// A chequered finish line along the plate's border.
void CheckerBorder(MeshBuilder& mb);
// A hand wheel over the middle of the source tile.
void ValveWheel(MeshBuilder& mb, float y);
// The lock: an iron frame along the plate's border and a padlock in the top-left corner.
void LockDecoration(MeshBuilder& mb, float y);

// Devices of the one-ended tiles, centred on the tile.
void DeviceBasin(MeshBuilder& mb, float y, const Color& rim, const Color& inside);
void MillWheel(MeshBuilder& mb, float y);
void ScrewSpiral(MeshBuilder& mb, float y);
void GeyserVent(MeshBuilder& mb, float y);

// A flat disc (fan) and a flat ring, facing up.
void Disc(MeshBuilder& mb, const Vector3& centre, float radius, int segments, const Color& inner,
          const Color& outer);
void Ring(MeshBuilder& mb, const Vector3& centre, float inner, float outer, int segments,
          const Color& innerColor, const Color& outerColor);
// A flat rounded rectangle facing up.
void RoundedRect(MeshBuilder& mb, const Vector3& centre, float halfX, float halfZ, float radius,
                 const Color& color, int cornerSegments = 3);

// ---- scenery ---------------------------------------------------------------------------------------

// The ground under the board: a wide disc shading from warm sand in the middle to grass, with tufts
// and pebbles scattered away from the board.
std::shared_ptr<Mesh> GroundMesh();
// The waterfall's sheet: from the pipe end (origin) out along -z and down; uv.y runs along the flow.
std::shared_ptr<Mesh> WaterfallSheet(float halfWidth);
// A foam ring where the waterfall lands.
std::shared_ptr<Mesh> FoamRing();
// The move sign's board, in its local xz plane facing +y.
std::shared_ptr<Mesh> SignBoard(float halfX, float halfZ);

} // namespace Kelvo::Art
