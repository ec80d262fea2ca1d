/*
 * Answers ad requests with fixed results, passed through SafeInvoke like a real service's.
 */
#include "services/ads/AdsMock.h"

#include "platform/engine/Render.h"

namespace Kelvo {

void AdsMock::Load(AdsEnum, AdsCallback loadCallback) {
    AdsStateData::SafeInvoke(loadCallback, m_IsTestLoaded ? AdsEventArgs::DONE : AdsEventArgs::FAIL);
}

void AdsMock::Show(AdsEnum, AdsCallback showCallback) {
    AdsStateData::SafeInvoke(showCallback, AdsEventArgs::DONE_NO_SKIP);
}

// Scales 50 units at 160 dpi to pixels: 320 dpi gives 100.
float AdsMock::GetBannerHeight() {
    return Platform::Screen::dpi() / 160.0f * 50.0f;
}

} // namespace Kelvo
