#pragma once
// The service hub, through which every outside service is reached. For now only its place in the
// framework: a controller that holds the service configuration.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "services/ServicesConfig.h"

namespace Kelvo {

class ServicesController : public _BaseBehaviour,
                           public IController,
                           public IEventListener,
                           public IEventAwake,
                           public IEventStart {
public:
    ServicesConfig config;

    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
};

} // namespace Kelvo
