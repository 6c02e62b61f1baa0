/*
 * Checks the scalar and vector helpers against values worked out by hand, and the random source
 * for its range limits and for repeating its sequence from the same seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace tidepool::engine {
namespace {

TEST(Mathf, SmoothDampMatchesHandComputedSteps) {
    // current 0, target 10, smoothTime 1, dt 0.1: omega = 2, x = 0.2,
    // exp = 1 / (1 + 0.2 + 0.48*0.04 + 0.235*0.008) = 1 / 1.22108 = 0.818947...
    // change = -10, temp = (0 + 2 * -10) * 0.1 = -2, velocity = (0 - 2 * -2) * exp = 3.275788,
    // output = 10 + (-10 - 2) * exp = 0.172634.
    float velocity = 0.f;
    const float out = Mathf::SmoothDamp(0.f, 10.f, velocity, 1.f, INFINITY, 0.1f);
    EXPECT_NEAR(out, 0.172634f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275788f, 1e-5f);
    // Second step from there: change = -9.827366, temp = (3.275789 - 19.654732) * 0.1 = -1.637894,
    // velocity = (3.275789 + 3.275789) * exp = 5.365396, output = 10 + (-11.465260) * exp = 0.610558.
    const float out2 = Mathf::SmoothDamp(out, 10.f, velocity, 1.f, INFINITY, 0.1f);
    EXPECT_NEAR(out2, 0.610558f, 1e-5f);
    EXPECT_NEAR(velocity, 5.365396f, 1e-5f);
}

TEST(Mathf, SmoothDampNeverOvershootsAndRespectsMaxSpeed) {
    float velocity = 100.f;
    // A velocity of 100 would carry the value far past 10 within 0.5 s, so the result has to stop
    // exactly at the target.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(9.9f, 10.f, velocity, 0.1f, INFINITY, 0.5f), 10.f);
    Vector3 v3{0};
    Vector3 pos{0};
    for (int i = 0; i < 200; ++i) pos = Vec3::SmoothDamp(pos, {10, 0, 0}, v3, 0.3f, 1.f, 1.f / 60.f);
    // Capped at 1 unit/s: after 200 frames (3.33 s) it cannot be past 3.34.
    EXPECT_LT(pos.x, 3.34f);
    // The lower bound shows that the cap is nearly reached, not merely respected.
    EXPECT_GT(pos.x, 3.0f);
    Vector3 still{0};
    // A time step of zero must not yield NaN from a division.
    EXPECT_EQ(Vec3::SmoothDamp({1, 1, 1}, {1, 1, 1}, still, 0.3f, INFINITY, 0.f), (Vector3{1, 1, 1}));
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 15, 10), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1, 0.3f), 1.f);
    // Counts up to 2 and then back down, so 3 gives 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.f, 2.f), 1.f);
    // The short way across 360 degrees, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.f);
    // Wraps a negative value into the range from 0 to 3, where a plain remainder would stay -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.f, 3.f), 2.f);
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10.f), (Vector3{3, 4, 0}));
    // The distance is 5, so one unit along it moves x by 3/5.
    EXPECT_NEAR(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1.f).x, 0.6f, 1e-6f);
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 1, 0}), 90.f, 1e-4f);
}

TEST(RandomSource, RangeSemanticsAndRepeatability) {
    RandomSource a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // max is exclusive for ints
        seen.insert(v);
        const float f = a.Range(1.f, 2.f);
        // The result is unused, but b must draw as often as a or the two sequences fall out of
        // step.
        b.Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);  // inclusive for floats
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(a.Range(5, 5), 5);
    // With the limits reversed, the first stays inclusive and the second exclusive: 5, 4 or 3.
    const int reversed = a.Range(5, 2);
    EXPECT_GT(reversed, 2);
    EXPECT_LE(reversed, 5);
    RandomSource c(43);
    EXPECT_NE(RandomSource(42).NextUInt(), c.NextUInt());
}

}  // namespace
}  // namespace tidepool::engine
