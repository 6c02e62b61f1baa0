/*
 * Checks the parabola through three points on its own, then the component that moves an object
 * along it. The first part runs each check over a table of routes and compares the closed formulas
 * with a summed length and with motion under gravity. The second part steps a world frame by frame
 * and watches the ball's position, the Completed count, the landing forecast and the guide dots.
 * Frame steps are 1/60 s, which the distance tolerances rely on.
 */
#include "engine/motion/ParabolaFollower.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace tidepool::engine {
namespace {

struct Route {
    const char* name;
    Vector3 start, middle, end;
    // False when the middle lies to the side of the vertical plane through start and end; a thrown
    // body cannot pass through such a point.
    bool inVerticalPlane;
};

const Route kRoutes[] = {
    {"Lob", {0, 0, 0}, {0, 2, 4}, {0, -1, 8}, true},
    {"DownFromAHeight", {1, 5, 1}, {3, 6, 2}, {9, 0, 5}, true},
    {"MiddleOffThePlane", {0, 0, 0}, {1.4f, 1.5f, 2.5f}, {2, -1, 5}, false},
    {"StraightUpAndDown", {0, 0, 0}, {0, 5, 0}, {0, 0, 0}, true},
};

// Adds up 20000 short chords as an independent measure of the arc. The parameters may go beyond 1,
// where the curve carries on past its end.
float NumericLength(const Parabola& arc, float t0, float t1) {
    const int steps = 20000;
    float length = 0.f;
    Vector3 previous = arc.PointAt(t0);
    for (int i = 1; i <= steps; ++i) {
        // Computed afresh from i, so that rounding errors do not build up over the steps.
        const Vector3 p = arc.PointAt(t0 + (t1 - t0) * static_cast<float>(i) / steps);
        length += glm::distance(previous, p);
        previous = p;
    }
    return length;
}

class ParabolaRouteTest : public ::testing::TestWithParam<Route> {};

TEST_P(ParabolaRouteTest, PassesThroughItsThreePointsAndMeasuresInClosedForm) {
    const Route& r = GetParam();
    const Parabola arc(r.start, r.middle, r.end);
    EXPECT_LT(glm::distance(arc.PointAt(0.f), r.start), 1e-4f);
    EXPECT_LT(glm::distance(arc.PointAt(arc.MiddleParameter()), r.middle), 1e-4f);
    EXPECT_LT(glm::distance(arc.PointAt(1.f), r.end), 1e-4f);

    for (const float t1 : {0.3f, 1.f, 1.6f}) {
        const float numeric = NumericLength(arc, 0.f, t1);
        // The margin grows with the length, because the chords and the float sum carry an error of
        // their own; the fixed part covers short arcs.
        EXPECT_NEAR(arc.ArcLength(0.f, t1), numeric, numeric * 1e-4f + 1e-4f) << "t1 " << t1;
    }
    for (const float share : {0.1f, 0.5f, 0.97f, 1.f, 1.4f}) {
        const float distance = share * arc.Length();
        // A round trip: distance to parameter and back to length. Shares above 1 ask for points
        // past the end.
        EXPECT_NEAR(arc.ArcLength(0.f, arc.ParameterAtDistance(distance)), distance, 1e-3f)
            << "share " << share;
    }
}

TEST_P(ParabolaRouteTest, BallisticLaunchFliesTheArcUnderGravity) {
    const Route& r = GetParam();
    const Parabola arc(r.start, r.middle, r.end);
    const float g = 9.81f;
    const auto v = arc.BallisticLaunchVelocity(g);
    const auto time = arc.BallisticFlightTime(g);
    // Stops here if either is empty, since both are dereferenced below.
    ASSERT_TRUE(v && time);
    // Position after s seconds at constant acceleration: start + v * s + g * s * s / 2.
    auto flown = [&](float s) { return r.start + *v * s + Vector3{0, -g, 0} * (0.5f * s * s); };
    EXPECT_LT(glm::distance(flown(*time), r.end), 1e-3f);
    // The curve parameter grows evenly with time, so the share of the parameter is also the share
    // of the flight time. The height fits for every route, the full position only for those in a
    // vertical plane.
    const Vector3 atMiddle = flown(arc.MiddleParameter() * *time);
    EXPECT_NEAR(atMiddle.y, r.middle.y, 1e-3f);
    if (r.inVerticalPlane) {
        EXPECT_LT(glm::distance(atMiddle, r.middle), 1e-3f);
    }
    // Without gravity there is nothing to bend the path, so no launch velocity exists.
    EXPECT_FALSE(arc.BallisticLaunchVelocity(0.f).has_value());
}

// Runs both route tests once for each entry. The names become part of the test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Routes, ParabolaRouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Parabola, LaunchVelocityReachesTheTargetInTheGivenTime) {
    const Vector3 from{0, 1, 0}, to{3, 0.5f, 7}, gravity{0, -9.81f, 0};
    const float time = 1.3f;
    const Vector3 v = Parabola::LaunchVelocity(from, to, gravity, time);
    EXPECT_LT(glm::distance(from + v * time + gravity * (0.5f * time * time), to), 1e-4f);
    // A bowl opening upwards is no throw.
    EXPECT_FALSE(Parabola({0, 2, 0}, {0, 0, 2}, {0, 2, 4}).BallisticLaunchVelocity(9.81f).has_value());
}

// The later members refer to the earlier ones. The subscription comes last and so is destroyed
// first, while the follower and the counter still exist.
class ParabolaFollowerTest : public ::testing::Test {
protected:
    World world;
    GameObject& ball = world.MainScene().CreateGameObject("Ball");
    ParabolaFollower& follower = ball.AddComponent<ParabolaFollower>();
    int completed = 0;
    Subscription sub = follower.Completed.Subscribe([this] { ++completed; });

    Vector3 At() const { return ball.transform().Position(); }
};

TEST_F(ParabolaFollowerTest, FliesThroughTheRouteAtAnEvenSpeedAndCompletesOnce) {
    const Route& r = kRoutes[1];
    follower.SetRoute(r.start, r.middle, r.end);
    follower.SetSpeed(6.f);
    follower.FollowParabola();
    // The ball is put on the start at once, before a frame has run.
    EXPECT_EQ(At(), r.start);
    const float perFrame = 6.f / 60.f;
    float nearestMiddle = 1e9f, shortest = 1e9f, longest = 0.f;
    Vector3 last = At();
    // The limit of 600 frames, or 10 s, keeps a follower that never finishes from hanging the
    // test.
    for (int i = 0; i < 600 && follower.IsFollowing(); ++i) {
        world.Frame();
        nearestMiddle = std::min(nearestMiddle, glm::distance(At(), r.middle));
        // The last step is cut short at the end of the route, so it is left out of the speed
        // check.
        if (follower.IsFollowing()) {
            const float d = glm::distance(last, At());
            shortest = std::min(shortest, d);
            longest = std::max(longest, d);
        }
        last = At();
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(At(), r.end);
    // Positions are 0.1 apart along the arc, so one of them lies within 0.05 of the middle.
    EXPECT_LT(nearestMiddle, perFrame * 0.5f + 1e-3f);
    // The straight distance between two frames is slightly shorter than the arc between them, so
    // more slack is given below than above.
    EXPECT_GT(shortest, perFrame * 0.99f);
    EXPECT_LT(longest, perFrame * 1.001f);
    // The elapsed time is the exact flight time, length / speed, not rounded up to whole frames.
    EXPECT_NEAR(follower.ElapsedTime(), follower.FlightPath().Length() / 6.f, 1e-4f);
    world.RunFrames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(At(), r.end);
}

TEST_F(ParabolaFollowerTest, DurationSetsTheFlightTime) {
    follower.SetRoute(kRoutes[0].start, kRoutes[0].middle, kRoutes[0].end);
    follower.SetDuration(1.5f);
    // Lets the world clock move on first, so the flight time must count from FollowParabola.
    world.Frame();
    follower.FollowParabola();
    // 1.5 s is 90 frames, so the ball is still flying after 89 and lands with the next.
    world.RunFrames(89);
    EXPECT_EQ(completed, 0);
    world.Frame();
    EXPECT_EQ(completed, 1);
    EXPECT_LT(glm::distance(At(), kRoutes[0].end), 1e-4f);
}

TEST_F(ParabolaFollowerTest, StopFreezesAtOnceWithoutCompletingAndTimeScaleZeroFreezes) {
    follower.SetRoute(kRoutes[0].start, kRoutes[0].middle, kRoutes[0].end);
    follower.SetSpeed(5.f);
    follower.FollowParabola();
    world.RunFrames(20);
    world.Time().SetTimeScale(0.f);
    Vector3 frozen = At();
    world.RunFrames(20);
    EXPECT_EQ(At(), frozen);
    world.Time().SetTimeScale(1.f);
    world.RunFrames(5);
    follower.Stop();
    frozen = At();
    EXPECT_FALSE(follower.IsFollowing());
    EXPECT_EQ(follower.Velocity(), Vec3::zero);
    // Long enough to have finished the route at 5 units/s, so a flight that had merely paused
    // would show up.
    world.RunFrames(120);
    EXPECT_EQ(At(), frozen);
    EXPECT_EQ(completed, 0);
}

TEST_F(ParabolaFollowerTest, FliesOnPastTheEndAndLandsWhereAndWhenComputed) {
    const Route& r = kRoutes[0];  // ends at height -1 on the way down
    follower.SetRoute(r.start, r.middle, r.end);
    follower.SetSpeed(8.f);
    follower.SetContinuePastEnd(true);
    // Asked before the launch: the forecast comes from the route and the speed, not from the
    // ball's progress.
    const auto landing = follower.LandingPoint(-3.f);
    const auto landingTime = follower.LandingTime(-3.f);
    ASSERT_TRUE(landing && landingTime);
    EXPECT_GT(landing->z, r.end.z);
    follower.FollowParabola();
    while (follower.ElapsedTime() + 1e-4f < *landingTime) world.Frame();
    // Completed is raised on passing the end of the route, although the flight goes on.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(follower.IsFollowing());
    // The loop stops at the first frame at or after the landing time, so the ball may be up to one
    // frame's travel, 8/60 or about 0.13 units, past the point.
    EXPECT_LT(glm::distance(At(), *landing), 8.f / 60.f + 1e-3f);
    EXPECT_NEAR(At().y, -3.f, 0.2f);
    EXPECT_LT(follower.Velocity().y, 0.f);
    // The speed along the curve stays at 8 even while falling, unlike that of a thrown body.
    EXPECT_NEAR(glm::length(follower.Velocity()), 8.f, 1e-3f);
    EXPECT_FALSE(follower.LandingPoint(10.f).has_value());  // never that high
}

TEST_F(ParabolaFollowerTest, GuideDotsLieEvenlyOnTheRouteAndFollowItsPoints) {
    // The follower creates its dots by this name, so it is registered before SetDotTemplate.
    world.Prefabs().Register("Dot", [](Scene& scene, Transform* parent) -> GameObject& {
        return scene.CreateGameObject("Dot", parent);
    });
    GameObject& start = world.MainScene().CreateGameObject("Start");
    GameObject& middle = world.MainScene().CreateGameObject("Middle");
    GameObject& end = world.MainScene().CreateGameObject("End");
    middle.transform().SetPosition({0, 2, 3});
    end.transform().SetPosition({0, 0, 6});
    // This overload takes transforms, so the route keeps up when they are moved later.
    follower.SetRoute(start.transform(), middle.transform(), end.transform());
    follower.SetDotCount(5);
    follower.SetDotTemplate("Dot");
    ASSERT_EQ(follower.GuideDots().size(), 5u);
    // The dots exist already but stay inactive until the guide is shown.
    EXPECT_FALSE(follower.GuideDots()[0]->ActiveSelf());

    follower.SetGuideVisible(true);
    const auto& points = follower.GuidePoints();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_LT(glm::distance(points.front(), Vector3{0, 0, 0}), 1e-4f);
    EXPECT_LT(glm::distance(points.back(), Vector3{0, 0, 6}), 1e-4f);
    const Parabola arc = follower.Route();
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(follower.GuideDots()[i]->ActiveSelf());
        EXPECT_LT(glm::distance(follower.GuideDots()[i]->transform().Position(), points[i]), 1e-5f);
    }
    // Five dots with one on each end leave four gaps.
    const float spacing = arc.Length() / 4.f;
    float previousT = 0.f;
    for (size_t i = 1; i < points.size(); ++i) {
        // Even spacing is meant along the arc, so each parameter comes from a distance; equal
        // parameter steps would bunch the dots where the curve is slow.
        const float t = arc.ParameterAtDistance(spacing * static_cast<float>(i));
        EXPECT_LT(glm::distance(arc.PointAt(t), points[i]), 1e-3f);
        EXPECT_GT(t, previousT);
        previousT = t;
    }

    end.transform().SetPosition({0, 0, 9});
    // The moved end point is picked up during a frame, without another call to SetRoute.
    world.Frame();
    EXPECT_LT(glm::distance(follower.GuidePoints().back(), Vector3{0, 0, 9}), 1e-4f);
    EXPECT_LT(glm::distance(follower.GuideDots().back()->transform().Position(), Vector3{0, 0, 9}), 1e-4f);
    follower.SetGuideVisible(false);
    EXPECT_FALSE(follower.GuideDots()[2]->ActiveSelf());
}

}  // namespace
}  // namespace tidepool::engine
