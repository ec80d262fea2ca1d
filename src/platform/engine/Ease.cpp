/*
 * Maps progress to eased progress for each curve and converts curves to and from names and stored
 * numbers. EaseValue settles both ends of the range itself and passes only t strictly between 0
 * and 1 to Evaluate, so the formulas there need not be exact at the ends. The names are matched by
 * position: an entry's index in kNames is the numeric value of its Ease, and the conversions rely
 * on that.
 */
#include "platform/engine/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace Kelvo::Platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Must keep the order and length of the Ease enum, since indices are cast straight to it.
constexpr std::array<std::string_view, 36> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

float InPow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i)
        r *= t;
    return r;
}
float OutPow(float t, int n) {
    return 1.0f - InPow(1.0f - t, n);
}
float InOutPow(float t, int n) {
    return t < 0.5f ? InPow(2.0f * t, n) * 0.5f : 1.0f - InPow(2.0f - 2.0f * t, n) * 0.5f;
}

// Four parabolas joined where each reaches 1. As n equals d squared, t = 1/d gives exactly 1 in
// the first; at t = 2/d the second gives 0.5^2 + 0.75 = 1. The added constants are the heights of
// the low points between bounces.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Shift of the elastic sine so that the curve meets its end points for amplitude a and period p.
float ElasticShift(float& a, float p) {
    // An amplitude below 1 could not reach the end point, so it is raised to 1 through the
    // reference and the caller must use the changed value. The shift is then a quarter period,
    // 0.075 for a period of 0.3.
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    return p / kTwoPi * std::asin(1.0f / a);
}

// Splits progress into n equal ramps that alternate between rising and falling. The default
// overshoot 1.70158 rounds to 2 and becomes 3; at warped = 0.4, x is 1.2, so the second ramp is
// falling and gives 1 - 0.2 = 0.8.
float Flash(float warped, float overshoot) {
    int n = static_cast<int>(std::lround(overshoot));
    if (n < 1)
        n = 1;
    if (n % 2 == 0)
        ++n; // an odd count ends lit
    const float x = warped * static_cast<float>(n);
    int k = static_cast<int>(std::floor(x));
    // Keeps a warped value that reaches 1 in the last ramp, where it gives 1, instead of opening a
    // new ramp at 0.
    if (k >= n)
        k = n - 1;
    const float f = x - static_cast<float>(k);
    return k % 2 == 0 ? f : 1.0f - f;
}

float Evaluate(Ease ease, float t, const EaseParams& params) {
    const float s = params.overshoot;
    switch (ease) {
    case Ease::Unset:
        // A caller that wants another default, such as Linear for a sequence, has to replace Unset
        // before calling.
        return Evaluate(kDefaultEase, t, params);
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        // Gives 2^-10, about 0.001, as t nears 0; EaseValue supplies the exact 0.
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    case Ease::InCirc:
        // The root stays real only because t is within [0, 1].
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc: {
        const float u = 2.0f * t;
        return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - u * u))
                        : 0.5f * (std::sqrt(1.0f - (u - 2.0f) * (u - 2.0f)) + 1.0f);
    }
    case Ease::InElastic: {
        float a = s;
        const float p = params.period > 0.0f ? params.period : 0.3f;
        const float shift = ElasticShift(a, p);
        const float u = t - 1.0f;
        return -(a * std::exp2(10.0f * u) * std::sin((u - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
        float a = s;
        const float p = params.period > 0.0f ? params.period : 0.3f;
        const float shift = ElasticShift(a, p);
        return a * std::exp2(-10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
        float a = s;
        const float p = params.period > 0.0f ? params.period : 0.45f;
        const float shift = ElasticShift(a, p);
        // u runs from -1 to 1. At u = 0 the shift makes the wave -1/a, so both branches give 0.5
        // and the halves join.
        const float u = 2.0f * t - 1.0f;
        const float wave = std::sin((u - shift) * kTwoPi / p);
        return u < 0.0f ? -0.5f * a * std::exp2(10.0f * u) * wave
                        : 0.5f * a * std::exp2(-10.0f * u) * wave + 1.0f;
    }
    case Ease::InBack:
        // Dips below 0 before rising: with the default overshoot, t = 0.5 gives about -0.088.
        // Users of the result must accept values outside [0, 1].
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        // The larger factor deepens the overshoot, as each half is drawn at half height. The
        // halves still meet at 0.5 whatever s2 is.
        const float s2 = s * 1.525f;
        const float u = 2.0f * t;
        if (u < 1.0f)
            return 0.5f * u * u * ((s2 + 1.0f) * u - s2);
        const float v = u - 2.0f;
        return 0.5f * (v * v * ((s2 + 1.0f) * v + s2) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case Ease::Flash:
        return Flash(t, s);
    case Ease::InFlash:
        return Flash(InPow(t, 2), s);
    case Ease::OutFlash:
        return Flash(OutPow(t, 2), s);
    case Ease::InOutFlash:
        return Flash(InOutPow(t, 2), s);
    }
    // Reached only by a number outside the enum, which then behaves as Linear.
    return t;
}

std::string Normalised(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (c != '-' && c != '_' && c != ' ')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

} // namespace

float EaseValue(Ease ease, float t, const EaseParams& params) {
    if (!(t > 0.0f)) // also catches NaN
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return Evaluate(ease, t, params);
}

std::optional<Ease> EaseFromName(std::string_view name) {
    const std::string wanted = Normalised(name);
    // Both sides are normalised, so "out_back" and "OutBack" each compare as "outback".
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (Normalised(kNames[i]) == wanted)
            return static_cast<Ease>(i);
    return std::nullopt;
}

std::optional<Ease> EaseFromIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kNames.size()))
        return std::nullopt;
    return static_cast<Ease>(index);
}

std::string_view EaseName(Ease ease) {
    // A negative value wraps to a huge index, so the one bound check covers both ends.
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

} // namespace Kelvo::Platform
