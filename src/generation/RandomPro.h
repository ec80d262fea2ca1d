#pragma once
// Seeded pseudo-random numbers that repeat exactly on every device: Knuth's subtractive generator.
// Generated levels depend on every draw, so the arithmetic here must not change.
#include "platform/engine/Math.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kelvo {

class RandomPro {
public:
    explicit RandomPro(std::int32_t seed);

    // Raw value in [0, 2147483647). Inline with the two below: a level draws thousands of them.
    std::int32_t NextRaw();
    // In [0, 1), double precision.
    double NextDouble();
    // Integer in [min, max); min > max is an error.
    int Range(int min, int max);
    // min + (max - min) * d with d the next double in single precision.
    float Range(float min, float max);
    // Integer in [min, max].
    int RangeFromTo(int min, int max) { return Range(min, max + 1); }
    Platform::Vector3 InsideUnitSphere();

    template <class T> const T& Sample(const std::vector<T>& list) {
        return list.at(static_cast<std::size_t>(Range(0, static_cast<int>(list.size()))));
    }

    // Goes on by `draws` draws whose values nobody needs: the sequence after it is the same as after
    // that many NextRaw calls.
    void Skip(int draws);
    // The draws Shuffle makes for a list of `size` entries.
    static int ShuffleDraws(int size) { return size > 1 ? size - 1 : 0; }

    // One draw per step, from the end of the list towards the front (ShuffleDraws of them).
    template <class T> void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = Range(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

private:
    static constexpr std::int32_t kMBig = 2147483647;
    // Signed 32-bit wrap-around, as the generator's arithmetic is defined.
    static std::int32_t Sub(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }

    std::array<std::int32_t, 56> m_RNG{};
    int m_A = 0;
    int m_B = 21;
};

inline std::int32_t RandomPro::NextRaw() {
    if (++m_A >= 56)
        m_A = 1;
    if (++m_B >= 56)
        m_B = 1;
    std::int32_t r = Sub(m_RNG[static_cast<std::size_t>(m_A)], m_RNG[static_cast<std::size_t>(m_B)]);
    if (r == kMBig)
        --r;
    if (r < 0)
        r += kMBig;
    m_RNG[static_cast<std::size_t>(m_A)] = r;
    return r;
}

inline void RandomPro::Skip(int draws) {
    // In runs where neither index wraps, as one loop the compiler can vectorise: a draw reads the
    // value written 34 draws before it or one the run has not reached yet.
    while (draws > 0) {
        const int run = std::min({draws, 55 - m_A, 55 - m_B});
        if (run == 0) {
            NextRaw();
            --draws;
            continue;
        }
        std::int32_t* a = m_RNG.data() + m_A + 1;
        const std::int32_t* b = m_RNG.data() + m_B + 1;
        for (int i = 0; i < run; ++i) {
            std::int32_t r = Sub(a[i], b[i]);
            r -= r == kMBig ? 1 : 0;
            r += r < 0 ? kMBig : 0;
            a[i] = r;
        }
        m_A += run;
        m_B += run;
        draws -= run;
    }
}

inline double RandomPro::NextDouble() {
    return NextRaw() * (1.0 / kMBig);
}

inline int RandomPro::Range(int min, int max) {
    if (min > max)
        throw std::invalid_argument("RandomPro.Range: min is greater than max");
    const double range = static_cast<double>(max) - static_cast<double>(min);
    return static_cast<int>(NextDouble() * range) + min;
}

} // namespace Kelvo
