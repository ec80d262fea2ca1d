#pragma once
// Easing curves: progress in [0, 1] mapped to eased progress, 0 at the start and 1 at the end.
#include <optional>
#include <string_view>

namespace Kelvo::Platform {

// Numbered in the order authoring tools commonly store them, so stored numbers map across.
enum class Ease {
    Unset = 0, // the tween's default: OutQuad for tweens, Linear for sequences
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

struct EaseParams {
    // Back: how far the curve overshoots. Elastic: amplitude (at least 1). Flash: number of
    // flashes, rounded to the nearest odd count so that the curve ends lit.
    float overshoot = 1.70158f;
    // Elastic: oscillation period as a fraction of the duration; 0 picks 0.3 (0.45 for in-out).
    float period = 0.0f;
};

// Eased progress at t (clamped to [0, 1]); exactly 0 at t = 0 and 1 at t = 1 for every curve.
float EaseValue(Ease ease, float t, const EaseParams& params = {});

// "OutBack", "outBack", "out_back" and "Out Back" all name Ease::OutBack; "Unset" is accepted.
std::optional<Ease> EaseFromName(std::string_view name);
// Stored number back to a curve; nullopt when out of range.
std::optional<Ease> EaseFromIndex(int index);
std::string_view EaseName(Ease ease);

} // namespace Kelvo::Platform
