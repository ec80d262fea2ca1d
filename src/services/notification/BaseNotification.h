#pragma once
// Base of the notification adapters: the game's reminder calls, one adapter per platform facility.
// Called by NotificationBehaviour on the main thread; an adapter never blocks a frame.
#include <chrono>
#include <string>
#include <string_view>

namespace _KelvoModules {

class BaseNotification {
public:
    using TimeSpan = std::chrono::duration<double>;

    static constexpr std::string_view NOTIFICATION_CHANNEL_ID = "notification_channel";

    // Seconds after a pause at which a test notification fires; 0 = none (set from the tester panel).
    int m_CheatCodeShowNotificationTime = 0;

    virtual ~BaseNotification() = default;
    virtual void Init() = 0;
    virtual void CancelAllNotification() = 0;
    virtual void ScheduleNotification(const std::string& title, const std::string& message,
                                      TimeSpan timeSpan) = 0;
    virtual void RequestAuthorization() = 0;
};

} // namespace _KelvoModules
