#pragma once
// Between levels: "GamePlay.END_LEVEL_ADS" passes through the paced interstitial and then starts the
// next level.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"

namespace Kelvo {

class AdsController : public _BaseBehaviour,
                      public IController,
                      public IEventListener,
                      public IEventAwake,
                      public IEventStart {
public:
    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override {}
    void BehaviourStart() override {}
};

} // namespace Kelvo
