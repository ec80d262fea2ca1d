/*
 * Writes events, with their parameters as JSON, and user properties to the debug log; a disabled
 * instance writes nothing. The event's float value is left out of the log line.
 */
#include "services/analytics/AnalyticEventMock.h"

#include "platform/engine/Log.h"

namespace Kelvo {

void AnalyticEventMock::PushEvent(const std::string& eventName, float, const AnalyticParams& param) {
    if (IsDisable())
        return;
    Platform::Debug::Log("AnalyticMockEvent " + eventName + ": " + m_Json.Write(param.ToTree()));
}

void AnalyticEventMock::SetUserProperty(const std::string& name, const std::string& property) {
    if (IsDisable())
        return;
    Platform::Debug::Log("AnalyticMock SetUserProperty: " + name + "; " + property);
}

} // namespace Kelvo
