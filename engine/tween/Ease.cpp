/*
 * Turns a tween's progress into an eased fraction with one closed formula per ease, and gives each
 * ease its name. EaseValue settles NaN and both ends itself and passes the values between them to
 * Interior, which picks the formula or calls one of the family helpers. No state is kept, so a
 * result depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace tidepool::engine {

namespace {

constexpr float kBack = 1.70158f;             // overshoot of about 10 %
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half

float Power(float t, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The polynomial families differ only in the power: in t^n, out mirrored, in-out joined at the middle.
float PowerIn(float t, int n) {
    return Power(t, n);
}
// The in curve turned about the centre: for n = 2 and t = 0.5 it gives 1 - 0.25 = 0.75, where
// PowerIn gives 0.25.
float PowerOut(float t, int n) {
    return 1.f - Power(1.f - t, n);
}
float PowerInOut(float t, int n) {
    // The factor 2^(n-1) scales the first half to reach 0.5 at the middle: for n = 3, 4 * 0.125 =
    // 0.5. The second half starts from 1 - 1 * 0.5, so the two join without a jump.
    return t < 0.5f ? Power(2.f, n - 1) * Power(t, n) : 1.f - Power(-2.f * t + 2.f, n) * 0.5f;
}

// Four parabolas of equal curvature that touch 1 where they meet. Since n = d * d, the first
// reaches 1 at t = 1/d. Each later one is shifted to its own centre and raised by the constant
// that brings its edges back to 1, so changing one number alone opens a gap.
float BounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // Centre of the second arc, which spans 1/d to 2/d. At either edge t is 0.5/d away, so the
        // value is 0.25 + 0.75 = 1.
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

float ElasticIn(float t) {
    return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * (2.f * Mathf::PI / 3.f));
}
// Equals 1 - ElasticIn(1 - t): the two sines differ by half a period, which accounts for the
// changed sign.
float ElasticOut(float t) {
    return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * (2.f * Mathf::PI / 3.f)) + 1.f;
}
float ElasticInOut(float t) {
    // Both halves share this sine. At t = 0.5 it is -1 and both envelopes are 1, so each branch
    // gives 0.5.
    const float s = std::sin((20.f * t - 11.125f) * (2.f * Mathf::PI / 4.5f));
    return t < 0.5f ? -std::exp2(20.f * t - 10.f) * s * 0.5f : std::exp2(-20.f * t + 10.f) * s * 0.5f + 1.f;
}

// Interior values only: EaseValue handles t <= 0 and t >= 1 so that every ease is exact at its ends.
float Interior(Ease ease, float t) {
    constexpr float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return PowerIn(t, 2);
        case Ease::OutQuad:
            return PowerOut(t, 2);
        case Ease::InOutQuad:
            return PowerInOut(t, 2);
        case Ease::InCubic:
            return PowerIn(t, 3);
        case Ease::OutCubic:
            return PowerOut(t, 3);
        case Ease::InOutCubic:
            return PowerInOut(t, 3);
        case Ease::InQuart:
            return PowerIn(t, 4);
        case Ease::OutQuart:
            return PowerOut(t, 4);
        case Ease::InOutQuart:
            return PowerInOut(t, 4);
        case Ease::InQuint:
            return PowerIn(t, 5);
        case Ease::OutQuint:
            return PowerOut(t, 5);
        case Ease::InOutQuint:
            return PowerInOut(t, 5);
        case Ease::InSine:
            return 1.f - std::cos(t * pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * pi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.f) * 0.5f;
        case Ease::InExpo:
            // Starts at 2^-10, about 0.001, rather than 0, so there is a tiny step after the exact
            // 0 at the start. Halfway it is still just 2^-5 = 0.03125.
            return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
        case Ease::InCirc:
            // A quarter circle. The root needs t within [0, 1]; beyond 1 its argument turns
            // negative and the result is NaN.
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                            : (std::sqrt(1.f - Power(-2.f * t + 2.f, 2)) + 1.f) * 0.5f;
        case Ease::InBack:
            // The squared term wins for small t and pulls the value below 0: at t = 0.5 it is
            // about -0.088. At t = 1 the coefficients differ by exactly 1, so the curve still ends
            // at 1.
            return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            // Runs from 0 to 2 across the ease. The second half works on u - 2, from -1 to 0, and
            // both branches give 0.5 at u = 1.
            const float u = 2.f * t;
            return t < 0.5f
                       ? u * u * ((kBackInOut + 1.f) * u - kBackInOut) * 0.5f
                       : ((u - 2.f) * (u - 2.f) * ((kBackInOut + 1.f) * (u - 2.f) + kBackInOut) + 2.f) * 0.5f;
        }
        case Ease::InElastic:
            return ElasticIn(t);
        case Ease::OutElastic:
            return ElasticOut(t);
        case Ease::InOutElastic:
            return ElasticInOut(t);
        case Ease::InBounce:
            return 1.f - BounceOut(1.f - t);
        case Ease::OutBounce:
            return BounceOut(t);
        case Ease::InOutBounce:
            // A whole bounce in each half at half size, the first one reversed. At the middle both
            // branches give 0.5, because BounceOut(0) is 0.
            return t < 0.5f ? (1.f - BounceOut(1.f - 2.f * t)) * 0.5f
                            : (1.f + BounceOut(2.f * t - 1.f)) * 0.5f;
        case Ease::Shake:
            return std::sin(2.f * pi * t);
        case Ease::Punch: {
            // Four and a half half-waves under a closing envelope, scaled so the first crest (t = 1/9) is 1.
            constexpr float crestEnvelope = (8.f / 9.f) * (8.f / 9.f);
            return std::sin(4.5f * pi * t) * (1.f - t) * (1.f - t) / crestEnvelope;
        }
        case Ease::Spring:
            // A spring released towards 1: overshoots, swings back and settles as the envelope closes.
            return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.f - t, 2.2f) + t) *
                   (1.f + 1.2f * (1.f - t));
        case Ease::Custom:
            return t;
    }
    // Reached when the value matches no enumerator, such as an integer cast to Ease; it then reads
    // as linear.
    return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f;  // NaN too
    // The end is returned outright because some formulas miss it: OutExpo at t = 1 would give 1 -
    // 2^-10, about 0.999, and a float sine of 2 pi is not exactly 0.
    if (t >= 1.f) return EaseReturnsToStart(ease) ? 0.f : 1.f;
    return Interior(ease, t);
}

// The views point at string literals, so they stay valid for the whole run. A new ease needs a
// case here as well as in Interior, or it prints as "?".
std::string_view ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
        case Ease::Shake:
            return "Shake";
        case Ease::Punch:
            return "Punch";
        case Ease::Spring:
            return "Spring";
        case Ease::Custom:
            return "Custom";
    }
    return "?";
}

}  // namespace tidepool::engine
