/*
 * Reacts to two events: one resizes the banner strip, the other hands the start of the next level
 * to the service hub as a callback. The strip's height is worked out in interface units, then
 * written to the strip and, outside the editor, to four screens that must make room for it. A
 * missing hub or interface leads to a fallback or an early return.
 */
#include "services/ads/AdsController.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "puzzle/Game.h"
#include "services/ServicesController.h"
#include "ui/ScreenUI.h"
#include "ui/UIGroup.h"

#include <algorithm>

namespace Kelvo {

void AdsController::LocateController() {
    Controllers::Add(this);
}

bool AdsController::IsActive() const {
    return gameObject()->activeSelf();
}

void AdsController::BehaviourStart() {
    // The editor sizes the strip at once; elsewhere this waits for INIT_AD_DONE.
    if (Application::isEditor())
        UpdateWhiteBannerSize();
}

void AdsController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::Service::INIT_AD_DONE) {
        UpdateWhiteBannerSize();
        return;
    }
    if (gameEvent != EventList::GamePlay::END_LEVEL_ADS)
        return;
    ServicesController* services = Services();
    // NEW_GAME still has to be raised here, because without the hub no callback would do it.
    if (!services) {
        Debug::LogError("No service hub: the next level starts without an interstitial");
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
        return;
    }
    services->ShowFullAdsWithTime(
        Game()->timeDelayFullAds, [] { EventController::RaiseEvent(EventList::GamePlay::NEW_GAME); },
        nullptr);
}

float AdsController::ScaledBannerHeight(float bannerPixels, float referenceHeight, float screenHeight) {
    // With a 1280 reference on a 1920 pixel screen, 150 pixels become 100 units; 450 pixels would
    // give 300 and are held at 200. A screen height of 0 skips the division and takes the maximum.
    const float scaled =
        screenHeight > 0.0f ? bannerPixels * (referenceHeight / screenHeight) : kMaxBannerStrip;
    return std::clamp(scaled, kMinBannerStrip, kMaxBannerStrip);
}

void AdsController::UpdateWhiteBannerSize() {
    Debug::LogWarning("UpdateWhiteBannerSize");
    UIGroup* ui = UI();
    if (!ui || !ui->bottomAds)
        return;
    ServicesController* services = Services();
    const float w = ui->bottomAds->sizeDelta.x;
    const float safeAreaBottom = 0.0f; // a desktop window has no home bar
    const float bannerHeight =
        Application::isEditor() || !services ? 150.0f : services->Ads().GetBannerHeight();
    const float h = safeAreaBottom + bannerHeight;
    const float referenceHeight = ui->canvasScaler ? ui->canvasScaler->referenceResolution.y : 1280.0f;
    const float screenHeight = static_cast<float>(Screen::height());
    const float scaled = ScaledBannerHeight(h, referenceHeight, screenHeight);
    Debug::Log("bannerHeight: " + std::to_string(h));
    Debug::Log("screen height: " + std::to_string(screenHeight));
    Debug::Log("canvasScaler ref height: " + std::to_string(referenceHeight));
    Debug::Log("scaleBannerHeight: " + std::to_string(scaled));
    ui->bottomAds->sizeDelta = {w, scaled};
    // The screens' buttons sit above the strip, never under the banner (which the development
    // environment's placeholder never shows).
    if (Application::isEditor())
        return;
    ScreenUI* screens[] = {ui->screenInGame.Get(), ui->screenLevelWin.Get(), ui->screenLevelWinCloud.Get(),
                           ui->screenLevelLose.Get()};
    for (ScreenUI* screen : screens)
        if (auto* rect = screen ? screen->GetComponent<RectTransform>() : nullptr) {
            // Both values are set, not added, so repeated runs do not accumulate. On a vertically
            // stretched rect with a centred pivot, a strip of 120 lifts the centre by 60 and
            // shortens the rect by 120: the bottom edge rises 120 and the top stays.
            rect->anchoredPosition.y = scaled * 0.5f;
            rect->sizeDelta.y = -scaled;
        }
}

} // namespace Kelvo
