#pragma once
// The consent screen as the event bus sees it: while one is in the scene, the bus holds the whole
// game back until onGetDone is called. The concrete screen is the services' ConsentController.
#include "platform/Platform.h"

#include <functional>

namespace Kelvo {

struct ServicesConfig;

class ConsentGate : public Component {
public:
    // Called once by the bus at its creation. Calls onGetDone once, when consent is given (at once
    // when it was given before).
    virtual void StartGetConsent(const ServicesConfig& config, std::function<void()> onGetDone) = 0;
};

} // namespace Kelvo
