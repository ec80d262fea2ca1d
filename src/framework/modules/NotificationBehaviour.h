#pragma once
// The reminders module under the ModuleController: each time the game goes to the background or
// quits, it cancels what it scheduled before and schedules the configured reminders afresh.
// NotificationController starts it; the tester panel reaches it through NotificationController.
#include "framework/BaseBehaviour.h"
#include "services/notification/BaseNotification.h"
#include "services/notification/NotificationData.h"

#include <memory>
#include <random>

namespace _KelvoModules {

class NotificationBehaviour : public Kelvo::BaseBehaviour {
public:
    // The configuration, loaded from "NotificationData" on first use; null when notifications are
    // off for this run or the resource is missing.
    std::shared_ptr<NotificationData> Data();
    // The platform adapter, made on first use.
    std::shared_ptr<BaseNotification> Notification();

    void Init();
    void RegisterNotification();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::string RandomMessage(const NotificationData& data);

    std::mt19937 m_Random{std::random_device{}()};
};

} // namespace _KelvoModules
