/*
 * Adapts the ad network's SDK to the ad service interface. Init starts the SDK, and its ready
 * event subscribes the handlers for loading, showing and revenue. For full-screen ads, Load and
 * Show park the caller's callback in the state of that format, and a later SDK event posts the
 * result and empties the slot. Until the ready event has come, Load and Show report failure and
 * IsLoaded is false.
 */
#include "services/ads/MaveroModule.h"

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/storage/PlayerPrefs.h"

#include <memory>

namespace Kelvo {
using Platform::AdNetwork;
using Platform::Debug;

namespace {

// Trims in place. A text of blanks alone becomes empty, which matters because Init and Load
// recognise a missing id by its being empty.
void Trim(std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    // The length counts both end positions: in " ab " the first is 1 and the last is 2, so 2
    // characters are kept.
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

MaveroModule::MaveroModule() = default;

// The handlers capture this object, so they must not outlive it. Either handle may be unset, for
// example when Init found no SDK key or the ready event never came.
MaveroModule::~MaveroModule() {
    if (m_InitSubscription)
        AdNetwork::Unsubscribe(m_InitSubscription);
    if (m_Subscription)
        AdNetwork::Unsubscribe(m_Subscription);
}

// Trims the ids inside the caller's configuration, so the caller sees the change too. Platforms
// other than Android use the ios ids. With an empty SDK key the SDK is not started: the module
// stays uninitialised and afterInitCallback is not called.
void MaveroModule::Init(AdsConfig& adsConfig, bool isAcceptConsent, bool isAutoReload,
                        std::function<void(bool)> afterInitCallback, PushEventAction pushEvent) {
    const bool android = Platform::Application::platform() == Platform::RuntimePlatform::Android;
    AdsPlatformConfig& platform = android ? adsConfig.android : adsConfig.ios;
    Trim(platform.appID);
    Trim(platform.interstitialID);
    Trim(platform.bannerID);
    Trim(platform.rewardID);
    pushEventAction = std::move(pushEvent);
    m_AfterInit = std::move(afterInitCallback);
    if (!platform.appID.empty()) {
        AdNetwork::SetSdkKey(platform.appID);
        if (Platform::PlayerPrefs::GetInt(MAVERO_VERBOSE_LOGGING, 0) != 0)
            AdNetwork::SetVerboseLogging(true);
        Platform::AdNetworkListener onReady;
        onReady.onSdkInitialized = [this] { OnSdkInitialised(); };
        // Subscribed before the SDK is started, so that the ready event cannot be missed.
        m_InitSubscription = AdNetwork::Subscribe(std::move(onReady));
        AdNetwork::InitializeSdk();
    }
    m_IsAutoReload = isAutoReload;
    m_Config = platform;
    m_IsAcceptConsent = isAcceptConsent;
}

void MaveroModule::OnSdkInitialised() {
    // A repeated ready event must stop here. A second subscription would overwrite the handle of
    // the first, which could then no longer be removed, and events would be handled twice.
    if (m_IsInit)
        return;
    m_IsInit = true;
    AdNetwork::SetHasUserConsent(true);
    Platform::AdNetworkListener l;
    l.onBannerClicked = [](const std::string&) { Debug::Log("BannerAd_OnAdClicked"); };
    l.onBannerLoaded = [](const std::string&) { Debug::Log("BannerAd_OnAdLoaded"); };
    l.onBannerLoadFailed = [](const std::string&, int code) {
        Debug::Log("BannerAd_OnAdFailedToLoad:" + std::to_string(code));
    };
    l.onInterstitialLoaded = [this](const std::string&) {
        Debug::Log("InterstitialAd_OnAdLoaded");
        m_FullAdsState.isLoading = false;
        m_FullAdsState.isLoaded = true;
        AdsStateData::SafeInvoke(m_FullAdsState.onLoad, AdsEventArgs::DONE);
        // Emptying the slot after posting keeps a later load event from answering the same caller
        // again.
        m_FullAdsState.onLoad = nullptr;
    };
    l.onInterstitialLoadFailed = [this](const std::string&, int code) {
        Debug::Log("InterstitialAd_OnAdFailedToLoad : " + std::to_string(code));
        // Has to be false before the retry below, since Load returns early while a load is marked
        // as running.
        m_FullAdsState.isLoading = false;
        m_FullAdsState.isLoaded = false;
        AdsStateData::SafeInvoke(m_FullAdsState.onLoad, AdsEventArgs::FAIL);
        m_FullAdsState.onLoad = nullptr;
        // The caller has already been told of the failure, so retries run with a null callback.
        // The test passes for counts 0, 1 and 2, which bounds the retries to three when counting
        // from 0.
        if (m_LoadFullAdCount <= 2) {
            ++m_LoadFullAdCount;
            Debug::Log("Reload full ad after failed to load:" + std::to_string(m_LoadFullAdCount));
            Load(AdsEnum::INTERSTITIAL, nullptr);
        }
    };
    // The show callback gets its success only when the ad is closed, so the caller carries on
    // after the ad has gone. The flags are reset before the reload, which would otherwise be taken
    // for one already running.
    l.onInterstitialHidden = [this](const std::string&) {
        Debug::Log("InterstitialAd_OnAdClosed");
        m_FullAdsState.isLoading = false;
        m_FullAdsState.isLoaded = false;
        AdsStateData::SafeInvoke(m_FullAdsState.onShow, AdsEventArgs::DONE);
        m_FullAdsState.onShow = nullptr;
        if (m_IsAutoReload)
            Load(AdsEnum::INTERSTITIAL, nullptr);
    };
    l.onInterstitialDisplayFailed = [this](const std::string&, int) {
        Debug::Log("InterstitialAd_OnAdFailedToDisplay");
        AdsStateData::SafeInvoke(m_FullAdsState.onShow, AdsEventArgs::FAIL);
        // With the slot emptied, a close event that followed this failure would have no callback
        // left to post.
        m_FullAdsState.onShow = nullptr;
        m_FullAdsState.isLoading = false;
        m_FullAdsState.isLoaded = false;
        if (m_IsAutoReload)
            Load(AdsEnum::INTERSTITIAL, nullptr);
    };
    l.onRewardedLoaded = [this](const std::string&) {
        Debug::Log("RewardedAdsView_OnAdLoaded");
        m_RewardAdsState.isLoaded = true;
        m_RewardAdsState.isLoading = false;
        AdsStateData::SafeInvoke(m_RewardAdsState.onLoad, AdsEventArgs::DONE);
        m_RewardAdsState.onLoad = nullptr;
    };
    l.onRewardedLoadFailed = [this](const std::string&, int code) {
        Debug::Log("RewardedAdsView_OnAdFailedToLoad : " + std::to_string(code));
        m_RewardAdsState.isLoading = false;
        m_RewardAdsState.isLoaded = false;
        AdsStateData::SafeInvoke(m_RewardAdsState.onLoad, AdsEventArgs::FAIL);
        m_RewardAdsState.onLoad = nullptr;
        // Rewarded ads have their own retry counter, so failed interstitial loads do not use up
        // their attempts.
        if (m_LoadRewardCount <= 2) {
            ++m_LoadRewardCount;
            Debug::Log("Reload reward after failed to load:" + std::to_string(m_LoadRewardCount));
            Load(AdsEnum::REWARD, nullptr);
        }
    };
    l.onRewardedDisplayFailed = [this](const std::string&, int code) {
        m_RewardAdsState.isLoading = false;
        m_RewardAdsState.isLoaded = false;
        Debug::Log("RewardedAdsView_OnAdFailedToShow : " + std::to_string(code));
        AdsStateData::SafeInvoke(m_RewardAdsState.onShow, AdsEventArgs::FAIL);
        m_RewardAdsState.onShow = nullptr;
    };
    // Success is reported when the reward is earned, not when the ad closes; isSkip is false in
    // this result, which tells the caller that the reward is due.
    l.onRewardReceived = [this](const std::string&) {
        AdsStateData::SafeInvoke(m_RewardAdsState.onShow, AdsEventArgs::DONE_NO_SKIP);
        m_RewardAdsState.onShow = nullptr;
    };
    l.onRewardedHidden = [this](const std::string&) {
        Debug::Log("RewardedAdsView_OnAdClosed");
        m_RewardAdsState.isLoading = false;
        m_RewardAdsState.isLoaded = false;
        if (m_IsAutoReload)
            Load(AdsEnum::REWARD, nullptr);
    };
    l.onRevenuePaid = [this](const Platform::AdImpression& impression) {
        OnRevenuePaid(impression.adUnitId, impression.revenue, impression.networkName, impression.placement);
    };
    // The handlers are in place and m_IsInit is set before the callback runs, so it can call Load
    // directly and the resulting events are heard.
    m_Subscription = AdNetwork::Subscribe(std::move(l));
    if (m_AfterInit)
        m_AfterInit(true);
}

// The event name comes from comparing the unit with the configured ids, and a unit that matches
// none is sent as plain "rev". The event value is narrowed to float, while the "revenue" parameter
// keeps the full double.
void MaveroModule::OnRevenuePaid(const std::string& unit, double revenue, const std::string& networkName,
                                 const std::string& placement) {
    const std::string country = AdNetwork::CountryCode();
    Debug::LogWarning("Reward Revenue Event:" + unit);
    Debug::LogWarning("rev:" + std::to_string(revenue));
    Debug::LogWarning("country code:" + country);
    Debug::LogWarning("network name:" + networkName);
    Debug::LogWarning("ad unit identifier:" + unit);
    Debug::LogWarning("placement:" + placement);
    std::string name = "rev";
    if (unit == m_Config.bannerID)
        name = "rev_banner_ad";
    else if (unit == m_Config.interstitialID)
        name = "rev_full_ad";
    else if (unit == m_Config.rewardID)
        name = "rev_reward_ad";
    if (pushEventAction)
        pushEventAction(
            name, static_cast<float>(revenue),
            AnalyticParams{{"revenue", revenue}, {"ad_unit_id", unit}, {"network_name", networkName}});
}

std::string MaveroModule::GetInfo(AdsEnum adsType) {
    if (IsBanner(adsType))
        return m_Config.bannerID;
    return adsType == AdsEnum::INTERSTITIAL ? m_Config.interstitialID : m_Config.rewardID;
}

// A banner counts as loaded as soon as the SDK is ready. For full-screen ads the SDK itself is
// asked, not the isLoaded flag, and the network must be reachable as well, so an ad that was ready
// reads as not loaded while offline.
bool MaveroModule::IsLoaded(AdsEnum adsType) {
    if (!m_IsInit)
        return false;
    if (IsBanner(adsType))
        return true;
    if (adsType == AdsEnum::INTERSTITIAL)
        return AdNetwork::IsInterstitialReady(m_Config.interstitialID) && AdNetwork::IsReachable();
    return AdNetwork::IsRewardedReady(m_Config.rewardID) && AdNetwork::IsReachable();
}

// An answer goes through SafeInvoke even when it is known at once, so callers never get it inside
// this call. A missing id is reported before any state is touched.
void MaveroModule::Load(AdsEnum adsType, AdsCallback cb) {
    if (!m_IsInit) {
        AdsStateData::SafeInvoke(cb, AdsEventArgs::FAIL);
        return;
    }
    if (IsBanner(adsType)) {
        if (m_Config.bannerID.empty()) {
            AdsStateData::SafeInvoke(cb, AdsEventArgs::FAIL_NO_ID);
            return;
        }
        m_BannerAdsPosBottom = adsType == AdsEnum::BANNER_BOTTOM;
        AdNetwork::CreateBanner(m_Config.bannerID, m_BannerAdsPosBottom
                                                       ? Platform::BannerPosition::BottomCenter
                                                       : Platform::BannerPosition::TopCenter);
        AdNetwork::SetBannerBackgroundWhite(m_Config.bannerID);
        // Success here means that the banner was created; the SDK's own banner load events are
        // only logged.
        AdsStateData::SafeInvoke(cb, AdsEventArgs::DONE);
        return;
    }
    if (adsType == AdsEnum::INTERSTITIAL) {
        if (m_Config.interstitialID.empty()) {
            AdsStateData::SafeInvoke(cb, AdsEventArgs::FAIL_NO_ID);
            return;
        }
        // Stored before the running-load test, so a caller who arrives during a load takes over
        // the slot and is answered when that load ends.
        m_FullAdsState.onLoad = cb;
        if (m_FullAdsState.isLoading)
            return;
        if (IsLoaded(AdsEnum::INTERSTITIAL)) {
            AdsStateData::SafeInvoke(cb, AdsEventArgs::DONE);
            return;
        }
        m_FullAdsState.isWaitToShow = false;
        // The flags are set before the SDK call, so an event raised during that call is not
        // overwritten afterwards.
        m_FullAdsState.isLoading = true;
        m_FullAdsState.isLoaded = false;
        AdNetwork::LoadInterstitial(m_Config.interstitialID);
        return;
    }
    if (m_Config.rewardID.empty()) {
        AdsStateData::SafeInvoke(cb, AdsEventArgs::FAIL_NO_ID);
        return;
    }
    m_RewardAdsState.onLoad = cb;
    if (m_RewardAdsState.isLoading || IsLoaded(AdsEnum::REWARD))
        return;
    // As for interstitials, the state has to be in place before the SDK is asked to load.
    m_RewardAdsState.isLoading = true;
    m_RewardAdsState.isLoaded = false;
    AdNetwork::LoadRewarded(m_Config.rewardID);
}

// A full-screen callback is stored only once the ad is known to be ready; otherwise the failure is
// posted and the slot keeps what it held. Each format has a single slot, so a second Show before
// the first has finished replaces its callback.
void MaveroModule::Show(AdsEnum adsType, AdsCallback cb) {
    if (!m_IsInit) {
        AdsStateData::SafeInvoke(cb, AdsEventArgs::FAIL);
        return;
    }
    if (IsBanner(adsType)) {
        AdNetwork::ShowBanner(m_Config.bannerID);
        AdsStateData::SafeInvoke(cb, AdsEventArgs::DONE);
        return;
    }
    if (adsType == AdsEnum::INTERSTITIAL) {
        m_FullAdsState.isWaitToShow = true;
        if (!IsLoaded(AdsEnum::INTERSTITIAL)) {
            AdsStateData::SafeInvoke(cb, AdsEventArgs::FAIL);
            return;
        }
        // Must be set before the SDK call, or an event raised during it would find no callback to
        // answer.
        m_FullAdsState.onShow = cb;
        AdNetwork::ShowInterstitial(m_Config.interstitialID);
        return;
    }
    if (!IsLoaded(AdsEnum::REWARD)) {
        AdsStateData::SafeInvoke(cb, AdsEventArgs::FAIL_NOT_LOADED);
        return;
    }
    m_RewardAdsState.onShow = cb;
    AdNetwork::ShowRewarded(m_Config.rewardID);
}

void MaveroModule::Hide(AdsEnum adsType) {
    // Requests for full-screen formats are ignored, as are banner requests before the SDK is
    // ready.
    if (IsBanner(adsType) && m_IsInit)
        AdNetwork::HideBanner(m_Config.bannerID);
}

float MaveroModule::GetBannerHeight() {
    // A desktop window is never a tablet.
    return Platform::Screen::dpi() / 160.0f * 50.0f;
}

} // namespace Kelvo
