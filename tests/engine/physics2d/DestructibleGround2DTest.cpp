/*
 * Checks ground that can be carved while the game runs, by holding several views of the same sand
 * against one another: its polygons and area, its triangle mesh, and the collision that balls meet
 * once the world advances. A typical test builds ground in a fresh World, erases part of it, then
 * compares areas or lets balls settle and reads their height. The mesh is judged through
 * TriangleArea, which must agree with Area() after each kind of cut. Balls are given simulated
 * time to come to rest before their positions mean anything.
 */
#include "engine/physics2d/DestructibleGround2D.h"

#include <gtest/gtest.h>

#include "engine/physics2d/PhysicsWorld2D.h"
#include "tests/engine/physics2d/Physics2DTestScene.h"

namespace tidepool::engine {
namespace {

using test2d::MakeBall;

// Corners run counter-clockwise from the bottom left, and the empty second member means no holes.
GroundPolygon Rectangle(float left, float bottom, float right, float top) {
    return GroundPolygon{{{left, bottom}, {right, bottom}, {right, top}, {left, top}}, {}};
}

// Reads three points per triangle and adds half the cross product of two edges: (0,0), (1,0),
// (0,1) gives twice = 1 and adds 0.5. The sum is signed, so a flipped triangle both fails the
// expectation and lowers the total. An empty list yields 0.
float TriangleArea(const std::vector<Vector2>& triangles) {
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GE(twice, -1e-6f) << "counter-clockwise";
        area += 0.5f * twice;
    }
    return area;
}

DestructibleGround2D& MakeGround(World& world, const std::vector<GroundPolygon>& polygons) {
    GameObject& go = world.MainScene().CreateGameObject("Sand");
    auto& ground = go.AddComponent<DestructibleGround2D>();
    ground.SetGround(polygons);
    return ground;
}

TEST(DestructibleGround2D, BallFallsThroughAnErasedHoleAndNowhereElse) {
    World world;
    auto& ground = MakeGround(world, {Rectangle(-5, -1, 5, 0)});
    GameObject& stays = MakeBall(world, {-2, 1}, 0.3f, "Stays");
    GameObject& falls = MakeBall(world, {2, 1}, 0.3f, "Falls");
    world.RunFor(2.0);
    EXPECT_NEAR(stays.transform().Position().y, 0.3f, 0.03f);
    EXPECT_NEAR(falls.transform().Position().y, 0.3f, 0.03f);
    ASSERT_TRUE(falls.GetComponent<Rigidbody2D>()->IsSleeping());

    // The sleeping ball must wake when its support goes, though no new edge comes near it.
    const unsigned version = ground.Version();
    // The circle spans y from -2 to 1, so it cuts right through the 1-thick slab. The gap is about
    // 2.83 wide at the slab's faces and 3 at its middle, hence an area safely above 2.5. It starts
    // at x = 0.5, well away from the ball at x = -2.
    const float erased = ground.EraseCircle({2, -0.5f}, 1.5f);
    EXPECT_GT(erased, 2.5f);
    EXPECT_NEAR(ground.ErasedArea(), erased, 1e-4f);
    EXPECT_NE(ground.Version(), version);
    world.RunFor(2.0);
    EXPECT_LT(falls.transform().Position().y, -3.f) << "woken and through the hole";
    EXPECT_NEAR(stays.transform().Position().y, 0.3f, 0.03f);
    EXPECT_FALSE(ground.ContainsPoint({2, -0.5f}));
    EXPECT_TRUE(ground.ContainsPoint({-2, -0.5f}));
}

TEST(DestructibleGround2D, StrokeDigsAPocketThatHoldsABall) {
    World world;
    auto& ground = MakeGround(world, {Rectangle(-5, -3, 5, 0)});
    ground.EraseCapsule({0, 0.5f}, {0, -1.5f}, 0.5f);  // a pocket open at the top, its floor at y = -2
    ASSERT_EQ(ground.Polygons().size(), 1u);
    EXPECT_TRUE(ground.Polygons()[0].holes.empty()) << "open to the surface: part of the outline";
    GameObject& ball = MakeBall(world, {0, 2}, 0.3f);
    world.RunFor(2.5);
    // The pocket is 1 wide and the ball 0.6, so it drops to the rounded floor and settles at the
    // middle.
    EXPECT_NEAR(ball.transform().Position().y, -2.f + 0.3f, 0.03f);
    EXPECT_NEAR(ball.transform().Position().x, 0.f, 0.05f);

    // A cavity inside the sand becomes a hole with a loop of its own; a ball dropped into it stays inside.
    ground.EraseCircle({3, -1.5f}, 1.f);
    // The cavity covers x 2 to 4 and y -2.5 to -0.5, touching neither the surface nor the pocket,
    // so it has to be stored as a hole instead of a change to the outline.
    ASSERT_EQ(ground.Polygons()[0].holes.size(), 1u);
    GameObject& trapped = MakeBall(world, {3, -1.5f}, 0.3f, "Trapped");
    world.RunFor(2.0);
    EXPECT_NEAR(trapped.transform().Position().y, -2.5f + 0.3f, 0.03f);
    EXPECT_NEAR(ball.transform().Position().y, -1.7f, 0.03f) << "the first ball was not disturbed";
}

TEST(DestructibleGround2D, TrianglesCoverTheGroundWithItsHoles) {
    World world;
    GroundPolygon framed = Rectangle(0, 0, 4, 4);
    // This hole is wound clockwise, while the one in the random test below runs counter-clockwise;
    // both are accepted as input.
    framed.holes.push_back({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    auto& ground = MakeGround(world, {framed, Rectangle(6, 0, 8, 1)});
    EXPECT_NEAR(ground.Area(), 16.f - 1.f + 2.f, 1e-4f);
    EXPECT_NEAR(TriangleArea(ground.Triangles()), ground.Area(), 1e-3f);

    // Erasing across cells, through the hole, and right through the small block.
    ground.EraseCircle({2, 2}, 0.8f);
    ground.EraseCapsule({-1, 3.5f}, {9, 0.5f}, 0.3f);
    ground.EraseCircle({7, 0.5f}, 0.2f);
    EXPECT_NEAR(TriangleArea(ground.Triangles()), ground.Area(), 1e-3f);
    // Cuts that overlap must count shared sand once, or the erased total would drift from the area
    // that is left.
    EXPECT_NEAR(ground.InitialArea() - ground.ErasedArea(), ground.Area(), 1e-4f);

    // A finer grid gives the same cover.
    ground.SetMeshCellSize(0.3f);
    EXPECT_NEAR(TriangleArea(ground.Triangles()), ground.Area(), 1e-3f);
}

TEST(DestructibleGround2D, EraserThatMissesChangesNothing) {
    World world;
    auto& ground = MakeGround(world, {Rectangle(0, 0, 4, 1)});
    const unsigned version = ground.Version();
    EXPECT_EQ(ground.EraseCircle({2, 3}, 1.f), 0.f);
    // The nearest ground is the corner (0, 1), about 1.70 away, beyond the radius of 1. The result
    // must be exactly zero, and an unchanged version tells that nothing was cut.
    EXPECT_EQ(ground.EraseCircle({-1.2f, 2.2f}, 1.f), 0.f)
        << "inside the bounds' corner reach, outside the ground";
    EXPECT_EQ(ground.Version(), version);
}

TEST(DestructibleGround2D, ErasersWorkInWorldSpaceThroughTheTransform) {
    World world;
    auto& ground = MakeGround(world, {Rectangle(-1, -1, 1, 1)});
    ground.transform().SetPosition({10, 0, 0});
    ground.transform().SetLocalScale({2, 2, 1});
    // Scaled by 2 and moved to x = 10, the square covers x 8 to 12 and y -2 to 2 in the world;
    // this point is local (0.75, 0).
    EXPECT_TRUE(ground.ContainsPoint({11.5f, 0}));
    const float erased = ground.EraseCircle({10, 0}, 1.f);  // a unit circle in the world is r = 0.5 locally
    // The returned area is in local units: about 0.785, where the circle's world area would be
    // 3.14.
    EXPECT_NEAR(erased, 3.14159f * 0.25f, 0.01f);
    EXPECT_FALSE(ground.ContainsPoint({10, 0}));
    GameObject& ball = MakeBall(world, {11.5f, 4}, 0.25f);
    world.RunFor(2.0);
    EXPECT_NEAR(ball.transform().Position().y, 2.25f, 0.03f) << "the loops are scaled with the ground";
}

TEST(DestructibleGround2D, ManyRandomErasesKeepMeshAndLoopsSound) {
    World world(std::make_unique<VirtualClock>(), 11);
    GroundPolygon sand = Rectangle(-5, -8, 5, 8);
    sand.holes.push_back({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    auto& ground = MakeGround(world, {sand});
    // The balls start just above the sand's top at y = 8, so that bodies are around while its
    // loops are being replaced.
    for (int i = 0; i < 6; ++i) MakeBall(world, {-4.f + 1.6f * static_cast<float>(i), 9}, 0.2f);
    RandomSource& random = world.Random();
    Vector2 finger{0, 7};
    for (int i = 0; i < 150; ++i) {
        // The range reaches 0.5 past the sand on each side, so erasers also cross the rim or miss.
        const Vector2 next{random.Range(-5.5f, 5.5f), random.Range(-8.5f, 8.5f)};
        if (i % 3 == 0)
            ground.EraseCircle(next, random.Range(0.05f, 0.8f));
        else
            ground.EraseCapsule(finger, finger + 0.2f * (next - finger), random.Range(0.1f, 0.5f));
        // The finger covers a fifth of the way on circle turns too: from (0, 7) towards (5, -8) it
        // arrives at (1, 4).
        finger += 0.2f * (next - finger);
        ASSERT_NEAR(TriangleArea(ground.Triangles()), ground.Area(), 2e-3f) << "after erase " << i;
        world.RunFrames(1);  // Box2D takes every loop (it asserts on bad chains)
    }
    EXPECT_LT(ground.Area(), ground.InitialArea() - 10.f);
}

TEST(DestructibleGround2D, CrumbsAreDropped) {
    World world;
    auto& ground = MakeGround(world, {Rectangle(0, 0, 1, 1)});
    ground.SetMinPieceArea(0.01f);
    // Two erasers that leave a 0.05 x 0.05 speck between them at the corner.
    ground.ErasePolygon(std::vector<Vector2>{{-1, 0.05f}, {2, 0.05f}, {2, 2}, {-1, 2}});
    // The first cut leaves a 1 x 0.05 strip, whose area of 0.05 is above the minimum. This one
    // reduces it to 0.0025, below 0.01, so the piece vanishes from polygons, area and mesh alike.
    ground.ErasePolygon(std::vector<Vector2>{{0.05f, -1}, {2, -1}, {2, 2}, {0.05f, 2}});
    EXPECT_TRUE(ground.Polygons().empty());
    EXPECT_EQ(ground.Area(), 0.f);
    EXPECT_TRUE(ground.Triangles().empty());
}

}  // namespace
}  // namespace tidepool::engine
