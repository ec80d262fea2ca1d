/*
 * Connects the end of a level to the start of the next: the end-of-level event asks the service
 * hub for a timed full-screen ad, and the callback handed over raises NEW_GAME.
 */
#include "services/ads/AdsController.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "puzzle/Game.h"
#include "services/ServicesController.h"

namespace Kelvo {

void AdsController::LocateController() {
    Controllers::Add(this);
}

bool AdsController::IsActive() const {
    return gameObject()->activeSelf();
}

void AdsController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    // "Service.INIT_AD_DONE" sizes the banner strip, which arrives with the interface.
    if (gameEvent != EventList::GamePlay::END_LEVEL_ADS)
        return;
    ServicesController* services = Services();
    // NEW_GAME must still be raised without a hub, or the game would stay at the finished level.
    if (!services) {
        Debug::LogError("No service hub: the next level starts without an interstitial");
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
        return;
    }
    services->ShowFullAdsWithTime(
        Game()->timeDelayFullAds, [] { EventController::RaiseEvent(EventList::GamePlay::NEW_GAME); },
        nullptr);
}

} // namespace Kelvo
