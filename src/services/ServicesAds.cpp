// The hub's ad entry points: the paced interstitial between levels and the rewarded flow. Every
// result reaches its caller through the work queue, never inside the call that asked for it.
#include "services/ServicesController.h"

#include "platform/device/Device.h"
#include "platform/engine/Time.h"
#include "services/ads/BannerAds.h"

#include <algorithm>
#include <array>

namespace Kelvo {
namespace {
// Both milestones are compared with == against a counter that rises by one per successful show, so
// the extra event goes out at that one count. A >= test would send it again on each later show.
constexpr int kInterstitialMilestone = 50;
constexpr int kRewardedMilestone = 15;

float Now() {
    return Platform::Time::realtimeSinceStartup();
}
// The phones whose tall screens still take the banner at its plain height.
constexpr std::array<std::string_view, 3> kPlainBannerModels = {"iPhone10,3", "iPhone10,6", "iPhone11,2"};

// A desktop window has no notch or home bar.
float SafeAreaBottom() {
    return 0.0f;
}
} // namespace

bool ServicesController::IsCanShowFullAds() {
    return Ads().IsLoaded(AdsEnum::INTERSTITIAL);
}

bool ServicesController::IsCanShowFullAdsWithTime(float timeCondition) {
    // A negative time means no interstitial has been shown yet, so the wait is skipped and only
    // the load state decides.
    if (lastFullAdsTime < 0.0f)
        return IsCanShowFullAds();
    // With a last show at 100 and a condition of 30, the answer is false at 129 and, if an ad is
    // loaded, true from 130 on.
    return Now() - lastFullAdsTime >= timeCondition && IsCanShowFullAds();
}

void ServicesController::ResetTimeShowFullAds() {
    lastFullAdsTime = Now();
}

void ServicesController::ShowFullAds(std::function<void()> closeCallback,
                                     std::function<void()> canShowCallback,
                                     std::function<void()> cantShowCallback) {
    if (Platform::Application::isEditor()) {
        Platform::Debug::Log("show full ads");
        PostToMainThread(std::move(closeCallback));
        return;
    }
    const Ref<ServicesController> self(this);
    Ads().Show(AdsEnum::INTERSTITIAL,
               [self, closeCallback, canShowCallback, cantShowCallback](const AdsEventArgs& result) {
                   if (!self)
                       return;
                   if (result.isSuccess) {
                       // PushEvent raises the stored count, so it has to run before GetCount
                       // below. On the 50th show the count reads 50 and "inter_50" follows; on the
                       // 51st it does not.
                       self->PushEvent("show_full_ad");
                       if (self->m_RuveloAnalytic)
                           self->m_RuveloAnalytic->PushEventFullAd();
                       // Set on success only, so a failed attempt does not restart the wait for
                       // the next interstitial.
                       self->lastFullAdsTime = Now();
                       if (self->m_EventCount->GetCount("show_full_ad") == kInterstitialMilestone)
                           self->PushEvent("inter_50");
                       if (canShowCallback)
                           canShowCallback();
                   } else if (cantShowCallback) {
                       cantShowCallback();
                   }
                   // Runs after success and failure alike, and after the more specific callback.
                   if (closeCallback)
                       closeCallback();
               });
}

bool ServicesController::ShowFullAdsWithTime(float timeCondition, std::function<void()> closeCallback,
                                             std::function<void()> canShowCallback) {
    if (lastFullAdsTime < 0.0f || Now() - lastFullAdsTime >= timeCondition) {
        // The load state is not checked here. True therefore means an attempt was made, and
        // closeCallback also follows an attempt that failed.
        ShowFullAds(std::move(closeCallback), std::move(canShowCallback), nullptr);
        return true;
    }
    PostToMainThread(std::move(closeCallback));
    return false;
}

void ServicesController::ShowRewardAds(std::function<void()> closeCallback,
                                       std::function<void()> skipCallback, bool isResetInterCD) {
    const ServiceData* serviceData = Pool::Get<ServiceData>();
    if (Platform::Application::isEditor()) {
        PostToMainThread(std::move(closeCallback));
        return;
    }
    Platform::Debug::Log("Show reward ads");
    if (Ads().IsLoaded(AdsEnum::REWARD)) {
        const Ref<ServicesController> self(this);
        Ads().Show(AdsEnum::REWARD,
                   [self, closeCallback, skipCallback, isResetInterCD](const AdsEventArgs& result) {
                       if (!self)
                           return;
                       // A failed show ends as a skip and leaves the count, the analytics and the
                       // interstitial timer untouched.
                       if (!result.isSuccess) {
                           if (skipCallback)
                               skipCallback();
                           return;
                       }
                       if (isResetInterCD)
                           self->lastFullAdsTime = Now();
                       if (self->m_RuveloAnalytic)
                           self->m_RuveloAnalytic->PushEventRewardAd();
                       self->PushEvent("show_reward_ad");
                       if (self->m_EventCount->GetCount("show_reward_ad") == kRewardedMilestone)
                           self->PushEvent("reward_15");
                       // A skipped ad was still shown, so it has been counted above, but it leads
                       // to skipCallback and earns nothing.
                       const auto& done = result.isSkip ? skipCallback : closeCallback;
                       if (done)
                           done();
                   });
    } else if (serviceData && serviceData->isInterFallbackForReward) {
        // The callbacks move one place along: closeCallback becomes canShowCallback, so a shown
        // interstitial grants the reward, and skipCallback becomes cantShowCallback. The close
        // slot stays null because it would run in both cases.
        ShowFullAds(nullptr, std::move(closeCallback), std::move(skipCallback));
    } else {
        PostToMainThread(std::move(skipCallback));
    }
}

bool ServicesController::IsRewardLoaded() {
    if (Platform::Application::isEditor())
        return m_IsRewardLoaded;
    return Ads().IsLoaded(AdsEnum::REWARD);
}

void ServicesController::SetActiveBanner(AdsEnum, bool isActive) {
    if (isActive)
        Ads().Show(AdsEnum::BANNER_BOTTOM, nullptr);
    else
        Ads().Hide(AdsEnum::BANNER_BOTTOM);
}

float ServicesController::GetBannerHeight(const CanvasScaler& canvasScaler) {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    const std::string model = Platform::Device::model();
    float k = 1.0f;
    if (width > 0.0f && height / width > 2.0f &&
        std::find(kPlainBannerModels.begin(), kPlainBannerModels.end(), model) == kPlainBannerModels.end())
        k = 1.2f;
    const float scale = canvasScaler.ScaleFactor(width, height);
    const float sdk = Ads().GetBannerHeight();
    Platform::Debug::Log("m_Ads.GetBannerHeight() : " + std::to_string(sdk) +
                         " scale: " + std::to_string(scale));
    return k * (SafeAreaBottom() + sdk / (scale > 0.0f ? scale : 1.0f));
}

BannerAds* ServicesController::ShowWhiteBanner() {
    auto* canvasGo = GameObject::Create("CanvasBanner");
    canvasGo->AddComponent<RectTransform>()->Stretch();
    // Above the game's interface, below the ad network's own banner.
    canvasGo->AddComponent<Canvas>()->sortingOrder = 800;
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {720.0f, 1280.0f};
    scaler->matchWidthOrHeight = 0.5f;
    auto* strip = GameObject::Create("WhiteBanner", canvasGo->transform());
    auto* rect = strip->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* image = strip->AddComponent<Image>();
    image->color = {1.0f, 1.0f, 1.0f, 1.0f};
    auto* banner = strip->AddComponent<BannerAds>();
    banner->SetBannerHeight(GetBannerHeight(*scaler));
    return banner;
}

} // namespace Kelvo
