/*
 * Runs agents on small meshes built inside each test and checks their plans, their motion and what
 * they report of both. A test lays ground, places agents, gives them destinations and steps the
 * world. Where the final state would not tell enough, a callback on each frame records extremes
 * such as the closest approach. Arrived decides when a walk is over. Later tests disturb the agent
 * by disabling, stopping or moving it, or by rebuilding the mesh beneath it.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace tidepool::engine {
namespace {

using testing::NavigationFixture;

// Asks for three things: no plan outstanding, close enough, and nearly at rest. Without the speed
// limit, an agent still passing the goal would count as arrived. The stopping distance is added
// because an agent that has one halts that far short.
bool Arrived(const NavMeshAgent& agent) {
    return !agent.PathPending() &&
           agent.RemainingDistance() <= agent.StoppingDistance() + NavMeshAgent::kArrivalTolerance &&
           glm::length(agent.Velocity()) < 0.05f;
}

// Distance in the ground plane from p to an axis-aligned box footprint.
float DistanceToFootprint(Vector3 p, Vector2 min, Vector2 max) {
    // For x 2 and a box from -0.5 to 0.5 the differences are -2.5 and 1.5, so dx is 1.5. Between
    // the edges both are negative and the 0 wins, which makes the distance 0 inside the box.
    const float dx = std::max({min.x - p.x, 0.f, p.x - max.x});
    // The y of the two corners holds the world's z.
    const float dz = std::max({min.y - p.z, 0.f, p.z - max.y});
    return std::sqrt(dx * dx + dz * dz);
}

class NavMeshAgentTest : public NavigationFixture {};

// The wall spans z -3 to 3 on a ground that reaches 5 on both sides. Each gap is 2 wide, and with
// the radius of 0.5 kept from wall and edge, 1 is left for the agent's centre.
TEST_F(NavMeshAgentTest, WalksAroundAnObstacleToItsDestination) {
    // A wall across the middle leaves a gap at each end.
    Ground([](NavMeshSources& s) { s.AddObstacle({0, 1, 0}, {1, 2, 6}); });
    NavMeshAgent& agent = Agent({-6, 0, 0});
    const Vector3 target{6, 0, 0};
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_TRUE(agent.HasPath());
    // Read before any frame has run: the path is ready when SetDestination returns. Its length is
    // compared with the distance really walked further down.
    const float planned = agent.RemainingDistance();
    EXPECT_GT(planned, 13.f);  // around the wall, not the straight 12

    float walked = 0.f, closestToWall = 1e9f;
    Vector3 last = agent.transform().Position();
    const bool arrived = RunUntil(
        [&] { return Arrived(agent); }, 10.f,
        [&] {
            const Vector3 now = agent.transform().Position();
            walked += glm::distance(last, now);
            last = now;
            closestToWall = std::min(closestToWall, DistanceToFootprint(now, {-0.5f, -3.f}, {0.5f, 3.f}));
        });
    ASSERT_TRUE(arrived);
    EXPECT_LT(Flat(agent.transform().Position(), target), 0.1f);
    EXPECT_GT(walked, 12.5f);
    EXPECT_NEAR(walked, planned, 1.5f);
    // The mesh keeps the agent's radius (0.5) from the wall, less what Recast's contour simplification
    // (1.3 cells of 0.17) cuts off the rounded corners.
    EXPECT_GT(closestToWall, 0.25f);
    // Arriving does not discard the path, so HasPath cannot be used to tell whether the agent is
    // still under way.
    EXPECT_TRUE(agent.HasPath());
}

// Starts and goals of two agents whose direct routes meet, so that at least one has to give way.
struct Crossing {
    const char* name;
    Vector3 fromA, toA, fromB, toB;
    float radiusA, radiusB;
};

class NavMeshAgentCrossingTest : public NavigationFixture, public ::testing::WithParamInterface<Crossing> {};

TEST_P(NavMeshAgentCrossingTest, AgentsPassWithoutOverlapping) {
    const Crossing& c = GetParam();
    Ground();
    NavMeshAgent& a = Agent(c.fromA, c.radiusA, "A");
    NavMeshAgent& b = Agent(c.fromB, c.radiusB, "B");
    ASSERT_TRUE(a.SetDestination(c.toA));
    ASSERT_TRUE(b.SetDestination(c.toB));
    float closest = 1e9f;
    // Samples the distance between the centres on each frame, since an overlap in passing would
    // leave no trace in the final positions.
    const bool arrived = RunUntil(
        [&] { return Arrived(a) && Arrived(b); }, 15.f,
        [&] { closest = std::min(closest, Flat(a.transform().Position(), b.transform().Position())); });
    EXPECT_TRUE(arrived);
    // The centres may come no nearer than the sum of the radii, less 0.1 of tolerance: 0.9 for two
    // agents of 0.5, and 1.2 for radii 0.4 and 0.9.
    EXPECT_GE(closest, c.radiusA + c.radiusB - 0.1f);
    EXPECT_LT(Flat(a.transform().Position(), c.toA), 0.3f);
    EXPECT_LT(Flat(b.transform().Position(), c.toB), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Crossings, NavMeshAgentCrossingTest,
    ::testing::Values(Crossing{"HeadOn", {-6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {-6, 0, 0}, 0.5f, 0.5f},
                      Crossing{"Perpendicular", {-4, 0, 0}, {4, 0, 0}, {0, 0, -4}, {0, 0, 4}, 0.5f, 0.5f},
                      Crossing{"UnequalSizes", {-6, 0, 0.2f}, {6, 0, 0}, {6, 0, 0}, {-6, 0, 0}, 0.4f, 0.9f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(NavMeshAgentTest, RefusesUnreachableAndOffMeshDestinations) {
    // An island the ground does not connect to.
    Ground([](NavMeshSources& s) { s.AddWalkableQuad({20, 0, -3}, {26, 0, -3}, {26, 0, 3}, {20, 0, 3}); });
    NavMeshAgent& agent = Agent({0, 0, 0});
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    // In turn: on the unconnected island, on the ground plane but far outside the mesh, and 30
    // above the walkable ground.
    for (const Vector3 target : {Vector3{23, 0, 0}, Vector3{0, 0, 40}, Vector3{0, 30, 0}}) {
        EXPECT_FALSE(agent.SetDestination(target)) << target.x << "," << target.y << "," << target.z;
        EXPECT_NEAR(agent.Destination().x, 5.f, 0.01f);  // the previous path stands
    }
    // Without the reset the agent would walk on to the accepted goal at x 5, and the check that it
    // stays in place would say nothing about the refused one.
    agent.ResetPath();
    EXPECT_FALSE(agent.SetDestination({23, 0, 0}));
    world.RunFrames(60);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LT(Flat(agent.transform().Position(), {0, 0, 0}), 0.01f);
}

class NavMeshAgentStoppingTest : public NavigationFixture, public ::testing::WithParamInterface<float> {};

TEST_P(NavMeshAgentStoppingTest, StopsAtTheStoppingDistanceAndReportsWhatIsLeft) {
    const float stopping = GetParam();
    Ground();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    agent.SetStoppingDistance(stopping);
    const Vector3 target{4, 0, 0};
    ASSERT_TRUE(agent.SetDestination(target));
    // What remains is measured to the target itself, not to the point where the agent will halt:
    // 10 from x -6 to 4, whatever the stopping distance.
    EXPECT_NEAR(agent.RemainingDistance(), 10.f, 0.05f);
    float closest = 1e9f;
    bool checkedMidway = false;
    const bool arrived = RunUntil([&] { return Arrived(agent); }, 10.f,
                                  [&] {
                                      const float left = Flat(agent.transform().Position(), target);
                                      closest = std::min(closest, left);
                                      // Compared once, in the first frame under 6 units. The way
                                      // is straight, so the reported rest must equal the flat
                                      // distance. The flag is checked after the run, so that this
                                      // comparison cannot be skipped unnoticed.
                                      if (!checkedMidway && left < 6.f) {
                                          EXPECT_NEAR(agent.RemainingDistance(), left, 0.05f);
                                          checkedMidway = true;
                                      }
                                  });
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(checkedMidway);
    const float left = Flat(agent.transform().Position(), target);
    EXPECT_NEAR(left, stopping, 0.15f);
    EXPECT_GT(closest, stopping - 0.15f);  // braked, did not overshoot
    EXPECT_NEAR(agent.RemainingDistance(), left, 0.02f);
    EXPECT_TRUE(agent.HasPath());
    world.RunFrames(60);
    EXPECT_NEAR(Flat(agent.transform().Position(), target), left, 0.02f);  // stays put
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavMeshAgentStoppingTest, ::testing::Values(0.f, 1.f, 2.5f));

TEST_F(NavMeshAgentTest, DestinationAtItsOwnPlaceMeansStandStill) {
    Ground();
    NavMeshAgent& agent = Agent({1, 0, 1});
    // A destination at distance 0 is accepted like any other, and arrival then has to be reported
    // without a step being taken.
    ASSERT_TRUE(agent.SetDestination(agent.transform().Position()));
    world.RunFrames(2);
    EXPECT_TRUE(Arrived(agent));
    EXPECT_LT(Flat(agent.transform().Position(), {1, 0, 1}), 0.01f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheCrowdAndIsPlacedWhereItsTransformIsOnReenable) {
    Ground();
    NavMeshAgent& parked = Agent({0, 0, 0}, 0.5f, "Parked");
    NavMeshAgent& walker = Agent({-6, 0, 0}, 0.5f, "Walker");
    parked.SetEnabled(false);
    EXPECT_FALSE(parked.IsOnNavMesh());
    EXPECT_EQ(parked.Velocity(), Vec3::zero);

    // The walker goes straight through where the parked agent stands: nothing steers it aside.
    ASSERT_TRUE(walker.SetDestination({6, 0, 0}));
    float closest = 1e9f;
    ASSERT_TRUE(RunUntil([&] { return Arrived(walker); }, 10.f,
                         [&] {
                             closest = std::min(closest, Flat(walker.transform().Position(), {0, 0, 0}));
                         }));
    // An active agent in the way would keep the centres about 1 apart, the sum of both radii.
    // Passing within 0.2 shows that the disabled one takes no part in avoidance.
    EXPECT_LT(closest, 0.2f);
    EXPECT_LT(Flat(parked.transform().Position(), {0, 0, 0}), 1e-4f);

    parked.transform().SetPosition({3, 0.3f, 3});
    world.RunFrames(10);
    // While the agent is disabled its Transform is left exactly as written, even 0.3 above the
    // ground.
    EXPECT_EQ(parked.transform().Position(), (Vector3{3, 0.3f, 3}));
    // Placement happens within this call, with no frame in between, and starts from the Transform
    // as it is now, not from where the agent was when disabled.
    parked.SetEnabled(true);
    EXPECT_TRUE(parked.IsOnNavMesh());
    EXPECT_FALSE(parked.HasPath());
    EXPECT_LT(Flat(parked.transform().Position(), {3, 0, 3}), 0.01f);
    EXPECT_NEAR(parked.transform().Position().y, 0.f, 0.2f);  // snapped onto the mesh
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesAndStopKeepsThePath) {
    Ground();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    world.RunFrames(30);
    world.Time().SetTimeScale(0.f);
    const Vector3 frozen = agent.transform().Position();
    world.RunFrames(30);
    // Exact equality is intended: with the time scale at 0 not even a rounding error may creep in.
    EXPECT_EQ(agent.transform().Position(), frozen);
    world.Time().SetTimeScale(1.f);

    agent.Stop();
    EXPECT_TRUE(agent.IsStopped());
    // Leaves a second for braking. The position is read only afterwards, so that the braking
    // distance is not taken for drift.
    world.RunFrames(60);
    const Vector3 stoppedAt = agent.transform().Position();
    EXPECT_LT(glm::length(agent.Velocity()), 0.01f);
    // Stop halts the movement but keeps the path, so Resume can carry on without another
    // SetDestination.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), Flat(stoppedAt, {6, 0, 0}), 0.05f);
    world.RunFrames(30);
    EXPECT_LT(Flat(agent.transform().Position(), stoppedAt), 0.01f);

    agent.Resume();
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 10.f));
    EXPECT_LT(Flat(agent.transform().Position(), {6, 0, 0}), 0.1f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsMovementAtItsAngularSpeed) {
    Ground();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    agent.SetAngularSpeed(90.f);
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));  // facing +z, walking +x
    float previousAngle = 0.f;
    for (int frame = 0; frame < 30; ++frame) {
        world.Frame();
        const float angle = Vec3::Angle(Vec3::forward, agent.transform().Forward());
        // 90 degrees a second are 1.5 degrees in a frame; the 0.01 allows for rounding in the
        // angle.
        EXPECT_LE(angle - previousAngle, 90.f / 60.f + 0.01f);
        previousAngle = angle;
    }
    // Together with the loop this makes 120 frames, time for 180 degrees at this rate, so the
    // quarter turn to +x must be complete.
    world.RunFrames(90);
    EXPECT_LT(Vec3::Angle(agent.transform().Forward(), Vec3::right), 3.f);
    EXPECT_NEAR(agent.transform().Forward().y, 0.f, 1e-4f);
}

TEST_F(NavMeshAgentTest, WarpAndOutsideMovesReplanFromTheNewPlace) {
    Ground([](NavMeshSources& s) { s.AddObstacle({0, 1, 0}, {1, 2, 6}); });
    NavMeshAgent& agent = Agent({-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    world.RunFrames(10);
    EXPECT_FALSE(agent.Warp({0, 0, 30}));  // nowhere near a mesh: nothing happens
    // The refused warp leaves the agent near its start: ten frames of walking from x -6 have not
    // brought it to -5.
    EXPECT_LT(agent.transform().Position().x, -5.f);

    ASSERT_TRUE(agent.Warp({4, 0, 0}));
    EXPECT_LT(Flat(agent.transform().Position(), {4, 0, 0}), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    // Warp keeps the destination and plans again from the new place: 6 - 4 leaves 2, with the wall
    // now behind.
    EXPECT_NEAR(agent.RemainingDistance(), 2.f, 0.05f);

    agent.transform().SetPosition({-4, 0, 4});  // a teleport from game code
    // The outside move gets one frame to be noticed, whereas Warp is checked straight after the
    // call.
    world.Frame();
    EXPECT_GT(agent.RemainingDistance(), 10.f);  // back behind the wall
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 10.f));
    EXPECT_LT(Flat(agent.transform().Position(), {6, 0, 0}), 0.1f);
}

TEST_F(NavMeshAgentTest, WaitsForASurfaceAndFollowsItsRebuilds) {
    GameObject& go = world.MainScene().CreateGameObject("Ground");
    NavMeshSurface& surface = go.AddComponent<NavMeshSurface>();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    EXPECT_FALSE(agent.IsOnNavMesh());
    {
        LogCapture log;
        EXPECT_FALSE(agent.SetDestination({6, 0, 0}));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not on a navigation mesh"));
    }
    surface.Sources().AddWalkableQuad({-10, 0, -5}, {10, 0, -5}, {10, 0, 5}, {-10, 0, 5});
    // Building the surface is enough to take in the waiting agent; neither a frame nor a call on
    // the agent is needed.
    ASSERT_TRUE(surface.Build());
    EXPECT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    EXPECT_NEAR(agent.RemainingDistance(), 12.f, 0.05f);

    // A wall appears across the way: the agent goes round it.
    surface.Sources().AddObstacle({0, 1, 0}, {1, 2, 6});
    ASSERT_TRUE(surface.Build());
    // The path outlives the rebuild and is already planned anew: more than 13 round the wall
    // instead of 12, with no second SetDestination.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(agent.RemainingDistance(), 13.f);
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 10.f));

    // Disabling the surface takes its mesh from the agent at once, and enabling it puts the agent
    // back without another Build.
    surface.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    surface.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, CrowdGrowsPastItsFirstCapacity) {
    Ground();
    std::vector<NavMeshAgent*> agents;
    std::vector<float> startX;
    for (int i = 0; i < 40; ++i) {
        // Four rows of ten, the row coming from integer division. At 1.2 apart with radius 0.4,
        // neighbours start 0.4 clear of each other. The last column stands at x 1.8, so its goal
        // at 7.8 is still on the ground.
        const Vector3 at{-9.f + static_cast<float>(i % 10) * 1.2f, 0,
                         -4.f + static_cast<float>(i / 10) * 1.2f};
        agents.push_back(&Agent(at, 0.4f));
        startX.push_back(at.x);
    }
    for (NavMeshAgent* agent : agents) {
        ASSERT_TRUE(agent->IsOnNavMesh());
        ASSERT_TRUE(agent->SetDestination(agent->transform().Position() + Vector3{6, 0, 0}));
    }
    world.RunFrames(60);
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(agents[i]->HasPath());
        // Asks for progress from each agent, so one that was accepted but never moved is named by
        // its index.
        EXPECT_GT(agents[i]->transform().Position().x - startX[i], 1.f) << "agent " << i;
    }
}

}  // namespace
}  // namespace tidepool::engine
