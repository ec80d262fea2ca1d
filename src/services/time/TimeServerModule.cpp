/*
 * Fetches Unix time over HTTP and keeps it as a local and a universal date-time, with the device
 * clock standing in while there is no server result. RequestTimeAuto runs a loop around
 * RequestTimeNow, which starts RequestRoutine; that routine waits for the HTTP callback, parses
 * the body, stores both times and then reports. m_RequestCorou lets one request run at a time, and
 * m_TimeCheckType decides whether a request is sent and whether the caller hears of a failure.
 */
#include "services/time/TimeServerModule.h"

#include "platform/config/Settings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace Kelvo {
using Platform::Debug;
using Platform::HttpResponse;

namespace {
// Beyond the year 9999 a count of seconds names no date-time.
constexpr std::int64_t kMaxUnixSeconds = 253'402'300'799;

std::string FloatText(float value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The answer is a decimal number, perhaps with white space around it.
std::optional<std::int64_t> ParseUnixSeconds(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::int64_t value = 0;
    // from_chars stops at the first character that does not fit a whole number, so end must reach
    // the end of the text: "1700000000.5" is refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The lower bound is -62,135,596,800, the second at tick 0. The range also keeps the
    // multiplication in FromUnixSeconds inside 64 bits.
    if (value > kMaxUnixSeconds || value < -DateTime::kUnixEpochTicks / DateTime::kTicksPerSecond)
        return std::nullopt;
    return value;
}
} // namespace

// Shared by RequestRoutine and the HTTP callback, so a callback that comes after the routine is
// gone still writes to live memory.
struct TimeServerModule::Answer {
    bool done = false;
    HttpResponse response;
};

std::string TimeServerModule::REQUEST_URL() {
    return Platform::Settings::GetString("services.timeServerUrl",
                                         "https://time.kelvo.example/helper/get_time_utc");
}

TimeServerModule::TimeServerModule(Platform::Component& coroutiner, IJsonService& json, HttpGet httpGet)
    : serverURL(REQUEST_URL()), m_Coroutiner(coroutiner), m_Json(json), m_HttpGet(std::move(httpGet)) {
    if (!m_HttpGet)
        m_HttpGet = [](const std::string& url, Platform::Http::Callback callback) {
            return Platform::Http::Get(url, std::move(callback));
        };
}

TimeServerModule::~TimeServerModule() {
    // The routines point at this module; they must not outlive it.
    m_Coroutiner.StopCoroutine(m_AutoRoutine);
    m_Coroutiner.StopCoroutine(m_RequestRoutine);
    if (m_RequestId != 0)
        Platform::Http::Cancel(m_RequestId);
}

void TimeServerModule::SetServerURL(const std::string& url) {
    serverURL = url;
    Debug::Log("Set server url: " + url);
}

void TimeServerModule::RequestTimeAuto(float delayTime, std::function<void(bool)> callback) {
    m_TimeDelayRequest = delayTime;
    // One loop at a time: a new call replaces the old one, yet m_LastRequestTime stays, so the new
    // delay counts from the last request already made.
    m_Coroutiner.StopCoroutine(m_AutoRoutine);
    m_AutoRoutine = m_Coroutiner.StartCoroutine(AutoRoutine(std::move(callback)));
}

Platform::Routine TimeServerModule::AutoRoutine(std::function<void(bool)> callback) {
    for (;;) {
        // With a delay of 60, a last request at 100 and the clock at 130, nothing is sent and left
        // is 30.
        if (m_LastRequestTime < 0.0f ||
            Platform::Time::realtimeSinceStartup() - m_LastRequestTime >= m_TimeDelayRequest)
            RequestTimeNow(callback);
        // Sleeps until the next request is due (a frame loop with nothing moving rests meanwhile);
        // looks again every frame while one cannot be sent yet.
        const float left =
            m_LastRequestTime < 0.0f
                ? 0.0f
                : m_TimeDelayRequest - (Platform::Time::realtimeSinceStartup() - m_LastRequestTime);
        if (left > 0.0f)
            co_await Platform::WaitForSecondsRealtime(left);
        else
            co_await Platform::NextFrame();
    }
}

void TimeServerModule::RequestTimeNow(std::function<void(bool)> callback) {
    if (m_RequestCorou)
        return;
    // Stamped at the start, so a failed request also waits the full delay before the loop tries
    // again.
    m_LastRequestTime = Platform::Time::realtimeSinceStartup();
    m_IsHaveServerResult = false;
    if (m_TimeCheckType == TimeCheckType::AllOffline) {
        RaiseCallbacks(callback, true);
        return;
    }
    // Raised before the routine starts, since the routine clears it at its end and could get there
    // within StartCoroutine.
    m_RequestCorou = true;
    m_RequestRoutine = m_Coroutiner.StartCoroutine(RequestRoutine(std::move(callback)));
    if (!m_RequestRoutine)
        m_RequestCorou = false; // the coroutiner is inactive: nothing was sent
}

Platform::Routine TimeServerModule::RequestRoutine(std::function<void(bool)> callback) {
    auto answer = std::make_shared<Answer>();
    const float started = Platform::Time::time();
    m_RequestId = m_HttpGet(serverURL, [answer](const HttpResponse& response) {
        answer->response = response;
        answer->done = true;
    });
    // A named awaiter holding a plain pointer: GCC 12 mishandles temporaries with captured
    // shared_ptrs inside co_await.
    const Answer* pending = answer.get();
    Platform::WaitUntil answered{[pending] { return pending->done; }};
    co_await answered;
    // Zero tells the destructor there is nothing to cancel.
    m_RequestId = 0;
    Debug::Log("time run:" + FloatText(Platform::Time::time() - started));

    bool outcome = false;
    const HttpResponse& response = answer->response;
    if (!response.ok) {
        Debug::Log("Error get time server: " + response.error);
    } else {
        Debug::Log("TimeServer: " + Platform::Http::LogText(response.body));
        if (const auto seconds = ParseUnixSeconds(response.body)) {
            m_NowToLocal = DateTime::FromUnixSeconds(*seconds).ToLocal();
            m_Now = m_NowToLocal.ToUniversal();
            Debug::Log("Time Server now:" + m_Now.ToString());
            Debug::Log("Time Server to Local now:" + m_NowToLocal.ToString());
            m_IsHaveServerResult = true;
            outcome = true;
        } else {
            Debug::Log("error to long");
        }
    }
    // The flag falls after the callback, so a RequestTimeNow made inside the callback is refused.
    RaiseCallbacks(callback, outcome);
    m_RequestCorou = false;
}

// Only AllOnline lets a false through. The mode is read when the result is reported, so a change
// during a request applies to it.
void TimeServerModule::RaiseCallbacks(const std::function<void(bool)>& callback, bool result) const {
    if (callback)
        callback(result || m_TimeCheckType != TimeCheckType::AllOnline);
}

DateTime TimeServerModule::GetTimeNowToLocal() const {
    return m_IsHaveServerResult ? m_NowToLocal : DateTime::Now();
}

DateTime TimeServerModule::GetTimeNow() const {
    return m_IsHaveServerResult ? m_Now : DateTime::Now();
}

} // namespace Kelvo
