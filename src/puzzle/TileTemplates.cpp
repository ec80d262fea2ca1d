/*
 * Builds in code the objects a board is made of: tiles, background pipes, dust and waterfalls.
 * RegisterAll ties each resource path to a builder, and for a tile that is a recipe of shape,
 * water mesh and pipe ends run through BuildTile with a grid class and a water surface class.
 * BuildTile stacks plates, pipe, locks and water under one root and hands the parts to the grid;
 * the one-ended tiles then get a device on top. Pipes share one material and the other art
 * another, while each water surface starts with a material of its own. Plates for all roles are
 * built up front, and TileLook switches between them at Start and again whenever ApplyPalette
 * runs.
 */
#include "puzzle/TileTemplates.h"

#include "platform/Platform.h"
#include "presentation/Accessibility.h"
#include "presentation/ArtMeshes.h"
#include "presentation/WaterMeshAnimKinds.h"
#include "presentation/Waterfall.h"
#include "presentation/Watermill.h"
#include "puzzle/CornerGrid.h"
#include "puzzle/OneEndedGrids.h"
#include "puzzle/StraightGrid.h"
#include "puzzle/TeeGrid.h"

#include <array>
#include <cmath>
#include <vector>

namespace Kelvo::TileTemplates {
namespace {

using Type = ModuleConnectorType;

// Half the width of the water inside a pipe; the pipe's channel is as wide.
constexpr float kWaterHalfWidth = Art::kWaterHalfWidth;

// Removes the dust puff once it has shown.
class DustPuff final : public Component {
public:
    // Matches the burst made in BuildDust: 0.05 s of emission plus 0.45 s of particle life is 0.5
    // s. If either grows there, this has to grow too, or the last particles vanish in mid-air.
    float lifetime = 0.5f;
    void Start() override { GameObject::Destroy(gameObject(), lifetime); }
};

// ---- mesh building ---------------------------------------------------------------------------

std::shared_ptr<Mesh> NewMesh(std::string name, std::vector<Vector3> vertices) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // Counted before the move below, which leaves the parameter without its vertices. The count
    // then gives colours, uvs and normals one entry per vertex, so the arrays stay equally long.
    const std::size_t n = vertices.size();
    mesh->vertices = std::move(vertices);
    mesh->colors.assign(n, Color{0.0f, 0.0f, 0.0f, 0.0f});
    mesh->uv.assign(n, Vector2(0.0f));
    mesh->normals.assign(n, Vector3(0.0f, 1.0f, 0.0f));
    return mesh;
}

// Triangles face up: clockwise seen from above.
void AddTri(Mesh& mesh, int a, int b, int c) {
    const Vector3& pa = mesh.vertices[static_cast<std::size_t>(a)];
    const Vector3& pb = mesh.vertices[static_cast<std::size_t>(b)];
    const Vector3& pc = mesh.vertices[static_cast<std::size_t>(c)];
    // The sign of the cross product's y tells which way the triangle faces. For (0,0,0), (1,0,0),
    // (0,0,1) it is -1, so b and c change places. Callers can therefore list corners in any order;
    // a triangle without area is kept as it is.
    if (glm::cross(pb - pa, pc - pa).y < 0.0f)
        std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

void AddTris(Mesh& mesh, std::initializer_list<std::array<int, 3>> tris) {
    for (const auto& t : tris)
        AddTri(mesh, t[0], t[1], t[2]);
}

// Joins two neighbouring rows of vertices, each ordered across the pipe, with triangles.
void Zip(Mesh& mesh, const std::vector<int>& a, const std::vector<int>& b) {
    // i and j are the vertices reached on each row. Each step moves one of them on and closes one
    // triangle, so rows of m and n vertices give (m - 1) + (n - 1) triangles: 2 between two pairs,
    // 4 between a pair and a row of four.
    std::size_t i = 0;
    std::size_t j = 0;
    // The share of the way across the pipe at vertex k, taking the vertices as evenly spaced. It
    // is asked only for a row that still has a next vertex, so n is at least 2 and the division
    // holds.
    const auto at = [](std::size_t k, std::size_t n) {
        return static_cast<float>(k) / static_cast<float>(n - 1);
    };
    while (i + 1 < a.size() || j + 1 < b.size()) {
        // Moves on the row whose next vertex comes first across the pipe, the first row on a tie.
        // With a pair against four, b goes to 1/3 and 2/3, then a reaches 1, then b follows. This
        // keeps the triangles from crossing or growing into long slivers.
        const bool advanceA =
            j + 1 >= b.size() || (i + 1 < a.size() && at(i + 1, a.size()) <= at(j + 1, b.size()));
        if (advanceA) {
            AddTri(mesh, a[i], a[i + 1], b[j]);
            ++i;
        } else {
            AddTri(mesh, a[i], b[j + 1], b[j]);
            ++j;
        }
    }
}

// Neighbouring rows share their vertices, so the surface has no seams. All rows must run across
// the pipe in the same direction; one reversed row would twist the strip on both of its sides.
void ZipRows(Mesh& mesh, const std::vector<std::vector<int>>& rows) {
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        Zip(mesh, rows[r], rows[r + 1]);
}

// A straight strip along x: row k is the vertex pair {2k (z > 0), 2k + 1 (z < 0)}.
std::shared_ptr<Mesh> StraightStrip(std::string name, int rows, float x0, float x1) {
    std::vector<Vector3> v;
    std::vector<std::vector<int>> rowIndices;
    for (int k = 0; k < rows; ++k) {
        // Spreads the rows evenly with both ends included: 5 rows from -0.5 to 0.5 stand at -0.5,
        // -0.25, 0, 0.25 and 0.5. It takes at least two rows, since the divisor is rows - 1.
        const float x = x0 + (x1 - x0) * static_cast<float>(k) / static_cast<float>(rows - 1);
        v.emplace_back(x, 0.0f, kWaterHalfWidth);
        v.emplace_back(x, 0.0f, -kWaterHalfWidth);
        rowIndices.push_back({2 * k, 2 * k + 1});
    }
    auto mesh = NewMesh(std::move(name), std::move(v));
    ZipRows(*mesh, rowIndices);
    return mesh;
}

// The special tiles carry water from their left side to the device in the middle.
std::shared_ptr<Mesh> SpecialWaterMesh() {
    // Five rows as in StraightWaterMesh, only 0.125 apart instead of 0.25. The vertex numbering is
    // therefore the same, and the one-ended tiles can use the straight pipe's surface class.
    return StraightStrip("SpecialWater", 5, -0.5f, 0.0f);
}

std::shared_ptr<Material> NewMaterial(std::string shader, std::string name, Color color) {
    auto material = std::make_shared<Material>(std::move(shader));
    material->name = std::move(name);
    material->SetColor("_Color", color);
    return material;
}

// Vertex-coloured art: the material only carries white and what the hint highlight blends with.
std::shared_ptr<Material> ArtMaterial(std::string name) {
    auto material = NewMaterial("Standard", std::move(name), Color{1.0f, 1.0f, 1.0f, 1.0f});
    material->SetFloat("_Blend", 0.0f);
    material->SetColor("_HintColor", Art::Palette::kHint);
    return material;
}

// Shared by every tile, so that a board shares its few materials.
const std::shared_ptr<Material>& PipeMaterial() {
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid. A change to this material shows on every pipe that still uses it.
    static const auto material = ArtMaterial("Pipe");
    return material;
}
const std::shared_ptr<Material>& DecorMaterial() {
    static const auto material = ArtMaterial("TileDecor");
    return material;
}

MeshRenderer* AddRenderer(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          int sortingOrder) {
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    renderer->sortingOrder = sortingOrder;
    return renderer;
}

// The name goes to both the object and its mesh. Art takes the shared decor material unless
// another is passed, as the pipes do with theirs.
MeshRenderer* AddArt(const char* name, Transform* parent, const Art::MeshBuilder& mb, int sortingOrder,
                     const std::shared_ptr<Material>& material = DecorMaterial()) {
    return AddRenderer(GameObject::Create(name, parent), mb.Build(name), material, sortingOrder);
}

// ---- looks -----------------------------------------------------------------------------------

// Keeps a decoration upright on screen (a padlock reads the same on every turned tile).
class Upright final : public Component {
public:
    void Awake() override { LateUpdate(); }
    // Only a lock that is drawn needs righting; once shown it is righted here, before it is drawn.
    void LateUpdate() override {
        // The two locks are hidden in different ways: the padlock by its renderer, which this test
        // catches, and the player's lock by its whole object. An object without a renderer is
        // still righted.
        if (const auto* r = GetComponent<MeshRenderer>(); r && !r->enabled())
            return;
        transform()->SetRotation(QuaternionIdentity());
    }
};

// Shows the source or finish plate in place of the plain one once the tile knows what it is, each in
// the colour-blind-safe look while that palette is chosen.
class TileLook final : public Component {
public:
    // Apply does nothing without this one. The other plates are optional, and a missing one falls
    // back to a look that exists.
    Ref<GameObject> plate;
    Ref<GameObject> sourcePlate;
    Ref<GameObject> finishPlate;
    Ref<GameObject> safePlate; // fixed shapes only
    Ref<GameObject> safeSourcePlate;
    Ref<GameObject> safeFinishPlate;

    // Waits for Start because the builder adds this component before anyone can have marked the
    // new tile as source or finish. A mark changed later shows only at the next ApplyPalette, the
    // one other caller of Apply.
    void Start() override { Apply(); }

    void Apply() {
        const auto* grid = GetComponent<BaseGrid>();
        if (!grid || !plate)
            return;
        // Exactly one role wins, with source before finish, so a tile marked as both looks like a
        // source. A role whose plate is missing does not count, which leaves the plain plate
        // showing instead of nothing.
        const bool source = grid->isSource && sourcePlate;
        const bool finish = !source && grid->isFinish && finishPlate;
        const bool safe = Accessibility::colorBlindPalette;
        Show(plate, safePlate, !source && !finish, safe);
        Show(sourcePlate, safeSourcePlate, source, safe);
        Show(finishPlate, safeFinishPlate, finish, safe);
    }

private:
    static void Show(const Ref<GameObject>& normal, const Ref<GameObject>& safeLook, bool shown, bool safe) {
        // The safe look replaces the normal one only if it exists. A turnable plain tile has no
        // safePlate, so its normal plate stays visible under the colour-blind palette, while a
        // fixed one swaps to its safe plate.
        const bool useSafe = safe && safeLook;
        if (normal)
            normal->SetActive(shown && !useSafe);
        if (safeLook)
            safeLook->SetActive(shown && useSafe);
    }
};

// Rows of the line run from up to down and columns from left to right; the centre cell is not
// read. The tee's {0,1,0}, {1,1,0}, {0,1,0} gives up, down and left open, and right closed.
Art::Sides SidesOf(const BaseGrid::Line& line) {
    return {
        .up = line[0][1] == 1, .down = line[2][1] == 1, .left = line[1][0] == 1, .right = line[1][2] == 1};
}

enum class Body { Junction, Corner, Stub };

// Straight and tee pipes, fixed or not, fall to the default, because a junction is drawn from its
// open sides alone. Corners and stubs have drawings of their own that take no sides, so a new
// shape of that kind needs its own case here.
Body BodyOf(ShapeTypeEnum shape) {
    switch (shape) {
    case ShapeTypeEnum::Corner:
    case ShapeTypeEnum::CornerFixed:
        return Body::Corner;
    case ShapeTypeEnum::Watermill:
    case ShapeTypeEnum::Screw:
    case ShapeTypeEnum::Geyser:
        return Body::Stub;
    default:
        return Body::Junction;
    }
}

void PipeBody(Art::MeshBuilder& mb, Body body, const Art::Sides& open) {
    switch (body) {
    case Body::Junction:
        return Art::JunctionPipe(mb, open);
    case Body::Corner:
        return Art::CornerPipe(mb);
    case Body::Stub:
        return Art::StubPipe(mb);
    }
}

void PipeShadow(Art::MeshBuilder& mb, Body body, const Art::Sides& open, const Color& plate) {
    switch (body) {
    case Body::Junction:
        return Art::JunctionShadow(mb, open, plate);
    case Body::Corner:
        return Art::CornerShadow(mb, plate);
    case Body::Stub:
        return Art::StubShadow(mb, plate);
    }
}

// The shadow is drawn with the plate's own top colour and goes into the same mesh. That is why
// each plate variant is built with its shadow instead of sharing one.
Art::MeshBuilder PlateWithShadow(const Art::PlateLook& look, Body body, const Art::Sides& open) {
    Art::MeshBuilder mb;
    Art::Plate(mb, look);
    PipeShadow(mb, body, open, look.top);
    return mb;
}

// Heights and draw order inside a tile, bottom to top: plate and shadow, pipe, water, devices, lock.
constexpr int kOrderPlate = 0;
constexpr int kOrderPipe = 2;
constexpr int kOrderWater = 3;
// The mill wheel and the spiral use kOrderDevice + 1, which is 5, to lie over their basins. The
// lock's 6 has to stay above that, and the player's lock takes 7.
constexpr int kOrderDevice = 4;
constexpr int kOrderLock = 6;
constexpr float kDeviceHeight = 0.2f;
constexpr float kLockHeight = 0.3f;

// The plates of a tile: plain (or fixed), and the source and finish variants, shown by TileLook;
// each coloured one also in the colour-blind-safe set.
void AddPlates(GameObject* root, Transform* container, ShapeTypeEnum shape, Body body,
               const Art::Sides& open) {
    // Sits on the root beside the grid, since TileLook looks for the grid on its own object. The
    // plates hang under the container.
    auto* look = root->AddComponent<TileLook>();
    const auto plainPlate = [&](const Art::PlateLook& colours, const char* name) {
        Art::MeshBuilder plain = PlateWithShadow(colours, body, open);
        // Only the plain look of a fixed shape carries rivets; its source and finish plates are
        // built without them.
        if (IsFixedShape(shape))
            Art::Rivets(plain);
        return AddArt(name, container, plain, kOrderPlate)->gameObject();
    };
    look->plate = plainPlate(IsFixedShape(shape) ? Art::FixedPlate() : Art::RegularPlate(), "Plate");
    // The plain plate is left active and every other one is switched off as it is built, so the
    // tile has exactly one visible plate even before TileLook has started.
    if (IsFixedShape(shape)) {
        look->safePlate = plainPlate(Art::SafeFixedPlate(), "SafePlate");
        look->safePlate->SetActive(false);
    }

    const auto sourcePlate = [&](const Art::PlateLook& colours, const char* name) {
        Art::MeshBuilder source = PlateWithShadow(colours, body, open);
        GameObject* plateGo = AddArt(name, container, source, kOrderPlate)->gameObject();
        Art::MeshBuilder valve;
        Art::ValveWheel(valve, kDeviceHeight + 0.04f);
        // On the pipe: the corner's arc passes beside the cell's middle.
        MeshRenderer* wheel = AddArt("Valve", plateGo->transform(), valve, kOrderDevice);
        // Moves the wheel to the middle of the corner's arc. That arc has radius 0.5 about (0.5,
        // -0.5), and 0.7071 is the cosine of 45 degrees, so the wheel lands at about (0.146,
        // -0.146). As a child of the plate, it appears and disappears with it.
        if (body == Body::Corner)
            wheel->transform()->SetLocalPosition(
                Vector3(0.5f - 0.5f * 0.7071f, 0.0f, -0.5f + 0.5f * 0.7071f));
        plateGo->SetActive(false);
        return plateGo;
    };
    look->sourcePlate = sourcePlate(Art::SourcePlate(), "SourcePlate");
    look->safeSourcePlate = sourcePlate(Art::SafeSourcePlate(), "SafeSourcePlate");

    const auto finishPlate = [&](const Art::PlateLook& colours, const char* name) {
        Art::MeshBuilder finish = PlateWithShadow(colours, body, open);
        Art::CheckerBorder(finish);
        GameObject* plateGo = AddArt(name, container, finish, kOrderPlate)->gameObject();
        plateGo->SetActive(false);
        return plateGo;
    };
    look->finishPlate = finishPlate(Art::FinishPlate(), "FinishPlate");
    look->safeFinishPlate = finishPlate(Art::SafeFinishPlate(), "SafeFinishPlate");
}

// ---- object building -------------------------------------------------------------------------

struct EndSpec {
    // Doubles as the end's slot in its surface's connector array, so two ends of one surface must
    // not share a type.
    Type type;
    Vector3 position; // in the surface's frame
    float yaw;        // turns the end's forward axis outwards
};

// The four sides of a unit cell, with up along +z and right along +x. Yaw 0 faces +z and 90 faces
// +x, so each end looks out of the cell. The R0 here is only a start value: each use goes through
// As, which sets the type the shape needs.
const EndSpec kUp{Type::R0, {0.0f, 0.0f, 0.5f}, 0.0f};
const EndSpec kDown{Type::R0, {0.0f, 0.0f, -0.5f}, 180.0f};
const EndSpec kLeft{Type::R0, {-0.5f, 0.0f, 0.0f}, 270.0f};
const EndSpec kRight{Type::R0, {0.5f, 0.0f, 0.0f}, 90.0f};

EndSpec As(Type type, EndSpec end) {
    end.type = type;
    return end;
}

const char* EndName(Type type) {
    switch (type) {
    case Type::R0:
        return "End R0";
    case Type::R90:
        return "End R90";
    case Type::R180:
        return "End R180";
    case Type::R270:
        return "End R270";
    }
    return "End";
}

// A new material on each call, unlike the pipe and decor ones, so tinting or highlighting one
// surface through it leaves the others alone.
std::shared_ptr<Material> WaterMaterial() {
    auto material = NewMaterial("Water", "PipeWater", Art::Palette::kWater);
    material->SetFloat("_Blend", 0.0f);
    material->SetColor("_HintColor", Art::Palette::kHint);
    return material;
}

// Creates the water object with the surface component and its renderer side by side, then one
// child object per end. Since the ends are children of the water, their positions are relative to
// the surface and need no height of their own.
template <class Surface>
Surface* AddWater(Transform* parent, std::shared_ptr<Mesh> mesh, const std::vector<EndSpec>& ends) {
    GameObject* go = GameObject::Create("Water", parent);
    go->transform()->SetLocalPosition(Vector3(0.0f, kWaterHeight, 0.0f));
    auto* surface = go->AddComponent<Surface>();
    surface->meshRenderer = AddRenderer(go, std::move(mesh), WaterMaterial(), kOrderWater);
    for (const EndSpec& end : ends) {
        GameObject* e = GameObject::Create(EndName(end.type), go->transform());
        e->transform()->SetLocalPosition(end.position);
        e->transform()->SetLocalEulerAngles(Vector3(0.0f, end.yaw, 0.0f));
        auto* connector = e->AddComponent<ModuleConnector>();
        connector->type = end.type;
        connector->waterMeshAnim = surface;
        // The type's number picks the slot, so the order of the ends in a recipe does not matter.
        // A straight pipe fills slots 0 and 2 and leaves 1 and 3 untouched; a corner fills 2 and
        // 1.
        surface->moduleConnectors[static_cast<std::size_t>(end.type)] = connector;
    }
    return surface;
}

// Shape, mesh and ends must agree with each other and with the OriginLine of the grid class used.
// The tee, for example, is open up, left and down in all of them. They are separate tables, so a
// new shape needs each one filled in to match.
struct TileRecipe {
    const char* name;
    ShapeTypeEnum shape;
    std::shared_ptr<Mesh> (*waterMesh)();
    std::vector<EndSpec> ends;
};

// Everything is built unturned, in the position that OriginLine describes. The shape and container
// are set on the grid before the parts that depend on them, and AddDevice later reads both back
// from it.
template <class Grid, class Surface> GameObject* BuildTile(const TileRecipe& tile) {
    GameObject* root = GameObject::Create(tile.name);
    auto* grid = root->AddComponent<Grid>();
    grid->shapeType = tile.shape;
    auto* collider = root->AddComponent<BoxCollider>();
    collider->center = Vector3(0.0f, kWaterHeight, 0.0f);
    // Centred at the water's height and twice as tall, the box reaches from 0 to 2 * kWaterHeight
    // and covers the whole unit cell, so a tap on a plate's corner counts as well as one on the
    // pipe.
    collider->size = Vector3(1.0f, 2.0f * kWaterHeight, 1.0f);

    GameObject* container = GameObject::Create("Container", root->transform());
    grid->container = container->transform();
    const Body body = BodyOf(tile.shape);
    const Art::Sides open = SidesOf(grid->OriginLine());
    AddPlates(root, container->transform(), tile.shape, body, open);

    Art::MeshBuilder pipe;
    PipeBody(pipe, body, open);
    grid->gridMesh = AddArt("Pipe", container->transform(), pipe, kOrderPipe, PipeMaterial());

    Art::MeshBuilder lock;
    Art::LockDecoration(lock, kLockHeight);
    MeshRenderer* ivy = AddArt("Ivy", container->transform(), lock, kOrderLock);
    ivy->gameObject()->AddComponent<Upright>();
    // Only the renderer is switched off; the object stays active, so Upright keeps running and
    // rights the padlock as soon as it is drawn.
    ivy->SetEnabled(false);
    grid->ivyMesh = ivy;

    // The player's own lock: a pin in the top-right corner, upright like the padlock.
    Art::MeshBuilder pin;
    Art::Disc(pin, Vector3(0.3f, kLockHeight + 0.02f, 0.3f), 0.15f, 20, Art::Palette::kPipeOutline,
              Art::Palette::kPipeOutline);
    Art::Disc(pin, Vector3(0.3f, kLockHeight + 0.03f, 0.3f), 0.115f, 20, Color{1.0f, 1.0f, 1.0f, 1.0f},
              Color{0.85f, 0.9f, 1.0f, 1.0f});
    Art::Disc(pin, Vector3(0.3f, kLockHeight + 0.04f, 0.3f), 0.06f, 16, Art::Palette::kSafeWater,
              Art::Palette::kSafeWater);
    // The pin's offset from the middle is part of its mesh, so the object itself sits at the
    // tile's centre. Upright must cancel any turn, or the pin would swing round to another corner.
    MeshRenderer* handLock = AddArt("HandLock", root->transform(), pin, kOrderLock + 1);
    handLock->gameObject()->AddComponent<Upright>();
    handLock->gameObject()->SetActive(false); // costs nothing until the player marks the tile
    grid->handLockMesh = handLock;
    // The mesh function is called for each tile, so no two tiles share water vertices and one
    // surface can be changed alone.
    grid->water = AddWater<Surface>(container->transform(), tile.waterMesh(), tile.ends);
    return root;
}

// The device a one-ended tile's pipe runs into, in a round basin at the tile's middle.
void AddDevice(BaseGrid* grid, ShapeTypeEnum shape) {
    // Needs a finished tile, as the parts are hung in the container that BuildTile has set. Shapes
    // other than the three one-ended ones pass through unchanged.
    Transform* container = grid->container;
    Art::MeshBuilder basin;
    switch (shape) {
    case ShapeTypeEnum::Watermill: {
        Art::DeviceBasin(basin, kDeviceHeight - 0.03f, Art::Palette::kStone, Art::Palette::kWater);
        AddArt("Basin", container, basin, kOrderDevice);
        // The wheel turns with the tile when tapped, and on its own about its hub.
        Art::MeshBuilder wheel;
        Art::MillWheel(wheel, 0.0f);
        MeshRenderer* r = AddArt("Wheel", container, wheel, kOrderDevice + 1);
        // The wheel's mesh is built at height 0 and lifted by its transform, which puts the
        // object's origin at the hub. With the height in the mesh, as the basin has it, the origin
        // would lie below the wheel.
        r->transform()->SetLocalPosition(Vector3(0.0f, kDeviceHeight, 0.0f));
        r->gameObject()->AddComponent<Watermill>();
        break;
    }
    case ShapeTypeEnum::Screw: {
        Art::DeviceBasin(basin, kDeviceHeight - 0.03f, Art::Palette::kBrass, Art::Palette::kStoneDark);
        AddArt("Basin", container, basin, kOrderDevice);
        Art::MeshBuilder spiral;
        Art::ScrewSpiral(spiral, 0.0f);
        MeshRenderer* r = AddArt("Spiral", container, spiral, kOrderDevice + 1);
        r->transform()->SetLocalPosition(Vector3(0.0f, kDeviceHeight, 0.0f));
        break;
    }
    case ShapeTypeEnum::Geyser: {
        Art::DeviceBasin(basin, kDeviceHeight - 0.03f, Art::Palette::kStoneDark, Art::Palette::kStone);
        // Added to the basin's own builder, so basin and vent become one mesh with one renderer.
        Art::GeyserVent(basin, kDeviceHeight);
        AddArt("Vent", container, basin, kOrderDevice);
        break;
    }
    default:
        break;
    }
}

// A pipe without plates, locks or collider: only the container, pipe, water and gateway are set on
// the grid, and code that handles grids in general cannot count on the lock meshes here.
GameObject* BuildLongStraight() {
    GameObject* root = GameObject::Create("LongStraight");
    auto* grid = root->AddComponent<LongStraightGrid>();
    grid->shapeType = ShapeTypeEnum::LongStraight;
    GameObject* container = GameObject::Create("Container", root->transform());
    grid->container = container->transform();
    Art::MeshBuilder pipe;
    Art::LongPipe(pipe, kLongPipeHalfLength, 2.0f);
    grid->gridMesh = AddArt("Pipe", container->transform(), pipe, kOrderPipe, PipeMaterial());
    Art::MeshBuilder shadow;
    Art::LongPipeShadow(shadow, kLongPipeHalfLength);
    AddArt("Shadow", container->transform(), shadow, kOrderPlate);
    const float h = kLongPipeHalfLength;
    // The ends have the same types as on a straight tile, R0 on the left and R180 on the right,
    // only h away from the middle instead of 0.5.
    grid->water = AddWater<StraightLongWaterMeshAnim>(
        container->transform(), LongStraightWaterMesh(),
        {{Type::R0, {-h, 0.0f, 0.0f}, 270.0f}, {Type::R180, {h, 0.0f, 0.0f}, 90.0f}});
    // The dark opening the water comes through on a shared background.
    Art::MeshBuilder opening;
    Art::Disc(opening, Vector3(0.0f), 0.34f, 16, Color{0.08f, 0.1f, 0.12f, 1.0f}, Art::Palette::kStoneDark);
    Art::Ring(opening, Vector3(0.0f, 0.005f, 0.0f), 0.34f, 0.42f, 16, Art::Palette::kStone,
              Art::Palette::kStoneDark);
    MeshRenderer* gateway = AddArt("Gateway", root->transform(), opening, kOrderDevice);
    // At the pipe's right end, and on the root rather than in the container. It stays hidden until
    // SetActiveGateway(true).
    gateway->transform()->SetLocalPosition(Vector3(h, 2.0f * kWaterHeight, 0.0f));
    gateway->gameObject()->SetActive(false);
    grid->gateway = gateway->gameObject();
    return root;
}

// Has no grid component, so it is scenery with water in it. It fills all four connector slots,
// going round from up through left and down to right; the first three match the tee's.
GameObject* BuildCrossPipe() {
    GameObject* root = GameObject::Create("Cross");
    GameObject* container = GameObject::Create("Container", root->transform());
    Art::MeshBuilder pipe;
    Art::JunctionPipe(pipe, {.up = true, .down = true, .left = true, .right = true});
    AddArt("Pipe", container->transform(), pipe, kOrderPipe, PipeMaterial());
    AddWater<CrossWaterMeshAnim>(
        container->transform(), CrossWaterMesh(),
        {As(Type::R0, kUp), As(Type::R90, kLeft), As(Type::R180, kDown), As(Type::R270, kRight)});
    return root;
}

GameObject* BuildDust() {
    GameObject* root = GameObject::Create("Dust");
    root->AddComponent<DustPuff>();
    // The puff is made half a unit under the tile: lift the burst back to the plate.
    GameObject* puff = GameObject::Create("Puff", root->transform());
    // Half a unit down and 0.55 up again leaves the burst 0.05 above the tile's origin.
    puff->transform()->SetLocalPosition(Vector3(0.0f, 0.55f, 0.0f));
    auto* burst = puff->AddComponent<ParticleSystem>();
    burst->playOnAwake = true;
    burst->looping = false;
    burst->duration = 0.05f;
    // With no steady emission, the 14 particles of the burst are the whole puff.
    burst->emissionRate = 0.0f;
    burst->burstCount = 14;
    burst->startSpeed = 1.1f;
    burst->startLifetime = 0.45f;
    burst->startSize = 0.17f;
    burst->spread = 1.3f;
    burst->direction = Vector3(0.0f, 0.6f, 0.0f);
    burst->gravity = Vector3(0.0f, -2.0f, 0.0f);
    burst->startColor = Color{0.7f, 0.62f, 0.5f, 0.85f};
    return root;
}

GameObject* BuildWaterfall() {
    GameObject* root = GameObject::Create("Waterfall");
    auto* waterfall = root->AddComponent<Waterfall>();
    // A tongue of water spilling out of the end (local -z) and falling away.
    GameObject* sheet = GameObject::Create("Sheet", root->transform());
    auto material = NewMaterial("Waterfall", "Waterfall", Art::Palette::kWater);
    waterfall->meshRenderer = AddRenderer(sheet, Art::WaterfallSheet(kWaterHalfWidth), material, kOrderWater);
    waterfall->meshRenderer->SetEnabled(false);
    // Foam and spray where the tongue meets what lies beyond the end.
    GameObject* splash = GameObject::Create("Splash", root->transform());
    splash->transform()->SetLocalPosition(Vector3(0.0f, -0.05f, -0.28f));
    AddRenderer(splash, Art::FoamRing(), NewMaterial("Particles", "Splash", Color{1.0f, 1.0f, 1.0f, 0.85f}),
                kOrderDevice);
    auto* spray = splash->AddComponent<ParticleSystem>();
    spray->ambient = true;
    spray->playOnAwake = true;
    spray->looping = true;
    // At 24 particles a second living 0.35 s each, about 8 are in the air at a time.
    spray->emissionRate = 24.0f;
    spray->startSpeed = 0.9f;
    spray->startLifetime = 0.35f;
    spray->startSize = 0.06f;
    spray->spread = 0.9f;
    // Mostly upwards with a slight lean to -z, the way the tongue falls, so the spray moves away
    // from the pipe end.
    spray->direction = Vector3(0.0f, 1.0f, -0.3f);
    spray->gravity = Vector3(0.0f, -5.0f, 0.0f);
    spray->startColor = Color{0.85f, 0.95f, 1.0f, 0.85f};
    // A new waterfall shows nothing: the sheet's renderer is off and the splash object inactive.
    // The Waterfall component holds both and can switch them separately.
    splash->SetActive(false);
    waterfall->particleSystem = splash;
    return root;
}

} // namespace

// ---- water meshes ----------------------------------------------------------------------------

std::shared_ptr<Mesh> StraightWaterMesh() {
    return StraightStrip("StraightWater", 5, -0.5f, 0.5f);
}

std::shared_ptr<Mesh> CornerWaterMesh() {
    // Five rows on a quarter ring about the corner between the right and the down side.
    std::vector<Vector3> v;
    std::vector<std::vector<int>> rows;
    const Vector3 centre(0.5f, 0.0f, -0.5f);
    for (int k = 0; k < 5; ++k) {
        // The rows stand at 90, 112.5, 135, 157.5 and 180 degrees. The first lies on the right
        // side of the cell and the last on the down side, which is where the corner's two ends
        // are.
        const float a = (90.0f + 22.5f * static_cast<float>(k)) * MathF::Deg2Rad;
        const Vector3 dir(std::cos(a), 0.0f, std::sin(a));
        // The even vertex is on the inner edge and the odd one on the outer. With radii of 0.5
        // minus and plus the half width, the band crosses each side around its midpoint, just
        // where a straight pipe's water arrives.
        v.push_back(centre + dir * (0.5f - kWaterHalfWidth));
        v.push_back(centre + dir * (0.5f + kWaterHalfWidth));
        rows.push_back({2 * k, 2 * k + 1});
    }
    // Snap the end rows onto the sides.
    v[0].x = v[1].x = 0.5f;
    // In floats the cosine of 90 degrees and the sine of 180 come out as tiny numbers instead of
    // 0, which would leave the end rows a hair off the cell's border.
    v[8].z = v[9].z = -0.5f;
    auto mesh = NewMesh("CornerWater", std::move(v));
    ZipRows(*mesh, rows);
    return mesh;
}

std::shared_ptr<Mesh> TeeWaterMesh() {
    // The fixed positions below expect a half width between 0.1 and 0.35: vertices 10 and 15 must
    // lie on the junction's right edge, and 11, 12 and 14 between the left end and the junction.
    // Outside that range the triangles would overlap.
    const float w = kWaterHalfWidth;
    auto mesh = NewMesh("TeeWater", {
                                        {-w, 0, 0.5f},     // 0  up end
                                        {w, 0, 0.5f},      // 1  up end
                                        {-0.5f, 0, w},     // 2  left end
                                        {-w, 0, w},        // 3
                                        {w, 0, w},         // 4
                                        {-0.5f, 0, -w},    // 5  left end
                                        {-w, 0, -w},       // 6
                                        {w, 0, -w},        // 7
                                        {-w, 0, -0.5f},    // 8  down end
                                        {w, 0, -0.5f},     // 9  down end
                                        {w, 0, 0.1f},      // 10
                                        {-0.35f, 0, -w},   // 11
                                        {-0.35f, 0, 0.0f}, // 12
                                        {-w, 0, 0.0f},     // 13
                                        {-0.35f, 0, w},    // 14
                                        {w, 0, -0.1f},     // 15
                                    });
    // These lists name vertices by their place in the table above, so a new vertex belongs at the
    // end; one put in the middle would shift every triangle after it.
    AddTris(*mesh, {{0, 1, 4}, {0, 4, 3}});                                           // up arm
    // A fan from vertex 13, the middle of the junction's left edge. The left arm uses 13 too, so
    // the two parts meet at shared vertices and no crack can open between them.
    AddTris(*mesh, {{13, 3, 4}, {13, 4, 10}, {13, 10, 15}, {13, 15, 7}, {13, 7, 6}}); // junction
    AddTris(*mesh, {{6, 7, 9}, {6, 9, 8}});                                           // down arm
    // left arm
    AddTris(*mesh,
            {{2, 14, 12}, {14, 3, 13}, {14, 13, 12}, {12, 13, 6}, {12, 6, 11}, {5, 12, 11}, {2, 12, 5}});
    return mesh;
}

std::shared_ptr<Mesh> CrossWaterMesh() {
    const float w = kWaterHalfWidth;
    auto mesh = NewMesh("CrossWater", {
                                          {-w, 0, 0.5f},     // 0  up end
                                          {w, 0, 0.5f},      // 1  up end
                                          {-0.5f, 0, w},     // 2  left end
                                          {-w, 0, w},        // 3
                                          {w, 0, w},         // 4
                                          {0.5f, 0, w},      // 5  right end
                                          {-0.5f, 0, -w},    // 6  left end
                                          {-w, 0, -w},       // 7
                                          {w, 0, -w},        // 8
                                          {0.5f, 0, -w},     // 9  right end
                                          {-w, 0, -0.5f},    // 10 down end
                                          {w, 0, -0.5f},     // 11 down end
                                          {0.35f, 0, w},     // 12
                                          {-0.35f, 0, -w},   // 13
                                          {-0.35f, 0, 0.0f}, // 14
                                          {-w, 0, 0.0f},     // 15
                                          {-0.35f, 0, w},    // 16
                                          {0.35f, 0, -w},    // 17
                                      });
    AddTris(*mesh, {{0, 1, 4}, {0, 4, 3}});               // up arm
    // Needs three triangles where the tee has five, because the right edge has no vertices between
    // 4 and 8. The right arm joins along that same undivided edge.
    AddTris(*mesh, {{15, 3, 4}, {15, 4, 8}, {15, 8, 7}}); // junction
    AddTris(*mesh, {{7, 8, 11}, {7, 11, 10}});            // down arm
    // left arm
    AddTris(*mesh,
            {{2, 16, 14}, {16, 3, 15}, {16, 15, 14}, {14, 15, 7}, {14, 7, 13}, {6, 14, 13}, {2, 14, 6}});
    AddTris(*mesh, {{4, 12, 17}, {4, 17, 8}, {12, 5, 9}, {12, 9, 17}}); // right arm
    return mesh;
}

std::shared_ptr<Mesh> LongStraightWaterMesh() {
    // 25 rows half a unit apart; rows 4, 8, 12, 16 and 20 hold two more vertices across the pipe.
    const float h = kLongPipeHalfLength;
    const float w = kWaterHalfWidth;
    // 25 rows of two make vertices 0 to 49, and five rows with two extra add 50 to 59. Keeping the
    // extras at the end lets row k always start at vertex 2k.
    std::vector<Vector3> v(60);
    std::vector<std::vector<int>> rows;
    const int extras[5][2] = {{50, 51}, {52, 53}, {54, 55}, {56, 57}, {58, 59}};
    for (int k = 0; k < 25; ++k) {
        // The 24 steps of half a unit cover 12 units, so the last row meets the pipe's right end
        // at h only for a half length of 6. Another length needs another row count or step.
        const float x = -h + 0.5f * static_cast<float>(k);
        v[static_cast<std::size_t>(2 * k)] = Vector3(x, 0.0f, w);
        v[static_cast<std::size_t>(2 * k + 1)] = Vector3(x, 0.0f, -w);
        // Picks rows 4 to 20 in steps of four, for which k / 4 - 1 runs from 0 to 4 through the
        // table of extras. The first and last rows stay plain pairs.
        if (k % 4 == 0 && k >= 4 && k <= 20) {
            const auto* e = extras[k / 4 - 1];
            v[static_cast<std::size_t>(e[0])] = Vector3(x, 0.0f, w / 3.0f);
            v[static_cast<std::size_t>(e[1])] = Vector3(x, 0.0f, -w / 3.0f);
            // Listed from +z to -z like the pairs, as Zip needs. At w, w/3, -w/3 and -w the four
            // are evenly spaced, which is what Zip assumes when it matches them to a neighbouring
            // pair.
            rows.push_back({2 * k, e[0], e[1], 2 * k + 1});
        } else {
            rows.push_back({2 * k, 2 * k + 1});
        }
    }
    auto mesh = NewMesh("LongStraightWater", std::move(v));
    ZipRows(*mesh, rows);
    return mesh;
}

// ---- registry --------------------------------------------------------------------------------

const std::shared_ptr<Material>& SharedPipeMaterial() {
    return PipeMaterial();
}
const std::shared_ptr<Material>& SharedPlateMaterial() {
    return DecorMaterial();
}

// Must return the same constant under which RegisterAll files the shape's builder. An empty cell,
// or a value outside the enum, gives an empty path. The cross, dust and waterfall have no shape
// and are reached by their own constants.
std::string PathFor(ShapeTypeEnum shape) {
    switch (shape) {
    case ShapeTypeEnum::Empty:
        return {};
    case ShapeTypeEnum::Straight:
        return kStraight;
    case ShapeTypeEnum::Corner:
        return kCorner;
    case ShapeTypeEnum::Tee:
        return kTee;
    case ShapeTypeEnum::StraightFixed:
        return kStraightFixed;
    case ShapeTypeEnum::CornerFixed:
        return kCornerFixed;
    case ShapeTypeEnum::TeeFixed:
        return kTeeFixed;
    case ShapeTypeEnum::Watermill:
        return kWatermill;
    case ShapeTypeEnum::Screw:
        return kScrew;
    case ShapeTypeEnum::Geyser:
        return kGeyser;
    case ShapeTypeEnum::LongStraight:
        return kLongStraight;
    }
    return {};
}

void RegisterAll() {
    // Lists the ends by type and side. A fixed variant shares the ends and mesh of its turnable
    // twin and differs in shape, which selects its plates, and in grid class, which ignores taps.
    const std::vector<EndSpec> straight{As(Type::R0, kLeft), As(Type::R180, kRight)};
    const std::vector<EndSpec> corner{As(Type::R180, kRight), As(Type::R90, kDown)};
    const std::vector<EndSpec> tee{As(Type::R0, kUp), As(Type::R90, kLeft), As(Type::R180, kDown)};
    const std::vector<EndSpec> special{As(Type::R0, kLeft)};

    const TileRecipe recipes[] = {
        {"Straight", ShapeTypeEnum::Straight, &StraightWaterMesh, straight},
        {"Corner", ShapeTypeEnum::Corner, &CornerWaterMesh, corner},
        {"Tee", ShapeTypeEnum::Tee, &TeeWaterMesh, tee},
        {"StraightFixed", ShapeTypeEnum::StraightFixed, &StraightWaterMesh, straight},
        {"CornerFixed", ShapeTypeEnum::CornerFixed, &CornerWaterMesh, corner},
        {"TeeFixed", ShapeTypeEnum::TeeFixed, &TeeWaterMesh, tee},
        {"Watermill", ShapeTypeEnum::Watermill, &SpecialWaterMesh, special},
        {"Screw", ShapeTypeEnum::Screw, &SpecialWaterMesh, special},
        {"Geyser", ShapeTypeEnum::Geyser, &SpecialWaterMesh, special},
    };
    // Each builder keeps its own copy of the recipe, since the array is gone when this function
    // returns. The index has to fit the path and the classes beside it; nothing but the order of
    // the array links them.
    Resources::RegisterTemplate(
        kStraight, [s = recipes[0]] { return BuildTile<StraightGrid, StraightWaterMeshAnim>(s); });
    Resources::RegisterTemplate(kCorner,
                                [s = recipes[1]] { return BuildTile<CornerGrid, CornerWaterMeshAnim>(s); });
    Resources::RegisterTemplate(kTee, [s = recipes[2]] { return BuildTile<TeeGrid, TeeWaterMeshAnim>(s); });
    Resources::RegisterTemplate(
        kStraightFixed, [s = recipes[3]] { return BuildTile<StraightFixedGrid, StraightWaterMeshAnim>(s); });
    Resources::RegisterTemplate(
        kCornerFixed, [s = recipes[4]] { return BuildTile<CornerFixedGrid, CornerWaterMeshAnim>(s); });
    Resources::RegisterTemplate(kTeeFixed,
                                [s = recipes[5]] { return BuildTile<TeeFixedGrid, TeeWaterMeshAnim>(s); });
    // Runs on a finished tile and finds the grid through its base class, so one helper serves all
    // three one-ended tiles and the stored shape decides which device is added.
    const auto withDevice = [](GameObject* root) {
        auto* grid = root->GetComponent<BaseGrid>();
        AddDevice(grid, grid->shapeType);
        return root;
    };
    Resources::RegisterTemplate(kWatermill, [s = recipes[6], withDevice] {
        return withDevice(BuildTile<WatermillGrid, StraightWaterMeshAnim>(s));
    });
    Resources::RegisterTemplate(kScrew, [s = recipes[7], withDevice] {
        return withDevice(BuildTile<ScrewGrid, StraightWaterMeshAnim>(s));
    });
    Resources::RegisterTemplate(kGeyser, [s = recipes[8], withDevice] {
        return withDevice(BuildTile<GeyserGrid, StraightWaterMeshAnim>(s));
    });
    Resources::RegisterTemplate(kLongStraight, &BuildLongStraight);
    Resources::RegisterTemplate(kCross, &BuildCrossPipe);
    Resources::RegisterTemplate(kDust, &BuildDust);
    Resources::RegisterTemplate(kWaterfall, &BuildWaterfall);
}

// Call this after changing Accessibility::colorBlindPalette, because tiles already on the board do
// not watch the setting. A null root is ignored.
void ApplyPalette(GameObject* root) {
    if (!root)
        return;
    // The true asks for inactive objects as well, so tiles hidden at the moment do not come back
    // with the old palette.
    for (TileLook* look : root->GetComponentsInChildren<TileLook>(true))
        look->Apply();
}

} // namespace Kelvo::TileTemplates
