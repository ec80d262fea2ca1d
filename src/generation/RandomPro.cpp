/*
 * Turns one seed into a 55-entry table, then makes numbers by subtracting one entry from another
 * and storing the result back. All draws end in NextRaw, which moves the cursors m_A and m_B and
 * rewrites the entry at m_A, so adding, dropping or reordering a draw shifts the rest of the
 * sequence.
 */
#include "generation/RandomPro.h"

#include <cstdlib>
#include <limits>

namespace Kelvo {
namespace {
constexpr std::int32_t MBIG = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MSEED = 161803398;

// Signed 32-bit wrap-around, as the generator's arithmetic is defined.
std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
} // namespace

RandomPro::RandomPro(std::int32_t seed) {
    // The magnitude of the lowest int32 does not fit the type, so MBIG stands in for it. Seeds 5
    // and -5 give the same sequence.
    const std::int32_t sub = seed == std::numeric_limits<std::int32_t>::min() ? MBIG : std::abs(seed);
    std::int32_t mj = Sub(MSEED, sub);
    m_RNG[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so slots 1 to 54 are each filled once (21, 42, 8 and so on);
        // slot 0 stays unused.
        const int ii = (21 * i) % 55;
        m_RNG[static_cast<std::size_t>(ii)] = mk;
        mk = Sub(mj, mk);
        if (mk < 0)
            mk += MBIG;
        mj = m_RNG[static_cast<std::size_t>(ii)];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) {
            auto& t = m_RNG[static_cast<std::size_t>(i)];
            t = Sub(t, m_RNG[static_cast<std::size_t>(1 + (i + 30) % 55)]);
            if (t < 0)
                t += MBIG;
        }
    m_A = 0;
    m_B = 21;
}

std::int32_t RandomPro::NextRaw() {
    if (++m_A >= 56)
        m_A = 1;
    if (++m_B >= 56)
        m_B = 1;
    std::int32_t r = Sub(m_RNG[static_cast<std::size_t>(m_A)], m_RNG[static_cast<std::size_t>(m_B)]);
    // MBIG is lowered by one so that NextDouble stays below 1.
    if (r == MBIG)
        --r;
    if (r < 0)
        r += MBIG;
    m_RNG[static_cast<std::size_t>(m_A)] = r;
    return r;
}

double RandomPro::NextDouble() {
    return NextRaw() * (1.0 / MBIG);
}

int RandomPro::Range(int min, int max) {
    if (min > max)
        throw std::invalid_argument("RandomPro.Range: min is greater than max");
    // With min 3 and max 7 a draw of 0.5 gives 2 + 3 = 5. Equal bounds return min but still use up
    // a draw.
    const double range = static_cast<double>(max) - static_cast<double>(min);
    return static_cast<int>(NextDouble() * range) + min;
}

float RandomPro::Range(float min, float max) {
    const float d = static_cast<float>(NextDouble());
    return min + (max - min) * d;
}

Platform::Vector3 RandomPro::InsideUnitSphere() {
    const float x = static_cast<float>(NextDouble()) * 2.0f - 1.0f;
    const float y = static_cast<float>(NextDouble()) * 2.0f - 1.0f;
    const float z = static_cast<float>(NextDouble()) * 2.0f - 1.0f;
    return {x, y, z};
}

} // namespace Kelvo
