/*
 * Raises and lowers a pipe's water surface by moving mesh vertices and fading their alpha with
 * height. Heights and colours live in a working copy, read from the mesh when a fill or drain
 * starts and written back as it runs. A fill spreads through vertex groups from the entry; once
 * water shows at another end, listeners are told and HandOver passes it to the neighbouring pipe
 * or starts a waterfall. Starting a fill or drain stops the one before, so a single routine drives
 * the working copy.
 */
#include "presentation/WaterMeshAnim.h"

#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"

#include <algorithm>
#include <cmath>

namespace Kelvo {
namespace {

// A fill or drain takes these once at its start, so its thresholds hold for the whole run.
struct Heights {
    float full;
    float visible;
    float quarter;
};

// Filled by position: all three are floats, so a changed field order would swap heights without a
// compile error.
Heights StyleHeights(const StyleScriptableObject& style) {
    return {style.yAtFullFilled, style.yBecomeVisible, style.yAt25pFill};
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The cross product is left unnormalised while summing, so larger triangles weigh more in a shared
// vertex's normal. A vertex without any triangle area keeps a zero normal, since normalising it
// would divide by zero.
void RecalculateNormals(Mesh& mesh) {
    mesh.normals.assign(mesh.vertices.size(), Vector3(0.0f));
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const auto a = static_cast<std::size_t>(mesh.triangles[t]);
        const auto b = static_cast<std::size_t>(mesh.triangles[t + 1]);
        const auto c = static_cast<std::size_t>(mesh.triangles[t + 2]);
        const Vector3 n =
            glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (Vector3& n : mesh.normals)
        if (glm::length(n) > 0.0f)
            n = glm::normalize(n);
}

} // namespace

// ---- notification ----------------------------------------------------------------------------

int ConnectorEvent::Add(Listener listener) {
    const int handle = m_Next++;
    m_Listeners.emplace_back(handle, std::move(listener));
    return handle;
}

void ConnectorEvent::Remove(int handle) {
    std::erase_if(m_Listeners, [handle](const auto& entry) { return entry.first == handle; });
}

// Because a copy is walked, a listener removed during the call is still told this time, and one
// added during it waits for the next.
void ConnectorEvent::Raise(ModuleConnector* connector, float level) const {
    const auto listeners = m_Listeners; // a listener may remove itself
    for (const auto& entry : listeners)
        entry.second(connector, level);
}

// ---- set-up ----------------------------------------------------------------------------------

void WaterMeshAnim::EnsureOwnMesh() {
    if (!meshRenderer || !meshRenderer->mesh)
        return;
    // A copied surface still points at the original's mesh until it takes its own.
    if (m_MeshOwnerId == GetInstanceID() && mesh == meshRenderer->mesh)
        return;
    // Heights and colours are written into the mesh itself, so pipes sharing one would all show
    // the same water.
    mesh = std::make_shared<Mesh>(*meshRenderer->mesh);
    meshRenderer->mesh = mesh;
    m_MeshOwnerId = GetInstanceID();
}

void WaterMeshAnim::Init() {
    EnsureOwnMesh();
    if (!mesh)
        return;
    // Transparent colours must be in the mesh before ReadMesh copies them into the working copy.
    mesh->colors.assign(mesh->vertices.size(), Color{0.0f, 0.0f, 0.0f, 0.0f});
    mesh->MarkChanged();
    meshRenderer->SetEnabled(true);
    waterLevelPerConnector = {};
    // The levels at the ends read the working copy, so it exists from set-up on.
    ReadMesh();
    // A fill then finds its storage in place.
    m_IsEntry.assign(vertices.size(), 0);
    if (startFilled)
        SetFilled();
}

void WaterMeshAnim::Init(std::function<void()> startAnim) {
    Init();
    onStartAnim = std::move(startAnim);
    // Through a handle, so that a copied surface hands over from the copy.
    onFilled = [self = Ref<WaterMeshAnim>(this)] {
        if (self)
            self->HandOver();
    };
}

// Shows a full pipe at once, without a routine, callbacks or hand-over to neighbours.
void WaterMeshAnim::SetFilled() {
    EnsureOwnMesh();
    if (!mesh)
        return;
    meshRenderer->SetEnabled(true);
    ReadMesh();
    const float full = Config()->style.yAtFullFilled;
    for (Vector3& v : vertices)
        v.y = full;
    for (Color& c : vertexColors)
        c.a = 1.0f;
    WritePositions();
    WriteColors();
    isFullFilled = true;
    SetWaterUV();
}

// ---- queries ---------------------------------------------------------------------------------

float WaterMeshAnim::GetWaterLevelForConnector(int connectorIndex) const {
    if (connectorIndex < 0 || connectorIndex >= 4)
        return 0.0f;
    const std::vector<int>& list = vertexPerConnector[static_cast<std::size_t>(connectorIndex)];
    if (list.empty() || list.front() < 0 || static_cast<std::size_t>(list.front()) >= vertices.size())
        return 0.0f;
    return vertices[static_cast<std::size_t>(list.front())].y / Config()->style.yAtFullFilled;
}

// Packs the present ends together, so a position in the set is not the end-type index used by
// vertexPerConnector.
ConnectorSet WaterMeshAnim::ActiveConnectors() const {
    ConnectorSet set;
    for (const auto& c : moduleConnectors)
        if (c)
            set.items[static_cast<std::size_t>(set.count++)] = c.Get();
    return set;
}

const WaterMeshAnim::VertexGroups& WaterMeshAnim::Groups() const {
    static const VertexGroups none;
    return m_Groups.table ? *m_Groups.table : none;
}

std::vector<ModuleConnector*> WaterMeshAnim::ListActiveConnector() const {
    std::vector<ModuleConnector*> list;
    for (const auto& c : moduleConnectors)
        if (c)
            list.push_back(c.Get());
    return list;
}

// Returns -1 for a vertex that belongs to no end; if several ends list it, the lowest index wins.
int WaterMeshAnim::ConnectorOfVertex(int vertex) const {
    for (int i = 0; i < 4; ++i)
        if (Contains(vertexPerConnector[static_cast<std::size_t>(i)], vertex))
            return i;
    return -1;
}

// ---- fill, drain and hand-over ---------------------------------------------------------------

void WaterMeshAnim::DrainFromConnector(ModuleConnector*, bool) {
    StartDrain(vertexGroupsFlat);
}

// The routine keeps the pointer across frames and m_Groups holds it afterwards, so the table must
// outlive both. An empty table is refused here because the routine reads its first group
// unchecked.
void WaterMeshAnim::StartFill(const VertexGroups* table, bool slow) {
    EnsureOwnMesh();
    if (!table || table->empty() || !mesh || !isActiveAndEnabled())
        return;
    StopAllCoroutines();
    StartCoroutine(IEFill(table, slow));
}

void WaterMeshAnim::StartDrain(const VertexGroups& table) {
    EnsureOwnMesh();
    if (table.empty() || !mesh || !isActiveAndEnabled())
        return;
    StopAllCoroutines();
    StartCoroutine(IEDrain(&table));
}

Routine WaterMeshAnim::IEFill(const VertexGroups* table, bool slow) {
    if (onStartAnim)
        onStartAnim();
    m_Groups.table = table;
    const VertexGroups& vertexGroups = *table;
    ReadMesh();
    int verticesFilled = 0;
    int groupsToIncrementCount = 1;
    const StyleScriptableObject& style = Config()->style;
    const Heights h = StyleHeights(style);
    // With speedIn and waterSpeed both 1 this is 0.1 units a second, so a height of 0.05 takes
    // about half a second.
    const float rate = style.speedIn * 0.1f * Game()->waterSpeed;
    const int groupCount = static_cast<int>(vertexGroups.size());
    const int vertexCount = static_cast<int>(vertices.size());

    // The neighbour's level at the joint the water came in by; -1 with nothing attached.
    const auto entryLevel = [this] { return fillFromCon ? fillFromCon->GetYAtSameConnector() : -1.0f; };
    std::vector<unsigned char>& isEntry = m_IsEntry;
    isEntry.assign(vertices.size(), 0);
    for (int v : vertexGroups.front()) {
        const auto i = static_cast<std::size_t>(v);
        const float level = entryLevel();
        // Entry vertices start at the neighbour's level, so the surface has no step at the joint;
        // the rest of the first group starts from zero.
        if (ConnectorOfVertex(v) >= 0 && level != -1.0f) {
            isEntry[i] = 1;
            vertices[i].y = level * h.full;
        } else {
            vertices[i].y = 0.0f;
        }
        SetOpacity(v, h.full, h.visible);
    }
    bool firstLoop = true;

    for (;;) {
        // Tests the count from the previous pass, so the full surface has been written to the mesh
        // before onEndAnim runs. The groups together must list as many vertices as the mesh has,
        // or the fill does not end.
        if (verticesFilled >= vertexCount) {
            if (onEndAnim)
                onEndAnim();
            co_return;
        }
        verticesFilled = 0;
        const float dt = Time::smoothDeltaTime();
        // A fast fill holds still for its first frame.
        if (firstLoop && !slow) {
            firstLoop = false;
        } else {
            for (int g = 0; g < groupsToIncrementCount; ++g) {
                const std::vector<int>& group = vertexGroups[static_cast<std::size_t>(g)];
                float sum = 0.0f;
                for (std::size_t k = 0; k < group.size(); ++k) {
                    const int v = group[k];
                    float& y = vertices[static_cast<std::size_t>(v)].y;
                    if (y < h.full) {
                        y += (g <= 1 && !slow ? 1.5f : 1.0f) * rate * dt;
                        // In a fast fill the entry vertices follow the neighbour's current level
                        // instead of their own rise, which keeps the joint closed while both pipes
                        // fill.
                        if (g == 0 && !slow && isEntry[static_cast<std::size_t>(v)])
                            y = entryLevel() * h.full;
                        SetOpacity(v, h.full, h.visible);
                    }
                    sum += y;
                    // The next group starts once this one stands above the 25 % mark on average.
                    if (k + 1 == group.size() && sum / static_cast<float>(group.size()) > h.quarter)
                        groupsToIncrementCount = std::min(g + 2, groupCount);
                    if (y >= h.full) {
                        // Clamping removes the overshoot of the last step, and the opacity is set
                        // again so that it ends at exactly 1.
                        y = h.full;
                        SetOpacity(v, h.full, h.visible);
                        ++verticesFilled;
                    }
                }
            }
        }
        WritePositions();
        SetWaterUV();
        WriteColors();
        co_await NextFrame();
        // Runs a frame after the mesh was written, so water is seen at an end before it is passed
        // on.
        UpdateConnectorLevels(true);
    }
}

Routine WaterMeshAnim::IEDrain(const VertexGroups* table) {
    isFullFilled = false;
    if (onStartAnim)
        onStartAnim();
    m_Groups.table = table;
    const VertexGroups& vertexGroups = *table;
    ReadMesh();
    const Heights h = StyleHeights(Config()->style);
    const float rate = Config()->style.speedIn * 0.1f;
    // Any non-zero start value works; it only keeps the first pass from ending the drain at once.
    int lowered = static_cast<int>(vertexGroups.size());

    for (;;) {
        if (lowered == 0) {
            for (std::size_t i = 0; i < 4; ++i)
                if (!vertexPerConnector[i].empty() && vertexPerConnector[i].front() >= 0)
                    waterLevelPerConnector[i] = 0.0f;
            for (Vector3& v : vertices)
                v.y = 0.0f;
            if (onEndAnim)
                onEndAnim();
            co_return;
        }
        lowered = 0;
        const float dt = Time::smoothDeltaTime();
        // Only the first group is lowered step by step. At speedIn 1 it falls 0.3 units a second,
        // so 0.05 is gone in about 0.17 seconds; waterSpeed plays no part.
        for (int v : vertexGroups.front()) {
            float& y = vertices[static_cast<std::size_t>(v)].y;
            if (y > 0.0f) {
                y -= 3.0f * rate * dt;
                SetOpacity(v, h.full, h.visible);
                ++lowered;
            } else {
                y = 0.0f;
            }
        }
        UpdateConnectorLevels(false);
        WritePositions();
        WriteColors();
        co_await NextFrame();
    }
}

// Refreshes the stored levels, and with notify also reports the ends where water shows. An end is
// reported on every frame it stays above the visible height, so receivers must cope with repeats.
// A drain passes false, so falling water starts nothing.
void WaterMeshAnim::UpdateConnectorLevels(bool notify) {
    const Heights h = StyleHeights(Config()->style);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::vector<int>& list = vertexPerConnector[i];
        if (list.empty() || list.front() < 0)
            continue;
        const float height = vertices[static_cast<std::size_t>(list.front())].y;
        const float level = height / h.full;
        waterLevelPerConnector[i] = level;
        // Never for the end the water came in by.
        if (!notify || Contains(Groups().front(), list.front()) || height <= h.visible)
            continue;
        if (ConnectorFilledEvent.HasListeners())
            ConnectorFilledEvent.Raise(moduleConnectors[i].Get(), level);
        if (onFilled)
            onFilled();
    }
}

void WaterMeshAnim::HandOver() {
    // Set at the first hand-over, which can come before the last vertices are full; from then on
    // WaterWave may move the surface.
    isFullFilled = true;
    const ::Kelvo::Game* game = Game();
    const PipeHooks& hooks = PipeHooks::Get();
    for (ModuleConnector* c : ActiveConnectors()) {
        if (game->IsWin() && c->IsFinal && !game->isShowWin && hooks.playAnimsBG)
            hooks.playAnimsBG();
        // The entering end is already on, so water is never handed back.
        if (c->IsHaveWater())
            continue;
        if (hooks.checkFillEndingConnector)
            hooks.checkFillEndingConnector();
        if (!c->IsHaveConnector()) {
            c->CreateWaterfall();
        } else {
            // The end is switched on before the neighbour fills, so the repeated calls of later
            // frames skip it.
            c->SetWaterState(WaterStateEnum::WaterTurnOn);
            c->connectedConnector->Fill(false);
        }
    }
}

// ---- mesh writes -----------------------------------------------------------------------------

void WaterMeshAnim::ReadMesh() {
    vertices = mesh->vertices;
    vertexColors = mesh->colors;
    vertexColors.resize(vertices.size(), Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void WaterMeshAnim::WritePositions() {
    mesh->vertices = vertices;
    mesh->MarkChanged();
}

void WaterMeshAnim::WriteColors() {
    mesh->colors = vertexColors;
    mesh->MarkChanged();
}

void WaterMeshAnim::SetOpacity(int vertex, float full, float visible) {
    const auto i = static_cast<std::size_t>(vertex);
    // Linear between the two heights: with 0.016 and 0.05, a vertex at 0.033 gets 0.5. Below the
    // visible height the value is negative.
    vertexColors[i].a = (vertices[i].y - visible) / (full - visible);
}

void WaterMeshAnim::SetWaterUV() {
    if (!Game()->isHaveWaterFoam)
        return;
    // World (x, z): the foam texture runs on from pipe to pipe.
    mesh->uv.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 w = transform()->TransformPoint(vertices[i]);
        mesh->uv[i] = Vector2(w.x, w.z);
    }
    mesh->MarkChanged();
}

void WaterMeshAnim::WaterWave(float offset, float amplitude, float length) {
    if (!mesh || !isFullFilled)
        return;
    // The wave goes to the mesh only: a fill still running keeps its own heights.
    std::vector<Vector3>& waved = mesh->vertices;
    waved.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 w = transform()->TransformPoint(vertices[i]);
        waved[i] = vertices[i];
        // The phase uses world z, so the wave runs on across neighbouring pipes; length must not
        // be zero. An amplitude of 0.01 moves the surface between 0.04 and 0.06.
        waved[i].y = 0.05f + amplitude * std::sin(w.z / length + offset);
    }
    RecalculateNormals(*mesh);
    mesh->MarkChanged();
}

} // namespace Kelvo
