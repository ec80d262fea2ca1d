#pragma once
// What every ad service offers. Results never arrive synchronously: they go through the hub's
// main-thread work queue (AdsStateData::SafeInvoke) and run in a later pump.
#include "services/ads/AdsTypes.h"

#include <functional>
#include <string>

namespace Kelvo {

class IAdsService {
public:
    virtual ~IAdsService() = default;

    virtual std::string GetInfo(AdsEnum adsType) = 0;
    virtual bool IsAcceptGDPR() = 0;
    virtual void Load(AdsEnum adsType, AdsCallback loadCallback) = 0;
    virtual void Show(AdsEnum adsType, AdsCallback showCallback) = 0;
    virtual void SetOnClick(AdsEnum adsType, std::function<void()> clickCallback) = 0;
    virtual bool IsLoaded(AdsEnum adsType) = 0;
    virtual void Hide(AdsEnum adsType) = 0;
    virtual double GetEcpm(AdsEnum adsType) = 0;
    // In screen pixels.
    virtual float GetBannerHeight() = 0;
};

// The load and show state of one full-screen format.
struct AdsStateData {
    AdsCallback onLoad;
    AdsCallback onShow;
    std::function<void()> onClick;
    bool isLoading = false;
    bool isLoaded = false;
    bool isWaitToShow = false;

    // Posts the call to the hub's work queue, so it runs on the main thread in the next pump;
    // nothing for a null callback.
    static void SafeInvoke(const AdsCallback& callback, const AdsEventArgs& result);
};

} // namespace Kelvo
