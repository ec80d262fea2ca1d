/*
 * Fills the 55-slot state that the inline draws in the header run on, and builds float and vector
 * values from those draws. Slot 0 is never used. Each draw changes the state, so the number and
 * order of calls decide what follows.
 */
#include "generation/RandomPro.h"

#include <cstdlib>
#include <limits>

namespace Kelvo {
namespace {
constexpr std::int32_t MSEED = 161803398;
} // namespace

RandomPro::RandomPro(std::int32_t seed) {
    // The lowest int has no positive counterpart, so abs would overflow.
    const std::int32_t sub = seed == std::numeric_limits<std::int32_t>::min() ? kMBig : std::abs(seed);
    std::int32_t mj = Sub(MSEED, sub);
    m_RNG[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so slots 1 to 54 are each hit once.
        const int ii = (21 * i) % 55;
        m_RNG[static_cast<std::size_t>(ii)] = mk;
        mk = Sub(mj, mk);
        if (mk < 0)
            mk += kMBig;
        mj = m_RNG[static_cast<std::size_t>(ii)];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) {
            auto& t = m_RNG[static_cast<std::size_t>(i)];
            t = Sub(t, m_RNG[static_cast<std::size_t>(1 + (i + 30) % 55)]);
            if (t < 0)
                t += kMBig;
        }
    m_A = 0;
    m_B = 21;
}

float RandomPro::Range(float min, float max) {
    const float d = static_cast<float>(NextDouble());
    return min + (max - min) * d;
}

Platform::Vector3 RandomPro::InsideUnitSphere() {
    // Separate statements fix the draw order: x, y, z.
    const float x = static_cast<float>(NextDouble()) * 2.0f - 1.0f;
    const float y = static_cast<float>(NextDouble()) * 2.0f - 1.0f;
    const float z = static_cast<float>(NextDouble()) * 2.0f - 1.0f;
    return {x, y, z};
}

} // namespace Kelvo
