#pragma once
// Ad kinds, the ad request result and the ad unit configuration.
#include "platform/reflect/Fields.h"

#include <functional>
#include <string>

namespace Kelvo {

enum class AdsEnum { BANNER_TOP = 0, BANNER_BOTTOM = 1, INTERSTITIAL = 2, REWARD = 3 };

constexpr bool IsBanner(AdsEnum type) {
    return static_cast<int>(type) < static_cast<int>(AdsEnum::INTERSTITIAL);
}

// The result of an ad request. Callers test isSuccess and, for rewarded ads, isSkip.
class AdsEventArgs {
public:
    AdsEventArgs(bool aIsSuccess, std::string aMessage)
        : AdsEventArgs(aIsSuccess, std::move(aMessage), true) {}
    AdsEventArgs(bool aIsSuccess, std::string aMessage, bool aIsSkip)
        : message(std::move(aMessage)), isSuccess(aIsSuccess), isSkip(aIsSkip) {}

    std::string message;
    bool isSuccess;
    bool isSkip;

    // The shared results every ad service reports with.
    static const AdsEventArgs FAIL;
    static const AdsEventArgs FAIL_NO_ID;
    static const AdsEventArgs FAIL_NOT_LOADED;
    static const AdsEventArgs DONE;
    static const AdsEventArgs DONE_SKIP;
    static const AdsEventArgs DONE_NO_SKIP;
};

inline const AdsEventArgs AdsEventArgs::FAIL{false, ""};
inline const AdsEventArgs AdsEventArgs::FAIL_NO_ID{false, "Empty ads ID"};
inline const AdsEventArgs AdsEventArgs::FAIL_NOT_LOADED{false, "Empty ads ID"};
inline const AdsEventArgs AdsEventArgs::DONE{true, ""};
inline const AdsEventArgs AdsEventArgs::DONE_SKIP{true, "", true};
inline const AdsEventArgs AdsEventArgs::DONE_NO_SKIP{true, "", false};

using AdsCallback = std::function<void(const AdsEventArgs&)>;

// The SDK key and the three ad unit ids of one platform.
struct AdsPlatformConfig {
    std::string appID;
    std::string interstitialID;
    std::string bannerID;
    std::string rewardID;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(AdsPlatformConfig, appID), KELVO_FIELD(AdsPlatformConfig, interstitialID),
            KELVO_FIELD(AdsPlatformConfig, bannerID), KELVO_FIELD(AdsPlatformConfig, rewardID));
    }
};

struct AdsConfig {
    AdsPlatformConfig android;
    AdsPlatformConfig ios;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(AdsConfig, android), KELVO_FIELD(AdsConfig, ios));
    }
};

} // namespace Kelvo
