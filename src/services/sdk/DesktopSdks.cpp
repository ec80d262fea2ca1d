#include "services/sdk/DesktopSdks.h"

#include "persistence/JsonFields.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

namespace Kelvo {
using Platform::Debug;

namespace {

// UTC, to the millisecond: 2021-07-27T09:41:05.123Z.
std::string TimeText(std::chrono::system_clock::time_point t) {
    // One millisecond count feeds both parts, so they cannot disagree: 1627378865123 gives
    // 1627378865 s for the calendar fields and a remainder of 123 for the fraction.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

std::string NewUserId() {
    std::random_device device;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    // 32 hexadecimal digits of 4 bits each make a 128-bit id.
    for (int i = 0; i < 32; ++i)
        id += "0123456789abcdef"[hex(device)];
    return id;
}

} // namespace

void DesktopTovelaSdk::Init(std::function<void()> onComplete) {
    m_Initialized = true;
    if (onComplete)
        onComplete();
}

void DesktopTovelaSdk::ActivateApp() {
    ++m_Activations;
    Debug::Log("Tovela app activation " + std::to_string(m_Activations));
}

void DesktopTovelaSdk::LogAppEvent(const std::string& name, float valueToSum,
                                   const AnalyticParams& parameters) {
    ++m_EventCount;
    m_Recent.emplace_back(name, valueToSum, parameters);
    // Drops the oldest entry beyond kRecentEvents, while m_EventCount goes on counting all events
    // logged.
    if (m_Recent.size() > kRecentEvents)
        m_Recent.pop_front();
}

void DesktopNimbraSdk::CheckAndFixDependencies(std::function<void(const std::string& status)> onMainThread) {
    std::string problem;
    // With the file switched off the SDK runs and keeps nothing.
    const bool ok = !m_File.Enabled() || m_File.CheckWritable(problem);
    if (onMainThread)
        onMainThread(ok ? std::string(kDependenciesAvailable) : "UnavailablePermission (" + problem + ")");
}

// Looks in memory first, then in PlayerPrefs, and creates an id only when both are empty, so a
// stored id is reused in later runs.
const std::string& DesktopNimbraSdk::UserId() {
    if (m_UserId.empty()) {
        m_UserId = Platform::PlayerPrefs::GetString(kUserIdKey);
        if (m_UserId.empty()) {
            m_UserId = NewUserId();
            Platform::PlayerPrefs::SetString(kUserIdKey, m_UserId);
        }
    }
    return m_UserId;
}

void DesktopNimbraSdk::Write(const char* type, const std::string& name, const JsonTree& params) {
    // Returning here also means that a disabled file never causes a user id to be created through
    // this path.
    if (!m_File.Enabled())
        return;
    JsonTree line = JsonTree::object();
    line["time"] = TimeText(Platform::Device::Now());
    line["type"] = type;
    line["name"] = name;
    line["params"] = params;
    line["user_id"] = UserId();
    // dump() without an indent yields a single line, with line breaks inside strings escaped, so
    // one record is one line of text.
    m_File.Append(line.dump());
}

void DesktopNimbraSdk::LogEvent(const std::string& name, const std::vector<SdkParameter>& parameters) {
    JsonTree params = JsonTree::object();
    // visit assigns the value with its own type, so numbers stay numbers in the JSON; if a name
    // occurs twice, the later value wins.
    for (const SdkParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    Write("event", name, params);
}

void DesktopNimbraSdk::SetUserProperty(const std::string& name, const std::string& value) {
    JsonTree params = JsonTree::object();
    params["value"] = value;
    Write("user_property", name, params);
}

} // namespace Kelvo
