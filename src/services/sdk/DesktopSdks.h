#pragma once
// The desktop's stand-ins for the social and analytics SDKs.
//
// Tovela (social): initialises at once (a desktop has no social account to reach), keeps the app
// activations and the recent app events in memory and logs them. Nimbra (analytics): its dependency
// check is the analytics file's folder being writable; every event and user property it receives is
// one JSON line in the analytics file (AnalyticsFileSink), with the time, the name, the parameters and
// the install's analytics user id. Made by the game scene and owned by the service hub; used on the
// main thread only.
#include "persistence/JsonFields.h"
#include "services/analytics/AnalyticsFileSink.h"
#include "services/sdk/SdkInterfaces.h"

#include <cstddef>
#include <deque>
#include <string>
#include <tuple>

namespace Kelvo {

class DesktopTovelaSdk final : public ITovelaSdk {
public:
    static constexpr std::size_t kRecentEvents = 200;

    bool IsInitialized() const override { return m_Initialized; }
    void Init(std::function<void()> onComplete) override;
    void ActivateApp() override;
    std::string VersionText() const override { return "Tovela desktop 1.0"; }
    void LogAppEvent(const std::string& name, float valueToSum, const AnalyticParams& parameters) override;

    int Activations() const { return m_Activations; }
    long long EventCount() const { return m_EventCount; }
    const std::deque<std::tuple<std::string, float, AnalyticParams>>& RecentEvents() const {
        return m_Recent;
    }

private:
    bool m_Initialized = false;
    int m_Activations = 0;
    long long m_EventCount = 0;
    std::deque<std::tuple<std::string, float, AnalyticParams>> m_Recent;
};

class DesktopNimbraSdk final : public INimbraSdk {
public:
    // Where the install's analytics user id is kept (the settings store, directly).
    static constexpr const char* kUserIdKey = "Nimbra.AppInstanceId";

    explicit DesktopNimbraSdk(AnalyticsFileOptions options) : m_File(std::move(options)) {}

    void CheckAndFixDependencies(std::function<void(const std::string& status)> onMainThread) override;
    void LogEvent(const std::string& name, const std::vector<SdkParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // Made on first use and kept for the install: 32 hex digits.
    const std::string& UserId();
    const AnalyticsFileSink& File() const { return m_File; }

private:
    void Write(const char* type, const std::string& name, const JsonTree& params);

    AnalyticsFileSink m_File;
    std::string m_UserId;
};

} // namespace Kelvo
