#pragma once
// The desktop's notification adapter: reminders go to the platform's notification back end (the
// user's service manager and the session bus on a desktop, a recording one in tests).
#include "services/notification/BaseNotification.h"

namespace _KelvoModules {

class DesktopNotification final : public BaseNotification {
public:
    void Init() override;
    void CancelAllNotification() override;
    void ScheduleNotification(const std::string& title, const std::string& message,
                              TimeSpan timeSpan) override;
    void RequestAuthorization() override;
};

} // namespace _KelvoModules
