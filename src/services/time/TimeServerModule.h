#pragma once
// Server time: asks the maker's time service for the Unix time and offers "now" from its last answer,
// from the device clock otherwise.
#include "persistence/IJsonService.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Http.h"
#include "services/time/DateTime.h"

#include <functional>
#include <memory>
#include <string>

namespace Kelvo {

enum class TimeCheckType {
    AllOffline = 0, // no request is sent; every request reports success at once
    AllOnline = 1,  // requests report their real outcome
    Mix = 2,        // requests are sent; callers are told success even when one fails
};

class ITimeServer {
public:
    virtual ~ITimeServer() = default;
    virtual void SetCheckType(TimeCheckType type) = 0;
    virtual void RequestTimeAuto(float delayTime, std::function<void(bool)> callback) = 0;
    virtual void RequestTimeNow(std::function<void(bool)> callback) = 0;
    virtual bool IsHaveTimeNow() const = 0;
    virtual DateTime GetTimeNowToLocal() const = 0;
    virtual DateTime GetTimeNow() const = 0;
    virtual void SetServerURL(const std::string& url) = 0;
};

class TimeServerModule final : public ITimeServer {
public:
    // The built-in address of the time service (setting "services.timeServerUrl").
    static std::string REQUEST_URL();
    // How a request reaches the network; Http::Get unless a test supplies another.
    using HttpGet = std::function<int(const std::string& url, Platform::Http::Callback callback)>;

    // Routines run on `coroutiner`, which outlives this module.
    TimeServerModule(Platform::Component& coroutiner, IJsonService& json, HttpGet httpGet = {});
    ~TimeServerModule() override;
    TimeServerModule(const TimeServerModule&) = delete;
    TimeServerModule& operator=(const TimeServerModule&) = delete;

    void SetCheckType(TimeCheckType type) override { m_TimeCheckType = type; }
    // Checks every frame and sends a request when none was sent yet or `delayTime` real seconds passed.
    void RequestTimeAuto(float delayTime, std::function<void(bool)> callback) override;
    // Refused silently (no callback) while a request is in flight.
    void RequestTimeNow(std::function<void(bool)> callback) override;
    bool IsHaveTimeNow() const override { return m_IsHaveServerResult; }
    DateTime GetTimeNowToLocal() const override;
    DateTime GetTimeNow() const override;
    void SetServerURL(const std::string& url) override;

    const std::string& ServerURL() const { return serverURL; }

private:
    struct Answer;
    Platform::Routine AutoRoutine(std::function<void(bool)> callback);
    Platform::Routine RequestRoutine(std::function<void(bool)> callback);
    void RaiseCallbacks(const std::function<void(bool)>& callback, bool result) const;

    std::string serverURL;
    Platform::Component& m_Coroutiner;
    IJsonService& m_Json; // kept for answers in JSON form; the service answers plain text
    HttpGet m_HttpGet;
    bool m_IsHaveServerResult = false;
    DateTime m_NowToLocal;
    DateTime m_Now;
    bool m_RequestCorou = false; // a request is in flight
    int m_RequestId = 0;
    // Negative until the first request: the engine's real clock still reads 0 in the first frame.
    float m_LastRequestTime = -1.0f;
    float m_TimeDelayRequest = 60.0f;
    TimeCheckType m_TimeCheckType = TimeCheckType::AllOffline;
    Platform::RoutineHandle m_AutoRoutine;
    Platform::RoutineHandle m_RequestRoutine;
};

} // namespace Kelvo
