#pragma once
// Checks a loaded service configuration and applies the deployment settings that override its ids.
//
// Promises: CheckServicesConfig reports every problem as "field: problem" (field paths as in the
// file, e.g. "abTestConfigs[3].ListEventsAB[1]") and never changes the record; the caller adds the
// file's path and decides whether the program may run. ApplyServicesSettings only replaces ids for
// which a setting exists. Called by the program's start-up before the scene is built, and by tests.
#include "services/ServicesConfig.h"

#include <string>
#include <vector>

namespace Kelvo {

std::vector<std::string> CheckServicesConfig(const ServicesConfig& config);

// The configured test of that date (the number after the last "_" of its key name), or null.
const ABTestConfig* FindTestByDate(const ServicesConfig& config, int date);

// Ad ids: "ads.android.appID", "ads.android.interstitialID", "ads.android.bannerID",
// "ads.android.rewardID" and the same under "ads.ios."; attribution ids: "attribution.dessal.androidID",
// "attribution.dessal.iosID", "attribution.ruvelo.androidID", "attribution.ruvelo.iosID".
void ApplyServicesSettings(ServicesConfig& config);

} // namespace Kelvo
