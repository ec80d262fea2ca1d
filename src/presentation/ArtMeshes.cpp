/*
 * Builds the game's models from coloured vertices, with no image files. Shape functions append
 * vertices and triangles to a MeshBuilder, so several can be layered into one mesh before Build
 * copies the lists out. Pipe rims and their shadows come from Sweep, which drags a cross-section
 * (ProfilePoint) along a wall path (WallSample). A tile is one unit wide, centred on the origin in
 * the xz plane with y up, and flat layers are kept apart by small steps in height. Callers need
 * not care about winding, because Tri orders each triangle by its vertex normals.
 */
#include "presentation/ArtMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace Kelvo::Art {

using namespace Palette;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFloorY = 0.075f;
constexpr Vector3 kUp(0.0f, 1.0f, 0.0f);

// Plan coordinates are 2D: the second component of a Vector2 becomes z, and height is given apart.
Vector3 Flat(const Vector2& p, float y) {
    return {p.x, y, p.y};
}

// Angle 0 points along +x and a quarter turn along +z, so growing angles run anticlockwise seen
// from above.
Vector2 Dir(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

Color Darker(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A point across a rim: how far out from the channel wall, how high, which way it faces (outwards
// and up), and its colour.
struct ProfilePoint {
    float d;
    float y;
    float out;
    float up;
    Color color;
};

// Ordered from the water outwards, since Sweep joins neighbouring points. It starts at the floor
// height, so rim and floor meet without a gap, peaks at 0.165 and drops to the outline. The out
// and up values need not form a unit vector; Sweep normalises them.
const std::array<ProfilePoint, 5> kRimProfile{{
    {0.0f, kFloorY, -0.8f, 0.6f, kPipeWall},
    {0.012f, 0.14f, -0.55f, 0.84f, kPipeLip},
    {0.04f, 0.165f, 0.0f, 1.0f, kPipeTop},
    {0.068f, 0.148f, 0.6f, 0.8f, kPipeShoulder},
    {kRimWidth, 0.07f, 0.95f, 0.3f, kPipeOutline},
}};

constexpr float kShadowY = kPlateTop + 0.004f;

std::array<ProfilePoint, 2> ShadowProfile(const Color& plate) {
    // The shadow begins 0.01 inside the rim's outer edge so no plate shows between them. It fades
    // by ending in the plate's own colour, not by transparency, so the colour passed in must match
    // the plate beneath.
    return {{{kRimWidth - 0.01f, kShadowY, 0.0f, 1.0f, Mix(plate, Color{0.25f, 0.2f, 0.15f, 1.0f}, 0.4f)},
             {kRimWidth + 0.1f, kShadowY, 0.0f, 1.0f, plate}}};
}

// One sample along a channel wall: where the wall is, the vector a profile distance is measured along
// (unit, or the sum of two unit normals at a mitre), the way the rim faces, and whether it joins the
// next sample.
struct WallSample {
    Vector2 p;
    Vector2 offset;
    Vector2 normal;
    // Must be false on the last sample of an open wall, because Sweep wraps from the last sample
    // to the first and would draw a strip back across.
    bool link = true;
};

void Sweep(MeshBuilder& mb, const std::vector<WallSample>& wall, std::span<const ProfilePoint> profile) {
    const std::size_t n = wall.size();
    const std::size_t m = profile.size();
    // A grid with one row of profile points per wall sample: with 5 profile points, sample 2 and
    // point 3 are found at 2 * 5 + 3 = 13.
    std::vector<int> idx(n * m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            const ProfilePoint& pp = profile[j];
            const Vector2 at = wall[i].p + wall[i].offset * pp.d;
            const Vector3 normal = glm::normalize(Flat(wall[i].normal, 0.0f) * pp.out + kUp * pp.up);
            idx[i * m + j] = mb.Add(Flat(at, pp.y), normal, pp.color);
        }
    for (std::size_t i = 0; i < n; ++i) {
        if (!wall[i].link)
            continue;
        // The wrap closes a wall that runs all the way round, such as a junction with no open
        // side.
        const std::size_t k = (i + 1) % n;
        for (std::size_t j = 0; j + 1 < m; ++j)
            mb.Quad(idx[i * m + j], idx[k * m + j], idx[k * m + j + 1], idx[i * m + j + 1]);
    }
}

// The walls of a square core with arms to the open sides, walked round the core clockwise seen from
// above; arms reach `reach` from the centre.
std::vector<WallSample> JunctionWalls(const Sides& open, float reach) {
    struct Side {
        bool open;
        Vector2 a, b, n, t;
    };
    const float w = kWaterHalfWidth;
    const Vector2 tl(-w, w), tr(w, w), br(w, -w), bl(-w, -w);
    // The order is clockwise and matters: a and b are the corners where a side starts and ends, n
    // points outwards, and t is the walking direction. Each side's a is the b of the side before
    // it.
    const std::array<Side, 4> sides{{
        {open.up, tl, tr, {0, 1}, {1, 0}},
        {open.right, tr, br, {1, 0}, {0, -1}},
        {open.down, br, bl, {0, -1}, {-1, 0}},
        {open.left, bl, tl, {-1, 0}, {0, 1}},
    }};
    // Arms start at the edge of the core, which is already w from the centre, so only the rest of
    // the reach is added.
    const float arm = reach - w;
    std::vector<WallSample> wall;
    for (std::size_t c = 0; c < 4; ++c) {
        const Side& s = sides[c];
        const Side& p = sides[(c + 3) % 4];
        // These are the directions the rim faces just before and just after corner a. At the
        // top-left corner with up open and left closed, both are (-1, 0): the wall runs straight
        // on into the arm, and one sample is enough.
        const Vector2 arrive = p.open ? p.t : p.n;
        const Vector2 leave = s.open ? -s.t : s.n;
        if (glm::distance(arrive, leave) < 1e-4f) {
            wall.push_back({s.a, leave, leave});
        } else if (!p.open && !s.open) {
            // An outside corner of the channel: the rim rounds it.
            for (int k = 0; k <= 3; ++k) {
                // Turns the facing in steps of 30 degrees while the wall point stays put. The
                // strips shrink to a point at the water's edge, and Tri drops the empty halves.
                const float a = 0.5f * kPi * static_cast<float>(k) / 3.0f;
                const Vector2 d = arrive * std::cos(a) + leave * std::sin(a);
                wall.push_back({s.a, d, d});
            }
        } else {
            // Two arms meet: the rims are mitred.
            wall.push_back({s.a, arrive + leave, arrive, false});
            // Adding the two unit normals puts each profile point where both rims reach the same
            // distance: with up and left open, the offset is (-1, 1). The point is added twice,
            // unlinked, so that each rim keeps its own normal and the crease stays sharp.
            wall.push_back({s.a, arrive + leave, leave});
        }
        if (s.open) {
            // The unlinked sample leaves the arm's mouth open, so water can run on into the next
            // tile; the walk resumes on the other side of the arm.
            wall.push_back({s.a + s.n * arm, -s.t, -s.t, false});
            wall.push_back({s.b + s.n * arm, s.t, s.t});
        }
    }
    return wall;
}

// The two rims of a quarter ring about `centre` from angle a0 to a1 (radians), water between r0 and r1.
std::array<std::vector<WallSample>, 2> ArcWalls(const Vector2& centre, float r0, float r1, float a0, float a1,
                                                int segments) {
    // The first wall is the outer one, facing away from the centre; the second is the inner one,
    // facing towards it. The segment count must be at least 1, as it is a divisor.
    std::array<std::vector<WallSample>, 2> walls;
    for (int k = 0; k <= segments; ++k) {
        const float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(segments);
        const Vector2 d = Dir(a);
        const bool last = k == segments;
        walls[0].push_back({centre + d * r1, d, d, !last});
        walls[1].push_back({centre + d * r0, -d, -d, !last});
    }
    return walls;
}

// Straight walls along x between x0 and x1, either side of the water.
std::array<std::vector<WallSample>, 2> StraightWalls(float x0, float x1) {
    const float w = kWaterHalfWidth;
    return {{{{{x0, w}, {0, 1}, {0, 1}}, {{x1, w}, {0, 1}, {0, 1}, false}},
             {{{x1, -w}, {0, -1}, {0, -1}}, {{x0, -w}, {0, -1}, {0, -1}, false}}}};
}

void FloorQuad(MeshBuilder& mb, float x0, float z0, float x1, float z1) {
    const int a = mb.Add({x0, kFloorY, z0}, kUp, kPipeFloor);
    const int b = mb.Add({x1, kFloorY, z0}, kUp, kPipeFloor);
    const int c = mb.Add({x1, kFloorY, z1}, kUp, kPipeFloor);
    const int d = mb.Add({x0, kFloorY, z1}, kUp, kPipeFloor);
    mb.Quad(a, b, c, d);
}

// A bevelled block: u runs along the pipe, v across it.
void BevelBox(MeshBuilder& mb, const Vector2& centre, const Vector2& u, const Vector2& v, float hu, float hv,
              float yTop, float yBottom, float bevel, const Color& top, const Color& side) {
    // u and v must be unit vectors at right angles: the dot products below then give back just the
    // signs, so for the corner u - v they are 1 and -1.
    const std::array<Vector2, 4> corners{u + v, u - v, -u - v, -u + v};
    std::array<Vector3, 4> inner{};
    std::array<Vector3, 4> outer{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 cu = u * glm::dot(corners[i], u);
        const Vector2 cv = v * glm::dot(corners[i], v);
        inner[i] = Flat(centre + cu * (hu - bevel) + cv * (hv - bevel), yTop);
        outer[i] = Flat(centre + cu * hu + cv * hv, yBottom);
    }
    std::array<int, 4> t{};
    for (std::size_t i = 0; i < 4; ++i)
        t[i] = mb.Add(inner[i], kUp, top);
    mb.Quad(t[0], t[1], t[2], t[3]);
    const Color upper = Mix(top, side, 0.35f);
    // Each slope gets vertices of its own, so its normal is not shared with the top or the next
    // slope and the edges stay crisp. There is no underside.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t k = (i + 1) % 4;
        const Vector3 mid = (outer[i] + outer[k]) * 0.5f;
        // The middle of the lower edge, seen from the block's centre, gives the outward direction,
        // so hu and hv must both be above zero.
        const Vector3 out = glm::normalize(Vector3(mid.x - centre.x, 0.0f, mid.z - centre.y));
        const Vector3 normal = glm::normalize(out * 0.7f + kUp * 0.7f);
        mb.Quad(mb.Add(inner[i], normal, upper), mb.Add(inner[k], normal, upper),
                mb.Add(outer[k], normal, side), mb.Add(outer[i], normal, side));
    }
}

// Collars either side of the water, `along` from the centre in direction n.
void CollarPair(MeshBuilder& mb, const Vector2& n, float along, float halfAlong) {
    const Vector2 t(-n.y, n.x);
    const float hv = 0.075f;
    // Places the inner face of each collar exactly on the water's edge, so the collars cover the
    // rim but never narrow the channel.
    const float across = kWaterHalfWidth + hv;
    for (const float s : {1.0f, -1.0f})
        BevelBox(mb, n * along + t * (s * across), n, t, halfAlong, hv, 0.185f, 0.07f, 0.02f, kCollarTop,
                 kCollarSide);
}

void EndCollars(MeshBuilder& mb, const Sides& open) {
    const std::array<std::pair<bool, Vector2>, 4> ends{
        {{open.up, {0, 1}}, {open.down, {0, -1}}, {open.left, {-1, 0}}, {open.right, {1, 0}}}};
    // A centre of 0.455 and a half length of 0.045 make the collar span 0.41 to 0.5, flush with
    // the tile's edge where the neighbour's pipe begins.
    for (const auto& [isOpen, n] : ends)
        if (isOpen)
            CollarPair(mb, n, 0.455f, 0.045f);
}

// Corner points of a rounded rectangle, clockwise seen from above, with their outward directions.
void RoundedContour(float halfX, float halfZ, float radius, int segments, std::vector<Vector2>& points,
                    std::vector<Vector2>& outward) {
    // Centres of the corner circles. The radius must not exceed either half size, or the centres
    // would cross over and the outline fold.
    const std::array<Vector2, 4> centres{
        Vector2(halfX - radius, halfZ - radius), Vector2(halfX - radius, -halfZ + radius),
        Vector2(-halfX + radius, -halfZ + radius), Vector2(-halfX + radius, halfZ - radius)};
    for (std::size_t c = 0; c < 4; ++c) {
        // Top-right from up (90 degrees) to right (0), then on clockwise.
        const float start = 0.5f * kPi - 0.5f * kPi * static_cast<float>(c);
        // Both ends of each quarter are added, giving 4 * (segments + 1) points, 16 for 3
        // segments. Two outlines made with the same segment count can therefore be joined index by
        // index, as Plate and LockDecoration do. The points are appended; the vectors are not
        // cleared first.
        for (int k = 0; k <= segments; ++k) {
            const float a = start - 0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            points.push_back(centres[c] + Dir(a) * radius);
            outward.push_back(Dir(a));
        }
    }
}

void ArcBand(MeshBuilder& mb, const Vector3& centre, float inner, float outer, float a0, float a1,
             int segments, const Color& innerColor, const Color& outerColor) {
    int prevIn = -1;
    int prevOut = -1;
    for (int k = 0; k <= segments; ++k) {
        const float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(segments);
        const Vector2 d = Dir(a);
        const int in = mb.Add(centre + Flat(d * inner, 0.0f), kUp, innerColor);
        const int out = mb.Add(centre + Flat(d * outer, 0.0f), kUp, outerColor);
        // The first pass only lays down the starting edge, so the -1 indices are never used.
        if (k > 0)
            mb.Quad(prevIn, prevOut, out, in);
        prevIn = in;
        prevOut = out;
    }
}

// A flat bar from a to b, `halfWidth` either side.
void Bar(MeshBuilder& mb, const Vector2& a, const Vector2& b, float halfWidth, float y, const Color& color) {
    // The two ends must differ, since a zero vector cannot be normalised.
    const Vector2 d = glm::normalize(b - a);
    const Vector2 s(-d.y * halfWidth, d.x * halfWidth);
    mb.Quad(mb.Add(Flat(a + s, y), kUp, color), mb.Add(Flat(b + s, y), kUp, color),
            mb.Add(Flat(b - s, y), kUp, color), mb.Add(Flat(a - s, y), kUp, color));
}

// Deterministic scatter for the scenery.
struct Lcg {
    std::uint32_t state;
    float Next() {
        // Unsigned arithmetic wraps, as the generator needs. The top 24 bits fit a float exactly,
        // so the result is at least 0 and always below 1, and a given seed repeats the same
        // sequence.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

} // namespace

Color Mix(const Color& a, const Color& b, float t) {
    // Alpha is blended as well, and t is not clamped, so callers keep it between 0 and 1.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- MeshBuilder ---------------------------------------------------------------------------------

int MeshBuilder::Add(const Vector3& position, const Vector3& normal, const Color& color, const Vector2& uv) {
    // The four lists must grow together, because one index addresses a vertex in all of them.
    m_Positions.push_back(position);
    m_Normals.push_back(normal);
    m_Colors.push_back(color);
    m_Uvs.push_back(uv);
    return static_cast<int>(m_Positions.size()) - 1;
}

void MeshBuilder::Tri(int a, int b, int c) {
    const auto at = [this](int i) { return static_cast<std::size_t>(i); };
    const Vector3& pa = m_Positions[at(a)];
    // Its length is twice the triangle's area, so the test below drops slivers and triangles with
    // repeated points.
    const Vector3 face = glm::cross(m_Positions[at(b)] - pa, m_Positions[at(c)] - pa);
    if (glm::dot(face, face) < 1e-12f)
        return; // degenerate: nothing to draw
    const Vector3 facing = m_Normals[at(a)] + m_Normals[at(b)] + m_Normals[at(c)];
    // Clockwise seen from the facing side, as the left-handed frame draws front faces.
    if (glm::dot(face, facing) < 0.0f)
        std::swap(b, c);
    // Example: points (0,0,0), (1,0,0), (0,0,1) with upward normals give a face vector of
    // (0,-1,0), against the normals, so the last two are swapped.
    m_Triangles.insert(m_Triangles.end(), {a, b, c});
}

// Corners must follow the outline in either direction; a crossed order would fold the shape. The
// halves are checked apart, so a quad with two equal corners still yields one triangle.
void MeshBuilder::Quad(int a, int b, int c, int d) {
    Tri(a, b, c);
    Tri(a, c, d);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // The lists are copied, so the builder keeps its contents and can go on growing.
    mesh->vertices = m_Positions;
    mesh->normals = m_Normals;
    mesh->colors = m_Colors;
    mesh->uv = m_Uvs;
    mesh->triangles = m_Triangles;
    return mesh;
}

// ---- pipes ---------------------------------------------------------------------------------------

void JunctionPipe(MeshBuilder& mb, const Sides& open) {
    // A reach of 0.5 takes the rims to the tile's edge, where they meet those of the next tile.
    // The floor is the square core plus one strip per open arm; they touch without overlapping, so
    // nothing flickers.
    Sweep(mb, JunctionWalls(open, 0.5f), kRimProfile);
    const float w = kWaterHalfWidth;
    FloorQuad(mb, -w, -w, w, w);
    if (open.up)
        FloorQuad(mb, -w, w, w, 0.5f);
    if (open.down)
        FloorQuad(mb, -w, -0.5f, w, -w);
    if (open.left)
        FloorQuad(mb, -0.5f, -w, -w, w);
    if (open.right)
        FloorQuad(mb, w, -w, 0.5f, w);
    EndCollars(mb, open);
}

void JunctionShadow(MeshBuilder& mb, const Sides& open, const Color& plate) {
    const auto profile = ShadowProfile(plate);
    // Stops at the plate's edge, not the tile's, so that no shadow hangs in the gap between
    // plates.
    Sweep(mb, JunctionWalls(open, kPlateHalf), profile);
}

namespace {
constexpr int kArcSegments = 6;
// The bend turns about the tile's bottom-right corner. Its middle line has radius 0.5, so from a
// quarter to a half turn it runs from (0.5, 0) to (0, -0.5), the midpoints of the right and bottom
// edges.
const Vector2 kCornerCentre(0.5f, -0.5f);
constexpr float kArcInner = 0.5f - kWaterHalfWidth;
constexpr float kArcOuter = 0.5f + kWaterHalfWidth;
} // namespace

void CornerPipe(MeshBuilder& mb) {
    for (const auto& wall : ArcWalls(kCornerCentre, kArcInner, kArcOuter, 0.5f * kPi, kPi, kArcSegments))
        Sweep(mb, wall, kRimProfile);
    ArcBand(mb, Flat(kCornerCentre, kFloorY), kArcInner, kArcOuter, 0.5f * kPi, kPi, kArcSegments, kPipeFloor,
            kPipeFloor);
    EndCollars(mb, Sides{.down = true, .right = true});
}

void CornerShadow(MeshBuilder& mb, const Color& plate) {
    const auto profile = ShadowProfile(plate);
    // Stop the outer shadow where it would leave the plate.
    const float r = kArcOuter + kRimWidth + 0.1f;
    // Turning by this angle moves a point at radius r in from the tile's edge by r * sin(trim) =
    // 0.5 - kPlateHalf, which lands the shadow's outermost point on the plate's edge. The min
    // keeps the asin argument in range.
    const float trim = std::asin(std::min(1.0f, (0.5f - kPlateHalf) / r));
    const auto walls =
        ArcWalls(kCornerCentre, kArcInner, kArcOuter, 0.5f * kPi + trim, kPi - trim, kArcSegments);
    for (const auto& wall : walls)
        Sweep(mb, wall, profile);
}

void StubPipe(MeshBuilder& mb) {
    // The pipe enters at the left edge and ends just past the centre. StubShadow must stop at the
    // same 0.05, or the shadow and the rim would part.
    for (const auto& wall : StraightWalls(-0.5f, 0.05f))
        Sweep(mb, wall, kRimProfile);
    FloorQuad(mb, -0.5f, -kWaterHalfWidth, 0.05f, kWaterHalfWidth);
    EndCollars(mb, Sides{.left = true});
}

void StubShadow(MeshBuilder& mb, const Color& plate) {
    const auto profile = ShadowProfile(plate);
    for (const auto& wall : StraightWalls(-kPlateHalf, 0.05f))
        Sweep(mb, wall, profile);
}

void LongPipeShadow(MeshBuilder& mb, float halfLength) {
    // There is no plate to fade into here, so the fade is in alpha. Both colours share the same
    // tint, which keeps the edge from shifting in hue.
    const Color dark{0.1f, 0.12f, 0.05f, 0.3f};
    const Color clear{0.1f, 0.12f, 0.05f, 0.0f};
    const std::array<ProfilePoint, 2> profile{
        {{kRimWidth - 0.02f, -0.02f, 0.0f, 1.0f, dark}, {kRimWidth + 0.14f, -0.02f, 0.0f, 1.0f, clear}}};
    for (const auto& wall : StraightWalls(-halfLength, halfLength))
        Sweep(mb, wall, profile);
    // Equal to the distance at which the side strips begin, so the middle quad meets them without
    // a gap or a darker overlap.
    const float w = kWaterHalfWidth + kRimWidth - 0.02f;
    mb.Quad(mb.Add({-halfLength, -0.02f, -w}, kUp, dark), mb.Add({halfLength, -0.02f, -w}, kUp, dark),
            mb.Add({halfLength, -0.02f, w}, kUp, dark), mb.Add({-halfLength, -0.02f, w}, kUp, dark));
}

void LongPipe(MeshBuilder& mb, float halfLength, float collarEvery) {
    for (const auto& wall : StraightWalls(-halfLength, halfLength))
        Sweep(mb, wall, kRimProfile);
    FloorQuad(mb, -halfLength, -kWaterHalfWidth, halfLength, kWaterHalfWidth);
    CollarPair(mb, {1, 0}, halfLength - 0.045f, 0.045f);
    CollarPair(mb, {-1, 0}, halfLength - 0.045f, 0.045f);
    // The spacing must be above zero or the loop would not end. Stopping half a spacing early
    // keeps the last collar clear of the end one and absorbs rounding: for a half length of 2 and
    // a spacing of 1, collars fall at -1, 0 and 1.
    for (float x = -halfLength + collarEvery; x < halfLength - 0.5f * collarEvery; x += collarEvery)
        CollarPair(mb, {1, 0}, x, 0.06f);
}

// ---- plates --------------------------------------------------------------------------------------

PlateLook RegularPlate() {
    return {kPlateFace, kPlateCentre, kPlateEdge};
}
PlateLook FixedPlate() {
    return {kFixedTop, kFixedCentre, kFixedEdge};
}
PlateLook SourcePlate() {
    return {kSourceTop, kSourceCentre, kSourceEdge};
}
PlateLook FinishPlate() {
    return {kFinishTop, kFinishCentre, kFinishEdge};
}
// The Safe looks differ from their counterparts only in colour; Plate builds the same shape for
// any look.
PlateLook SafeFixedPlate() {
    return {kSafeFixedTop, kSafeFixedCentre, kSafeFixedEdge};
}
PlateLook SafeSourcePlate() {
    return {kSafeSourceTop, kSafeSourceCentre, kSafeSourceEdge};
}
PlateLook SafeFinishPlate() {
    return {kSafeFinishTop, kSafeFinishCentre, kSafeFinishEdge};
}

void Plate(MeshBuilder& mb, const PlateLook& look) {
    constexpr float bevel = 0.035f;
    std::vector<Vector2> outer;
    std::vector<Vector2> outward;
    RoundedContour(kPlateHalf, kPlateHalf, 0.12f, 3, outer, outward);
    std::vector<Vector2> inner;
    std::vector<Vector2> unused;
    // Taking the bevel off the radius too keeps the corner centres in place, so the slope is
    // equally wide round the corners. The segment count must match the outer outline's for the
    // points to pair up.
    RoundedContour(kPlateHalf - bevel, kPlateHalf - bevel, 0.12f - bevel, 3, inner, unused);
    const int centre = mb.Add({0.0f, kPlateTop, 0.0f}, kUp, look.centre);
    const std::size_t n = outer.size();
    std::vector<int> in(n);
    std::vector<int> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        in[i] = mb.Add(Flat(inner[i], kPlateTop), kUp, look.top);
        out[i] = mb.Add(Flat(outer[i], 0.0f), glm::normalize(Flat(outward[i], 0.0f) * 0.6f + kUp * 0.8f),
                        look.edge);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        // A fan from the centre is enough because the outline is convex; the centre colour blends
        // out to the top colour.
        mb.Tri(centre, in[i], in[k]);
        mb.Quad(in[i], in[k], out[k], out[i]);
    }
}

void Rivets(MeshBuilder& mb) {
    for (const float x : {-0.36f, 0.36f})
        for (const float z : {-0.36f, 0.36f})
            Disc(mb, {x, kPlateTop + 0.006f, z}, 0.035f, 6, kRivet, kFixedEdge);
}

void CheckerBorder(MeshBuilder& mb) {
    // A ring one cell wide of a 10 x 10 chequer; the plate shows through the light cells.
    constexpr int cells = 10;
    constexpr float half = 0.43f;
    constexpr float size = 2.0f * half / static_cast<float>(cells);
    const float y = kPlateTop + 0.004f;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // Cells with an even i + j are filled, so of the 36 border cells 18 are drawn, each
            // 0.086 wide.
            const bool border = i == 0 || j == 0 || i == cells - 1 || j == cells - 1;
            if (!border || (i + j) % 2 != 0)
                continue;
            const float x0 = -half + size * static_cast<float>(i);
            const float z0 = -half + size * static_cast<float>(j);
            mb.Quad(mb.Add({x0, y, z0}, kUp, kChecker), mb.Add({x0 + size, y, z0}, kUp, kChecker),
                    mb.Add({x0 + size, y, z0 + size}, kUp, kChecker),
                    mb.Add({x0, y, z0 + size}, kUp, kChecker));
        }
}

void ValveWheel(MeshBuilder& mb, float y) {
    const Vector3 c(0.0f, y, 0.0f);
    Ring(mb, c, 0.13f, 0.19f, 16, Darker(kValve, 0.65f), Mix(kValve, Color{1, 1, 1, 1}, 0.2f));
    // The spokes sit slightly lower than the ring and the hub and reach under both, which hides
    // their square ends.
    for (int k = 0; k < 4; ++k) {
        const float a = 0.25f * kPi + 0.5f * kPi * static_cast<float>(k);
        Bar(mb, Dir(a) * 0.04f, Dir(a) * 0.15f, 0.022f, y - 0.002f, Darker(kValve, 0.8f));
    }
    Disc(mb, c + Vector3(0.0f, 0.003f, 0.0f), 0.06f, 10, Mix(kBrass, Color{1, 1, 1, 1}, 0.4f), kBrass);
}

void LockDecoration(MeshBuilder& mb, float y) {
    // The frame along the plate's border.
    {
        std::vector<Vector2> outer;
        std::vector<Vector2> inner;
        std::vector<Vector2> unused;
        RoundedContour(kPlateHalf - 0.012f, kPlateHalf - 0.012f, 0.1f, 3, outer, unused);
        RoundedContour(kPlateHalf - 0.05f, kPlateHalf - 0.05f, 0.065f, 3, inner, unused);
        const float fy = kPlateTop + 0.008f;
        const std::size_t n = outer.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = (i + 1) % n;
            // Both outlines have the same number of points in the same order, so equal indices lie
            // opposite each other.
            mb.Quad(mb.Add(Flat(inner[i], fy), kUp, kLockFrame), mb.Add(Flat(inner[k], fy), kUp, kLockFrame),
                    mb.Add(Flat(outer[k], fy), kUp, Darker(kLockFrame, 0.7f)),
                    mb.Add(Flat(outer[i], fy), kUp, Darker(kLockFrame, 0.7f)));
        }
    }
    // The padlock in the top-left corner: shadow, shackle, outlined body, shine, keyhole.
    const Vector3 p(-0.29f, y, 0.28f);
    RoundedRect(mb, p + Vector3(0.03f, -0.01f, -0.065f), 0.145f, 0.115f, 0.045f,
                Color{0.2f, 0.16f, 0.12f, 1.0f});
    // Only the upper half circle is drawn. Its feet end behind the lock's body, which is laid on
    // top at a greater height, so the order of heights matters here.
    ArcBand(mb, p + Vector3(0.0f, 0.0f, 0.05f), 0.06f, 0.1f, 0.0f, kPi, 10, Darker(kLockShackle, 0.7f),
            kLockShackle);
    RoundedRect(mb, p + Vector3(0.0f, 0.003f, -0.045f), 0.145f, 0.11f, 0.045f, kLockDark);
    RoundedRect(mb, p + Vector3(0.0f, 0.006f, -0.045f), 0.122f, 0.088f, 0.035f, kLockBody);
    RoundedRect(mb, p + Vector3(0.0f, 0.008f, 0.01f), 0.095f, 0.018f, 0.016f,
                Mix(kLockBody, Color{1, 1, 1, 1}, 0.55f));
    Disc(mb, p + Vector3(0.0f, 0.01f, -0.05f), 0.028f, 8, kLockDark, kLockDark);
    Bar(mb, {p.x, p.z - 0.055f}, {p.x, p.z - 0.1f}, 0.011f, y + 0.01f, kLockDark);
}

// ---- devices -------------------------------------------------------------------------------------

void DeviceBasin(MeshBuilder& mb, float y, const Color& rim, const Color& inside) {
    const Vector3 c(0.0f, y, 0.0f);
    // Ring and disc share the radius 0.27 and 16 segments, so their edges coincide without cracks.
    Ring(mb, c, 0.27f, 0.34f, 16, rim, Darker(rim, 0.6f));
    Disc(mb, c, 0.27f, 16, Mix(inside, Color{1, 1, 1, 1}, 0.25f), inside);
}

void MillWheel(MeshBuilder& mb, float y) {
    for (int k = 0; k < 6; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / 6.0f;
        Bar(mb, Dir(a) * 0.05f, Dir(a) * 0.3f, 0.04f, y, kWood);
        Bar(mb, Dir(a) * 0.25f, Dir(a) * 0.3f, 0.045f, y + 0.003f, kWoodDark);
    }
    Disc(mb, {0.0f, y + 0.006f, 0.0f}, 0.08f, 8, kWood, kWoodDark);
}

void ScrewSpiral(MeshBuilder& mb, float y) {
    constexpr int steps = 24;
    constexpr float turns = 1.5f;
    int prevIn = -1;
    int prevOut = -1;
    for (int k = 0; k <= steps; ++k) {
        // 24 steps over 1.5 turns advance 22.5 degrees each. The radius grows by about 0.133 per
        // turn while the band is 0.05 wide, so a gap stays visible between the coils.
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float a = 2.0f * kPi * turns * t;
        const float r = 0.04f + 0.2f * t;
        const Color color = Mix(kBrass, Darker(kBrass, 0.6f), t);
        const int in = mb.Add(Flat(Dir(a) * r, y), kUp, color);
        const int out = mb.Add(Flat(Dir(a) * (r + 0.05f), y), kUp, Darker(color, 0.8f));
        if (k > 0)
            mb.Quad(prevIn, prevOut, out, in);
        prevIn = in;
        prevOut = out;
    }
    Disc(mb, {0.0f, y + 0.003f, 0.0f}, 0.05f, 8, kCollarTop, kBrass);
}

void GeyserVent(MeshBuilder& mb, float y) {
    Disc(mb, {0.0f, y, 0.0f}, 0.2f, 12, Color{0.95f, 0.99f, 1.0f, 1.0f}, kPool);
    // The stones reach in to 0.185 from the centre and lie slightly higher than the pool, whose
    // edge at 0.2 they partly cover.
    for (int k = 0; k < 7; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / 7.0f + 0.3f;
        const Color stone = k % 2 == 0 ? kStone : Mix(kStone, kStoneDark, 0.5f);
        Disc(mb, Flat(Dir(a) * 0.26f, y + 0.004f), 0.075f, 6, stone, kStoneDark);
    }
}

// ---- flat shapes ---------------------------------------------------------------------------------

void Disc(MeshBuilder& mb, const Vector3& centre, float radius, int segments, const Color& inner,
          const Color& outer) {
    // The centre has a vertex of its own, so the colour runs smoothly from inner to outer. At
    // least 3 segments are needed to enclose an area.
    const int c = mb.Add(centre, kUp, inner);
    std::vector<int> rim;
    for (int k = 0; k < segments; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
        rim.push_back(mb.Add(centre + Flat(Dir(a) * radius, 0.0f), kUp, outer));
    }
    for (std::size_t k = 0; k < rim.size(); ++k)
        mb.Tri(c, rim[k], rim[(k + 1) % rim.size()]);
}

void Ring(MeshBuilder& mb, const Vector3& centre, float inner, float outer, int segments,
          const Color& innerColor, const Color& outerColor) {
    // A full turn ends where it began, with a second pair of vertices on the first, so the band
    // closes without special handling.
    ArcBand(mb, centre, inner, outer, 0.0f, 2.0f * kPi, segments, innerColor, outerColor);
}

void RoundedRect(MeshBuilder& mb, const Vector3& centre, float halfX, float halfZ, float radius,
                 const Color& color, int cornerSegments) {
    std::vector<Vector2> points;
    std::vector<Vector2> unused;
    RoundedContour(halfX, halfZ, radius, cornerSegments, points, unused);
    const int c = mb.Add(centre, kUp, color);
    std::vector<int> rim;
    for (const Vector2& p : points)
        rim.push_back(mb.Add(centre + Flat(p, 0.0f), kUp, color));
    for (std::size_t k = 0; k < rim.size(); ++k)
        mb.Tri(c, rim[k], rim[(k + 1) % rim.size()]);
}

// ---- scenery -------------------------------------------------------------------------------------

std::shared_ptr<Mesh> GroundMesh() {
    MeshBuilder mb;
    constexpr float y = -1.5f;
    constexpr int segments = 28;
    const float radii[] = {0.0f, 3.0f, 6.0f, 9.0f, 13.0f, 18.0f, 26.0f, 40.0f, 70.0f};
    const auto colorAt = [](float r) {
        // The middle colour is reached at 0.45 * 11 = 4.95 units, and past 11 the edge colour
        // stays. At r = 9, t is about 0.82, which is two thirds of the way from middle to edge.
        const float t = std::clamp(r / 11.0f, 0.0f, 1.0f);
        return t < 0.45f ? Mix(kGroundCentre, kGroundMid, t / 0.45f)
                         : Mix(kGroundMid, kGroundEdge, (t - 0.45f) / 0.55f);
    };
    std::vector<int> prev;
    for (const float r : radii) {
        std::vector<int> ring;
        if (r == 0.0f) {
            ring.push_back(mb.Add({0.0f, y, 0.0f}, kUp, colorAt(0.0f)));
        } else {
            for (int k = 0; k < segments; ++k) {
                const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
                ring.push_back(mb.Add(Flat(Dir(a) * r, y), kUp, colorAt(r)));
            }
        }
        // The first ring is a single point, so the second joins it as a fan; later rings have
        // equal counts and are joined by quads.
        if (prev.size() == 1) {
            for (std::size_t k = 0; k < ring.size(); ++k)
                mb.Tri(prev[0], ring[k], ring[(k + 1) % ring.size()]);
        } else if (!prev.empty()) {
            for (std::size_t k = 0; k < ring.size(); ++k) {
                const std::size_t n = (k + 1) % ring.size();
                mb.Quad(prev[k], prev[n], ring[n], ring[k]);
            }
        }
        prev = std::move(ring);
    }
    // Bushes, pebbles and flowers, thinning towards the middle where the board lies.
    Lcg random{20261222u};
    // The order of the draws fixes the whole scene: angle, distance, size and kind, then one more
    // for a bush or a flower but none for a pebble. An added or removed draw changes everything
    // placed after it.
    for (int i = 0; i < 110; ++i) {
        const float a = 2.0f * kPi * random.Next();
        const float r = 3.0f + 15.0f * random.Next();
        const Vector2 at = Dir(a) * r;
        const float size = 0.12f + 0.14f * random.Next();
        const float yy = y + 0.01f;
        // About 60 percent become bushes, 25 percent pebbles and 15 percent flowers.
        const float pick = random.Next();
        if (pick < 0.6f) {
            // A round bush: darker rim, lighter crown.
            const Color leaf = Mix(kGroundEdge, Color{0.22f, 0.42f, 0.18f, 1.0f}, random.Next());
            Disc(mb, Flat(at + Vector2(0.04f, -0.05f), yy), size, 12, Darker(leaf, 0.7f), Darker(leaf, 0.6f));
            Disc(mb, Flat(at, yy + 0.005f), size * 0.9f, 12, Mix(leaf, kGroundMid, 0.5f), leaf);
        } else if (pick < 0.85f) {
            Disc(mb, Flat(at, yy), size * 0.45f, 9, Mix(kStone, Color{1, 1, 1, 1}, 0.35f), kStone);
        } else {
            const Color petal =
                random.Next() < 0.5f ? Color{1.0f, 0.97f, 0.9f, 1.0f} : Color{1.0f, 0.8f, 0.35f, 1.0f};
            Disc(mb, Flat(at, yy), size * 0.4f, 6, kBrass, petal);
        }
    }
    return mb.Build("Ground");
}

std::shared_ptr<Mesh> WaterfallSheet(float halfWidth) {
    struct Row {
        float y, z, spread;
    };
    const Row rows[] = {{0.0f, 0.0f, 1.0f},      {-0.015f, -0.1f, 1.04f}, {-0.05f, -0.2f, 1.1f},
                        {-0.15f, -0.28f, 1.16f}, {-0.45f, -0.33f, 1.2f},  {-1.0f, -0.36f, 1.24f}};
    constexpr std::size_t n = std::size(rows);
    MeshBuilder mb;
    std::vector<std::array<int, 3>> idx;
    for (std::size_t r = 0; r < n; ++r) {
        // The slope is taken from the row above; the top row has none, so it borrows the step to
        // the second.
        const std::size_t a = r == 0 ? 0 : r - 1;
        const std::size_t b = r == 0 ? 1 : r;
        const Vector3 along(0.0f, rows[b].y - rows[a].y, rows[b].z - rows[a].z);
        // The slope turned a quarter about x: nearly straight up where the water leaves the lip,
        // and facing -z where it falls.
        const Vector3 normal = glm::normalize(Vector3(0.0f, -along.z, along.y));
        const float v = static_cast<float>(r) / static_cast<float>(n - 1);
        std::array<int, 3> row{};
        for (int c = 0; c < 3; ++c) {
            const float u = 0.5f * static_cast<float>(c);
            // The three columns give -1, 0 and 1 times the half width, widened by the row's
            // spread. For a half width of 0.2 the bottom row reaches 0.248 to either side.
            const float x = (2.0f * u - 1.0f) * halfWidth * rows[r].spread;
            const Color color = c == 1 ? Color{1, 1, 1, 0} : Color{0.85f, 0.95f, 1.0f, 0.0f};
            row[static_cast<std::size_t>(c)] = mb.Add({x, rows[r].y, rows[r].z}, normal, color, {u, v});
        }
        idx.push_back(row);
    }
    for (std::size_t r = 0; r + 1 < n; ++r)
        for (std::size_t c = 0; c < 2; ++c)
            mb.Quad(idx[r][c], idx[r][c + 1], idx[r + 1][c + 1], idx[r + 1][c]);
    return mb.Build("WaterfallSheet");
}

std::shared_ptr<Mesh> FoamRing() {
    MeshBuilder mb;
    const Vector3 c(0.0f);
    // Both rings have alpha 0.9 at their shared radius 0.16, so the foam is strongest there and
    // fades inwards to 0.35 and outwards to nothing.
    Ring(mb, c, 0.06f, 0.16f, 14, Color{1, 1, 1, 0.35f}, Color{1, 1, 1, 0.9f});
    Ring(mb, c, 0.16f, 0.27f, 14, Color{1, 1, 1, 0.9f}, Color{1, 1, 1, 0.0f});
    return mb.Build("Foam");
}

std::shared_ptr<Mesh> SignBoard(float halfX, float halfZ) {
    MeshBuilder mb;
    RoundedRect(mb, {0.04f, -0.01f, -0.05f}, halfX + 0.04f, halfZ + 0.04f, 0.1f,
                Color{0.2f, 0.15f, 0.1f, 1.0f});
    RoundedRect(mb, {0.0f, 0.0f, 0.0f}, halfX + 0.04f, halfZ + 0.04f, 0.1f, kSignOutline);
    RoundedRect(mb, {0.0f, 0.004f, 0.0f}, halfX + 0.015f, halfZ + 0.015f, 0.08f, kSignWood);
    // The face is the smallest layer, with a corner radius of 0.05 after 0.04 is taken off, so
    // both half sizes should be at least 0.09.
    RoundedRect(mb, {0.0f, 0.008f, 0.0f}, halfX - 0.04f, halfZ - 0.04f, 0.05f, kSignFace);
    for (const float x : {-halfX + 0.01f, halfX - 0.01f})
        Disc(mb, {x, 0.012f, 0.0f}, 0.022f, 6, kCollarTop, kCollarSide);
    return mb.Build("StepSignBoard");
}

} // namespace Kelvo::Art
