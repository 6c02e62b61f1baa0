/*
 * Checks splines as plain geometry, then a follower that moves a GameObject along one, frame by
 * frame, in a World. The shape tests build a spline straight from the shared course and compare
 * sampled points with the authored ones. The follower tests share a fixture: they configure the
 * follower, step the world and read back the percent, the Transform and two counters fed by the
 * end and beginning events. Expected distances and times rest on 60 frames making one second.
 */
#include "engine/motion/SplineFollower.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {
namespace {

// Unevenly spaced, up and down: where a uniform parameter would speed up and slow down.
const std::vector<Vector3> kCourse{{0, 0, 0},    {1, 0, 4},  {5, 2, 5},
                                   {6, 0, 0.5f}, {10, 1, 1}, {10.5f, 0, 1.2f}};

// One row of the shape suite. The name becomes part of the generated test name, so it has to be
// unique and purely alphanumeric.
struct Shape {
    const char* name;
    bool closed;
    Spline::Type type;
};

class SplineShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(SplineShapeTest, PassesThroughEveryAuthoredPointInOrder) {
    const Shape& shape = GetParam();
    const Spline spline(kCourse, shape.closed, shape.type);
    // Starts below 0 so that the first point, whose percent is exactly 0, also passes the strict
    // comparison.
    double previous = -1.0;
    for (size_t i = 0; i < kCourse.size(); ++i) {
        const double percent = spline.PercentOfPoint(i);
        EXPECT_GT(percent, previous);
        previous = percent;
        const Vector3 at = spline.Evaluate(percent);
        EXPECT_LT(glm::distance(at, kCourse[i]), 1e-3f) << "point " << i;
    }
    EXPECT_EQ(spline.PercentOfPoint(0), 0.0);
    // A closed spline ends where it began, so percent 1 is compared with the first point instead
    // of the last.
    EXPECT_LT(glm::distance(spline.Evaluate(1.0), shape.closed ? kCourse.front() : kCourse.back()), 1e-3f);
    float polyline = 0.f;
    for (size_t i = 1; i < kCourse.size(); ++i) polyline += glm::distance(kCourse[i - 1], kCourse[i]);
    EXPECT_GT(spline.Length(), polyline);  // a smooth curve through the points is longer than the chords
}

// Cuts the curve into 500 equal percent steps and bounds the shortest and the longest chord. An
// average would hide a parameter that runs fast in one place and slow in another.
TEST_P(SplineShapeTest, EqualPercentStepsAreEqualDistances) {
    const Shape& shape = GetParam();
    const Spline spline(kCourse, shape.closed, shape.type);
    const int steps = 500;
    const float expected = spline.Length() / steps;
    float shortest = 1e9f, longest = 0.f;
    for (int i = 1; i <= steps; ++i) {
        const float d = glm::distance(spline.Evaluate(static_cast<double>(i - 1) / steps),
                                      spline.Evaluate(static_cast<double>(i) / steps));
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_GT(shortest, expected * 0.99f);  // chords: a little under the arc where it bends tightly
    // A chord cannot be longer than its arc, so this side needs room for numerical error only: 0.1
    // percent, against 1 percent below.
    EXPECT_LT(longest, expected * 1.001f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SplineShapeTest,
                         ::testing::Values(Shape{"OpenCentripetal", false, Spline::Type::Centripetal},
                                           Shape{"ClosedCentripetal", true, Spline::Type::Centripetal},
                                           Shape{"OpenUniform", false, Spline::Type::Uniform},
                                           Shape{"ClosedUniform", true, Spline::Type::Uniform}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Spline, DegenerateCurvesAreTheirPoint) {
    // Without points there is nothing to interpolate, and the result is the zero vector.
    EXPECT_EQ(Spline().Evaluate(0.5), Vec3::zero);
    const Spline one({{1, 2, 3}});
    EXPECT_EQ(one.Evaluate(0.7), (Vector3{1, 2, 3}));
    EXPECT_EQ(one.Length(), 0.f);
    // The doubled first point adds a segment of zero length. The total stays 2, and the tangent
    // still has to come out as a unit vector along +x.
    const Spline repeated({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    EXPECT_NEAR(repeated.Length(), 2.f, 1e-3f);
    EXPECT_LT(glm::distance(repeated.Tangent(0.5), Vec3::right), 1e-3f);
}

// Member order matters: rider lives in world, follower is added to rider, and the subscriptions
// need both follower and the counters. Destruction runs in reverse, so the subscriptions go before
// the counters they write to and before the world.
class SplineFollowerTest : public ::testing::Test {
protected:
    World world;
    GameObject& rider = world.MainScene().CreateGameObject("Rider");
    SplineFollower& follower = rider.AddComponent<SplineFollower>();
    int ends = 0, beginnings = 0;
    Subscription endSub = follower.EndReached.Subscribe([this] { ++ends; });
    Subscription beginSub = follower.BeginningReached.Subscribe([this] { ++beginnings; });

    Vector3 At() const { return rider.transform().Position(); }
};

TEST_F(SplineFollowerTest, SpeedModeMovesEvenlyAlongTheCurve) {
    follower.SetSpline(Spline(kCourse));
    follower.SetFollowSpeed(6.f);
    follower.SetFollow(true);
    // This frame only places the rider at the start of the curve, so the position read after it is
    // a sound origin for the first measured step.
    world.Frame();
    const float perFrame = 6.f / 60.f;
    float shortest = 1e9f, longest = 0.f;
    Vector3 last = At();
    // The frame limit ends the loop if the end is never reported; the check on ends then fails
    // instead of the test hanging.
    while (ends == 0 && world.Time().FrameCount() < 1000) {
        world.Frame();
        // The step that reaches the end is cut short by it and would break the lower bound, so it
        // is not measured.
        if (ends) break;
        const float d = glm::distance(last, At());
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
        last = At();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_GT(shortest, perFrame * 0.995f);
    EXPECT_LT(longest, perFrame * 1.001f);
    const float expectedSeconds = follower.GetSpline().Length() / 6.f;
    // Two frames of slack cover the placing frame and the rounding up to a whole frame at the end.
    EXPECT_NEAR(world.Time().Time(), expectedSeconds, 2.f / 60.f);
}

TEST_F(SplineFollowerTest, TimeModeIsHalfwayAtHalfTheDurationAndEndsOnce) {
    follower.SetSpline(Spline(kCourse));
    follower.SetFollowMode(SplineFollower::FollowMode::Time);
    follower.SetFollowDuration(2.f);
    follower.SetFollow(true);
    world.Frame();  // Start places the follower at 0; following begins with the next frame's time
    const double startedAt = follower.Percent();
    // 60 frames are one second, half of the two-second duration, so the percent must have grown by
    // 0.5.
    world.RunFrames(60);
    EXPECT_NEAR(follower.Percent() - startedAt, 0.5, 1e-6);
    EXPECT_LT(glm::distance(At(), follower.GetSpline().Evaluate(follower.Percent())), 1e-5f);
    // 60 + 120 frames are 60 more than the duration needs. The surplus shows that the percent
    // stays at 1 and that the end is reported once, not on each frame spent there.
    world.RunFrames(120);
    EXPECT_EQ(follower.Percent(), 1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(beginnings, 0);
    EXPECT_LT(glm::distance(At(), kCourse.back()), 1e-3f);
    // Reaching the end does not switch following off, which is why a change of direction alone
    // sets the rider moving again.
    EXPECT_TRUE(follower.IsFollowing());

    // Turning round at the end walks back and reaches the beginning once.
    follower.SetDirection(SplineFollower::Direction::Backward);
    world.RunFrames(150);
    EXPECT_EQ(follower.Percent(), 0.0);
    EXPECT_EQ(beginnings, 1);
    EXPECT_EQ(ends, 1);
}

// Expected event counts and final direction for one wrap mode after the same 2.5 crossings.
struct WrapCase {
    const char* name;
    SplineFollower::WrapMode wrap;
    int ends, beginnings;
    SplineFollower::Direction direction;
};

class SplineFollowerWrapTest : public SplineFollowerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(SplineFollowerWrapTest, WrapsAtTheEndsAndCarriesTheRemainder) {
    const WrapCase& c = GetParam();
    follower.SetSpline(Spline({{0, 0, 0}, {10, 0, 0}}));
    follower.SetFollowMode(SplineFollower::FollowMode::Time);
    follower.SetFollowDuration(1.f);
    follower.SetWrapMode(c.wrap);
    // The placing frame runs before following is switched on, so all 150 later frames count as
    // movement.
    world.Frame();
    follower.SetFollow(true);
    world.RunFrames(150);  // 2.5 crossings
    // Loop passes the end at 1 and 2 crossings and has 0.5 left from the start. PingPong meets the
    // end at 1, the beginning at 2, and is again 0.5 along, heading forward. Both stand at x 5, so
    // the counts tell them apart.
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(beginnings, c.beginnings);
    EXPECT_NEAR(follower.Percent(), 0.5, 1e-5);
    EXPECT_NEAR(At().x, 5.f, 1e-3f);
    EXPECT_EQ(follower.GetDirection(), c.direction);
}

INSTANTIATE_TEST_SUITE_P(Wraps, SplineFollowerWrapTest,
                         ::testing::Values(WrapCase{"Loop", SplineFollower::WrapMode::Loop, 2, 0,
                                                    SplineFollower::Direction::Forward},
                                           WrapCase{"PingPong", SplineFollower::WrapMode::PingPong, 1, 1,
                                                    SplineFollower::Direction::Forward}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SplineFollowerTest, SetPercentPlacesAtOnceAndFrozenTimeOrFollowOffHoldsStill) {
    follower.SetSpline(Spline(kCourse));
    follower.SetFollowSpeed(4.f);
    follower.SetPercent(0.995);
    // No frame has run yet: SetPercent moves the Transform within the call.
    EXPECT_LT(glm::distance(At(), follower.GetSpline().Evaluate(0.995)), 1e-5f);

    follower.SetPercent(0.2);
    follower.SetFollow(true);
    world.Frame();
    world.Time().SetTimeScale(0.f);
    const double frozen = follower.Percent();
    world.RunFrames(30);
    EXPECT_EQ(follower.Percent(), frozen);
    world.Time().SetTimeScale(1.f);

    // No frame runs between restoring the time scale and switching following off, so frozen is
    // still the right reference for the last check.
    follower.SetFollow(false);
    rider.transform().SetPosition({100, 0, 0});  // not following: the Transform is the game's
    world.RunFrames(10);
    EXPECT_EQ(At(), (Vector3{100, 0, 0}));
    EXPECT_EQ(follower.Percent(), frozen);
}

TEST_F(SplineFollowerTest, FacesItsDirectionOfTravel) {
    follower.SetSpline(Spline({{0, 0, 0}, {0, 0, 5}, {5, 0, 10}}));
    follower.SetApplyRotation(true);
    follower.SetFollowSpeed(3.f);
    follower.SetFollow(true);
    world.RunFrames(20);
    const double p = follower.Percent();
    EXPECT_LT(glm::distance(rider.transform().Forward(), follower.GetSpline().Tangent(p)), 1e-3f);
    follower.SetDirection(SplineFollower::Direction::Backward);
    // One frame is enough for the about-turn: the rotation is set from the direction of travel,
    // not eased towards it.
    world.Frame();
    EXPECT_LT(glm::distance(rider.transform().Forward(), -follower.GetSpline().Tangent(follower.Percent())),
              1e-3f);
}

}  // namespace
}  // namespace tidepool::engine
