#pragma once
// The placeholder ad service: loads and shows succeed only when it is told ads are loaded.
#include "services/ads/IAdsService.h"

namespace Kelvo {

class AdsMock final : public IAdsService {
public:
    explicit AdsMock(bool isTestLoaded) : m_IsTestLoaded(isTestLoaded) {}

    std::string GetInfo(AdsEnum) override { return "AdsMock"; }
    bool IsAcceptGDPR() override { return true; }
    void Load(AdsEnum adsType, AdsCallback loadCallback) override;
    void Show(AdsEnum adsType, AdsCallback showCallback) override;
    void SetOnClick(AdsEnum, std::function<void()>) override {}
    bool IsLoaded(AdsEnum) override { return m_IsTestLoaded; }
    void Hide(AdsEnum) override {}
    double GetEcpm(AdsEnum) override { return 0.0; }
    float GetBannerHeight() override;

private:
    bool m_IsTestLoaded;
};

} // namespace Kelvo
