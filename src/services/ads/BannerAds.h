#pragma once
// The white backdrop drawn behind the banner ad, so the strip under the game never shows the
// scene through the gaps around the ad. The hub sizes it; it only keeps its width and sets its
// height.
#include "platform/Platform.h"

namespace Kelvo {

class BannerAds : public Component {
public:
    // Height in the canvas's reference units; the width stays as laid out.
    void SetBannerHeight(float height);
    float BannerHeight();

private:
    RectTransform* RectTrans();
    Ref<RectTransform> m_RectTrans; // looked up on first use
};

} // namespace Kelvo
