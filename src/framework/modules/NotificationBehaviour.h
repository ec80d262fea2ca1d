#pragma once
// The local-notification module under the ModuleController. Only its place for now; scheduling comes
// with the notification service.
#include "framework/BaseBehaviour.h"

namespace _KelvoModules {

class NotificationBehaviour : public Kelvo::BaseBehaviour {};

} // namespace _KelvoModules
