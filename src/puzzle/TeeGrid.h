#pragma once
// Tee pipes: the turnable one and its fixed variant.
#include "puzzle/BaseGrid.h"

namespace Kelvo {

class TeeGrid : public BaseGrid {
public:
    static constexpr Line kOriginLine{{{0, 1, 0}, {1, 1, 0}, {0, 1, 0}}};
    const Line& OriginLine() const override { return kOriginLine; }
};

class TeeFixedGrid : public TeeGrid {
public:
    void OnMouseDownHandle() override {}
};

} // namespace Kelvo
