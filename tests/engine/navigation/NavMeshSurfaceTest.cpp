/*
 * Builds navigation meshes from hand-placed sources and queries them directly, without agents. The
 * tests lay down quads, boxes or triangle lists, build, and then ask for a path or the nearest
 * mesh point to learn what became walkable. Builds that fail are covered too: they return false,
 * log an error and leave the surface with the mesh it had before, or with none.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace tidepool::engine {
namespace {

using testing::NavigationFixture;

class NavMeshSurfaceTest : public NavigationFixture {};

// Sums the straight pieces between corners; an empty list or a single corner gives 0.
float PathLength(const std::vector<Vector3>& corners) {
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

TEST_F(NavMeshSurfaceTest, PathsGoRoundObstaclesAndNotOffTheMesh) {
    const NavMesh& mesh = *Ground([](NavMeshSources& s) { s.AddObstacle({0, 1, 0}, {1, 2, 6}); }).Mesh();
    std::vector<Vector3> corners;
    ASSERT_TRUE(mesh.CalculatePath({-6, 0, 0}, {6, 0, 0}, corners));
    // Start, goal and at least one bend: two corners would mean a straight line through the wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_GT(PathLength(corners), 13.f);
    // The obstacle reaches 0.5 in x and 3 in z from its centre, so being beyond either limit puts
    // a corner outside it.
    for (const Vector3& c : corners) EXPECT_TRUE(std::abs(c.z) > 3.f || std::abs(c.x) > 0.5f);

    // A point inside the obstacle is within the sample distance (1) of the mesh beside it.
    ASSERT_TRUE(mesh.CalculatePath({-6, 0, 0}, {0, 0, 0}, corners));
    // The obstacle's side is at x -0.5 and the mesh keeps another 0.5 away from it, hence -1.
    EXPECT_NEAR(corners.back().x, -1.f, 0.1f);
    EXPECT_FALSE(mesh.CalculatePath({-6, 0, 0}, {0, 0, 7}, corners));  // 2.5 beyond the eroded edge
    // A failed query empties the list, so the corners of the earlier path cannot be mistaken for
    // its result.
    EXPECT_TRUE(corners.empty());
    // The nearest mesh is about 1 away, out of reach for 0.2 but within the 1.5 used next.
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.2f).has_value());
    const auto snapped = mesh.SamplePosition({0, 0.5f, 0}, 1.5f);
    ASSERT_TRUE(snapped.has_value());
    EXPECT_GE(std::abs(snapped->x), 0.9f);  // the nearest walkable point is beside the obstacle
}

struct StepCase {
    const char* name;
    float height;
    bool reachable;
};

class NavMeshSurfaceStepTest : public NavigationFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NavMeshSurfaceStepTest, BoxTopsAreReachableWithinTheClimb) {
    const StepCase& step = GetParam();
    const NavMesh& mesh = *Ground([&](NavMeshSources& s) {
                               // Centred at half its height, the box stands on the ground with its
                               // top at exactly the height the path asks for.
                               s.AddWalkableBox({5, step.height * 0.5f, 0}, {3, step.height, 3});
                           }).Mesh();
    std::vector<Vector3> corners;
    const bool found = mesh.CalculatePath({-6, 0, 0}, {5, step.height, 0}, corners);
    EXPECT_EQ(found, step.reachable);
    if (found) {
        EXPECT_NEAR(corners.back().y, step.height, 0.15f);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, NavMeshSurfaceStepTest,
                         ::testing::Values(StepCase{"Kerb", 0.3f, true}, StepCase{"Wall", 1.2f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(NavMeshSurfaceTest, SteepAndUpsideDownGeometryIsNotWalkable) {
    GameObject& go = world.MainScene().CreateGameObject("Slopes");
    NavMeshSurface& surface = go.AddComponent<NavMeshSurface>();
    // A 60 degree ramp (steeper than the 45 allowed) and a floor given as a mesh in the engine's winding.
    surface.Sources().AddWalkableQuad({20, 0, 0}, {24, 0, 0}, {24, 6.93f, 4}, {20, 6.93f, 4});
    const std::vector<Vector3> floor{{-4, 0, -4}, {-4, 0, 4}, {4, 0, 4}, {4, 0, -4}};
    const std::vector<int> clockwiseFromAbove{0, 1, 2, 0, 2, 3};
    surface.Sources().AddWalkableMesh(floor, clockwiseFromAbove);
    ASSERT_TRUE(surface.Build());
    EXPECT_TRUE(surface.Mesh()->SamplePosition({0, 0, 0}, 0.5f).has_value());
    // This is the middle of the ramp, which rises 6.93 over 4, the tangent of 60 degrees.
    EXPECT_FALSE(surface.Mesh()->SamplePosition({22, 3.46f, 2}, 0.5f).has_value());

    surface.Sources().Clear();
    // The same corners with two indices of each triangle swapped, which turns the face over.
    const std::vector<int> counterClockwise{0, 2, 1, 0, 3, 2};  // a ceiling: faces down
    surface.Sources().AddWalkableMesh(floor, counterClockwise);
    LogCapture log;
    EXPECT_FALSE(surface.Build());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Slopes"));
    EXPECT_TRUE(surface.Mesh()->SamplePosition({0, 0, 0}, 0.5f).has_value());  // the old mesh stays
}

TEST_F(NavMeshSurfaceTest, BuildFailsWithoutRoomForTheAgent) {
    GameObject& go = world.MainScene().CreateGameObject("Narrow");
    NavMeshSurface& surface = go.AddComponent<NavMeshSurface>();
    LogCapture log;
    EXPECT_FALSE(surface.Build());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no walkable geometry"));
    surface.Sources().AddWalkableQuad({0, 0, 0}, {0.6f, 0, 0}, {0.6f, 0, 10},
                                      {0, 0, 10});  // narrower than 2 radii
    EXPECT_FALSE(surface.Build());
    // No build has succeeded on this surface, so there is no earlier mesh to fall back on.
    EXPECT_EQ(surface.Mesh(), nullptr);
}

}  // namespace
}  // namespace tidepool::engine
