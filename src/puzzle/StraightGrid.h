#pragma once
// Straight pipes: the turnable one, its fixed variant, and the long pipe of the level backgrounds.
#include "puzzle/BaseGrid.h"

namespace Kelvo {

class StraightGrid : public BaseGrid {
public:
    static constexpr Line kOriginLine{{{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}};
    const Line& OriginLine() const override { return kOriginLine; }
};

class StraightFixedGrid : public StraightGrid {
public:
    void OnMouseDownHandle() override {}
};

// Leads the water onto the board and away from it; never tapped.
class LongStraightGrid : public StraightGrid {
public:
    Ref<GameObject> gateway;

    void OnMouseDownHandle() override {}
    void SetActiveGateway(bool isActive) {
        if (gateway)
            gateway->SetActive(isActive);
    }
};

} // namespace Kelvo
