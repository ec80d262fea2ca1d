#pragma once
// The player's accessibility choices as the drawing code reads them: a colour-blind-safe palette
// for water, source, finish and fixed tiles, and reduced motion. The settings screen sets them; art
// and effects only read them, and with both off nothing looks or moves differently.
#include "platform/Platform.h"

namespace Kelvo {

struct Accessibility {
    static inline bool colorBlindPalette = false;
    // No camera shakes, shorter intros.
    static inline bool reducedMotion = false;
};

} // namespace Kelvo
