#pragma once
// The water surface inside one pipe: a small mesh whose vertices rise from height 0 to full as water
// arrives and fall again when the pipe is cut off. Each kind knows in which order its vertices rise
// for a given entering end (its vertex groups) and which vertices sit at each end; when water shows
// at an outgoing end the surface hands it on to the joined pipe, or spills where nothing is joined.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"
#include "puzzle/ModuleConnector.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Kelvo {

// Listeners of "water shows at this end"; a copied surface starts without them.
class ConnectorEvent {
public:
    using Listener = std::function<void(ModuleConnector* connector, float level)>;

    ConnectorEvent() = default;
    ConnectorEvent(const ConnectorEvent&) {}
    ConnectorEvent& operator=(const ConnectorEvent&) { return *this; }

    int Add(Listener listener);
    void Remove(int handle);
    bool HasListeners() const { return !m_Listeners.empty(); }
    void Raise(ModuleConnector* connector, float level) const;

private:
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_Next = 1;
};

// A surface's live ends, in end order, held by value: a snapshot to walk without a heap list.
struct ConnectorSet {
    std::array<ModuleConnector*, 4> items{};
    int count = 0;
    ModuleConnector* const* begin() const { return items.data(); }
    ModuleConnector* const* end() const { return items.data() + count; }
    bool empty() const { return count == 0; }
    ModuleConnector* front() const { return items[0]; }
};

class WaterMeshAnim : public _BaseBehaviour {
public:
    using VertexGroups = std::vector<std::vector<int>>;
    using ConnectorVertices = std::array<std::vector<int>, 4>;

    std::vector<Vector3> vertices;
    std::vector<Color> vertexColors;
    std::shared_ptr<Mesh> mesh;
    Ref<MeshRenderer> meshRenderer;
    // Per end type: the vertices at that end, or the single entry -1 where the pipe has no such end.
    ConnectorVertices vertexPerConnector{{{-1}, {-1}, {-1}, {-1}}};
    std::array<Ref<ModuleConnector>, 4> moduleConnectors;
    Ref<ModuleConnector> fillFromCon;
    std::array<float, 4> waterLevelPerConnector{};
    bool debug = false;
    bool startFilled = false;
    ConnectorEvent ConnectorFilledEvent;
    std::function<void()> onStartAnim;
    std::function<void()> onEndAnim;
    std::function<void()> onFilled;
    bool isFullFilled = false;
    // Every kind's one-group table, used by the drain.
    VertexGroups vertexGroupsFlat;

    ~WaterMeshAnim() override = default;

    virtual void Init();
    // Set-up of a placed pipe; installs the hand-over.
    void Init(std::function<void()> startAnim);
    // Water enters through one end (whose state is already on).
    virtual void FillFromConnector(ModuleConnector* connector, bool slow) = 0;
    // Water enters through several ends at once.
    virtual void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) = 0;
    virtual void DrainFromConnector(ModuleConnector* connector, bool slow);

    void SetFilled();
    float GetWaterLevelForConnector(int connectorIndex) const;
    std::vector<ModuleConnector*> ListActiveConnector() const;
    ConnectorSet ActiveConnectors() const;
    // Ripples a full surface by world z; the wave settings come from the caller.
    void WaterWave(float offset, float amplitude, float length);

protected:
    // Starts the fill routine with a table; nothing happens without one.
    void StartFill(const VertexGroups* table, bool slow);
    void StartDrain(const VertexGroups& table);

private:
    // The table passed is one of this surface's own, so the routine follows it in place.
    Routine IEFill(const VertexGroups* table, bool slow);
    Routine IEDrain(const VertexGroups* table);
    // Hands the water on through every outgoing end that has none yet.
    void HandOver();
    void EnsureOwnMesh();
    void ReadMesh();
    void WritePositions();
    void WriteColors();
    void SetWaterUV();
    void SetOpacity(int vertex, float full, float visible);
    // Levels at the ends; raises the filled notification for ends that water did not come in by.
    void UpdateConnectorLevels(bool notify);
    // First end, in type order, whose vertex list holds the vertex; -1 when none does.
    int ConnectorOfVertex(int vertex) const;

    int m_MeshOwnerId = 0;
    // The table the running fill or drain follows (one of this surface's own); a copy starts
    // without one.
    struct TableInUse {
        const VertexGroups* table = nullptr;
        TableInUse() = default;
        TableInUse(const TableInUse&) {}
        TableInUse& operator=(const TableInUse&) {
            table = nullptr;
            return *this;
        }
    };
    TableInUse m_Groups;
    // Per vertex: joined to the entering end (a fill's first group). Kept for its storage.
    std::vector<unsigned char> m_IsEntry;
    const VertexGroups& Groups() const;
};

} // namespace Kelvo
