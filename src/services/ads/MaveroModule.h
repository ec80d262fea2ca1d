#pragma once
// The ad service over the ad-mediation SDK. It keeps one load/show state per full-screen format,
// reloads after a hide or a display failure, retries a failed load at most three times per run, and
// reports each paid impression as a revenue event. Called by the hub on the main thread; results
// always go through the hub's work queue (AdsStateData::SafeInvoke), never inside the call. Before
// the SDK reports itself ready every load and show fails.
#include "services/ads/IAdsService.h"
#include "services/analytics/AnalyticParams.h"

#include <functional>
#include <string>
#include <string_view>

namespace Kelvo {

class MaveroModule final : public IAdsService {
public:
    static constexpr std::string_view MAVERO_VERBOSE_LOGGING = "MAVERO_VERBOSE_LOGGING";
    using PushEventAction = std::function<void(const std::string& name, float value, AnalyticParams params)>;

    MaveroModule();
    ~MaveroModule() override;
    MaveroModule(const MaveroModule&) = delete;
    MaveroModule& operator=(const MaveroModule&) = delete;

    // Picks the platform's ids (trimmed in adsConfig itself) and, with a non-empty SDK key, starts
    // the SDK; afterInitCallback(true) follows when it reports ready. With an empty key nothing
    // starts and the callback never comes.
    void Init(AdsConfig& adsConfig, bool isAcceptConsent, bool isAutoReload,
              std::function<void(bool)> afterInitCallback, PushEventAction pushEventAction);

    std::string GetInfo(AdsEnum adsType) override;
    bool IsAcceptGDPR() override { return m_IsAcceptConsent; }
    void Load(AdsEnum adsType, AdsCallback loadCallback) override;
    void Show(AdsEnum adsType, AdsCallback showCallback) override;
    void SetOnClick(AdsEnum, std::function<void()>) override {}
    bool IsLoaded(AdsEnum adsType) override;
    void Hide(AdsEnum adsType) override;
    double GetEcpm(AdsEnum) override { return 0.0; }
    float GetBannerHeight() override;

    // Nothing calls it: the retry budget lasts the whole run.
    void ResetLoadCount() {
        m_LoadFullAdCount = 0;
        m_LoadRewardCount = 0;
    }

    bool IsInit() const { return m_IsInit; }
    const AdsStateData& FullAdsState() const { return m_FullAdsState; }
    const AdsStateData& RewardAdsState() const { return m_RewardAdsState; }
    int LoadFullAdCount() const { return m_LoadFullAdCount; }
    int LoadRewardCount() const { return m_LoadRewardCount; }

private:
    void OnSdkInitialised();
    void OnRevenuePaid(const std::string& unit, double revenue, const std::string& networkName,
                       const std::string& placement);

    AdsPlatformConfig m_Config;
    bool m_IsAutoReload = false;
    bool m_IsAcceptConsent = false;
    bool m_IsInit = false;
    int m_LoadFullAdCount = 0;
    int m_LoadRewardCount = 0;
    AdsStateData m_FullAdsState;
    AdsStateData m_RewardAdsState;
    bool m_BannerAdsPosBottom = true; // bottom-centre unless a top banner was asked for
    PushEventAction pushEventAction;
    std::function<void(bool)> m_AfterInit;
    int m_InitSubscription = 0;
    int m_Subscription = 0;
};

} // namespace Kelvo
