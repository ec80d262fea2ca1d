#pragma once
// The one-ended tiles: water enters or leaves them through their left side only.
#include "puzzle/BaseGrid.h"

namespace Kelvo {

class SpecialGrid : public BaseGrid {
public:
    static constexpr Line kOriginLine{{{0, 0, 0}, {1, 1, 0}, {0, 0, 0}}};
    const Line& OriginLine() const override { return kOriginLine; }
};

class WatermillGrid : public SpecialGrid {};
class ScrewGrid : public SpecialGrid {};
class GeyserGrid : public SpecialGrid {};

} // namespace Kelvo
