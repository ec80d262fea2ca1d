/*
 * Starts an attribution SDK once, during construction. Each derived class supplies its SDK's name
 * and start options, and the shared base constructor adds the app id for the running platform
 * before calling Start.
 */
#include "services/analytics/AttributionModules.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Kelvo {
using Platform::Debug;

AttributionModule::AttributionModule(const std::string& sdkName, const std::string& androidID,
                                     const std::string& iosID, AttributionStart start, IAttributionSdk* sdk) {
    const bool android = Platform::Application::platform() == Platform::RuntimePlatform::Android;
    // Any platform other than Android, desktop included, takes the iOS id.
    m_AppId = android ? androidID : iosID;
    const bool blank = m_AppId.find_first_not_of(" \t\r\n") == std::string::npos;
    Debug::LogWarning(sdkName + " app id: " + (blank ? std::string("null") : m_AppId));
    // Without an SDK the object still holds its id, so AppId() works.
    if (!sdk)
        return;
    // start is a by-value parameter, so the id goes into this constructor's own copy, and it must
    // be set before Start reads it.
    start.appId = m_AppId;
    sdk->Start(start);
    Debug::Log(sdkName + " SDK version: " + sdk->Version());
}

namespace {
// Leaves appId for the base constructor, which alone knows the platform's choice.
AttributionStart DessalStart() {
    AttributionStart start;
    start.informationalLogs = true;
    start.retrieveAttribution = true;
    return start;
}

// Production, quiet, nothing sent in the background, no buffering, no deferred deep links.
AttributionStart RuveloStart() {
    AttributionStart start;
    start.production = true;
    start.suppressLogs = true;
    return start;
}
} // namespace

DessalAnalyticModule::DessalAnalyticModule(const std::string& androidID, const std::string& iosID,
                                           IAttributionSdk* sdk)
    : AttributionModule("Dessal", androidID, iosID, DessalStart(), sdk) {}

RuveloAnalyticModule::RuveloAnalyticModule(const std::string& androidID, const std::string& iosID,
                                           IAttributionSdk* sdk)
    : AttributionModule("Ruvelo", androidID, iosID, RuveloStart(), sdk) {}

} // namespace Kelvo
