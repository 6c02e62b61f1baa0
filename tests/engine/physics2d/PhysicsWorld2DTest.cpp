/*
 * Exercises the physics world from outside, through game objects, colliders and bodies, and judges
 * it by where things end up after simulated time. Each test builds its own World, so gravity,
 * layer rules and query settings never leak between tests. The cases cover resting and sleeping,
 * the exchange of poses between transforms and bodies, which body a collider belongs to,
 * filtering, queries and the various shapes. The last one runs the same scene twice and demands
 * identical bits.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/physics2d/ChainCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "tests/engine/physics2d/Physics2DTestScene.h"

namespace tidepool::engine {
namespace {

using test2d::ContactRecorder;
using test2d::LinesOf;
using test2d::MakeBall;
using test2d::MakeGroundBox;
using test2d::Position2D;

TEST(PhysicsWorld2D, BallFallsAndComesToRestOnTheGroundThenSleeps) {
    World world;
    MakeGroundBox(world, {0, -0.5f}, {10, 1});
    GameObject& ball = MakeBall(world, {0, 3}, 0.5f);
    world.RunFor(0.5);
    // Half a second of free fall covers about 1.23; the bound asks for only 0.98, leaving room for
    // stepwise integration.
    EXPECT_LT(ball.transform().Position().y, 3.f - 0.5f * 9.81f * 0.2f) << "falls under gravity";
    world.RunFor(3.0);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(ball.GetComponent<Rigidbody2D>()->IsSleeping());
}

TEST(PhysicsWorld2D, GravityChangedAtRunTimeWakesBodiesAtRest) {
    World world;
    MakeGroundBox(world, {0, -0.5f}, {10, 1});
    GameObject& ball = MakeBall(world, {0, 1}, 0.5f);
    world.RunFor(2.0);
    ASSERT_TRUE(ball.GetComponent<Rigidbody2D>()->IsSleeping());
    // Gravity now points up, so a ball that stayed asleep would remain at 0.5. A woken one rises
    // about 1.23 in half a second, to roughly 1.73.
    world.System<PhysicsWorld2D>().SetGravity({0, 9.81f});
    world.RunFor(0.5);
    EXPECT_GT(ball.transform().Position().y, 1.5f);
}

TEST(PhysicsWorld2D, BodyPoseWritesBackAndTransformMovesTeleport) {
    World world;
    world.System<PhysicsWorld2D>().SetGravity({0, 0});
    GameObject& box = world.MainScene().CreateGameObject("Box");
    box.transform().SetPosition({1, 2, 7});
    auto& rb = box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>();
    // With no gravity and no angular drag, the velocities set below should carry on unchanged: 1
    // unit and 90 degrees in a second.
    rb.SetAngularDrag(0);
    rb.SetVelocity({1, 0});
    rb.SetAngularVelocity(90);
    world.RunFor(1.0);
    const Vector3 p = box.transform().Position();
    EXPECT_NEAR(p.x, 2.f, 0.03f);
    EXPECT_FLOAT_EQ(p.z, 7.f) << "z is the transform's own";
    EXPECT_NEAR(box.transform().EulerAngles().z, 90.f, 2.f) << "degrees, counter-clockwise like the engine";
    EXPECT_NEAR(rb.AngularVelocity(), 90.f, 0.5f);

    box.transform().SetPosition({-5, 0, 7});
    // Frames and fixed steps need not match one to one, so the steps actually taken are counted.
    // At 1 unit per second each adds 0.02: two steps would end at -4.96.
    const long steps = world.Time().FixedStepCount();
    world.RunFrames(2);
    const float stepped = static_cast<float>(world.Time().FixedStepCount() - steps) * 0.02f;
    EXPECT_NEAR(rb.Position().x, -5.f + stepped, 1e-4f) << "teleported, then moved on with its velocity";
}

TEST(PhysicsWorld2D, MovePositionEndsTheStepExactlyOnTarget) {
    World world;
    GameObject& go = world.MainScene().CreateGameObject("Platform");
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    go.AddComponent<BoxCollider2D>();
    rb.MovePosition({0.25f, 0.5f});
    world.RunFrames(2);
    // Compared exactly, not within a tolerance: body and transform must both land on the target,
    // and no velocity may be left to carry the platform further.
    EXPECT_EQ(rb.Position(), (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(Position2D(go), (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(rb.Velocity(), (Vector2{0, 0}));
}

TEST(PhysicsWorld2D, MaterialsSetBounceAndFriction) {
    World world;
    world.System<PhysicsWorld2D>().SetGravity({0, -10});
    MakeGroundBox(world, {0, -0.5f}, {40, 1});
    GameObject& dull = MakeBall(world, {-5, 3}, 0.5f, "Dull");
    GameObject& bouncy = MakeBall(world, {5, 3}, 0.5f, "Bouncy");
    // The material's first value is friction, the second bounciness.
    bouncy.GetComponent<Collider2D>()->SetMaterial({0.4f, 0.8f});
    const auto makeSlider = [&](float x, float friction) -> GameObject& {
        GameObject& go = world.MainScene().CreateGameObject("Slider");
        go.transform().SetPosition({x, 0.5f, 0});
        go.AddComponent<Rigidbody2D>().SetVelocity({3, 0});
        go.AddComponent<BoxCollider2D>().SetMaterial({friction, 0});
        return go;
    };
    GameObject& icy = makeSlider(-15, 0);
    GameObject& sticky = makeSlider(10, 1);
    float dullPeak = 0, bouncyPeak = 0;
    // A drop of 2.5 at gravity 10 takes about 0.71 s. Tracking peaks any earlier would record the
    // starting height of 3 instead of the rebound.
    world.RunFor(0.75);  // both have hit the ground by now
    for (int i = 0; i < 45; ++i) {
        world.RunFrames(1);
        dullPeak = std::max(dullPeak, dull.transform().Position().y);
        bouncyPeak = std::max(bouncyPeak, bouncy.transform().Position().y);
    }
    EXPECT_LT(dullPeak, 0.55f);
    // The expected peak is 0.5 + 0.64 * 2.5 = 2.1, so 1.5 leaves a wide margin.
    EXPECT_GT(bouncyPeak, 1.5f) << "0.8 of the impact speed back: 0.64 of the 2.5 drop";
    EXPECT_GT(icy.transform().Position().x, -15.f + 3.f * 1.4f);
    // With friction 1 the box must stop within 1 unit of its start, whereas the frictionless one
    // has to keep nearly all of its speed of 3.
    EXPECT_LT(sticky.transform().Position().x, 11.f);
}

TEST(PhysicsWorld2D, FrozenAxesAndRotationStayPut) {
    World world;
    MakeGroundBox(world, {0, -0.5f}, {10, 1});
    GameObject& box = world.MainScene().CreateGameObject("Box");
    box.transform().SetPosition({0, 3, 0});
    auto& rb = box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>();
    rb.SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    // The sideways velocity and the torque push against the frozen axes on purpose; without them
    // the checks below would pass even if the constraints did nothing.
    rb.SetVelocity({5, 0});
    rb.AddTorque(50, ForceMode2D::Impulse);
    world.RunFor(2.0);
    EXPECT_FLOAT_EQ(rb.Position().x, 0.f);
    EXPECT_FLOAT_EQ(rb.Rotation(), 0.f);
    EXPECT_NEAR(rb.Position().y, 0.5f, 0.02f) << "y still free";
}

TEST(PhysicsWorld2D, CollidersOnChildrenMoveWithTheParentBody) {
    World world;
    MakeGroundBox(world, {0, -0.5f}, {10, 1});
    GameObject& dumbbell = world.MainScene().CreateGameObject("Dumbbell");
    dumbbell.transform().SetPosition({0, 3, 0});
    dumbbell.AddComponent<Rigidbody2D>().SetMass(2);
    // Two equal circles at x = -1 and 1 balance, so the shared centre of mass must lie at x = 0.
    // Each child reports the parent's body at once, before a frame has run.
    for (float x : {-1.f, 1.f}) {
        GameObject& end = world.MainScene().CreateGameObject("End", &dumbbell.transform());
        end.transform().SetLocalPosition({x, 0, 0});
        auto& circle = end.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.5f);
        EXPECT_EQ(circle.AttachedRigidbody(), dumbbell.GetComponent<Rigidbody2D>());
    }
    world.RunFor(3.0);
    EXPECT_NEAR(dumbbell.transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(dumbbell.GetComponent<Rigidbody2D>()->WorldCenterOfMass().x, 0.f, 1e-3f);
}

TEST(PhysicsWorld2D, ReparentedCollidersChangeBody) {
    World world;
    GameObject& cart = world.MainScene().CreateGameObject("Cart");
    cart.transform().SetPosition({0, 10, 0});
    auto& rb = cart.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0);
    cart.AddComponent<CircleCollider2D>();
    GameObject& crate = MakeGroundBox(world, {3, 10}, {1, 1}, "Crate");
    auto& box = *crate.GetComponent<BoxCollider2D>();
    // Lets the crate exist as static geometry first, so that the later change of parent has to
    // move an existing shape to another body.
    world.RunFrames(2);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);

    crate.transform().SetParent(&cart.transform());
    rb.SetVelocity({1, 0});
    world.RunFor(1.0);
    EXPECT_EQ(box.AttachedRigidbody(), &rb);
    // The crate started at x = 3 and rides along at 1 unit per second for one second.
    EXPECT_NEAR(crate.transform().Position().x, 4.f, 0.05f) << "carried by the cart";
    // The query checks the collision shape itself; the transform alone could follow the parent
    // while the shape stayed behind.
    EXPECT_EQ(world.System<PhysicsWorld2D>().OverlapPoint(Position2D(crate)), &box);

    crate.transform().SetParent(nullptr);
    world.RunFor(1.0);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_NEAR(crate.transform().Position().x, 4.f, 0.05f) << "left behind, static";
    EXPECT_EQ(world.System<PhysicsWorld2D>().OverlapPoint(Position2D(crate)), &box);
    // By now the cart is near x = 2, so this probes about x = 3, where the crate first stood. A
    // shape left there would be found; the real one covers 3.5 to 4.5.
    EXPECT_EQ(world.System<PhysicsWorld2D>().OverlapPoint(Position2D(cart) + Vector2{1, 0}), nullptr);
}

TEST(PhysicsWorld2D, ColliderAddedBeforeItsBodyJoinsTheBodyAndBodyRemovalLeavesStaticGeometry) {
    World world;
    GameObject& go = world.MainScene().CreateGameObject("Late");
    go.transform().SetPosition({0, 5, 0});
    auto& circle = go.AddComponent<CircleCollider2D>();
    world.RunFrames(3);
    EXPECT_FLOAT_EQ(go.transform().Position().y, 5.f) << "static without a body";
    auto& rb = go.AddComponent<Rigidbody2D>();
    world.RunFor(0.5);
    EXPECT_EQ(circle.AttachedRigidbody(), &rb);
    const float fallen = go.transform().Position().y;
    // Half a second of falling takes it from 5 to about 3.8.
    EXPECT_LT(fallen, 4.f);

    world.Destroy(rb);
    // The height is noted only after a frame has passed, so that the body's removal has taken
    // effect and any last movement is not mistaken for falling.
    world.RunFrames(1);
    const float left = go.transform().Position().y;
    world.RunFor(0.5);
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(go.transform().Position().y, left) << "static again";
    EXPECT_EQ(world.System<PhysicsWorld2D>().OverlapPoint(Position2D(go)), &circle);
}

TEST(PhysicsWorld2D, TransformScaleScalesShapes) {
    World world;
    GameObject& ground = MakeGroundBox(world, {0, 0}, {1, 1});
    ground.transform().SetLocalScale({10, 2, 1});  // 10 x 2, top at y = 1
    GameObject& ball = MakeBall(world, {0, 3}, 0.25f);
    ball.transform().SetLocalScale({2, 1, 1});  // circles take the larger axis: radius 0.5
    world.RunFor(3.0);
    // The ground's top at 1 plus the radius of 0.5. Had the circle taken its smaller axis, the
    // ball would rest at 1.25.
    EXPECT_NEAR(ball.transform().Position().y, 1.5f, 0.02f);
}

TEST(PhysicsWorld2D, LayerMatrixFiltersContacts) {
    World world;
    auto& physics = world.System<PhysicsWorld2D>();
    physics.IgnoreLayerCollision(8, 9);
    // The rule is set as (8, 9) and read as (9, 8): the pair has no order.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
    MakeGroundBox(world, {0, -0.5f}, {10, 1}).SetLayer(9);
    GameObject& passes = MakeBall(world, {-2, 1}, 0.4f, "Passes");
    passes.SetLayer(8);
    GameObject& rests = MakeBall(world, {2, 1}, 0.4f, "Rests");
    world.RunFor(2.0);
    EXPECT_LT(passes.transform().Position().y, -3.f);
    EXPECT_NEAR(rests.transform().Position().y, 0.4f, 0.02f);

    ASSERT_TRUE(rests.GetComponent<Rigidbody2D>()->IsSleeping());

    // The matrix changed at run time, and an object moved to an ignored layer while at rest.
    physics.IgnoreLayerCollision(8, 9, false);
    passes.transform().SetPosition({-2, 1, 0});
    // The ball has been falling for two seconds, and a transform move keeps the velocity, so it
    // must be cleared or the ball would hit the ground at high speed.
    passes.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    // The ball joins layer 8 while the pair is allowed to collide, so it must stay put; only the
    // matrix change further down may drop it.
    rests.SetLayer(8);
    world.RunFor(2.0);
    EXPECT_NEAR(passes.transform().Position().y, 0.4f, 0.02f);
    EXPECT_NEAR(rests.transform().Position().y, 0.4f, 0.02f);
    // Nothing touches the resting balls here. Changing the matrix alone has to end their contacts
    // and get them moving.
    physics.IgnoreLayerCollision(8, 9);
    world.RunFor(1.0);
    EXPECT_LT(rests.transform().Position().y, -1.f) << "bodies at rest drop once their contact is filtered";
    EXPECT_LT(passes.transform().Position().y, -1.f);
}

// No frame runs in this test, so the queries have to find colliders that were created or moved
// without any step in between. Near, Far and Zone stand in a row along y = 0 with left faces at x
// = -1, 4 and 9.
TEST(PhysicsWorld2D, RaycastAndOverlapQueries) {
    World world;
    auto& physics = world.System<PhysicsWorld2D>();
    GameObject& near = MakeGroundBox(world, {0, 0}, {2, 2}, "Near");
    GameObject& far = MakeGroundBox(world, {5, 0}, {2, 2}, "Far");
    far.SetLayer(8);
    GameObject& zone = MakeGroundBox(world, {10, 0}, {2, 2}, "Zone");
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    GameObject& ball = MakeBall(world, {0, 5}, 0.5f, "Ball");
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);

    // The direction has length 2, yet the distance is still 9: it is measured in world units, not
    // in multiples of the direction.
    const RaycastHit2D hit = physics.Raycast({-10, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near.GetComponent<Collider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.x, -1.f, 1e-3f);
    EXPECT_NEAR(hit.distance, 9.f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);

    // Fraction is relative to the ray's length: 9 of 18 gives 0.5. The next ray, 8 long, ends 1
    // short of the box.
    const RaycastHit2D limited = physics.Raycast({-10, 0}, {1, 0}, 18.f);
    EXPECT_NEAR(limited.fraction, 0.5f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({-10, 0}, {1, 0}, 8.f)) << "too short";
    EXPECT_FALSE(physics.Raycast({-10, 0}, {-1, 0})) << "wrong way";

    const uint32_t onlyLayer8 = 1u << 8;
    // The mask lets the ray pass through Near, which is not on layer 8.
    EXPECT_EQ(physics.Raycast({-10, 0}, {1, 0}, PhysicsWorld2D::kInfinity, onlyLayer8).collider,
              far.GetComponent<Collider2D>());

    const std::vector<RaycastHit2D> all = physics.RaycastAll({-10, 0}, {1, 0});
    // Hits come ordered by distance. Zone is a trigger and counts until queries are told to skip
    // triggers, which leaves two.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, near.GetComponent<Collider2D>());
    EXPECT_EQ(all[1].collider, far.GetComponent<Collider2D>());
    EXPECT_EQ(all[2].collider, zone.GetComponent<Collider2D>());
    physics.SetQueriesHitTriggers(false);
    EXPECT_EQ(physics.RaycastAll({-10, 0}, {1, 0}).size(), 2u);
    physics.SetQueriesHitTriggers(true);

    // A ray that begins inside a collider reports it at distance 0, with a normal pointing back
    // against the ray.
    const RaycastHit2D inside = physics.Raycast({0.5f, 0.5f}, {1, 0});
    EXPECT_EQ(inside.collider, near.GetComponent<Collider2D>());
    EXPECT_EQ(inside.distance, 0.f);
    EXPECT_EQ(inside.normal, (Vector2{-1, 0}));
    physics.SetQueriesStartInColliders(false);
    // With start colliders excluded, Near is skipped although the ray leaves through its side, and
    // Far becomes the first hit.
    EXPECT_EQ(physics.Raycast({0.5f, 0.5f}, {1, 0}).collider, far.GetComponent<Collider2D>());
    physics.SetQueriesStartInColliders(true);

    const RaycastHit2D down = physics.Raycast({0, 10}, {0, -1});
    EXPECT_EQ(down.collider, ball.GetComponent<Collider2D>());
    EXPECT_EQ(down.rigidbody, ball.GetComponent<Rigidbody2D>());
    EXPECT_NEAR(down.point.y, 5.5f, 1e-3f);

    // A very long ray still places its hit precisely.
    const RaycastHit2D longRay = physics.Raycast({-50000, 0}, {1, 0});
    // Near 50000 neighbouring floats are about 0.004 apart, coarser than this tolerance, so a
    // point worked out from a rounded distance along the ray could miss it.
    EXPECT_NEAR(longRay.point.x, -1.f, 1e-3f);

    EXPECT_EQ(physics.OverlapPoint({0.9f, -0.9f}), near.GetComponent<Collider2D>());
    EXPECT_EQ(physics.OverlapPoint({2.5f, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({5, 0}, ~onlyLayer8), nullptr);
    // The gap to Near's face at x = 1 is 0.5, within the radius of 0.6. From x = 2.5 the gap is
    // 1.5 to both boxes, so 0.6 finds neither and 1.6 finds both.
    EXPECT_EQ(physics.OverlapCircle({1.5f, 0}, 0.6f), near.GetComponent<Collider2D>());
    EXPECT_EQ(physics.OverlapCircle({2.5f, 0}, 0.6f), nullptr);
    std::vector<Collider2D*> touching;
    physics.OverlapCircleAll({2.5f, 0}, 1.6f, PhysicsWorld2D::kDefaultRaycastLayers, touching);
    // Comparing whole vectors also fixes the order and rules out a collider being listed twice.
    EXPECT_EQ(touching,
              (std::vector<Collider2D*>{near.GetComponent<Collider2D>(), far.GetComponent<Collider2D>()}));

    // Queries see transforms moved since the last step.
    near.transform().SetPosition({0, 20, 0});
    EXPECT_EQ(physics.OverlapPoint({0, 20}), near.GetComponent<Collider2D>());
    EXPECT_TRUE(near.GetComponent<Collider2D>()->OverlapPoint({0.5f, 20.5f}));
}

TEST(PhysicsWorld2D, ConcavePolygonHoldsABallInItsHollow) {
    World world;
    GameObject& cup = world.MainScene().CreateGameObject("Cup");
    auto& polygon = cup.AddComponent<PolygonCollider2D>();
    const std::vector<Vector2> u{{-2, 0},      {2, 0},        {2, 2},     {1.5f, 2},
                                 {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}};
    polygon.SetPoints(u);
    for (const auto& piece : polygon.ConvexPieces()) {
        // Box2D allows at most 8 vertices in a polygon, so a larger piece could not become a
        // shape.
        EXPECT_LE(piece.size(), 8u);
        for (size_t i = 0; i < piece.size(); ++i) {
            const Vector2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
            // The cross product of two consecutive edges is not negative when the outline turns
            // left or runs straight. The modulo wraps around, so the corners at the end of the
            // list are tested too.
            EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -1e-6f)
                << "convex, counter-clockwise";
        }
    }
    auto& physics = world.System<PhysicsWorld2D>();
    EXPECT_EQ(physics.OverlapPoint({0, 1.5f}), nullptr) << "the hollow is empty";
    EXPECT_EQ(physics.OverlapPoint({1.75f, 1.5f}), &polygon);
    EXPECT_EQ(physics.OverlapPoint({0, 0.25f}), &polygon);

    GameObject& ball = MakeBall(world, {0, 4}, 0.4f);
    world.RunFor(3.0);
    // The hollow's floor is at 0.5, plus the radius of 0.4. A shape that filled the hollow would
    // hold the ball at the rim, at 2.4.
    EXPECT_NEAR(ball.transform().Position().y, 0.9f, 0.02f);
    EXPECT_NEAR(ball.transform().Position().x, 0.f, 0.05f);
}

TEST(PhysicsWorld2D, PolygonPathInsideAnotherCutsAHole) {
    World world;
    GameObject& frame = world.MainScene().CreateGameObject("Frame");
    auto& polygon = frame.AddComponent<PolygonCollider2D>();
    polygon.SetPath(0, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    polygon.SetPath(1, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    auto& physics = world.System<PhysicsWorld2D>();
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({1.5f, 0}), &polygon);
    float area = 0;
    // Shoelace sum over the pieces: the 4 x 4 square less the 2 x 2 hole is 12. Overlapping pieces
    // or a filled hole would give more.
    for (const auto& piece : polygon.ConvexPieces())
        for (size_t i = 0; i < piece.size(); ++i) {
            const Vector2 a = piece[i], b = piece[(i + 1) % piece.size()];
            area += 0.5f * (a.x * b.y - b.x * a.y);
        }
    EXPECT_NEAR(area, 12.f, 1e-3f);
}

TEST(PhysicsWorld2D, EdgeIsTwoSidedChainIsOneSided) {
    World world;
    GameObject& edge = world.MainScene().CreateGameObject("Edge");
    edge.AddComponent<EdgeCollider2D>().SetPoints({{-3, 0}, {0, 0}, {3, 0}});
    GameObject& chain = world.MainScene().CreateGameObject("Chain");
    chain.transform().SetPosition({10, 0, 0});
    // Counter-clockwise square: solid from outside, hollow from inside.
    auto& loop = chain.AddComponent<ChainCollider2D>();
    loop.SetPoints({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    loop.SetLoop(true);

    GameObject& onEdge = MakeBall(world, {1, 2}, 0.3f, "OnEdge");
    GameObject& underEdge = MakeBall(world, {1, -2}, 0.3f, "UnderEdge");
    // Negative gravity scale makes this ball rise, so it meets the edge from below.
    underEdge.GetComponent<Rigidbody2D>()->SetGravityScale(-1);
    GameObject& onChain = MakeBall(world, {10, 4}, 0.3f, "OnChain");
    GameObject& inChain = MakeBall(world, {10, 0}, 0.3f, "InChain");
    world.RunFor(2.0);
    EXPECT_NEAR(onEdge.transform().Position().y, 0.3f, 0.02f);
    EXPECT_NEAR(underEdge.transform().Position().y, -0.3f, 0.02f)
        << "pressed up against the edge's underside";
    // The loop's top side is at y = 2, plus the radius of 0.3.
    EXPECT_NEAR(onChain.transform().Position().y, 2.3f, 0.02f);
    // The ball starts at the loop's centre and has to pass its bottom side at y = -2 to get this
    // low.
    EXPECT_LT(inChain.transform().Position().y, -3.f) << "falls out through the loop's back";
}

TEST(PhysicsWorld2D, SameInputsGiveBitwiseEqualPositions) {
    const auto run = [] {
        // Each run builds a new world with the same seed of 7, so nothing can carry over from the
        // first run to the second.
        World world(std::make_unique<VirtualClock>(), 7);
        MakeGroundBox(world, {0, -0.5f}, {20, 1});
        GameObject& left = MakeGroundBox(world, {-10, 5}, {1, 12});
        // The tilt makes bodies meet this wall at an angle, so the runs cover more than
        // axis-aligned contacts.
        left.transform().SetEulerAngles({0, 0, 10});
        MakeGroundBox(world, {10, 5}, {1, 12});
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 40; ++i) {
            // Braces evaluate their elements from left to right, so x is drawn before y every
            // time; function arguments would not promise that order. The draw comes before the
            // choice of shape, so boxes and balls use up the same number of random values.
            const Vector2 p{world.Random().Range(-8.f, 8.f), world.Random().Range(1.f, 15.f)};
            GameObject& go =
                i % 3 == 0 ? world.MainScene().CreateGameObject("Box") : MakeBall(world, p, 0.3f);
            // Indices 0, 3, up to 39 become boxes: 14 of the 40 bodies, the other 26 being balls.
            if (i % 3 == 0) {
                go.transform().SetPosition(Vector3{p, 0});
                go.AddComponent<Rigidbody2D>();
                go.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.7f});
            }
            bodies.push_back(&go);
        }
        world.RunFrames(300);
        std::vector<float> state;
        for (GameObject* go : bodies) {
            const Vector3 p = go->transform().Position();
            state.insert(state.end(), {p.x, p.y, go->GetComponent<Rigidbody2D>()->Rotation()});
        }
        return state;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // Stops the test on a size mismatch, since memcmp below reads first.size() floats from both
    // buffers.
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes instead of values, so even 0 against -0 counts as a difference.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace tidepool::engine
