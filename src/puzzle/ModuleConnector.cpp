/*
 * Moves one pipe end between dry, flowing and spilling. Fill starts the water surface's animation
 * from this end, while CreateWaterfall starts a waterfall that is created on first need and then
 * reused. SetWaterState stops that waterfall when the end takes on another state. Level readings
 * come from the surface found in Awake.
 */
#include "puzzle/ModuleConnector.h"

#include "presentation/WaterFilling.h"
#include "presentation/WaterMeshAnim.h"
#include "presentation/Waterfall.h"

namespace Kelvo {

PipeHooks& PipeHooks::Get() {
    return *Pool::Get<PipeHooks>();
}

void ModuleConnector::Awake() {
    // The pipe is the parent object: its surface lies beside or above this end in the tree.
    Transform* parent = transform()->parent();
    GameObject* pipe = parent ? parent->gameObject() : gameObject();
    waterMeshAnim = pipe->GetComponentInChildren<WaterMeshAnim>();
    waterFilling = pipe->GetComponentInChildren<WaterFilling>();
}

void ModuleConnector::SetWaterState(WaterStateEnum state) {
    WaterState = state;
    if (state != WaterStateEnum::WaterFall && waterfall)
        waterfall->StopWaterfall();
}

void ModuleConnector::Fill(bool isSlow) {
    if (WaterState == WaterStateEnum::WaterTurnOn)
        return;
    if (const auto& sound = PipeHooks::Get().playWaterFlowSound)
        sound();
    // Set before the animation starts, so a Fill that comes back to this end meanwhile returns at
    // the check above.
    SetWaterState(WaterStateEnum::WaterTurnOn);
    if (waterMeshAnim)
        waterMeshAnim->FillFromConnector(this, isSlow);
}

void ModuleConnector::CreateWaterfall() {
    if (IsStarter || WaterState == WaterStateEnum::WaterFall)
        return;
    if (!waterfall)
        if (const auto& create = PipeHooks::Get().createWaterfall)
            waterfall = create(*this);
    if (waterfall)
        waterfall->StartWaterfall();
    // Set even when no waterfall could be made, so IsHaveWater still reports the water.
    WaterState = WaterStateEnum::WaterFall;
}

float ModuleConnector::GetWaterLevel() const {
    return waterMeshAnim ? waterMeshAnim->GetWaterLevelForConnector(static_cast<int>(type)) : 0.0f;
}

float ModuleConnector::GetYAtSameConnector() const {
    return connectedConnector ? connectedConnector->GetWaterLevel() : -1.0f;
}

bool ModuleConnector::IsStillConnect() const {
    if (IsStarter)
        return true;
    if (!connectedConnector)
        return false;
    // connectedConnector can stay set while the ends move apart, so the join is measured in space.
    return glm::distance(transform()->position(), connectedConnector->transform()->position()) <=
           kConnectDistance;
}

} // namespace Kelvo
