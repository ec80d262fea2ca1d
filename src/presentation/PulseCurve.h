#pragma once
// A scale factor over a 0..1 progress, linear between keys and held flat outside them.
#include <vector>

namespace Kelvo {

struct PulseKey {
    float time = 0.0f;
    float value = 1.0f;
};

struct PulseCurve {
    std::vector<PulseKey> keys;

    float Evaluate(float t) const {
        if (keys.empty())
            return 1.0f;
        if (t <= keys.front().time)
            return keys.front().value;
        for (size_t i = 1; i < keys.size(); ++i) {
            const PulseKey& a = keys[i - 1];
            const PulseKey& b = keys[i];
            if (t <= b.time)
                return b.time > a.time ? a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time)
                                       : b.value;
        }
        return keys.back().value;
    }
};

} // namespace Kelvo
