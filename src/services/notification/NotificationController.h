#pragma once
// Starts the reminders module: reads the game's notification switch in its start step (so the A/B
// layer and the launch options, which set it in theirs, must come first), asks for permission once
// the player is past the first levels, and gives the tester panel its test notification.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "services/notification/NotificationData.h"

#include <memory>

namespace _KelvoModules {

class NotificationBehaviour;

class NotificationController : public Kelvo::_BaseBehaviour,
                               public Kelvo::IController,
                               public Kelvo::IEventListener,
                               public Kelvo::IEventStart {
public:
    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const Kelvo::EventParam& param) override;
    bool IsActive() const override;
    void BehaviourStart() override;

    // The tester panel's "Send Test Notification": from now on each time the game goes to the
    // background (or quits) one extra reminder with a general message is scheduled `seconds` after
    // it, beside the configured ones. 0 switches it off. Nothing is scheduled while notifications
    // are off for the run. Returns the module's delay after the call.
    int SendTestNotification(int seconds);

    // The module holder's NotificationBehaviour, made under the holder when it has none.
    static NotificationBehaviour* Behaviour();

private:
    std::shared_ptr<NotificationData> m_Empty; // always null
};

} // namespace _KelvoModules
