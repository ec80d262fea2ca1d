/*
 * Sends events straight to m_Sdk when the SDK reports ready and otherwise queues them in
 * m_ListCachedEvents, which PushCachedEvents later replays through PushEvent; while disabled, an
 * event is neither sent nor queued.
 */
#include "services/analytics/ZvAnalyticEvent.h"

#include "platform/engine/Log.h"

#include <charconv>

namespace Kelvo {
using Platform::Debug;

void ZvAnalyticEvent::PushEvent(const std::string& eventName, float value, const AnalyticParams& param) {
    if (IsDisable())
        return;
    if (!m_Tovela.IsReady()) {
        Debug::Log("Push Tovela Event Failed: " + eventName);
        CacheEvent(m_ListCachedEvents, {eventName, value, param});
        return;
    }
    char text[32];
    Debug::Log("Push Tovela Event: " + eventName + ", " +
               std::string(text, std::to_chars(text, text + sizeof text, value).ptr));
    if (m_Sdk)
        m_Sdk->LogAppEvent(eventName, value, param);
}

void ZvAnalyticEvent::PushCachedEvents() {
    if (IsDisable() || !m_Tovela.IsReady() || m_ListCachedEvents.empty())
        return;
    Debug::Log("Push Tovela CachedEvents: " + std::to_string(m_ListCachedEvents.size()));
    // Moved out before the replay because PushEvent may append to this same vector; clear() then
    // gives the moved-from member a definite empty state.
    const auto events = std::move(m_ListCachedEvents);
    m_ListCachedEvents.clear();
    for (const auto& e : events)
        PushEvent(e.eventName, e.value, e.param);
}

} // namespace Kelvo
