/*
 * Passes fill and drain requests to the water surface of the given end, and spill requests to that
 * end's waterfall. Awake has to run before Fill and Drain, because it copies the ends from the
 * child surface and those two start from the first end found. Where an animator is present, fills
 * and drains leave the surface alone.
 */
#include "presentation/WaterFilling.h"

#include "presentation/WaterMeshAnim.h"
#include "presentation/Waterfall.h"

namespace Kelvo {

void WaterFilling::Awake() {
    animator = GetComponentInChildren<Animator>();
    if (const WaterMeshAnim* surface = GetComponentInChildren<WaterMeshAnim>())
        connectors = surface->moduleConnectors;
}

void WaterFilling::WaterOutAnimSpeed(float speed) {
    if (animator)
        animator->SetFloat(animSpeedHash, speed);
}

void WaterFilling::AnimateFromConnector(bool isFill, ModuleConnector* connector, bool slow) {
    if (animator || !connector || !connector->waterMeshAnim)
        return;
    WaterMeshAnim& surface = *connector->waterMeshAnim;
    if (!isFill) {
        surface.DrainFromConnector(connector, slow);
        return;
    }
    // Two or more ends already on mean that water comes in from several sides, so the whole set is
    // passed on and the given end is not used. With none or one on, the given end alone decides,
    // even if it is itself off.
    const std::vector<ModuleConnector*> filled = GetFilledConnectors();
    if (filled.size() < 2)
        surface.FillFromConnector(connector, slow);
    else
        surface.FillFromConnectors(filled, slow);
}

void WaterFilling::Fill() {
    FillFromConnector(FirstConnector());
}

void WaterFilling::FillFromConnector(ModuleConnector* connector, bool slow) {
    AnimateFromConnector(true, connector, slow);
}

void WaterFilling::Drain() {
    DrainFromConnector(FirstConnector());
}

void WaterFilling::DrainFromConnector(ModuleConnector* connector, bool slow) {
    // The end goes off even where an animator or a missing surface makes the call below return
    // without draining anything.
    if (connector)
        connector->SetWaterState(WaterStateEnum::WaterTurnOff);
    AnimateFromConnector(false, connector, slow);
}

void WaterFilling::StartWaterFall(ModuleConnector* connector) {
    if (connector && connector->waterfall)
        connector->waterfall->StartWaterfall();
}

void WaterFilling::StopWaterFall(ModuleConnector* connector) {
    if (connector && connector->waterfall)
        connector->waterfall->StopWaterfall();
}

void WaterFilling::StopWaterFallInstantly(ModuleConnector* connector) {
    if (connector && connector->waterfall)
        connector->waterfall->StopWaterfallInstantly();
}

std::vector<ModuleConnector*> WaterFilling::GetFilledConnectors() const {
    std::vector<ModuleConnector*> filled;
    for (const auto& c : connectors)
        if (c && c->WaterState == WaterStateEnum::WaterTurnOn)
            filled.push_back(c.Get());
    return filled;
}

int WaterFilling::GetFilledConnectorsCount() const {
    return static_cast<int>(GetFilledConnectors().size());
}

ModuleConnector* WaterFilling::FirstConnector() const {
    // Not every pipe has an R0 end (a corner starts at R90).
    for (const auto& c : connectors)
        if (c)
            return c.Get();
    return nullptr;
}

} // namespace Kelvo
