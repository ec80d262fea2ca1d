#pragma once
// Confetti bursts of a won level, placed at random spots that keep apart.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "platform/Platform.h"

namespace Kelvo {

class ConfettiGroup : public _BaseBehaviour, public IGroup {
public:
    Vector2 areaX{-3.0f, 3.0f};
    Vector2 areaY{-4.0f, 4.0f};
    float radiusNoOverlap = 2.0f;

    void LocateGroup() override;
    void ShowConfetti();
    void StopConfetti();
    Routine IEShowConfetti();

private:
    RoutineHandle m_Show;
    std::uint32_t m_Seed = 0x2545f491u;
    float Random01();
};

} // namespace Kelvo
