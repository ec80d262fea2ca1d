#pragma once
// One pipe end of a tile or of a background pipe: whether water has reached it, which end of the
// neighbouring pipe it is joined to, whether it is the board's entry or exit, and the waterfall that
// spills from it when water reaches it with nothing attached.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Kelvo {

class BaseGrid;
class ModuleConnector;
class WaterFilling;
class WaterMeshAnim;
class Waterfall;

enum class WaterStateEnum : std::int32_t { WaterTurnOff = 0, WaterTurnOn = 1, WaterFall = 2 };

// Which of its water surface's four end positions an end is.
enum class ModuleConnectorType : std::int32_t { R0 = 0, R90 = 1, R180 = 2, R270 = 3 };

// How tiles, their pipe ends and water surfaces reach the level around them. The gameplay group, the
// board, sound and analytics fill these slots once they exist; an empty slot does nothing.
struct PipeHooks {
    // A new waterfall hung on the end, with the level's waterfall material and water colour.
    std::function<Waterfall*(ModuleConnector& connector)> createWaterfall;
    // The level's shared pipe-water material, given to each tile's water surface at set-up.
    std::function<std::shared_ptr<Material>()> waterMaterial;
    // Joins the finish tile's exit to the background pipe behind it (asked before every hand-over).
    std::function<void()> checkFillEndingConnector;
    // The background win animations, started when visible water reaches the exit of a won level.
    std::function<void()> playAnimsBG;
    // The water-flow sound, once per end that water reaches.
    std::function<void()> playWaterFlowSound;
    // The turn sound of a tapped tile.
    std::function<void()> playRotatePipeSound;
    // The analytics event for a tap on a tile that once showed a hint highlight.
    std::function<void(BaseGrid& grid)> rotateHintedGrid;

    static PipeHooks& Get();
};

class ModuleConnector : public _BaseBehaviour {
public:
    // Joined ends closer than this still meet.
    static constexpr float kConnectDistance = 0.03f;

    WaterStateEnum WaterState = WaterStateEnum::WaterTurnOff;
    bool IsStarter = false;
    bool IsFinal = false;
    bool InRotating = false;
    ModuleConnectorType type = ModuleConnectorType::R0;
    Ref<Waterfall> waterfall;
    Ref<WaterMeshAnim> waterMeshAnim;
    // Optional: drives the pipe's water from animation events.
    Ref<WaterFilling> waterFilling;
    bool debug = false;
    Ref<ModuleConnector> connectedConnector;
    bool IsValve = false;

    bool IsHaveConnector() const { return static_cast<bool>(connectedConnector); }
    bool IsHaveWater() const {
        return WaterState == WaterStateEnum::WaterTurnOn || WaterState == WaterStateEnum::WaterFall;
    }
    bool IsConnectWithWater() const {
        return connectedConnector && connectedConnector->WaterState == WaterStateEnum::WaterFall;
    }

    // Null cuts the join. Joins are written one side at a time.
    void SetConnect(ModuleConnector* connected) { connectedConnector = connected; }
    void SetWaterState(WaterStateEnum state);
    // Water arrives at this end; ignored when it already flows here.
    void Fill(bool isSlow);
    // Water spills from this end; never from the starter end.
    void CreateWaterfall();
    // Fill level of the water surface at this end: 0 empty, 1 full.
    float GetWaterLevel() const;
    // The joined end's level, or -1 when nothing is attached.
    float GetYAtSameConnector() const;
    // Whether the join still holds in space (always for the starter end).
    bool IsStillConnect() const;

    void Awake() override;
};

} // namespace Kelvo
