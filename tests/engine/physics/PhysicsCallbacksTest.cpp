#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace tidepool::engine {
namespace {

using physics_test::Heard;
using physics_test::MakeBall;
using physics_test::MakeCrate;
using physics_test::MakeGround;
using physics_test::MakeObject;
using physics_test::Recorder;
using physics_test::RunSteps;

// Remembers where the mover was when each fixed step ran (FixedUpdate comes just before the physics).
class StepProbe final : public Behaviour {
public:
    std::vector<std::pair<long, float>> xAtStep;

protected:
    void FixedUpdate() override { xAtStep.emplace_back(world().Time().FixedStepCount(), transform().Position().x); }
};

// Moves its object along x every frame, the way a tween writes a transform after Update.
class Slider final : public Behaviour {
public:
    float perFrame = 0.1f;

protected:
    void Update() override { transform().Translate({perFrame, 0, 0}, Transform::Space::World); }
};

TEST(PhysicsTriggers, KinematicBodiesMovedByTransformsEnterStayAndExitOnTheStepsTheyOverlap) {
    World world;
    // The sliding trigger sits on a child of its kinematic body: callbacks reach both objects.
    GameObject& mover = MakeObject(world, "Mover", {-3.05f, 0, 0});
    mover.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& slider = mover.AddComponent<Slider>();
    auto& probe = mover.AddComponent<StepProbe>();
    auto& moverHeard = mover.AddComponent<Recorder>();
    GameObject& sensor = MakeObject(world, "Sensor", {-3.05f, 0, 0}, &mover.transform());
    sensor.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& sensorHeard = sensor.AddComponent<Recorder>();
    GameObject& block = MakeCrate(world, "Block", {0, 0, 0}, /*kinematic*/ true);
    auto& blockHeard = block.AddComponent<Recorder>();

    world.RunFrames(60);  // 6 units: from -3.05 through the block to +2.95
    ASSERT_GT(slider.perFrame, 0.f);

    // What each step should have reported, from where the mover was: unit boxes overlap while |x| < 1.
    std::vector<std::string> expected;
    bool inside = false;
    for (const auto& [step, x] : probe.xAtStep) {
        const bool overlapping = std::abs(x) < 1.f;
        if (overlapping) expected.push_back(inside ? "TriggerStay" : "TriggerEnter");
        if (!overlapping && inside) expected.push_back("TriggerExit");
        inside = overlapping;
    }
    ASSERT_EQ(std::count(expected.begin(), expected.end(), "TriggerEnter"), 1);
    ASSERT_EQ(std::count(expected.begin(), expected.end(), "TriggerExit"), 1);

    auto kinds = [](const Recorder& r) {
        std::vector<std::string> out;
        for (const Heard& h : r.heard) out.push_back(h.what);
        return out;
    };
    EXPECT_EQ(kinds(sensorHeard), expected);
    EXPECT_EQ(kinds(moverHeard), expected);  // the body's object hears its child collider's contacts
    EXPECT_EQ(kinds(blockHeard), expected);
    EXPECT_EQ(sensorHeard.heard.front().other, "Block");
    EXPECT_EQ(blockHeard.heard.front().other, "Sensor");
}

TEST(PhysicsTriggers, StaticTriggerNeedsABodyOnTheOtherSide) {
    World world;
    GameObject& zone = MakeObject(world, "Zone", {0, 0, 0});
    zone.AddComponent<BoxCollider>(Vector3{2}).SetIsTrigger(true);
    auto& heard = zone.AddComponent<Recorder>();
    GameObject& rock = MakeObject(world, "Rock", {0, 0, 0});  // static, no body: never reported
    rock.AddComponent<BoxCollider>();
    MakeCrate(world, "Crate", {0.5f, 0, 0}, /*kinematic*/ true);

    RunSteps(world, 1);
    EXPECT_EQ(heard.Sequence(), std::vector<std::string>{"TriggerEnter:Crate"});
}

TEST(PhysicsCollisions, LandingReportsContactFromEachSideAndStopsStayingWhenAsleep) {
    World world;
    GameObject& ground = MakeGround(world);
    auto& groundHeard = ground.AddComponent<Recorder>();
    GameObject& ball = MakeBall(world, "Ball", {0, 2, 0});
    auto& ballHeard = ball.AddComponent<Recorder>();

    world.RunFor(1.0);
    ASSERT_EQ(ballHeard.Count("CollisionEnter"), 1);
    ASSERT_EQ(groundHeard.Count("CollisionEnter"), 1);
    const Heard& onBall = ballHeard.heard.front();
    const Heard& onGround = groundHeard.heard.front();
    EXPECT_EQ(onBall.other, "Ground");
    EXPECT_EQ(onGround.other, "Ball");
    ASSERT_GT(onBall.contactCount, 0);
    // Normals point from the other collider towards the receiver; the point is where they touch.
    EXPECT_NEAR(onBall.firstContact.normal.y, 1.f, 1e-4f);
    EXPECT_NEAR(onGround.firstContact.normal.y, -1.f, 1e-4f);
    EXPECT_NEAR(onBall.firstContact.point.y, 0.f, 0.05f);
    EXPECT_LE(onBall.firstContact.separation, PhysicsWorld::kContactOffset);
    EXPECT_EQ(onBall.firstContact.thisCollider, ball.GetComponent<Collider>());
    EXPECT_EQ(onGround.firstContact.thisCollider, ground.GetComponent<Collider>());
    // Dropped from 1.5 m above contact: it lands at about sqrt(2 g h) = 5.4 m/s; the other side moves up
    // relative to the ball, and the impulse that stopped it pushes it up.
    EXPECT_NEAR(onBall.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.25f);
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-5f);
    EXPECT_GT(onBall.impulse.y, 0.f);
    EXPECT_FLOAT_EQ(onGround.impulse.y, -onBall.impulse.y);

    // Resting: it stays in contact every step until it falls asleep, then it stays quiet.
    world.RunFor(4.0);
    ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    const int stays = ballHeard.Count("CollisionStay");
    EXPECT_GT(stays, 50);
    world.RunFor(1.0);
    EXPECT_EQ(ballHeard.Count("CollisionStay"), stays);
    EXPECT_EQ(ballHeard.Count("CollisionExit"), 0);

    // Lifted away by its transform (a teleport): it exits, with no contacts.
    ball.transform().SetPosition({0, 3, 0});
    RunSteps(world, 1);
    ASSERT_EQ(ballHeard.Count("CollisionExit"), 1);
    EXPECT_EQ(ballHeard.heard.back().what, "CollisionExit");
    EXPECT_EQ(ballHeard.heard.back().contactCount, 0);
    EXPECT_EQ(groundHeard.heard.back().what, "CollisionExit");
}

TEST(PhysicsCollisions, KinematicAgainstStaticOrKinematicNeverCollides) {
    World world;
    GameObject& wall = MakeObject(world, "Wall", {0, 0, 0});
    wall.AddComponent<BoxCollider>();
    auto& wallHeard = wall.AddComponent<Recorder>();
    auto& a = MakeCrate(world, "A", {0.5f, 0, 0}, true).AddComponent<Recorder>();
    MakeCrate(world, "B", {0.8f, 0.2f, 0}, true);
    RunSteps(world, 3);
    EXPECT_TRUE(wallHeard.heard.empty());
    EXPECT_TRUE(a.heard.empty());
}

TEST(PhysicsLayers, IgnoredLayerPairsNeitherCollideNorTriggerUntilAllowedAgain) {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    constexpr int kBallLayer = 8, kFloorLayer = 9, kSensorLayer = 10;
    physics.IgnoreLayerCollision(kBallLayer, kFloorLayer);
    physics.IgnoreLayerCollision(kBallLayer, kSensorLayer);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kFloorLayer, kBallLayer));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(kBallLayer, kBallLayer));

    GameObject& floor = MakeGround(world);
    floor.SetLayer(kFloorLayer);
    GameObject& sensor = MakeObject(world, "Sensor", {0, 2, 0});
    sensor.SetLayer(kSensorLayer);
    sensor.AddComponent<BoxCollider>(Vector3{4, 1, 4}).SetIsTrigger(true);
    auto& sensorHeard = sensor.AddComponent<Recorder>();
    GameObject& ball = MakeBall(world, "Ball", {0, 3, 0});
    ball.SetLayer(kBallLayer);
    auto& ballHeard = ball.AddComponent<Recorder>();

    world.RunFor(1.0);
    EXPECT_LT(ball.transform().Position().y, -0.5f);  // fell through the floor
    EXPECT_TRUE(ballHeard.heard.empty());
    EXPECT_TRUE(sensorHeard.heard.empty());

    // Allowed again at run time.
    physics.IgnoreLayerCollision(kBallLayer, kFloorLayer, false);
    ball.transform().SetPosition({0, 1, 0});
    ball.GetComponent<Rigidbody>()->SetVelocity(Vector3{0});
    world.RunFor(1.0);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);
    EXPECT_EQ(ballHeard.Count("CollisionEnter"), 1);

    // Moving the ball to a layer that ignores the floor takes effect at the next step.
    physics.IgnoreLayerCollision(kSensorLayer + 1, kFloorLayer);
    ball.SetLayer(kSensorLayer + 1);
    RunSteps(world, 1);
    EXPECT_EQ(ballHeard.Count("CollisionExit"), 1);

    // So does moving a static trigger to a layer that ignores the trigger moving inside it.
    MakeCrate(world, "Crate", {0, 2, 0}, /*kinematic*/ true, /*trigger*/ true);
    RunSteps(world, 1);
    ASSERT_EQ(sensorHeard.Sequence(), std::vector<std::string>{"TriggerEnter:Crate"});
    physics.IgnoreLayerCollision(kSensorLayer + 2, 0);
    sensor.SetLayer(kSensorLayer + 2);
    RunSteps(world, 1);
    EXPECT_EQ(sensorHeard.Sequence(), (std::vector<std::string>{"TriggerEnter:Crate", "TriggerExit:Crate"}));
}

// Closes the gap between a big sphere and a big wall a little every step and writes down the gap each step saw.
class GapCloser final : public Behaviour {
public:
    float wallFace = 0, radius = 0, perStep = 0;
    bool moveByTransform = false;  // else its body carries it
    std::vector<std::pair<long, float>> gaps;

protected:
    void FixedUpdate() override {
        if (moveByTransform) transform().Translate({perStep, 0, 0}, Transform::Space::World);
        gaps.emplace_back(world().Time().FixedStepCount(), wallFace - (transform().Position().x + radius));
    }
};

TEST(PhysicsContacts, TriggersEnterWhenShapesOverlapAndCollisionsWithinTheContactOffset) {
    // Big shapes: Bullet keeps contact points well before they touch, so the thresholds are ours to apply.
    struct Case {
        const char* what;
        bool trigger;
        float threshold;
    };
    const Case cases[] = {{"trigger", true, 0.f}, {"collision", false, PhysicsWorld::kContactOffset}};
    for (const Case& c : cases) {
        World world;
        constexpr float half = 5, radius = 5, perStep = 0.005f;
        GameObject& wall = MakeObject(world, "Wall", {half, 0, 0});
        std::vector<Vector3> cube;
        for (int i = 0; i < 8; ++i) cube.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
        wall.AddComponent<MeshCollider>(cube).SetIsTrigger(c.trigger);
        auto& heard = wall.AddComponent<Recorder>();
        // Gaps seen by the steps: 0.0525, 0.0475, ... so none sits on a threshold.
        GameObject& ball = MakeBall(world, "Ball", {-radius - 0.0575f, 0, 0}, radius, /*kinematic*/ c.trigger);
        auto& closer = ball.AddComponent<GapCloser>();
        closer.radius = radius;
        closer.perStep = perStep;
        closer.moveByTransform = c.trigger;
        if (!c.trigger) {
            ball.GetComponent<Rigidbody>()->SetUseGravity(false);
            ball.GetComponent<Rigidbody>()->SetVelocity({perStep / 0.02f, 0, 0});
            ball.transform().Translate({perStep, 0, 0});  // the body moves during the step, not before it
        }
        RunSteps(world, 20);

        long expected = -1;
        for (const auto& [step, gap] : closer.gaps)
            if (expected < 0 && gap <= c.threshold) expected = step;
        ASSERT_GT(expected, closer.gaps.front().first + 3) << c.what;
        ASSERT_FALSE(heard.heard.empty()) << c.what;
        EXPECT_EQ(heard.heard.front().what, c.trigger ? "TriggerEnter" : "CollisionEnter") << c.what;
        EXPECT_EQ(heard.heard.front().step, expected) << c.what;
    }
}

TEST(PhysicsLayers, TheMatrixFiltersEachColliderOfACompoundBody) {
    World world;
    constexpr int kGhostLayer = 12;
    world.System<PhysicsWorld>().IgnoreLayerCollision(kGhostLayer, 0);
    // A post with a keel below it; the keel is on a layer that ignores the ground, so the post lands on its box.
    // The ground is a static collider, then a kinematic body (Bullet filters body against body elsewhere).
    for (const bool groundIsBody : {false, true}) {
        GameObject& ground = MakeGround(world);
        if (groundIsBody) ground.AddComponent<Rigidbody>().SetIsKinematic(true);
        GameObject& post = MakeObject(world, "Post", {0, 3, 0});
        GameObject& keel = MakeObject(world, "Keel", {0, 2, 0}, &post.transform());
        keel.SetLayer(kGhostLayer);
        keel.AddComponent<SphereCollider>(0.5f);
        post.AddComponent<BoxCollider>();
        post.AddComponent<Rigidbody>();
        world.RunFor(2.0);
        EXPECT_NEAR(post.transform().Position().y, 0.5f, 0.03f) << groundIsBody;
        EXPECT_NEAR(keel.transform().Position().y, -0.5f, 0.03f) << groundIsBody;
        world.Destroy(ground);
        world.Destroy(post);
        world.Frame();
    }
}

TEST(PhysicsCallbacks, EnablingWhileOverlappingEntersAtTheNextStep) {
    World world;
    GameObject& zone = MakeObject(world, "Zone", {0, 0, 0});
    auto& trigger = zone.AddComponent<BoxCollider>(Vector3{2});
    trigger.SetIsTrigger(true);
    trigger.SetEnabled(false);
    auto& heard = zone.AddComponent<Recorder>();
    MakeCrate(world, "Crate", {0, 0, 0}, true);
    RunSteps(world, 2);
    ASSERT_TRUE(heard.heard.empty());

    trigger.SetEnabled(true);
    EXPECT_TRUE(heard.heard.empty());  // nothing until the physics has stepped
    const long enabledAt = world.Time().FixedStepCount();
    RunSteps(world, 1);
    ASSERT_EQ(heard.Sequence(), std::vector<std::string>{"TriggerEnter:Crate"});
    EXPECT_EQ(heard.heard.front().step, enabledAt + 1);
}

TEST(PhysicsCallbacks, LeavingWhileOverlappingExitsAtOnceAndOnlyWhereSomeoneStillListens) {
    World world;
    GameObject& zone = MakeObject(world, "Zone", {0, 0, 0});
    zone.AddComponent<BoxCollider>(Vector3{4}).SetIsTrigger(true);
    auto& zoneHeard = zone.AddComponent<Recorder>();
    GameObject& a = MakeCrate(world, "A", {-1, 0, 0}, true);
    auto& aHeard = a.AddComponent<Recorder>();
    GameObject& b = MakeCrate(world, "B", {1, 0, 0}, true);
    auto& bHeard = b.AddComponent<Recorder>();
    GameObject& c = MakeCrate(world, "C", {0, 1, 0}, true);
    RunSteps(world, 2);
    ASSERT_EQ(zoneHeard.Count("TriggerEnter"), 3);

    // Collider disabled: its object's behaviours still listen and hear the exit as well.
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(zoneHeard.heard.back().what + ":" + zoneHeard.heard.back().other, "TriggerExit:A");
    EXPECT_EQ(aHeard.heard.back().what + ":" + aHeard.heard.back().other, "TriggerExit:Zone");

    // Object deactivated: only the zone hears it.
    const size_t bBefore = bHeard.heard.size();
    b.SetActive(false);
    EXPECT_EQ(zoneHeard.heard.back().what + ":" + zoneHeard.heard.back().other, "TriggerExit:B");
    EXPECT_EQ(bHeard.heard.size(), bBefore);

    // Destroyed: the exit comes when the destruction happens, at the end of the frame.
    world.Destroy(c);
    EXPECT_EQ(zoneHeard.Count("TriggerExit"), 2);
    world.Frame();
    EXPECT_EQ(zoneHeard.Count("TriggerExit"), 3);
    EXPECT_EQ(zoneHeard.heard.back().other, "C");

    // Enters and exits pair up for every crate, and nothing is heard from them afterwards.
    const size_t total = zoneHeard.heard.size();
    RunSteps(world, 3);
    EXPECT_EQ(zoneHeard.heard.size(), total);
    // Back on: a fresh enter at the next step.
    a.GetComponent<BoxCollider>()->SetEnabled(true);
    b.SetActive(true);
    RunSteps(world, 1);
    EXPECT_EQ(zoneHeard.Count("TriggerEnter"), 5);
}

TEST(PhysicsCallbacks, ObjectDestroyedInsideACallbackHearsNothingMoreThatStepAndCleansUpAfter) {
    World world;
    // A coin inside two zones at once; it destroys itself on the first enter it hears.
    GameObject& zone1 = MakeObject(world, "Zone1", {-0.5f, 0, 0});
    zone1.AddComponent<BoxCollider>(Vector3{2}).SetIsTrigger(true);
    auto& zone1Heard = zone1.AddComponent<Recorder>();
    GameObject& zone2 = MakeObject(world, "Zone2", {0.5f, 0, 0});
    zone2.AddComponent<BoxCollider>(Vector3{2}).SetIsTrigger(true);
    auto& zone2Heard = zone2.AddComponent<Recorder>();

    GameObject& coin = MakeObject(world, "Coin", {0, 0, 0});
    coin.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& coinChild = MakeObject(world, "CoinMesh", {0, 0, 0}, &coin.transform());
    coinChild.AddComponent<SphereCollider>(0.3f);
    auto& childHeard = coinChild.AddComponent<Recorder>();
    auto& coinHeard = coin.AddComponent<Recorder>();
    size_t coinHeardCount = 0, childHeardCount = 0;
    size_t zone1CountAtDestroy = 0, zone2CountAtDestroy = 0;
    coinHeard.onHeard = [&](const Heard&) {
        world.Destroy(coin);
        // Watch the rest of the step from the zones' side.
        zone1Heard.onHeard = [&](const Heard&) { coinHeardCount = coinHeard.heard.size(); };
        zone2Heard.onHeard = [&](const Heard&) {
            coinHeardCount = coinHeard.heard.size();
            childHeardCount = childHeard.heard.size();
        };
        zone1CountAtDestroy = zone1Heard.heard.size();
        zone2CountAtDestroy = zone2Heard.heard.size();
    };
    const Ref<GameObject> coinRef(coin);

    // The first zone's enter reaches the coin, which destroys itself; the second zone's enter in the same step
    // reaches the zone but no longer the coin or its child. At the end of the frame the coin goes and both zones
    // hear it leave.
    RunSteps(world, 1);
    EXPECT_FALSE(coinRef);
    EXPECT_EQ(zone1CountAtDestroy, 1u);
    EXPECT_EQ(zone2CountAtDestroy, 0u);
    EXPECT_EQ(coinHeardCount, 1u);
    EXPECT_EQ(childHeardCount, 1u);  // the child collider's own side heard the first enter
    EXPECT_EQ(zone1Heard.Sequence(), (std::vector<std::string>{"TriggerEnter:CoinMesh", "TriggerExit:CoinMesh"}));
    EXPECT_EQ(zone2Heard.Sequence(), (std::vector<std::string>{"TriggerEnter:CoinMesh", "TriggerExit:CoinMesh"}));
    RunSteps(world, 2);
    EXPECT_EQ(zone1Heard.heard.size(), 2u);
}

TEST(PhysicsCallbacks, DisablingAnotherColliderInsideACallbackDropsItsPendingCallbacks) {
    World world;
    GameObject& zone = MakeObject(world, "Zone", {0, 0, 0});
    zone.AddComponent<BoxCollider>(Vector3{4}).SetIsTrigger(true);
    auto& zoneHeard = zone.AddComponent<Recorder>();
    MakeCrate(world, "First", {-1, 0, 0}, true);
    GameObject& second = MakeCrate(world, "Second", {1, 0, 0}, true);
    auto& secondHeard = second.AddComponent<Recorder>();
    // On the first enter the zone switches the second crate off before its enter was sent.
    zoneHeard.onHeard = [&](const Heard& h) {
        if (h.other == "First") second.SetActive(false);
    };
    RunSteps(world, 1);
    EXPECT_EQ(zoneHeard.Sequence(), std::vector<std::string>{"TriggerEnter:First"});
    EXPECT_TRUE(secondHeard.heard.empty());
    RunSteps(world, 1);
    EXPECT_EQ(zoneHeard.Sequence(), (std::vector<std::string>{"TriggerEnter:First", "TriggerStay:First"}));
}

TEST(PhysicsCallbacks, TriggerFlagSwitchedAtRunTimeExitsOneKindAndEntersTheOther) {
    World world;
    MakeGround(world);
    GameObject& ball = MakeBall(world, "Ball", {0, 0.5f, 0});
    auto& heard = ball.AddComponent<Recorder>();
    world.RunFor(0.5);
    ASSERT_EQ(heard.Count("CollisionEnter"), 1);

    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    ball.GetComponent<Collider>()->SetIsTrigger(true);
    ball.transform().SetPosition({0, 0.45f, 0});  // well inside the floor's surface
    RunSteps(world, 1);
    EXPECT_EQ(heard.Count("CollisionExit"), 1);
    EXPECT_EQ(heard.Count("TriggerEnter"), 1);
}

}  // namespace
}  // namespace tidepool::engine
