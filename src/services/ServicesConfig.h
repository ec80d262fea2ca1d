#pragma once
// The service configuration asset: SDK keys, ad units, attribution ids, A/B tests.
#include "platform/reflect/Fields.h"
#include "services/abtest/ABTestConfig.h"
#include "services/ads/AdsTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

// App ids of an SDK per platform.
struct PlatformConfig {
    std::string androidID;
    std::string iosID;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(PlatformConfig, androidID),
                                   KELVO_FIELD(PlatformConfig, iosID));
    }
};

// A remotely configured switch.
struct RemoteConfigData {
    std::string keyName;
    std::string remoteKeyAndroid;
    std::string remoteKeyIOS;
    std::string testValue;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(RemoteConfigData, keyName), KELVO_FIELD(RemoteConfigData, remoteKeyAndroid),
            KELVO_FIELD(RemoteConfigData, remoteKeyIOS), KELVO_FIELD(RemoteConfigData, testValue));
    }
};

struct ServicesConfig {
    // Version code handed to every A/B test set-up.
    int bundleVersion = 0;
    std::vector<ABTestConfig> abTestConfigs;
    // The analytics SDK back ends are replaced by the logging placeholder.
    bool IsTestNoAnalytic = false;
    // In the development environment, the placeholder ad service reports ads as loaded.
    bool IsEditorAdsLoaded = false;
    AdsConfig MaveroConfig;
    PlatformConfig dessalConfig;
    PlatformConfig ruveloConfig;
    // Can silence the analytics SDK back end.
    std::optional<RemoteConfigData> remoteCustomEventNimbra;
    std::string nimbraSDKVersion;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(ServicesConfig, bundleVersion), KELVO_FIELD(ServicesConfig, abTestConfigs),
            KELVO_FIELD(ServicesConfig, IsTestNoAnalytic), KELVO_FIELD(ServicesConfig, IsEditorAdsLoaded),
            KELVO_FIELD(ServicesConfig, MaveroConfig), KELVO_FIELD(ServicesConfig, dessalConfig),
            KELVO_FIELD(ServicesConfig, ruveloConfig), KELVO_FIELD(ServicesConfig, remoteCustomEventNimbra),
            KELVO_FIELD(ServicesConfig, nimbraSDKVersion));
    }
};

} // namespace Kelvo
