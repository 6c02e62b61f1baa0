#pragma once

#include <cstdint>
#include <string_view>

namespace tidepool::engine {

// How a tween's progress maps to its value: value = from + (to - from) * EaseValue(ease, t).
//
// Every ease gives exactly 0 at t = 0 and exactly 1 at t = 1, so a tween starts at its from value and ends on
// its to value bit for bit. Shake and Punch are the exception: they swing around the start (Shake reaches +1
// at a quarter, -1 at three quarters; Punch jumps to about +1 and rings down) and give exactly 0 at both
// ends, so a shaken object comes to rest where it started. Back, Elastic and Spring overshoot on the way.
// Custom means the tween's own AnimationCurve, evaluated at t.
// clang-format off
enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Shake,
    Punch,
    Spring,
    Custom,
};

// Every ease but Custom, in declaration order (for tables and tools).
inline constexpr Ease kBuiltInEases[] = {
    Ease::Linear,
    Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
    Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
    Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
    Ease::InSine, Ease::OutSine, Ease::InOutSine,
    Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
    Ease::InCirc, Ease::OutCirc, Ease::InOutCirc,
    Ease::InBack, Ease::OutBack, Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
    Ease::Shake,
    Ease::Punch,
    Ease::Spring,
};
// clang-format on

// The eased fraction for t in [0, 1]; t outside is clamped. Custom has no curve here and reads as Linear.
float EaseValue(Ease ease, float t);

// True for the eases that end where they started (value 0 at t = 1).
constexpr bool EaseReturnsToStart(Ease ease) {
    return ease == Ease::Shake || ease == Ease::Punch;
}

std::string_view ToString(Ease ease);

}  // namespace tidepool::engine
