/*
 * Connects game events and the tester panel to the one shared NotificationBehaviour. The methods
 * reach it through Behaviour(), which finds or builds it on demand, so none of them depends on
 * another having run before.
 */
#include "services/notification/NotificationController.h"

#include "framework/EventList.h"
#include "framework/ModuleController.h"
#include "persistence/PlayerSecret.h"
#include "puzzle/Game.h"

namespace _KelvoModules {

using namespace Kelvo;

void NotificationController::LocateController() {
    Controllers::Add<NotificationController>(this);
}

bool NotificationController::IsActive() const {
    return gameObject()->activeSelf();
}

NotificationBehaviour* NotificationController::Behaviour() {
    if (!ModuleController::notificationBehaviour) {
        GameObject* holder = ModuleController::instance ? ModuleController::instance->gameObject()
                                                        : GameObject::Create("ModuleController");
        if (!ModuleController::instance)
            holder->AddComponent<ModuleController>();
        // Tested again because adding ModuleController just above may already have set the
        // behaviour; a second one must not replace it.
        if (!ModuleController::notificationBehaviour)
            ModuleController::notificationBehaviour =
                GameObject::Create("NotificationBehaviour", holder->transform())
                    ->AddComponent<NotificationBehaviour>();
    }
    return ModuleController::notificationBehaviour.Get();
}

void NotificationController::BehaviourStart() {
    NotificationBehaviour* behaviour = Behaviour();
    // With the switch off, the null configuration is handed over before Init, so that it is in
    // place when Init runs.
    if (!Game()->isHaveNotification)
        behaviour->SetSingleCreateIfNotExist<std::shared_ptr<NotificationData>>(m_Empty);
    behaviour->Init();
}

void NotificationController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    // No request is remembered here: a win at level 3 asks nothing, while each win from level 4 on
    // calls RequestAuthorization again.
    if (gameEvent == EventList::GamePlay::LEVEL_WIN && PlayerData()->level > 3)
        Behaviour()->Notification()->RequestAuthorization();
}

int NotificationController::SendTestNotification(int seconds) {
    const auto notification = Behaviour()->Notification();
    notification->m_CheatCodeShowNotificationTime = std::max(0, seconds);
    return notification->m_CheatCodeShowNotificationTime;
}

} // namespace _KelvoModules
