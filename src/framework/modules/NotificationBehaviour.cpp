/*
 * Turns the configured delays and messages into scheduled notifications. Pausing and quitting both
 * lead to RegisterNotification, which takes the configuration from Data and the adapter from
 * Notification, clears the old schedule and queues a new one. Quitting also waits for the queue to
 * be delivered.
 */
#include "framework/modules/NotificationBehaviour.h"

#include "app/ConfigFiles.h"
#include "platform/notify/Notifications.h"
#include "services/notification/DesktopNotification.h"

namespace _KelvoModules {

using namespace Kelvo::Platform;

// A time of 2 gives 7200.0 for Hour, 172800.0 for Day and 2.0 for Second. The cast comes before
// the multiplication, so the product is computed in double.
double NotificationInfo::DelaySeconds() const {
    switch (timeType) {
    case NotificationTimeType::Hour:
        return static_cast<double>(time) * 3600.0;
    case NotificationTimeType::Day:
        return static_cast<double>(time) * 86400.0;
    case NotificationTimeType::Second:
        break;
    }
    return static_cast<double>(time);
}

std::shared_ptr<NotificationData> NotificationBehaviour::Data() {
    return SingleCreateIfNotExist<std::shared_ptr<NotificationData>>(
        []() -> std::shared_ptr<NotificationData> {
            auto data = std::make_shared<NotificationData>();
            std::vector<std::string> errors;
            const bool loaded = Kelvo::ConfigFiles::Load("NotificationData", *data, errors);
            // Logged whether or not loading succeeded, so problems in a usable configuration show
            // up too.
            for (const auto& e : errors)
                Debug::LogError(e);
            return loaded ? data : nullptr;
        });
}

std::shared_ptr<BaseNotification> NotificationBehaviour::Notification() {
    return SingleCreateIfNotExist<std::shared_ptr<BaseNotification>>(
        []() -> std::shared_ptr<BaseNotification> { return std::make_shared<DesktopNotification>(); });
}

void NotificationBehaviour::Init() {
    Notification()->Init();
}

std::string NotificationBehaviour::RandomMessage(const NotificationData& data) {
    if (data.listMgs.empty())
        return {};
    // Both bounds are inclusive: three messages give indices 0 to 2. With an empty list, size() -
    // 1 would wrap to a huge index, hence the early return above.
    std::uniform_int_distribution<std::size_t> pick(0, data.listMgs.size() - 1);
    return data.listMgs[pick(m_Random)];
}

void NotificationBehaviour::RegisterNotification() {
    const std::shared_ptr<NotificationData> data = Data();
    if (!data)
        return;
    const std::shared_ptr<BaseNotification> notification = Notification();
    // Must come before the scheduling below, or each pause would add another copy of every
    // reminder.
    notification->CancelAllNotification();
    const std::string& title = Application::productName();
    // Zero means no extra reminder; any other value is a delay in the same unit as DelaySeconds.
    if (notification->m_CheatCodeShowNotificationTime != 0)
        notification->ScheduleNotification(
            title, RandomMessage(*data),
            BaseNotification::TimeSpan(notification->m_CheatCodeShowNotificationTime));
    // An entry without its own message gets a separate random draw, so two such entries can show
    // the same text.
    for (const NotificationInfo& info : data->listInfo)
        notification->ScheduleNotification(title, info.message.empty() ? RandomMessage(*data) : info.message,
                                           BaseNotification::TimeSpan(info.DelaySeconds()));
}

void NotificationBehaviour::OnApplicationPause(bool paused) {
    if (paused)
        RegisterNotification();
}

void NotificationBehaviour::OnApplicationQuit() {
    RegisterNotification();
    // The game ends after this: let the queued reminders reach the desktop (bounded).
    Notifications::Current().Flush(10.0);
}

} // namespace _KelvoModules
