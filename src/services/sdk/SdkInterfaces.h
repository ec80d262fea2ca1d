#pragma once
// What the analytics back ends and the SDK start-ups need from the outside SDKs. The desktop
// stand-ins (DesktopSdks.h) implement them; without one a back end runs with no SDK and its start-up
// service never reports ready.
#include "services/analytics/AnalyticParams.h"

#include <functional>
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

// The social SDK with its own start-up.
class ITovelaSdk : public ISocialSdk {
public:
    virtual bool IsInitialized() const = 0;
    // Starts initialising; onComplete is called once when it is over (on any thread), whether or not
    // it succeeded.
    virtual void Init(std::function<void()> onComplete) = 0;
    // Reports that the app was started or came to the front.
    virtual void ActivateApp() = 0;
    virtual std::string VersionText() const = 0;
};

// The analytics SDK with its dependency check.
class INimbraSdk : public IAnalyticsSdk {
public:
    static constexpr const char* kDependenciesAvailable = "Available";
    // Checks (and where it can, fixes) what the SDK needs to run; answers on the main thread with
    // kDependenciesAvailable or the status of what is missing.
    virtual void CheckAndFixDependencies(std::function<void(const std::string& status)> onMainThread) = 0;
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
