#pragma once
// What the analytics back ends need from the outside SDKs. The SDK stand-ins implement these; until
// they exist the back ends run without one (and their start-up services never report ready).
#include "services/analytics/AnalyticParams.h"

#include <string>
#include <variant>
#include <vector>

namespace Kelvo {

// One typed parameter as the analytics SDK takes it.
struct SdkParameter {
    std::string name;
    std::variant<long long, double, std::string> value;
    friend bool operator==(const SdkParameter&, const SdkParameter&) = default;
};

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    static constexpr const char* kParameterValue = "value";
    static constexpr const char* kParameterCurrency = "currency";
    virtual void LogEvent(const std::string& name, const std::vector<SdkParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual void LogAppEvent(const std::string& name, float valueToSum, const AnalyticParams& parameters) = 0;
};

// How an attribution SDK is started.
struct AttributionStart {
    std::string appId;
    bool informationalLogs = false;
    bool retrieveAttribution = false;
    bool production = false;
    bool suppressLogs = false;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool deferredDeepLinks = false;
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Start(const AttributionStart& start) = 0;
    virtual std::string Version() const = 0;
};

} // namespace Kelvo
