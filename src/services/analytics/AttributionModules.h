#pragma once
// The two attribution SDKs' back ends. Their SDKs count installs and app starts by themselves, so
// apart from starting the SDK every operation does nothing.
#include "services/analytics/IAnalyticEvent.h"
#include "services/sdk/SdkInterfaces.h"

#include <string>

namespace Kelvo {

class AttributionModule : public IAnalyticEvent {
public:
    void Init() override {}
    void PushCachedEvents() override {}
    void PushEvent(const std::string&, float, const AnalyticParams&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void PushEventFullAd() {}
    void PushEventRewardAd() {}

    const std::string& AppId() const { return m_AppId; }

protected:
    // Picks the platform's id, logs it and starts the SDK (when there is one).
    AttributionModule(const std::string& sdkName, const std::string& androidID, const std::string& iosID,
                      AttributionStart start, IAttributionSdk* sdk);

private:
    std::string m_AppId;
};

class DessalAnalyticModule final : public AttributionModule {
public:
    DessalAnalyticModule(const std::string& androidID, const std::string& iosID,
                         IAttributionSdk* sdk = nullptr);
};

class RuveloAnalyticModule final : public AttributionModule {
public:
    RuveloAnalyticModule(const std::string& androidID, const std::string& iosID,
                         IAttributionSdk* sdk = nullptr);
};

} // namespace Kelvo
