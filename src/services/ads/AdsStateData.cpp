/*
 * Hands ad results over to the hub's main-thread queue instead of calling back directly.
 */
#include "services/ads/IAdsService.h"

#include "framework/Controllers.h"
#include "platform/engine/Log.h"
#include "services/ServicesController.h"

namespace Kelvo {

void AdsStateData::SafeInvoke(const AdsCallback& callback, const AdsEventArgs& result) {
    if (!callback)
        return;
    auto* hub = Controllers::Get<ServicesController>();
    if (!hub) {
        Platform::Debug::LogWarning("An ad result arrived with no service hub; it is dropped");
        return;
    }
    // Captures copies, because the caller's references may be gone when the queue runs this.
    hub->PostToMainThread([callback, result] { callback(result); });
}

} // namespace Kelvo
