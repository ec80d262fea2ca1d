#pragma once
#include <cmath>

namespace Kelvo::MathHelper {

// Nearest integer, with an exact half always going up (2.5 -> 3, -2.5 -> -2).
inline int RoundCeilToInt(float value) {
    const float f = std::floor(value);
    if (value - f == 0.5f)
        return static_cast<int>(f) + 1;
    return static_cast<int>(std::lround(value));
}

// As RoundCeilToInt, but never 0: a share of something always means at least one.
inline int RoundCeilToIntGreaterZero(float value) {
    const int r = RoundCeilToInt(value);
    return r == 0 ? 1 : r;
}

} // namespace Kelvo::MathHelper
