#pragma once
// Between levels: "GamePlay.END_LEVEL_ADS" passes through the paced interstitial and then starts the
// next level. Once ads are up ("Service.INIT_AD_DONE") it sizes the interface's banner strip and
// keeps the in-game screen clear of it.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"

namespace Kelvo {

class AdsController : public _BaseBehaviour,
                      public IController,
                      public IEventListener,
                      public IEventAwake,
                      public IEventStart {
public:
    static constexpr float kMinBannerStrip = 100.0f;
    static constexpr float kMaxBannerStrip = 200.0f;

    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override {}
    void BehaviourStart() override;

    void UpdateWhiteBannerSize();
    // The strip's height in interface units for a banner of bannerPixels screen pixels (safe-area
    // inset included), never outside 100…200.
    static float ScaledBannerHeight(float bannerPixels, float referenceHeight, float screenHeight);
};

} // namespace Kelvo
