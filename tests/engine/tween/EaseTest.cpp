/*
 * Checks the easing functions and keyframe curves first as pure functions, against exact ends and
 * worked values, then through a running world. EaseValue and AnimationCurve::Evaluate are called
 * directly, so a wrong shape shows up without any tween involved. The last two tests attach an
 * ease or a curve to a tween, step the world by whole frames at 60 a second and compare what
 * reaches the transform or the callback. Each of those tests builds its own World, so no tween
 * carries over between them.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonField.h"
#include "engine/core/World.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenSystem.h"

namespace tidepool::engine {
namespace {

TEST(Ease, EveryEaseIsExactAtBothEnds) {
    for (Ease ease : kBuiltInEases) {
        SCOPED_TRACE(ToString(ease));
        EXPECT_EQ(EaseValue(ease, 0.f), 0.f);
        EXPECT_EQ(EaseValue(ease, 1.f), EaseReturnsToStart(ease) ? 0.f : 1.f);
        // Progress outside the leg is clamped, never extrapolated.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.f);
        EXPECT_EQ(EaseValue(ease, 2.f), EaseValue(ease, 1.f));
        // Just inside the ends the curve is continuous with them (no jump at the first or last frame).
        EXPECT_NEAR(EaseValue(ease, 1e-4f), 0.f, 0.02f);
        // The tolerance has to allow for the circular eases, which are vertical at one end:
        // OutCirc at 1e-4 is already sqrt(1 - 0.9999^2), about 0.0141.
        EXPECT_NEAR(EaseValue(ease, 1.f - 1e-4f), EaseValue(ease, 1.f), 0.02f);
    }
}

TEST(Ease, ShapesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::Shake, 0.25f, 1.f},
        {Ease::Shake, 0.5f, 0.f},
        {Ease::Shake, 0.75f, -1.f},
        {Ease::Punch, 1.f / 9.f, 1.f},
    };
    for (const Case& c : cases) {
        // Every row fails on the same source line, so the trace is what tells which ease and
        // progress went wrong.
        SCOPED_TRACE(std::string(ToString(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, OvershootingEasesGoPastTheTarget) {
    // Spring has no row in the table of known points; here only its overshoot is checked. The
    // samples stop at 0.99, and the 1.02 threshold keeps a rounding error just above 1 from
    // counting as overshoot.
    for (Ease ease : {Ease::OutBack, Ease::OutElastic, Ease::Spring}) {
        float peak = 0.f;
        for (int i = 1; i < 100; ++i) peak = std::max(peak, EaseValue(ease, i / 100.f));
        EXPECT_GT(peak, 1.02f) << ToString(ease);
    }
}

TEST(AnimationCurve, HermiteBetweenKeysAndHeldOutside) {
    // Evaluate takes time in the keys' own units, not a 0 to 1 fraction: the slope is 4 / 2 = 2,
    // so time 1.5 gives 3.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.f);

    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // smoothstep
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(smooth.Evaluate(-1.f), 0.f);
    EXPECT_EQ(smooth.Evaluate(3.f), 1.f);

    // Keys given out of order; the middle key has slope 2 on both sides.
    const AnimationCurve hump({{1.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 2.f, 2.f}});
    // The constructor sorts by time, so the key passed last, at 0.5, ends up at index 1.
    ASSERT_EQ(hump.Keys().size(), 3u);
    EXPECT_EQ(hump.Keys()[1].time, 0.5f);
    EXPECT_EQ(hump.Evaluate(0.5f), 1.f);
    // h00*0 + h10*0 + h01*1 + h11*0.5*2 at s = 0.5: 0.5 - 0.125.
    EXPECT_FLOAT_EQ(hump.Evaluate(0.25f), 0.375f);

    const float inf = std::numeric_limits<float>::infinity();
    // Infinite tangents mean a step: the left value holds until the right key's time. They need
    // their own path in the evaluation, because the Hermite sum would add +inf and -inf and give
    // NaN.
    const AnimationCurve step({{0.f, 1.f, 0.f, inf}, {1.f, 5.f, inf, 0.f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_EQ(step.Evaluate(1.f), 5.f);

    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
}

TEST(AnimationCurve, ReadsAuthoredKeysAndNamesTheBadField) {
    // The tangents left out here face away from the only segment, so they cannot affect the
    // result; the two given slopes of 1 make it a straight line.
    const AnimationCurve curve = AnimationCurve::FromJson(
        ParseJson(R"([{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}])",
                  "curve.json"));
    EXPECT_FLOAT_EQ(curve.Evaluate(0.3f), 0.3f);
    try {
        AnimationCurve::FromJson(ParseJson(R"([{"time": 0, "value": "high"}])", "curve.json"));
        FAIL() << "a text value must be rejected";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("curve.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("value"), std::string::npos) << e.what();
    }
}

// Through the library, with values that float arithmetic would blur: a round trip lands exactly on the to
// value after the first leg and exactly back on the from value after the second, for every ease.
TEST(Ease, TweensLandExactlyOnTheirEnds) {
    World world;
    TweenSystem& tweens = world.System<TweenSystem>();
    GameObject& go = world.MainScene().CreateGameObject("eased");
    // On z, from + (to - from) in floats gives -3.703125 instead of -3.7, since floats near 1e5
    // are 1/128 apart. The end value must therefore be assigned, not computed.
    const Vector3 from{0.1f, -7.3f, 1e5f};
    const Vector3 to{0.3f, 2.9f, -3.7f};
    for (Ease ease : kBuiltInEases) {
        SCOPED_TRACE(ToString(ease));
        go.transform().SetLocalPosition(from);
        // One ping-pong loop is two legs, out and back, of 0.25 s or 15 frames each.
        tweens.MoveLocal(go, to, 0.25f).SetEase(ease).SetLoopPingPong(1);
        world.RunFrames(15);  // 0.25 s: the far end
        EXPECT_EQ(go.transform().LocalPosition(), EaseReturnsToStart(ease) ? from : to);
        world.RunFrames(15);
        EXPECT_EQ(go.transform().LocalPosition(), from);
        EXPECT_FALSE(tweens.IsTweening(go));
    }
}

TEST(Ease, CustomCurveDecidesTheShape) {
    World world;
    TweenSystem& tweens = world.System<TweenSystem>();
    GameObject& go = world.MainScene().CreateGameObject("curved");
    // Up to 2x the distance at half time, back to the start at the end.
    const AnimationCurve there_and_back({{0.f, 0.f, 0.f, 0.f}, {0.5f, 2.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
    std::vector<float> seen;
    tweens.Value(go, 10.f, 20.f, 1.f, [&](float v) { seen.push_back(v); }).SetEase(there_and_back);
    world.RunFrames(60);
    ASSERT_EQ(seen.size(), 60u);
    // Entry i is reported at t = (i + 1) / 60, so entry 29 is half time: 10 + (20 - 10) * 2 = 30.
    EXPECT_FLOAT_EQ(seen[29], 30.f);  // t = 0.5
    // The curve ends at 0, so the tween finishes on its from value and is not snapped to 20.
    EXPECT_EQ(seen.back(), 10.f);
}

}  // namespace
}  // namespace tidepool::engine
