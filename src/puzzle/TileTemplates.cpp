#include "puzzle/TileTemplates.h"

#include "platform/Platform.h"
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

// Half the width of the water inside a pipe, and of the pipe model.
constexpr float kWaterHalfWidth = 0.2f;
constexpr float kPipeHalfWidth = 0.25f;

// Removes the dust puff once it has shown.
class DustPuff final : public Component {
public:
    float lifetime = 0.5f;
    void Start() override { GameObject::Destroy(gameObject(), lifetime); }
};

// ---- mesh building ---------------------------------------------------------------------------

std::shared_ptr<Mesh> NewMesh(std::string name, std::vector<Vector3> vertices) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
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
    std::size_t i = 0;
    std::size_t j = 0;
    const auto at = [](std::size_t k, std::size_t n) {
        return static_cast<float>(k) / static_cast<float>(n - 1);
    };
    while (i + 1 < a.size() || j + 1 < b.size()) {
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

void ZipRows(Mesh& mesh, const std::vector<std::vector<int>>& rows) {
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        Zip(mesh, rows[r], rows[r + 1]);
}

// A straight strip along x: row k is the vertex pair {2k (z > 0), 2k + 1 (z < 0)}.
std::shared_ptr<Mesh> StraightStrip(std::string name, int rows, float x0, float x1) {
    std::vector<Vector3> v;
    std::vector<std::vector<int>> rowIndices;
    for (int k = 0; k < rows; ++k) {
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
    return StraightStrip("SpecialWater", 5, -0.5f, 0.0f);
}

// A flat plate with an arm from the centre to the middle of each open side (x right, z up).
std::shared_ptr<Mesh> PipeModel(const BaseGrid::Line& line, float centreHalf = kPipeHalfWidth) {
    std::vector<Vector3> v;
    std::vector<std::array<int, 3>> tris;
    const auto quad = [&](float xa, float za, float xb, float zb) {
        const int base = static_cast<int>(v.size());
        v.emplace_back(xa, 0.0f, za);
        v.emplace_back(xb, 0.0f, za);
        v.emplace_back(xb, 0.0f, zb);
        v.emplace_back(xa, 0.0f, zb);
        tris.push_back({base, base + 1, base + 2});
        tris.push_back({base, base + 2, base + 3});
    };
    const float w = kPipeHalfWidth;
    quad(-centreHalf, -centreHalf, centreHalf, centreHalf);
    if (line[0][1])
        quad(-w, centreHalf, w, 0.5f);
    if (line[2][1])
        quad(-w, -0.5f, w, -centreHalf);
    if (line[1][0])
        quad(-0.5f, -w, -centreHalf, w);
    if (line[1][2])
        quad(centreHalf, -w, 0.5f, w);
    auto mesh = NewMesh("PipeModel", std::move(v));
    for (auto& c : mesh->colors)
        c = Color{1.0f, 1.0f, 1.0f, 1.0f};
    for (const auto& t : tris)
        AddTri(*mesh, t[0], t[1], t[2]);
    return mesh;
}

std::shared_ptr<Mesh> Quad(std::string name, float halfX, float halfZ, float y = 0.0f) {
    auto mesh = NewMesh(std::move(name),
                        {{-halfX, y, -halfZ}, {halfX, y, -halfZ}, {halfX, y, halfZ}, {-halfX, y, halfZ}});
    for (auto& c : mesh->colors)
        c = Color{1.0f, 1.0f, 1.0f, 1.0f};
    AddTris(*mesh, {{0, 1, 2}, {0, 2, 3}});
    return mesh;
}

std::shared_ptr<Material> NewMaterial(std::string shader, std::string name, Color color) {
    auto material = std::make_shared<Material>(std::move(shader));
    material->name = std::move(name);
    material->SetColor("_Color", color);
    return material;
}

MeshRenderer* AddRenderer(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// ---- object building -------------------------------------------------------------------------

struct EndSpec {
    Type type;
    Vector3 position; // in the surface's frame
    float yaw;        // turns the end's forward axis outwards
};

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

template <class Surface>
Surface* AddWater(Transform* parent, std::shared_ptr<Mesh> mesh, const std::vector<EndSpec>& ends) {
    GameObject* go = GameObject::Create("Water", parent);
    go->transform()->SetLocalPosition(Vector3(0.0f, kWaterHeight, 0.0f));
    auto* surface = go->AddComponent<Surface>();
    surface->meshRenderer =
        AddRenderer(go, std::move(mesh), NewMaterial("Water", "PipeWater", Color{0.2f, 0.55f, 0.95f, 1.0f}));
    for (const EndSpec& end : ends) {
        GameObject* e = GameObject::Create(EndName(end.type), go->transform());
        e->transform()->SetLocalPosition(end.position);
        e->transform()->SetLocalEulerAngles(Vector3(0.0f, end.yaw, 0.0f));
        auto* connector = e->AddComponent<ModuleConnector>();
        connector->type = end.type;
        connector->waterMeshAnim = surface;
        surface->moduleConnectors[static_cast<std::size_t>(end.type)] = connector;
    }
    return surface;
}

struct TileRecipe {
    const char* name;
    ShapeTypeEnum shape;
    std::shared_ptr<Mesh> (*waterMesh)();
    std::vector<EndSpec> ends;
};

template <class Grid, class Surface> GameObject* BuildTile(const TileRecipe& tile) {
    GameObject* root = GameObject::Create(tile.name);
    auto* grid = root->AddComponent<Grid>();
    grid->shapeType = tile.shape;
    auto* collider = root->AddComponent<BoxCollider>();
    collider->center = Vector3(0.0f, kWaterHeight, 0.0f);
    collider->size = Vector3(1.0f, 2.0f * kWaterHeight, 1.0f);

    GameObject* container = GameObject::Create("Container", root->transform());
    grid->container = container->transform();
    const float centre = IsSpecialShape(tile.shape) ? 0.35f : kPipeHalfWidth;
    grid->gridMesh =
        AddRenderer(GameObject::Create("Pipe", container->transform()), PipeModel(grid->OriginLine(), centre),
                    NewMaterial("Standard", "Pipe", Color{0.55f, 0.6f, 0.65f, 1.0f}));
    MeshRenderer* ivy = AddRenderer(GameObject::Create("Ivy", container->transform()),
                                    Quad("Ivy", 0.45f, 0.45f, 2.0f * kWaterHeight),
                                    NewMaterial("Standard", "Ivy", Color{0.25f, 0.6f, 0.2f, 1.0f}));
    ivy->SetEnabled(false);
    grid->ivyMesh = ivy;
    grid->water = AddWater<Surface>(container->transform(), tile.waterMesh(), tile.ends);
    return root;
}

// The watermill's wheel, at the tile's middle; it turns with the tile when tapped.
void AddWheel(Transform* container) {
    GameObject* wheel = GameObject::Create("Wheel", container);
    wheel->transform()->SetLocalPosition(Vector3(0.0f, 2.0f * kWaterHeight, 0.0f));
    AddRenderer(wheel, Quad("Wheel", 0.3f, 0.05f),
                NewMaterial("Standard", "Wheel", Color{0.5f, 0.35f, 0.2f, 1.0f}));
    wheel->AddComponent<Watermill>();
}

GameObject* BuildLongStraight() {
    GameObject* root = GameObject::Create("LongStraight");
    auto* grid = root->AddComponent<LongStraightGrid>();
    grid->shapeType = ShapeTypeEnum::LongStraight;
    GameObject* container = GameObject::Create("Container", root->transform());
    grid->container = container->transform();
    auto model = Quad("LongPipeModel", kLongPipeHalfLength, kPipeHalfWidth);
    grid->gridMesh = AddRenderer(GameObject::Create("Pipe", container->transform()), model,
                                 NewMaterial("Standard", "Pipe", Color{0.55f, 0.6f, 0.65f, 1.0f}));
    const float h = kLongPipeHalfLength;
    grid->water = AddWater<StraightLongWaterMeshAnim>(
        container->transform(), LongStraightWaterMesh(),
        {{Type::R0, {-h, 0.0f, 0.0f}, 270.0f}, {Type::R180, {h, 0.0f, 0.0f}, 90.0f}});
    // The opening the water comes through on a shared background.
    GameObject* gateway = GameObject::Create("Gateway", root->transform());
    gateway->transform()->SetLocalPosition(Vector3(h, 0.0f, 0.0f));
    AddRenderer(gateway, Quad("Gateway", 0.3f, 0.45f, 2.0f * kWaterHeight),
                NewMaterial("Standard", "Gateway", Color{0.4f, 0.35f, 0.3f, 1.0f}));
    gateway->SetActive(false);
    grid->gateway = gateway;
    return root;
}

GameObject* BuildCrossPipe() {
    GameObject* root = GameObject::Create("Cross");
    GameObject* container = GameObject::Create("Container", root->transform());
    AddRenderer(GameObject::Create("Pipe", container->transform()),
                PipeModel({{{0, 1, 0}, {1, 1, 1}, {0, 1, 0}}}),
                NewMaterial("Standard", "Pipe", Color{0.55f, 0.6f, 0.65f, 1.0f}));
    AddWater<CrossWaterMeshAnim>(
        container->transform(), CrossWaterMesh(),
        {As(Type::R0, kUp), As(Type::R90, kLeft), As(Type::R180, kDown), As(Type::R270, kRight)});
    return root;
}

GameObject* BuildDust() {
    GameObject* root = GameObject::Create("Dust");
    AddRenderer(root, Quad("Dust", 0.3f, 0.3f),
                NewMaterial("Particles", "Dust", Color{0.8f, 0.75f, 0.65f, 0.8f}));
    root->AddComponent<DustPuff>();
    return root;
}

GameObject* BuildWaterfall() {
    GameObject* root = GameObject::Create("Waterfall");
    auto* waterfall = root->AddComponent<Waterfall>();
    // A sheet hanging from the end, curving away from the pipe (local -z).
    GameObject* sheet = GameObject::Create("Sheet", root->transform());
    const float w = kWaterHalfWidth;
    const float rows[][2] = {{0.0f, 0.0f}, {-0.15f, -0.12f}, {-0.5f, -0.2f}, {-1.0f, -0.22f}};
    std::vector<Vector3> v;
    for (const auto& r : rows) {
        v.emplace_back(-w, r[0], r[1]);
        v.emplace_back(w, r[0], r[1]);
    }
    auto mesh = NewMesh("WaterfallSheet", std::move(v));
    for (int r = 0; r < 3; ++r) {
        const int a = 2 * r;
        mesh->triangles.insert(mesh->triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    waterfall->meshRenderer =
        AddRenderer(sheet, mesh, NewMaterial("Waterfall", "Waterfall", Color{0.2f, 0.55f, 0.95f, 1.0f}));
    waterfall->meshRenderer->SetEnabled(false);
    GameObject* splash = GameObject::Create("Splash", root->transform());
    splash->transform()->SetLocalPosition(Vector3(0.0f, -1.0f, -0.22f));
    AddRenderer(splash, Quad("Splash", 0.3f, 0.3f),
                NewMaterial("Particles", "Splash", Color{1.0f, 1.0f, 1.0f, 0.7f}));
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
        const float a = (90.0f + 22.5f * static_cast<float>(k)) * MathF::Deg2Rad;
        const Vector3 dir(std::cos(a), 0.0f, std::sin(a));
        v.push_back(centre + dir * (0.5f - kWaterHalfWidth));
        v.push_back(centre + dir * (0.5f + kWaterHalfWidth));
        rows.push_back({2 * k, 2 * k + 1});
    }
    // Snap the end rows onto the sides.
    v[0].x = v[1].x = 0.5f;
    v[8].z = v[9].z = -0.5f;
    auto mesh = NewMesh("CornerWater", std::move(v));
    ZipRows(*mesh, rows);
    return mesh;
}

std::shared_ptr<Mesh> TeeWaterMesh() {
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
    AddTris(*mesh, {{0, 1, 4}, {0, 4, 3}});                                           // up arm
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
    std::vector<Vector3> v(60);
    std::vector<std::vector<int>> rows;
    const int extras[5][2] = {{50, 51}, {52, 53}, {54, 55}, {56, 57}, {58, 59}};
    for (int k = 0; k < 25; ++k) {
        const float x = -h + 0.5f * static_cast<float>(k);
        v[static_cast<std::size_t>(2 * k)] = Vector3(x, 0.0f, w);
        v[static_cast<std::size_t>(2 * k + 1)] = Vector3(x, 0.0f, -w);
        if (k % 4 == 0 && k >= 4 && k <= 20) {
            const auto* e = extras[k / 4 - 1];
            v[static_cast<std::size_t>(e[0])] = Vector3(x, 0.0f, w / 3.0f);
            v[static_cast<std::size_t>(e[1])] = Vector3(x, 0.0f, -w / 3.0f);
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
    Resources::RegisterTemplate(kWatermill, [s = recipes[6]] {
        GameObject* root = BuildTile<WatermillGrid, StraightWaterMeshAnim>(s);
        AddWheel(root->GetComponent<BaseGrid>()->container);
        return root;
    });
    Resources::RegisterTemplate(kScrew,
                                [s = recipes[7]] { return BuildTile<ScrewGrid, StraightWaterMeshAnim>(s); });
    Resources::RegisterTemplate(kGeyser,
                                [s = recipes[8]] { return BuildTile<GeyserGrid, StraightWaterMeshAnim>(s); });
    Resources::RegisterTemplate(kLongStraight, &BuildLongStraight);
    Resources::RegisterTemplate(kCross, &BuildCrossPipe);
    Resources::RegisterTemplate(kDust, &BuildDust);
    Resources::RegisterTemplate(kWaterfall, &BuildWaterfall);
}

} // namespace Kelvo::TileTemplates
