/*
 * Builds the level backgrounds from code: a coloured ground, water bodies joined to the board by
 * long pipes, animated props for the theme and a camera marker for the ending. RegisterAll
 * registers a builder under each stored design's lower-case name; when it runs, the builder loads
 * the design and hands it to Build. Build reads the source and finish cells to place pipes and
 * ponds, puts in default ponds where the design yields none, and then adds the theme's props.
 * Meshes are flat layers seen from above, kept apart by small height steps.
 */
#include "presentation/Scenery.h"

#include "presentation/ArtMeshes.h"
#include "presentation/EndingCameraPos.h"
#include "presentation/WaterMeshAnim.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/TileTemplates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <tuple>

namespace Kelvo::Scenery {

namespace {

using Art::Disc;
using Art::MeshBuilder;
using Art::Mix;
using Art::Ring;
using Art::RoundedRect;

constexpr float kPi = 3.14159265358979f;
// The scenery's ground lies this far under the tiles, like the plain ground.
constexpr float kGroundY = -1.5f;
// Long pipes reach 6 units either side of a centre 6.5 units out from the tile they serve.
constexpr float kPipeOut = 6.5f;
// The pipe's centre distance plus its half length: 6.5 + 6 = 12.5. It has to change together with
// kPipeOut, or the ponds part from the pipe ends.
constexpr float kPipeFarEnd = 12.5f;
constexpr float kPondRadius = 2.1f;

// Gives the points in a braced list a type: a range-for over plain nested braces could not deduce
// one.
Vector3 At(float x, float y, float z) {
    return {x, y, z};
}
// Angle 0 points along x. Callers use the second component as z on the ground.
Vector2 Dir(float radians) {
    return {std::cos(radians), std::sin(radians)};
}
// Scales the colour channels only, so alpha stays as it was.
Color Darker(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// A small seeded generator so every scene looks the same on every run.
struct Lcg {
    // Starts as the seed. Each Next call moves it on, so an extra call shifts every value drawn
    // after it.
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including
        // 1; a state of 0x80000000 gives 0.5.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct Look {
    Color centre, mid, edge; // ground from under the board out to the rim
    Color water, shore;
    float reach; // ground colour blend distance
};

Look LookOf(Theme theme) {
    switch (theme) {
    case Theme::Meadow:
        return {Rgb(0.93f, 0.86f, 0.62f), Rgb(0.66f, 0.8f, 0.42f), Rgb(0.36f, 0.6f, 0.3f),
                Rgb(0.3f, 0.62f, 0.95f),  Rgb(0.86f, 0.8f, 0.55f), 11.0f};
    case Theme::Desert:
        return {Rgb(0.98f, 0.86f, 0.6f), Rgb(0.93f, 0.68f, 0.4f), Rgb(0.7f, 0.38f, 0.22f),
                Rgb(0.2f, 0.7f, 0.8f),   Rgb(0.55f, 0.7f, 0.35f), 12.0f};
    case Theme::Snow:
        return {Rgb(0.96f, 0.97f, 1.0f), Rgb(0.86f, 0.9f, 0.97f), Rgb(0.66f, 0.74f, 0.86f),
                Rgb(0.45f, 0.7f, 0.92f), Rgb(0.8f, 0.9f, 0.98f),  12.0f};
    case Theme::Farm:
        return {Rgb(0.9f, 0.84f, 0.6f),  Rgb(0.6f, 0.76f, 0.38f), Rgb(0.42f, 0.6f, 0.28f),
                Rgb(0.28f, 0.58f, 0.9f), Rgb(0.7f, 0.6f, 0.4f),   10.0f};
    }
    // Reached by a value with no case above. Meadow has one, so this call ends there.
    return LookOf(Theme::Meadow);
}

// White leaves the vertex colours as they are, because the shader multiplies the two. Every call
// makes a new material, so objects that share a mesh still have materials of their own.
std::shared_ptr<Material> VertexColours(const std::string& name) {
    auto m = std::make_shared<Material>("Standard");
    m->name = name;
    m->SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    return m;
}

// The default order -9 lies between the ground's -10 and the ponds' -8; props pass higher values.
// The position is local to the parent, so a child moves, turns and scales with it.
GameObject* MeshObject(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                       const Vector3& at, int order = -9) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(VertexColours(name));
    r->sortingOrder = order;
    return go;
}

// ---- meshes -----------------------------------------------------------------------------------------

// Rings of colour from the middle out, with the theme's scatter away from the board.
std::shared_ptr<Mesh> GroundMesh(Theme theme) {
    const Look look = LookOf(theme);
    MeshBuilder mb;
    constexpr int segments = 32;
    // The radii must rise from 0: the zero entry becomes the single centre vertex, and each later
    // one a ring of 32 vertices joined to the one before.
    const float radii[] = {0.0f, 3.0f, 6.0f, 9.0f, 13.0f, 18.0f, 26.0f, 40.0f, 70.0f};
    const auto colorAt = [&](float r) {
        // The mid colour is reached at 45% of look.reach and the edge colour from the full reach
        // on. In Meadow (reach 11) the ring at radius 6 has t = 0.545, so it is about 17% of the
        // way from mid to edge.
        const float t = std::clamp(r / look.reach, 0.0f, 1.0f);
        return t < 0.45f ? Mix(look.centre, look.mid, t / 0.45f)
                         : Mix(look.mid, look.edge, (t - 0.45f) / 0.55f);
    };
    std::vector<int> prev;
    for (const float r : radii) {
        std::vector<int> ring;
        if (r == 0.0f) {
            ring.push_back(mb.Add({0.0f, kGroundY, 0.0f}, {0, 1, 0}, colorAt(0.0f)));
        } else {
            for (int k = 0; k < segments; ++k) {
                const Vector2 p = Dir(2.0f * kPi * static_cast<float>(k) / segments) * r;
                ring.push_back(mb.Add({p.x, kGroundY, p.y}, {0, 1, 0}, colorAt(r)));
            }
        }
        // A single previous vertex means the centre, closed with a fan of triangles; two full
        // rings are joined by quads. On the first pass prev is empty and nothing is joined. The
        // modulo leads from vertex 31 back to vertex 0.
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
    // A fixed seed for each theme. Items draw differing numbers of values, so changing one branch
    // also moves the items that come after it.
    Lcg random{0x5eed0000u + static_cast<std::uint32_t>(theme) * 7919u};
    // Just over the ground, so that the flat scatter does not share its plane.
    const float y = kGroundY + 0.01f;
    for (int i = 0; i < 120; ++i) {
        // Distances are spread evenly from 3 to 20, which keeps item centres away from the middle
        // of the board and sets them closer together near it than far out.
        const Vector2 at = Dir(2.0f * kPi * random.Next()) * (3.0f + 17.0f * random.Next());
        const Vector3 p(at.x, y, at.y);
        const float size = 0.14f + 0.2f * random.Next();
        const float pick = random.Next();
        switch (theme) {
        case Theme::Meadow:
            // One draw shares out the kinds: 55% bushes, 25% pale flowers and 20% pink ones.
            if (pick < 0.55f) {
                const Color leaf = Mix(Rgb(0.3f, 0.55f, 0.25f), Rgb(0.2f, 0.42f, 0.18f), random.Next());
                // The shifted dark disc serves as a shadow and lies lowest. The bush is 0.005
                // higher and covers it except on the side towards positive x and negative z.
                Disc(mb, p + Vector3(0.05f, 0, -0.05f), size, 12, Darker(leaf, 0.65f), Darker(leaf, 0.55f));
                Disc(mb, p + Vector3(0, 0.005f, 0), size * 0.9f, 12, Mix(leaf, look.mid, 0.45f), leaf);
            } else {
                const Color petal = pick < 0.8f ? Rgb(1.0f, 0.95f, 0.9f) : Rgb(0.95f, 0.45f, 0.6f);
                Disc(mb, p, size * 0.45f, 6, Rgb(1.0f, 0.85f, 0.3f), petal);
            }
            break;
        case Theme::Desert:
            // Half of the items are rocks, 30% cacti and the other 20% rings in the sand. Seven
            // segments give the rocks their angular outline.
            if (pick < 0.5f) {
                const Color rock = Mix(Rgb(0.72f, 0.45f, 0.3f), Rgb(0.55f, 0.33f, 0.22f), random.Next());
                Disc(mb, p + Vector3(0.06f, 0, -0.06f), size * 1.3f, 7, Darker(rock, 0.6f),
                     Darker(rock, 0.5f));
                Disc(mb, p + Vector3(0, 0.005f, 0), size * 1.2f, 7, Mix(rock, Rgb(1, 0.9f, 0.8f), 0.3f),
                     rock);
            } else if (pick < 0.8f) {
                // A cactus: a rounded trunk with two arms, seen from above.
                const Color green = Rgb(0.3f, 0.58f, 0.32f);
                RoundedRect(mb, p, size * 0.35f, size * 1.2f, size * 0.3f, green);
                RoundedRect(mb, p + Vector3(size * 0.5f, 0.004f, size * 0.2f), size * 0.45f, size * 0.22f,
                            size * 0.2f, Darker(green, 0.85f));
                RoundedRect(mb, p + Vector3(-size * 0.5f, 0.004f, -size * 0.3f), size * 0.45f, size * 0.22f,
                            size * 0.2f, Darker(green, 0.85f));
            } else {
                Ring(mb, p, size * 0.8f, size * 1.1f, 10, Darker(look.mid, 0.85f), look.mid);
            }
            break;
        case Theme::Snow:
            // A little over half are pines; the rest are snow patches whose rim takes the ground's
            // mid colour and so blends in.
            if (pick < 0.55f) {
                // A snowy pine: dark green star of needles with snow on top.
                const Color pine = Rgb(0.16f, 0.4f, 0.3f);
                Disc(mb, p + Vector3(0.08f, 0, -0.08f), size * 1.3f, 8, Darker(look.edge, 0.7f),
                     Darker(look.edge, 0.6f));
                Disc(mb, p + Vector3(0, 0.004f, 0), size * 1.2f, 8, Mix(pine, Rgb(1, 1, 1), 0.25f), pine);
                Disc(mb, p + Vector3(0, 0.008f, 0), size * 0.55f, 8, Rgb(1, 1, 1), Rgb(0.88f, 0.93f, 1.0f));
            } else {
                Disc(mb, p, size * 1.6f, 14, Rgb(1, 1, 1), look.mid);
            }
            break;
        case Theme::Farm:
            // 30% field strips, 40% bushes and 30% bales.
            if (pick < 0.3f) {
                // A field strip with furrows.
                const Color soil = Rgb(0.62f, 0.45f, 0.28f);
                RoundedRect(mb, p, size * 5.0f, size * 3.0f, 0.1f, soil);
                // Five rows, 1.1 * size apart, so they grow with the strip; for size 0.3 they lie
                // at -0.66, -0.33, 0, 0.33 and 0.66 from its centre.
                for (int row = -2; row <= 2; ++row)
                    RoundedRect(mb, p + Vector3(0, 0.004f, row * size * 1.1f), size * 4.6f, size * 0.22f,
                                0.05f, Rgb(0.5f, 0.72f, 0.3f));
            } else if (pick < 0.7f) {
                const Color leaf = Rgb(0.28f, 0.52f, 0.24f);
                Disc(mb, p + Vector3(0.05f, 0, -0.05f), size, 12, Darker(leaf, 0.6f), Darker(leaf, 0.5f));
                Disc(mb, p + Vector3(0, 0.005f, 0), size * 0.9f, 12, Mix(leaf, look.mid, 0.4f), leaf);
            } else {
                // A hay bale.
                Disc(mb, p, size * 0.7f, 12, Rgb(0.98f, 0.86f, 0.45f), Rgb(0.82f, 0.66f, 0.28f));
            }
            break;
        }
    }
    // The scatter reaches out to 20, so the bands are raised another 0.02 to lie over the items
    // beyond 17.
    if (theme == Theme::Desert) {
        // Canyon walls: dark bands round the far rim.
        Ring(mb, {0.0f, y + 0.02f, 0.0f}, 17.0f, 19.0f, 40, Rgb(0.78f, 0.45f, 0.28f),
             Rgb(0.55f, 0.28f, 0.18f));
        // Begins at 19, where the first band ends, with the same 40 segments so that the two edges
        // meet.
        Ring(mb, {0.0f, y + 0.02f, 0.0f}, 19.0f, 40.0f, 40, Rgb(0.6f, 0.32f, 0.2f), Rgb(0.5f, 0.26f, 0.16f));
    }
    return mb.Build(std::string("Ground") + ThemeName(theme));
}

// The shore ring starts where the water disc ends, and each further layer is raised by 0.002 to
// show over the last. A frozen pond has a pale centre and a dark hole, which stays inside the ice:
// its farthest point is 0.72 + 0.8 = 1.52 from the centre, within the radius of 2.1.
std::shared_ptr<Mesh> PondMesh(const Look& look, bool frozen) {
    MeshBuilder mb;
    Ring(mb, {0, 0, 0}, kPondRadius, kPondRadius + 0.45f, 28, Darker(look.shore, 0.9f), look.shore);
    const Color deep = frozen ? Rgb(0.75f, 0.88f, 0.98f) : Darker(look.water, 0.75f);
    Disc(mb, {0, 0.002f, 0}, kPondRadius, 28, deep, Mix(look.water, Rgb(1, 1, 1), 0.25f));
    if (frozen)
        Disc(mb, {0.6f, 0.004f, -0.4f}, 0.8f, 18, Darker(look.water, 0.8f), look.water); // a hole in the ice
    return mb.Build("Pond");
}

std::shared_ptr<Mesh> Blob(const Color& inner, const Color& outer, float radius, int segments = 12) {
    MeshBuilder mb;
    Disc(mb, {0, 0, 0}, radius, segments, inner, outer);
    return mb.Build("Blob");
}

// Sets flat blades round a hub at equal angles: four make windmill sails, eight a mill wheel, two
// a pair of wings or a vane.
std::shared_ptr<Mesh> Blades(int count, float length, float width, const Color& color) {
    MeshBuilder mb;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        // Centres each blade at half its length plus 0.1, so a sail of length 2.2 runs from 0.1 to
        // 2.3. The hub disc added after the loop closes the gap in the middle.
        const Vector2 d = Dir(a) * (length * 0.5f + 0.1f);
        // Straight blades: rounded rects turned by building their corners along the blade.
        const Vector3 c(d.x, 0.0f, d.y);
        const Vector3 along(std::cos(a), 0.0f, std::sin(a));
        const Vector3 across(-along.z, 0.0f, along.x);
        const int p0 =
            mb.Add(c - along * (length * 0.5f) - across * (width * 0.5f), {0, 1, 0}, Darker(color, 0.8f));
        const int p1 = mb.Add(c + along * (length * 0.5f) - across * (width * 0.5f), {0, 1, 0}, color);
        const int p2 = mb.Add(c + along * (length * 0.5f) + across * (width * 0.5f), {0, 1, 0}, color);
        const int p3 =
            mb.Add(c - along * (length * 0.5f) + across * (width * 0.5f), {0, 1, 0}, Darker(color, 0.8f));
        mb.Quad(p0, p1, p2, p3);
    }
    Disc(mb, {0, 0.01f, 0}, 0.16f, 10, Rgb(0.5f, 0.35f, 0.2f), Rgb(0.35f, 0.22f, 0.12f));
    return mb.Build("Blades");
}

// Shadow, walls and roof are stacked 0.004 apart. The shadow is shifted the same way as those of
// the ground's scatter, so that the light seems to come from one side.
std::shared_ptr<Mesh> Box(float hx, float hz, const Color& color, const Color& roof) {
    MeshBuilder mb;
    RoundedRect(mb, {0.06f, 0, -0.06f}, hx, hz, 0.05f, Darker(color, 0.45f));
    RoundedRect(mb, {0, 0.004f, 0}, hx, hz, 0.05f, color);
    RoundedRect(mb, {0, 0.008f, 0}, hx * 0.92f, hz * 0.45f, 0.04f, roof);
    return mb.Build("Box");
}

// ---- animation ---------------------------------------------------------------------------------------

AnimCurve Curve(Transform* target, AnimProperty property, std::vector<std::pair<float, Vector3>> keys,
                bool smooth = true) {
    AnimCurve c;
    c.target = target;
    c.property = property;
    c.smooth = smooth;
    // Positions, angles and scales need three components, so w is 0. Colour curves also need an
    // alpha and a renderer, and are filled in by hand where they are used.
    for (const auto& [t, v] : keys)
        c.keys.push_back({t, Vector4(v, 0.0f)});
    return c;
}

// Adds a new component holding a single clip. The length must equal the time of the curves' last
// key, as it does in the calls below; otherwise a loop would restart before or after the motion
// ends.
void Animate(GameObject* holder, const char* name, float length, AnimWrap wrap,
             std::vector<AnimCurve> curves) {
    auto* anim = holder->AddComponent<Animation>();
    AnimClip clip;
    clip.name = name;
    clip.length = length;
    clip.wrap = wrap;
    clip.curves = std::move(curves);
    anim->AddClip(std::move(clip));
}

// A full turn about the vertical axis, linear.
AnimCurve Spin(Transform* t, float length, bool clockwise = true) {
    // The last key, 360 degrees, looks the same as the first, so a loop shows no jump, and keys at
    // even steps without smoothing keep the speed constant. For length 8 the quarter turns fall at
    // times 2, 4, 6 and 8; s makes the angles negative for the other direction.
    const float s = clockwise ? 1.0f : -1.0f;
    return Curve(t, AnimProperty::LocalEuler,
                 {{0.0f, {0, 0, 0}},
                  {length * 0.25f, {0, 90 * s, 0}},
                  {length * 0.5f, {0, 180 * s, 0}},
                  {length * 0.75f, {0, 270 * s, 0}},
                  {length, {0, 360 * s, 0}}},
                 false);
}

GameObject* Duck(Transform* parent, float radius, float length, float phase) {
    static const std::shared_ptr<Mesh> body = [] {
        MeshBuilder mb;
        RoundedRect(mb, {0, 0, 0}, 0.22f, 0.14f, 0.12f, Rgb(1.0f, 1.0f, 0.96f));
        Disc(mb, {0.18f, 0.01f, 0.0f}, 0.09f, 10, Rgb(0.25f, 0.55f, 0.3f), Rgb(0.2f, 0.45f, 0.25f));
        RoundedRect(mb, {0.29f, 0.012f, 0.0f}, 0.05f, 0.03f, 0.02f, Rgb(1.0f, 0.6f, 0.15f));
        return mb.Build("Duck");
    }();
    // The duck has no motion of its own: it sits radius units from an empty pivot at the parent's
    // centre, and turning the pivot carries it round. The radius has to stay below kPondRadius to
    // keep it on the water.
    GameObject* pivot = GameObject::Create("DuckPath", parent);
    pivot->transform()->SetLocalEulerAngles({0, phase, 0});
    GameObject* duck = MeshObject("Duck", pivot->transform(), body, {radius, 0.05f, 0}, -6);
    // The body is modelled with its head towards x, which here points away from the pivot; the
    // quarter turn lays it along the circle.
    duck->transform()->SetLocalEulerAngles({0, 90, 0});
    Animate(pivot, "Swim", length, AnimWrap::Loop, {Spin(pivot->transform(), length, false)});
    return duck;
}

// ---- the water bodies and the pipes -------------------------------------------------------------------

struct PipeEnd {
    Vector3 tile;    // the tile's centre, in the board's frame before it turns
    Vector3 outward; // unit, along the board
};

// Where the tile of `cell` opens farthest from the board's origin, as the level will find it.
std::optional<PipeEnd> FarEnd(const LevelScriptableObject& design, const ScriptableObjStruct& cell) {
    if (cell.IsSpecial())
        return std::nullopt; // special tiles get no long pipe
    // The connectors are read from the tile's template, so the level's own tiles need not exist
    // yet. A missing template, or one without a WaterMeshAnim, gives no pipe end.
    const GameObject* tileTemplate = Resources::LoadTemplate(TileTemplates::PathFor(cell.ShapeType));
    const WaterMeshAnim* water =
        tileTemplate ? tileTemplate->GetComponentInChildren<WaterMeshAnim>(true) : nullptr;
    if (!water)
        return std::nullopt;
    // Taken off the cell's position to bring the grid round the origin. For 4 columns and 6 rows c
    // is (1.25, 0, 2.25), so a cell at (0, 0, 0) lands on (-1.25, 0, -2.25).
    const Vector3 c(static_cast<float>(design.Cols) * 0.5f - 0.75f, 0.0f,
                    static_cast<float>(design.Rows) * 0.5f - 0.75f);
    const Vector3 centre = cell.Position - c;
    const Quaternion turn = Euler(cell.Rotation);
    const Vector3 origin = tileTemplate->transform()->position();
    std::optional<PipeEnd> best;
    // Below any real distance, so the first end is taken even if it lies on the origin. On a tie
    // the earlier end stays, and with no active connector best stays empty.
    float far = -1.0f;
    for (const ModuleConnector* end : water->ListActiveConnector()) {
        const Vector3 at = centre + turn * (end->transform()->position() - origin);
        const float d = glm::length(at);
        if (d > far) {
            far = d;
            Vector3 out = turn * end->transform()->forward();
            // Keeps the direction level before it is normalised. The connector must not face
            // straight up or down, since that would leave a zero vector.
            out.y = 0.0f;
            best = PipeEnd{centre, glm::normalize(out)};
        }
    }
    return best;
}

GameObject* LongPipe(Transform* parent, const PipeEnd& end) {
    GameObject* prefab = Resources::LoadTemplate(TileTemplates::kLongStraight);
    // Without the template there is no pipe, but Build does not use the result and still places
    // the pond.
    if (!prefab)
        return nullptr;
    GameObject* pipe = GameObject::Instantiate(prefab, parent);
    pipe->SetName("BgLongPipe");
    // With its centre 6.5 out and 6 units to either side, the pipe covers 0.5 to 12.5 units from
    // the tile's centre.
    pipe->transform()->SetLocalPosition(end.tile + end.outward * kPipeOut);
    // The template lies along x, so it is turned when the end faces along z. Rounding absorbs the
    // small errors of the rotation: -0.99999 becomes -1 and turns the pipe, 0.00001 becomes 0 and
    // does not.
    if (std::lround(end.outward.z) != 0)
        pipe->transform()->SetLocalEulerAngles({0, 90, 0});
    return pipe;
}

GameObject* Pond(Transform* parent, const char* name, const Look& look, const Vector3& at, bool frozen) {
    GameObject* pond = MeshObject(name, parent, PondMesh(look, frozen), at, -8);
    return pond;
}

// ---- scenes ---------------------------------------------------------------------------------------------

void Windmill(Transform* parent, const Vector3& at) {
    GameObject* tower = MeshObject("Windmill", parent,
                                   Blob(Rgb(0.92f, 0.88f, 0.8f), Rgb(0.6f, 0.55f, 0.5f), 0.7f, 16), at, -7);
    static const std::shared_ptr<Mesh> sails = Blades(4, 2.2f, 0.42f, Rgb(0.95f, 0.93f, 0.88f));
    // Only this child carries the spin, so the tower under it stays still.
    GameObject* rotor = MeshObject("Sails", tower->transform(), sails, {0, 0.6f, 0}, -6);
    Animate(rotor, "Turn", 4.0f, AnimWrap::Loop, {Spin(rotor->transform(), 4.0f)});
}

void Meadow(Transform* root, const Look& look, GameObject* pond) {
    Windmill(root, {3.4f, kGroundY + 0.02f, -1.0f});
    if (pond) {
        Duck(pond->transform(), 1.2f, 9.0f, 0.0f);
        Duck(pond->transform(), 0.7f, 7.0f, 160.0f);
    }
    // Flowers that nod in the wind.
    static const std::shared_ptr<Mesh> patch = [] {
        MeshBuilder mb;
        Lcg r{77u};
        for (int i = 0; i < 9; ++i) {
            const Vector3 p((r.Next() - 0.5f) * 1.6f, 0.0f, (r.Next() - 0.5f) * 1.2f);
            Disc(mb, p, 0.16f, 6, Rgb(1.0f, 0.85f, 0.3f), i % 2 ? Rgb(0.95f, 0.4f, 0.55f) : Rgb(1, 1, 1));
        }
        return mb.Build("Flowers");
    }();
    for (const Vector3 at : {At(-3.3f, kGroundY + 0.02f, 1.5f), At(3.0f, kGroundY + 0.02f, 2.6f)}) {
        GameObject* flowers = MeshObject("Flowers", root, patch, at, -7);
        // Stretches the patch along x while flattening it along z, then runs back the same way, so
        // the swing has no jump.
        Animate(flowers, "Nod", 2.0f, AnimWrap::PingPong,
                {Curve(flowers->transform(), AnimProperty::LocalScale,
                       {{0.0f, {1, 1, 1}}, {2.0f, {1.2f, 1, 0.85f}}})});
    }
    (void)look;
}

void Desert(Transform* root, const Look& look, GameObject* pond) {
    // A tumbleweed rolling across the sand.
    static const std::shared_ptr<Mesh> weed = [] {
        MeshBuilder mb;
        Ring(mb, {0, 0, 0}, 0.25f, 0.42f, 12, Rgb(0.72f, 0.55f, 0.3f), Rgb(0.55f, 0.4f, 0.2f));
        Disc(mb, {0, 0.005f, 0}, 0.25f, 12, Rgb(0.82f, 0.66f, 0.4f), Rgb(0.66f, 0.5f, 0.28f));
        return mb.Build("Tumbleweed");
    }();
    // Two nested objects, because path and spin are separate clips of different lengths: the track
    // carries the position, its child the turning. The track runs from z -12 to z 12 and jumps
    // back when its loop restarts.
    GameObject* track = GameObject::Create("TumbleweedTrack", root);
    GameObject* roll = MeshObject("Tumbleweed", track->transform(), weed, {0, 0, 0}, -6);
    Animate(track, "Roll", 7.0f, AnimWrap::Loop,
            {Curve(track->transform(), AnimProperty::LocalPosition,
                   {{0.0f, {-3.6f, kGroundY + 0.05f, -12.0f}},
                    {3.5f, {-3.3f, kGroundY + 0.6f, 0.0f}},
                    {7.0f, {-3.8f, kGroundY + 0.05f, 12.0f}}})});
    Animate(roll, "Spin", 1.2f, AnimWrap::Loop, {Spin(roll->transform(), 1.2f)});
    // A vulture circling high over the canyon.
    GameObject* circle = GameObject::Create("VultureCircle", root);
    // The empty centre of the circle. The vulture sits 1.6 units from it, so the spin sweeps it
    // between x 1.8 and x 5.0.
    circle->transform()->SetLocalPosition({3.4f, 3.0f, 0.0f});
    static const std::shared_ptr<Mesh> vulture = Blades(2, 1.3f, 0.28f, Rgb(0.25f, 0.18f, 0.14f));
    MeshObject("Vulture", circle->transform(), vulture, {1.6f, 0, 0}, 5);
    Animate(circle, "Circle", 8.0f, AnimWrap::Loop, {Spin(circle->transform(), 8.0f)});
    // The oasis shimmers.
    if (pond)
        if (auto* r = pond->GetComponent<MeshRenderer>()) {
            // A colour curve aims at a renderer and a named material property instead of a
            // transform, so Curve does not fit here. The first key, white, shows the pond's own
            // colours.
            AnimCurve shimmer;
            shimmer.renderer = r;
            shimmer.property = AnimProperty::MaterialColor;
            shimmer.materialProperty = "_Color";
            shimmer.keys = {{0.0f, Vector4(1, 1, 1, 1)}, {1.5f, Vector4(0.85f, 1.0f, 1.05f, 1)}};
            Animate(pond, "Shimmer", 1.5f, AnimWrap::PingPong, {shimmer});
        }
    (void)look;
}

void Snow(Transform* root, const Look& look) {
    // A cabin with smoke puffs rising from its chimney.
    GameObject* cabin =
        MeshObject("Cabin", root, Box(1.0f, 0.75f, Rgb(0.55f, 0.34f, 0.2f), Rgb(0.97f, 0.98f, 1.0f)),
                   {-3.6f, kGroundY + 0.02f, -1.5f}, -7);
    static const std::shared_ptr<Mesh> puff = Blob(Rgb(0.98f, 0.98f, 1.0f), Rgb(0.8f, 0.84f, 0.9f), 0.35f);
    // The puffs share one path; three different lengths keep them from rising as one.
    const float lengths[] = {2.6f, 3.1f, 3.7f};
    for (float length : lengths) {
        GameObject* smoke = MeshObject("Smoke", cabin->transform(), puff, {0.5f, 0.3f, 0.3f}, 4);
        auto* r = smoke->GetComponent<MeshRenderer>();
        AnimCurve fade;
        fade.renderer = r;
        fade.property = AnimProperty::MaterialColor;
        fade.materialProperty = "_Color";
        // Alpha is 0 when the puff reaches the top, so its jump back to the chimney at the loop's
        // restart is not seen.
        fade.keys = {{0.0f, Vector4(1, 1, 1, 0.9f)}, {length, Vector4(1, 1, 1, 0.0f)}};
        Animate(smoke, "Rise", length, AnimWrap::Loop,
                {Curve(smoke->transform(), AnimProperty::LocalPosition,
                       {{0.0f, {0.5f, 0.3f, 0.3f}}, {length, {0.9f, 3.0f, 0.9f}}}),
                 Curve(smoke->transform(), AnimProperty::LocalScale,
                       {{0.0f, {0.5f, 1, 0.5f}}, {length, {1.6f, 1, 1.6f}}}),
                 fade});
    }
    // A snowman whose hat bobs.
    GameObject* snowman = MeshObject("Snowman", root, Blob(Rgb(1, 1, 1), Rgb(0.82f, 0.86f, 0.94f), 0.55f, 16),
                                     {3.4f, kGroundY + 0.02f, 1.2f}, -7);
    // The clip moves the head; the hat is its child and goes along.
    GameObject* head =
        MeshObject("Head", snowman->transform(), Blob(Rgb(1, 1, 1), Rgb(0.85f, 0.88f, 0.95f), 0.35f, 14),
                   {0.0f, 0.4f, 0.35f}, -6);
    MeshObject("Hat", head->transform(), Blob(Rgb(0.2f, 0.2f, 0.25f), Rgb(0.1f, 0.1f, 0.12f), 0.2f, 10),
               {0, 0.2f, 0.05f}, -5);
    Animate(head, "Bob", 1.2f, AnimWrap::PingPong,
            {Curve(head->transform(), AnimProperty::LocalPosition,
                   {{0.0f, {0.0f, 0.4f, 0.35f}}, {1.2f, {0.0f, 0.8f, 0.4f}}})});
    (void)look;
}

void Farm(Transform* root, const Look& look, GameObject* pond) {
    // The watermill by the pond the level drains into: the water turns it at the win.
    if (pond) {
        // Placed in the pond's frame, so the mill follows the pond to wherever the design's finish
        // puts it.
        GameObject* mill = MeshObject("MillHouse", pond->transform(),
                                      Box(0.9f, 0.7f, Rgb(0.85f, 0.8f, 0.7f), Rgb(0.7f, 0.3f, 0.22f)),
                                      {-2.6f, 0.05f, 1.2f}, -6);
        static const std::shared_ptr<Mesh> wheel = Blades(8, 1.4f, 0.2f, Rgb(0.55f, 0.36f, 0.2f));
        // Seen from the pond's centre the wheel is at x -2.6 + 1.1 = -1.5 and z 1.2 - 0.6 = 0.6.
        // That is 1.62 out and so over the water, which ends at 2.1.
        GameObject* w = MeshObject("MillWheel", mill->transform(), wheel, {1.1f, 0.2f, -0.6f}, -5);
        Animate(w, "Turn", 3.0f, AnimWrap::Loop, {Spin(w->transform(), 3.0f)});
    }
    // A red barn with a weather vane, and chickens pecking in the yard.
    GameObject* barn =
        MeshObject("Barn", root, Box(1.3f, 1.0f, Rgb(0.78f, 0.2f, 0.16f), Rgb(0.55f, 0.5f, 0.48f)),
                   {-3.7f, kGroundY + 0.02f, 1.0f}, -7);
    static const std::shared_ptr<Mesh> vane = Blades(2, 0.9f, 0.12f, Rgb(0.2f, 0.2f, 0.22f));
    GameObject* v = MeshObject("Vane", barn->transform(), vane, {0, 0.5f, 0}, -5);
    Animate(v, "Swing", 2.5f, AnimWrap::PingPong,
            {Curve(v->transform(), AnimProperty::LocalEuler, {{0.0f, {0, -40, 0}}, {2.5f, {0, 70, 0}}})});
    static const std::shared_ptr<Mesh> chicken = [] {
        MeshBuilder mb;
        Disc(mb, {0, 0, 0}, 0.16f, 10, Rgb(1, 1, 1), Rgb(0.9f, 0.88f, 0.82f));
        Disc(mb, {0.12f, 0.01f, 0}, 0.05f, 6, Rgb(0.9f, 0.2f, 0.15f), Rgb(0.8f, 0.15f, 0.1f));
        return mb.Build("Chicken");
    }();
    const Vector3 yard[] = {At(3.1f, kGroundY + 0.03f, -1.0f), At(3.5f, kGroundY + 0.03f, 0.1f),
                            At(3.0f, kGroundY + 0.03f, 1.1f)};
    float length = 0.8f;
    for (const Vector3& at : yard) {
        GameObject* hen = MeshObject("Chicken", root, chicken, at, -6);
        // The keys hold whole positions, not offsets, so they have to start from the hen's own
        // spot.
        Animate(hen, "Peck", length, AnimWrap::PingPong,
                {Curve(hen->transform(), AnimProperty::LocalPosition,
                       {{0.0f, at}, {length, at + Vector3(0.25f, 0.3f, 0.1f)}})});
        // Gives lengths of 0.8, 1.05 and 1.3, so the hens do not peck in step.
        length += 0.25f;
    }
    (void)look;
}

} // namespace

// The result becomes part of the ground reskins' template paths, so two themes must not share a
// name. A value without a case counts as Meadow, as in LookOf.
const char* ThemeName(Theme theme) {
    switch (theme) {
    case Theme::Meadow:
        return "Meadow";
    case Theme::Desert:
        return "Desert";
    case Theme::Snow:
        return "Snow";
    case Theme::Farm:
        return "Farm";
    }
    return "Meadow";
}

Theme ThemeFor(const std::string& designName) {
    int number = 0;
    // Finds the last character before the trailing digits: "Level12" gives 12, "Level12b" no
    // number. An empty name or one of digits alone yields npos and goes to the hash below.
    const auto digits = designName.find_last_not_of("0123456789");
    if (digits != std::string::npos && digits + 1 < designName.size())
        number = std::atoi(designName.c_str() + digits + 1);
    // With no number, or 0, a hash of the name picks the theme, so the same name keeps its theme
    // on every run. The mask holds the value to 16 bits, so a step is at most 65535 * 31 + 255 and
    // cannot overflow or turn negative; "ab" gives 97 * 31 + 98 = 3105.
    if (number <= 0) {
        number = 0;
        for (const unsigned char ch : designName)
            number = (number * 31 + ch) & 0xffff;
    } else {
        // Counts from 0, so that levels 1 to kLevelsPerTheme share a theme; without this the last
        // of them would fall into the next one.
        number -= 1;
    }
    return static_cast<Theme>((number / kLevelsPerTheme) % kThemeCount);
}

// Builds a theme's mesh on the first request and returns that same mesh from then on. ReskinLooks
// names it as the mesh its ground replaces and Build puts it in the scene, so a fresh mesh per
// call would break the match.
std::shared_ptr<Mesh> GroundMeshOf(Theme theme) {
    static std::map<Theme, std::shared_ptr<Mesh>> grounds;
    auto& ground = grounds[theme];
    if (!ground)
        ground = GroundMesh(theme);
    return ground;
}

// The design may be null; the scene then has no long pipes and its ponds stand at fixed places.
GameObject* Build(Theme theme, const LevelScriptableObject* design) {
    const Look look = LookOf(theme);
    GameObject* root = GameObject::Create(std::string("Scene") + ThemeName(theme));
    MeshObject("Ground", root->transform(), GroundMeshOf(theme), {0, 0, 0}, -10);

    // The long pipes at the source and the finish, with the water bodies at their far ends.
    GameObject* feedPond = nullptr;
    GameObject* drainPond = nullptr;
    if (design) {
        // Each In or Out cell with a usable end gets a pipe and a pond. If there are several of
        // one kind, all their ponds stay in the scene, but only the last is used further down.
        for (const ScriptableObjStruct& cell : design->LevelGrid) {
            if (cell.LinkType != LinkTypeEnum::In && cell.LinkType != LinkTypeEnum::Out)
                continue;
            const auto end = FarEnd(*design, cell);
            if (!end)
                continue;
            LongPipe(root->transform(), *end);
            // The pond's centre is 12.5 + 2.1 * 0.55 = 13.655 from the tile, so its water begins
            // at 11.555 and the last 0.945 units of the pipe reach over it.
            const Vector3 at = end->tile + end->outward * (kPipeFarEnd + kPondRadius * 0.55f) +
                               Vector3(0.0f, kGroundY + 0.03f, 0.0f);
            const bool feeds = cell.LinkType == LinkTypeEnum::In;
            // In Snow only the source is frozen; the drain stays open water.
            GameObject* pond = Pond(root->transform(), feeds ? "SourcePond" : "EndPond", look, at,
                                    theme == Theme::Snow && feeds);
            (feeds ? feedPond : drainPond) = pond;
        }
    }
    // Covers a null design, a design without such a cell and a cell that FarEnd turned down.
    if (!feedPond)
        feedPond = Pond(root->transform(), "SourcePond", look, {-8.0f, kGroundY + 0.03f, -3.0f},
                        theme == Theme::Snow);
    // Has to come before the ending view, which reads drainPond without a check.
    if (!drainPond)
        drainPond = Pond(root->transform(), "EndPond", look, {8.0f, kGroundY + 0.03f, 3.0f}, false);

    switch (theme) {
    case Theme::Meadow:
        Meadow(root->transform(), look, drainPond);
        break;
    case Theme::Desert:
        Desert(root->transform(), look, drainPond);
        break;
    case Theme::Snow:
        Snow(root->transform(), look);
        break;
    case Theme::Farm:
        Farm(root->transform(), look, drainPond);
        break;
    }

    // The ending view: over the water the level drains into, a little wider than the board's.
    GameObject* view = GameObject::Create("EndingCameraPos", root->transform());
    // Pond and view are both children of the root, so the local position can be used as it is.
    const Vector3 pond = drainPond->transform()->localPosition();
    // Stands 60% of the way from the scene's centre to the pond and looks straight down from
    // height 20: the default pond at x 8, z 3 gives (4.8, 20, 1.8).
    view->transform()->SetLocalPosition({pond.x * 0.6f, 20.0f, pond.z * 0.6f});
    view->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* cam = view->AddComponent<Camera>();
    cam->orthographicSize = 7.5f;
    cam->SetEnabled(false); // a marker: the main camera flies to it
    view->AddComponent<EndingCameraPos>();
    return root;
}

void RegisterAll() {
    std::error_code ec;
    // Passing the error code makes a missing levels folder an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() + "/levels", ec)) {
        if (entry.path().extension() != ".json")
            continue;
        // Loading and the choice of theme use the name with its case as stored; the lower-case
        // copy is only the template key.
        const std::string designName = entry.path().stem().string();
        std::string name = designName;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const Theme theme = ThemeFor(designName);
        // Captures copies, because the loop's variables are gone once the builder runs later. The
        // builder loads the design itself, so registering a level does not read its file.
        const auto builder = [designName, theme] {
            const auto design = LevelLoader::LoadLevelDesign(designName);
            return Build(theme, design.get());
        };
        // A path that is already registered is left alone. SceneTemplates makes the same test
        // after calling this, so its plain ground takes only the paths still free.
        for (const char* folder : {"levels_environments/", "levels_environments_original/"})
            if (!Resources::HasTemplate(folder + name))
                Resources::RegisterRecentTemplate(folder + name, builder);
    }
}

} // namespace Kelvo::Scenery
