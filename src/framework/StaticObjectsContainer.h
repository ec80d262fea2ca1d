#pragma once
// Holder of the controllers that outlive a scene. The event bus keeps the first one it meets (and
// marks it to survive scene loads) and looks for controllers under staticControllersParent.
#include "platform/Platform.h"

namespace Kelvo {

class StaticObjectsContainer : public Component {
public:
    Ref<Transform> staticControllersParent;
};

} // namespace Kelvo
