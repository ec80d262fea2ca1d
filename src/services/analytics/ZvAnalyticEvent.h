#pragma once
// The social SDK's back end: app events, passed on unchanged once the SDK is initialised and kept
// in memory until then.
#include "services/analytics/IAnalyticEvent.h"
#include "services/sdk/SdkInterfaces.h"
#include "services/sdk/SetUpSdk.h"

#include <vector>

namespace Kelvo {

class ZvAnalyticEvent final : public IAnalyticEvent {
public:
    // `tovela` tells whether the social SDK is initialised; `sdk` receives the events.
    explicit ZvAnalyticEvent(const ISetUpSdkService& tovela, ISocialSdk* sdk = nullptr)
        : m_Tovela(tovela), m_Sdk(sdk) {}

    void Init() override {}
    void PushCachedEvents() override;
    void PushEvent(const std::string& eventName, float value, const AnalyticParams& param) override;
    void SetUserProperty(const std::string&, const std::string&) override {}

    std::size_t CachedEventCount() const { return m_ListCachedEvents.size(); }

private:
    std::vector<AnalyticEventData> m_ListCachedEvents;
    const ISetUpSdkService& m_Tovela;
    ISocialSdk* m_Sdk;
};

} // namespace Kelvo
