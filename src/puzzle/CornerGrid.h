#pragma once
// Corner pipes: the turnable one and its fixed variant.
#include "puzzle/BaseGrid.h"

namespace Kelvo {

class CornerGrid : public BaseGrid {
public:
    static constexpr Line kOriginLine{{{0, 0, 0}, {0, 1, 1}, {0, 1, 0}}};
    const Line& OriginLine() const override { return kOriginLine; }
};

class CornerFixedGrid : public CornerGrid {
public:
    void OnMouseDownHandle() override {}
};

} // namespace Kelvo
