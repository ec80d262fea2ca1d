/*
 * Puts the template controller and group into their registries; the controller's awake and start
 * hooks do nothing.
 */
#include "framework/Empty.h"

#include "framework/EventList.h"

namespace Kelvo {

void _EmptyController::LocateController() {
    // The key is the static type of this, so lookups must name _EmptyController.
    Controllers::Add(this);
}

void _EmptyController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::NONE)
        Debug::Log("event none");
}

bool _EmptyController::IsActive() const {
    return gameObject()->activeSelf();
}

void _EmptyController::BehaviourAwake() {}

void _EmptyController::BehaviourStart() {}

void _EmptyGroup::LocateGroup() {
    Pool::Set(this);
}

} // namespace Kelvo
