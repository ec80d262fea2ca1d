#pragma once
// The hub's stored service record (JSON under "ServiceData" in the encrypting store).
#include "platform/reflect/Fields.h"
#include "services/analytics/AnalyticParams.h"
#include "services/time/TimeServerModule.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Kelvo {

struct ServiceData {
    using ParamsFunc = std::function<AnalyticParams()>;

    // When no rewarded ad is ready, an interstitial may stand in.
    bool isInterFallbackForReward = false;
    TimeCheckType timeCheckType = TimeCheckType::AllOffline;
    // Extra parameters per event name, merged over the standard ones. Not stored.
    std::optional<std::map<std::string, ParamsFunc, std::less<>>> dictCustomParams;

    // Ignores a null function; the map is made on first use.
    void SetDictEventParam(const std::string& eventName, ParamsFunc funcParams) {
        if (!funcParams)
            return;
        if (!dictCustomParams)
            dictCustomParams.emplace();
        (*dictCustomParams)[eventName] = std::move(funcParams);
    }

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(ServiceData, isInterFallbackForReward),
                                   KELVO_FIELD(ServiceData, timeCheckType));
    }
};

} // namespace Kelvo
