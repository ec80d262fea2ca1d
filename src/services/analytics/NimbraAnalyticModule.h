#pragma once
// The analytics SDK's back end. Events and user properties wait in memory until the SDK is ready;
// names are made SDK-safe and parameters converted to the SDK's typed ones.
#include "services/analytics/IAnalyticEvent.h"
#include "services/sdk/SdkInterfaces.h"
#include "services/sdk/SetUpSdk.h"

#include <map>
#include <optional>
#include <vector>

namespace Kelvo {

class NimbraAnalyticModule final : public IAnalyticEvent {
public:
    // `nimbraSDK` reports readiness; `sdk` receives the events (none until the SDK stand-in exists).
    explicit NimbraAnalyticModule(const ISetUpSdkService& nimbraSDK, IAnalyticsSdk* sdk = nullptr)
        : m_NimbraSDK(nimbraSDK), m_Sdk(sdk) {}

    void Init() override {}
    void PushCachedEvents() override;
    void PushEvent(const std::string& eventName, float value, const AnalyticParams& param) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;

    std::size_t CachedEventCount() const { return m_ListCachedEvents.size(); }

    // The SDK's form of an event name: spaces and "-" become "_".
    static std::string SdkEventName(std::string_view name);
    // The SDK parameter list: value, currency, then the supported entries in order. nullopt when a
    // "level" entry is not an int (such an event cannot be sent).
    static std::optional<std::vector<SdkParameter>> SdkParameters(float& value, const AnalyticParams& param);

private:
    std::vector<AnalyticEventData> m_ListCachedEvents;
    const ISetUpSdkService& m_NimbraSDK;
    IAnalyticsSdk* m_Sdk;
    std::map<std::string, std::string> m_CacheSetProperty;
};

} // namespace Kelvo
