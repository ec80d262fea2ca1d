/*
 * Both public calls share one lazily fetched RectTransform; on an object without one, setting is
 * skipped and the height reads as 0.
 */
#include "services/ads/BannerAds.h"

namespace Kelvo {

RectTransform* BannerAds::RectTrans() {
    if (!m_RectTrans)
        m_RectTrans = GetComponent<RectTransform>();
    return m_RectTrans.Get();
}

void BannerAds::SetBannerHeight(float height) {
    if (RectTransform* rect = RectTrans())
        rect->sizeDelta = {rect->sizeDelta.x, height};
}

float BannerAds::BannerHeight() {
    RectTransform* rect = RectTrans();
    return rect ? rect->sizeDelta.y : 0.0f;
}

} // namespace Kelvo
