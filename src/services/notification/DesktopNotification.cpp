/*
 * Passes reminder calls on to the platform's current notification back end. Init clears old
 * reminders and registers the channel under the same id that ScheduleNotification uses later, so
 * it has to run first. Nothing is kept in the adapter itself.
 */
#include "services/notification/DesktopNotification.h"

#include "platform/Platform.h"
#include "platform/notify/Notifications.h"

#include <cmath>

namespace _KelvoModules {

using namespace Kelvo::Platform;

void DesktopNotification::Init() {
    Debug::LogWarning("Notification: Init");
    // What the last run scheduled goes; this run schedules afresh when it goes to the background.
    Notifications::Current().CancelAll();
    Notifications::Current().RegisterChannel(std::string(NOTIFICATION_CHANNEL_ID),
                                             Application::productName() + " Notification Channel",
                                             "Generic Notification Channel");
}

void DesktopNotification::CancelAllNotification() {
    Debug::LogWarning("Notification: CancelAllNotification");
    Notifications::Current().CancelAll();
}

void DesktopNotification::ScheduleNotification(const std::string& title, const std::string& message,
                                               TimeSpan timeSpan) {
    Debug::LogWarning("Notification: ScheduleNotification");
    // Whole seconds, and at least one: 0.4 rounds to 0 and is raised to 1, 90.5 rounds up to 91,
    // and a negative delay also becomes 1.
    const double seconds = std::max(1.0, std::round(timeSpan.count()));
    Notifications::Current().Schedule(std::string(NOTIFICATION_CHANNEL_ID), title, message,
                                      static_cast<std::int64_t>(seconds));
}

void DesktopNotification::RequestAuthorization() {
    // A desktop asks no permission for notifications.
    Debug::LogWarning("Notification: RequestAuthorization");
}

} // namespace _KelvoModules
