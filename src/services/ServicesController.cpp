#include "services/ServicesController.h"

namespace Kelvo {

void ServicesController::LocateController() {
    Controllers::Add(this);
}

void ServicesController::OnEventRaise(std::string_view, const EventParam&) {}

bool ServicesController::IsActive() const {
    return gameObject()->activeSelf();
}

void ServicesController::BehaviourAwake() {}

void ServicesController::BehaviourStart() {}

} // namespace Kelvo
