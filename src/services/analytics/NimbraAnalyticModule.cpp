/*
 * Forwards events and user properties to the SDK, or holds them while it is not ready. PushEvent
 * and SetUserProperty each check readiness themselves, so PushCachedEvents simply replays the held
 * entries through them, events first and then properties. Conversion to SDK parameters happens
 * only at the moment of sending.
 */
#include "services/analytics/NimbraAnalyticModule.h"

#include "platform/engine/Log.h"

#include <charconv>

namespace Kelvo {
using Platform::Debug;

namespace {
std::string FloatText(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the end pointer sets the length; the text is the
    // shortest that reads back as the same float.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
} // namespace

std::string NimbraAnalyticModule::SdkEventName(std::string_view name) {
    // Works on a copy, so logs and cached events keep the original name: "level-up 2" is sent as
    // "level_up_2".
    std::string sdkName(name);
    for (char& c : sdkName)
        if (c == ' ' || c == '-')
            c = '_';
    return sdkName;
}

std::optional<std::vector<SdkParameter>> NimbraAnalyticModule::SdkParameters(float& value,
                                                                             const AnalyticParams& param) {
    // A level takes the place of the caller's value: value 1 with level 12 sends 12 as the value,
    // and the loop below still adds "level" itself. Since value is a reference, the caller sees
    // the change.
    if (const AnalyticValue* level = param.Find("level")) {
        // get_if matches the exact type, so a level held as long long is refused even when its
        // number would fit an int.
        const int* asInt = std::get_if<int>(level);
        if (!asInt)
            return std::nullopt;
        value = static_cast<float>(*asInt);
    }
    std::vector<SdkParameter> list{{IAnalyticsSdk::kParameterValue, static_cast<double>(value)},
                                   {IAnalyticsSdk::kParameterCurrency, std::string("USD")}};
    for (const auto& [key, entry] : param) {
        Debug::Log(AnalyticParams::TypeName(entry));
        std::visit(
            [&, &name = key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The SDK list gets just three kinds: whole numbers widen to long long, fractions
                // to double, and strings pass as they are. A bool matches no branch.
                if constexpr (std::is_same_v<V, int> || std::is_same_v<V, long long>)
                    list.push_back({name, static_cast<long long>(v)});
                else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
                    list.push_back({name, static_cast<double>(v)});
                else if constexpr (std::is_same_v<V, std::string>)
                    list.push_back({name, v});
                // Other kinds have no SDK form and are dropped.
            },
            entry);
    }
    return list;
}

void NimbraAnalyticModule::PushEvent(const std::string& eventName, float value, const AnalyticParams& param) {
    if (IsDisable())
        return;
    if (!m_NimbraSDK.IsReady()) {
        Debug::Log("Push Nimbra Event Failed: " + eventName);
        // Stored with its untouched value and parameters, so a level of the wrong type is only
        // noticed at the replay.
        CacheEvent(m_ListCachedEvents, {eventName, value, param});
        return;
    }
    // Must run before the log line below, which then shows the value actually sent, level
    // included.
    const auto parameters = SdkParameters(value, param);
    if (!parameters) {
        Debug::LogError("Push Nimbra Event: the \"level\" parameter of " + eventName + " is not an int");
        return;
    }
    Debug::Log("Push Nimbra Event: " + eventName + ", " + FloatText(value));
    // Without an SDK object the event ends with the log line; it is not cached again.
    if (m_Sdk)
        m_Sdk->LogEvent(SdkEventName(eventName), *parameters);
}

void NimbraAnalyticModule::PushCachedEvents() {
    // Entries held from before the back end was disabled stay in memory and can still go out once
    // it is enabled again.
    if (IsDisable())
        return;
    // Re-pushing to an SDK that is not ready only puts every event back and logs it again; since the
    // hub asks before every event, that would grow the log with the square of the events sent.
    if (!m_NimbraSDK.IsReady())
        return;
    if (!m_ListCachedEvents.empty()) {
        Debug::Log("Push Nimbra Cached Events: " + std::to_string(m_ListCachedEvents.size()));
        // The replay runs on a local list because PushEvent appends to the member if readiness is
        // lost midway, which would invalidate the iteration. Such events are then simply held
        // again.
        const auto events = std::move(m_ListCachedEvents);
        m_ListCachedEvents.clear();
        for (const auto& e : events)
            PushEvent(e.eventName, e.value, e.param);
    }
    if (!m_CacheSetProperty.empty()) {
        Debug::Log("Set Nimbra Cached Property: " + std::to_string(m_CacheSetProperty.size()));
        const auto properties = std::move(m_CacheSetProperty);
        m_CacheSetProperty.clear();
        for (const auto& [name, property] : properties)
            SetUserProperty(name, property);
    }
}

void NimbraAnalyticModule::SetUserProperty(const std::string& name, const std::string& property) {
    if (IsDisable())
        return;
    if (!m_NimbraSDK.IsReady()) {
        // One entry per name: setting a property twice before the SDK is ready sends just the
        // later value.
        m_CacheSetProperty[name] = property;
        return;
    }
    if (m_Sdk)
        m_Sdk->SetUserProperty(name, property);
}

} // namespace Kelvo
