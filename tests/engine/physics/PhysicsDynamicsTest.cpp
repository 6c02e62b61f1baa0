#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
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

constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;

class PositionProbe final : public Behaviour {
public:
    std::vector<Vector3> atStep;  // entry k: the pose after k steps

protected:
    void FixedUpdate() override { atStep.push_back(transform().Position()); }
};

TEST(PhysicsDynamics, ThrownBallFollowsTheParabolaAndLandsWhereItSays) {
    World world;
    MakeGround(world);
    const Vector3 start{0, 1.5f, 0}, launch{4, 6, 0};
    constexpr float radius = 0.5f;
    GameObject& ball = MakeBall(world, "Ball", start, radius);
    ball.GetComponent<Rigidbody>()->SetVelocity(launch);
    auto& probe = ball.AddComponent<PositionProbe>();
    auto& heard = ball.AddComponent<Recorder>();
    float landingX = 0;
    heard.onHeard = [&](const Heard& h) {
        if (h.what == "CollisionEnter") landingX = ball.transform().Position().x;
    };
    while (heard.Count("CollisionEnter") == 0 && world.Time().FixedTime() < 3.f) world.Frame();
    ASSERT_EQ(heard.Count("CollisionEnter"), 1);

    // In flight every step matches the fixed-step integration of the throw exactly (semi-implicit Euler:
    // the velocity takes the step's gravity first) and the continuous parabola to within that integrator's
    // known lead of g * t * dt / 2.
    ASSERT_GT(probe.atStep.size(), 50u);
    for (size_t n = 0; n + 1 < probe.atStep.size(); ++n) {
        const float t = static_cast<float>(n) * kStep;
        const float discreteY = start.y + launch.y * t - kG * kStep * kStep * static_cast<float>(n * (n + 1)) / 2;
        const float parabolaY = start.y + launch.y * t - kG * t * t / 2;
        EXPECT_NEAR(probe.atStep[n].x, launch.x * t, 1e-3f) << "step " << n;
        EXPECT_NEAR(probe.atStep[n].y, discreteY, 1e-3f) << "step " << n;
        EXPECT_NEAR(probe.atStep[n].y, parabolaY, kG * t * kStep / 2 + 1e-3f) << "step " << n;
        EXPECT_EQ(probe.atStep[n].z, 0.f);
    }
    // The parabola reaches resting height (centre one radius above the ground) at t* = 1.372 s, x* = 5.488.
    // Tolerance 0.2: the integrator lands about 0.07 early, and the contact is reported at the end of the step
    // in which it is found (one step of flight is 0.08).
    const float a = kG / 2, b = -launch.y, c = radius - start.y;
    const float landingTime = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    EXPECT_NEAR(landingX, launch.x * landingTime, 0.2f);
}

// A prop that a water jet knocks over: on contact it stops being a trigger and a kinematic body, and gets a push.
class KnockOver final : public Behaviour {
public:
    Vector3 force{0, 0, 1000};

    void OnTriggerEnter(Collider&) override {
        GetComponent<Collider>()->SetIsTrigger(false);
        auto* body = GetComponent<Rigidbody>();
        body->SetIsKinematic(false);
        body->AddForce(force);
    }
};

TEST(PhysicsDynamics, KinematicSwitchedToDynamicInsideACallbackTakesTheForce) {
    World world;
    GameObject& prop = MakeCrate(world, "Prop", {0, 5, 0}, /*kinematic*/ true, /*trigger*/ true);
    prop.GetComponent<Rigidbody>()->SetMass(10);
    prop.AddComponent<KnockOver>();
    GameObject& jet = MakeCrate(world, "Jet", {0, 5, -3}, true, true);

    RunSteps(world, 5);
    EXPECT_EQ(prop.transform().Position(), (Vector3{0, 5, 0}));  // kinematic: no gravity, no drift
    EXPECT_EQ(prop.GetComponent<Rigidbody>()->Velocity(), Vector3{0});

    jet.transform().SetPosition({0, 5, -0.5f});
    RunSteps(world, 1);  // the jet's contact switches the prop
    ASSERT_FALSE(prop.GetComponent<Rigidbody>()->IsKinematic());
    RunSteps(world, 1);  // the first step as a dynamic body: F / m * dt along z, gravity along y
    const Vector3 v = prop.GetComponent<Rigidbody>()->Velocity();
    EXPECT_NEAR(v.z, 1000.f / 10.f * kStep, 1e-4f);
    EXPECT_NEAR(v.y, -kG * kStep, 1e-4f);
    EXPECT_NEAR(prop.transform().Position().z, v.z * kStep, 1e-5f);
}

TEST(PhysicsDynamics, ForceModesAndTorqueModesHaveTheEnginesMeanings) {
    struct Case {
        ForceMode mode;
        float linear;   // velocity change from 10 N on 2 kg in one 0.02 s step
        float angular;  // angular velocity change from 10 N m on a 0.5 m, 2 kg sphere (I = 0.2)
    };
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2 * kStep, 10.f / 0.2f * kStep},
        {ForceMode::Acceleration, 10.f * kStep, 10.f * kStep},
        {ForceMode::Impulse, 10.f / 2, 10.f / 0.2f},
        {ForceMode::VelocityChange, 10.f, 10.f},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& ball = MakeBall(world, "Ball", {0, 0, 0});
        auto& body = *ball.GetComponent<Rigidbody>();
        body.SetMass(2);
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        body.AddForce({0, 0, 10}, c.mode);
        body.AddTorque({0, 10, 0}, c.mode);
        RunSteps(world, 1);
        EXPECT_NEAR(body.Velocity().z, c.linear, 1e-4f * std::max(1.f, c.linear)) << static_cast<int>(c.mode);
        EXPECT_NEAR(body.AngularVelocity().y, c.angular, 1e-4f * std::max(1.f, c.angular)) << static_cast<int>(c.mode);
        EXPECT_NEAR(ball.transform().Position().z, c.linear * kStep, 1e-5f * std::max(1.f, c.linear));
        // Continuous modes act for one step only.
        RunSteps(world, 1);
        EXPECT_NEAR(body.Velocity().z, c.linear, 1e-4f * std::max(1.f, c.linear));
    }
}

TEST(PhysicsDynamics, DragGravityAndConstraints) {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    EXPECT_EQ(physics.Gravity(), (Vector3{0, -9.81f, 0}));

    GameObject& sled = MakeBall(world, "Sled", {0, 0, 0});
    auto& sledBody = *sled.GetComponent<Rigidbody>();
    sledBody.SetUseGravity(false);
    sledBody.SetDrag(5);
    sledBody.SetVelocity({10, 0, 0});

    GameObject& faller = MakeBall(world, "Faller", {5, 0, 0});
    auto& fallerBody = *faller.GetComponent<Rigidbody>();

    GameObject& rail = MakeBall(world, "Rail", {10, 0, 0});
    auto& railBody = *rail.GetComponent<Rigidbody>();
    railBody.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);

    physics.SetGravity({0, -5, 0});
    railBody.AddForce({100, 0, 0}, ForceMode::VelocityChange);
    railBody.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    RunSteps(world, 1);
    // Drag divides the velocity by (1 + drag * dt) each step.
    EXPECT_NEAR(sledBody.Velocity().x, 10.f / (1 + 5 * kStep), 1e-4f);
    EXPECT_EQ(sledBody.Velocity().y, 0.f);
    // The new gravity applies from the next step, to every body that uses gravity.
    EXPECT_NEAR(fallerBody.Velocity().y, -5 * kStep, 1e-6f);
    EXPECT_NEAR(railBody.Velocity().y, -5 * kStep, 1e-6f);
    EXPECT_EQ(railBody.Velocity().x, 0.f);
    EXPECT_EQ(rail.transform().Position().x, 10.f);
    EXPECT_EQ(railBody.AngularVelocity(), Vector3{0});
    EXPECT_FLOAT_EQ(glm::abs(glm::dot(rail.transform().Rotation(), kIdentityRotation)), 1.f);

    fallerBody.SetUseGravity(false);
    const float before = fallerBody.Velocity().y;
    RunSteps(world, 1);
    EXPECT_FLOAT_EQ(fallerBody.Velocity().y, before);
}

TEST(PhysicsDynamics, MaterialsAverageFrictionAndBounciness) {
    World world;
    GameObject& ground = MakeGround(world);
    ground.GetComponent<Collider>()->SetMaterial({0.f, 1.f});
    // Slid at 3 m/s: with no friction at all it keeps going; with 0.5 combined it stops after v^2 / (2 mu g).
    GameObject& ice = MakeCrate(world, "Ice", {0, 0.5f, 0});
    ice.GetComponent<Collider>()->SetMaterial({0.f, 0.f});
    GameObject& rubber = MakeCrate(world, "Rubber", {0, 0.5f, 5});
    rubber.GetComponent<Collider>()->SetMaterial({1.f, 0.f});
    // Dropped from 2 m: full bounciness on both sides comes back up, none on one side halves it.
    GameObject& superBall = MakeBall(world, "SuperBall", {5, 2.5f, 0});
    superBall.GetComponent<Collider>()->SetMaterial({0.6f, 1.f});
    GameObject& clay = MakeBall(world, "Clay", {5, 2.5f, 5});
    clay.GetComponent<Collider>()->SetMaterial({0.6f, 0.f});
    world.RunFor(0.1);
    ice.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    rubber.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});

    float superPeak = 0, clayPeak = 0;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: both balls land at 0.64 s and rise
        world.Frame();
        if (world.Time().FixedTime() > 0.8f) {
            superPeak = std::max(superPeak, superBall.transform().Position().y - 0.5f);
            clayPeak = std::max(clayPeak, clay.transform().Position().y - 0.5f);
        }
    }
    EXPECT_NEAR(ice.GetComponent<Rigidbody>()->Velocity().x, 3.f, 1e-3f);
    EXPECT_NEAR(rubber.transform().Position().x, 9.f / (2 * 0.5f * kG), 0.1f);
    EXPECT_GT(superPeak, 1.6f);
    EXPECT_LT(clayPeak, 1.2f);
    EXPECT_GT(clayPeak, 0.3f);
}

TEST(PhysicsDynamics, SleepHoldsABodyUntilWokenOrPushed) {
    World world;
    GameObject& ball = MakeBall(world, "Ball", {0, 10, 0});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    RunSteps(world, 5);
    EXPECT_EQ(ball.transform().Position().y, 10.f);
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    RunSteps(world, 1);
    EXPECT_LT(ball.transform().Position().y, 10.f);

    body.Sleep();
    body.AddForce({0, 0, 1}, ForceMode::Impulse);
    RunSteps(world, 1);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(body.Velocity().z, 0.f);
}

TEST(PhysicsDynamics, TeleportByTransformKeepsVelocityAndMovePositionGivesKinematicsAVelocity) {
    World world;
    GameObject& ball = MakeBall(world, "Ball", {0, 0, 0});
    auto& ballBody = *ball.GetComponent<Rigidbody>();
    ballBody.SetUseGravity(false);
    ballBody.SetVelocity({1, 0, 0});
    RunSteps(world, 1);
    ball.transform().SetPosition({5, 0, 0});
    RunSteps(world, 1);
    EXPECT_NEAR(ball.transform().Position().x, 5 + kStep, 1e-5f);
    EXPECT_NEAR(ballBody.Velocity().x, 1.f, 1e-6f);

    MakeGround(world);
    GameObject& puck = MakeBall(world, "Puck", {0, 0.5f, 5});
    GameObject& paddle = MakeCrate(world, "Paddle", {-2, 0.5f, 5}, /*kinematic*/ true);
    auto& paddleBody = *paddle.GetComponent<Rigidbody>();
    for (int i = 1; i <= 60; ++i) {
        paddleBody.MovePosition({-2 + 3.f * kStep * static_cast<float>(i), 0.5f, 5});
        RunSteps(world, 1);
    }
    // The paddle moved at 3 m/s, its transform following each step, and shoved the puck along.
    EXPECT_NEAR(paddleBody.Velocity().x, 3.f, 1e-3f);
    EXPECT_NEAR(paddle.transform().Position().x, -2 + 3.f * kStep * 60, 1e-4f);
    EXPECT_GT(puck.transform().Position().x, 1.0f);

    // Turned the same way: the transform follows the move, and the body turns at the move's rate.
    paddleBody.MoveRotation(Quat::Euler(0, 9, 0));
    RunSteps(world, 1);
    EXPECT_LT(Quat::Angle(paddle.transform().Rotation(), Quat::Euler(0, 9, 0)), 0.01f);
    EXPECT_NEAR(paddleBody.AngularVelocity().y, 9 * Mathf::Deg2Rad / kStep, 1e-2f);
}

TEST(PhysicsDynamics, CollidersOnChildObjectsFormOneCompoundBody) {
    World world;
    MakeGround(world);
    GameObject& raft = MakeObject(world, "Raft", {0, 3, 0});
    auto& raftHeard = raft.AddComponent<Recorder>();
    GameObject& buoy = MakeObject(world, "Buoy", {-1, 3, 0}, &raft.transform());
    buoy.AddComponent<SphereCollider>(0.5f);
    GameObject& crate = MakeObject(world, "Crate", {1, 3, 0}, &raft.transform());
    crate.AddComponent<BoxCollider>();
    // A trigger inside its own body's crate: colliders of one body never meet each other.
    GameObject& sensor = MakeObject(world, "Sensor", {1, 3, 0}, &raft.transform());
    sensor.AddComponent<BoxCollider>(Vector3{0.5f}).SetIsTrigger(true);
    // The body comes last: the children already exist as static colliders and move over to it.
    auto& body = raft.AddComponent<Rigidbody>();
    body.SetMass(3);

    // Centre of mass by volume: sphere 0.524 at x = -1, unit box at x = +1.
    const float sphere = 4.f / 3.f * Mathf::PI * 0.125f;
    world.System<PhysicsWorld>().SyncTransforms();
    EXPECT_NEAR(body.WorldCenterOfMass().x, (1.f - sphere) / (1.f + sphere), 1e-4f);
    EXPECT_EQ(buoy.GetComponent<Collider>()->AttachedRigidbody(), &body);

    // It falls as one and rests on both children.
    world.RunFor(3.0);
    EXPECT_NEAR(raft.transform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(buoy.transform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.03f);
    std::vector<std::string> enters;
    for (const Heard& h : raftHeard.heard)
        if (h.what == "CollisionEnter") enters.push_back(h.firstContact.thisCollider->gameObject().Name());
    std::sort(enters.begin(), enters.end());
    EXPECT_EQ(enters, (std::vector<std::string>{"Buoy", "Crate"}));
    EXPECT_EQ(raftHeard.Count("TriggerEnter"), 0);

    PhysicsWorld& physics = world.System<PhysicsWorld>();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Ray{{1, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, crate.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.transform, &raft.transform());

    // Taking the first child away keeps the other one working.
    world.Destroy(buoy);
    world.Frame();
    ASSERT_TRUE(physics.Raycast(Ray{{1, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, crate.GetComponent<Collider>());
    ASSERT_TRUE(physics.Raycast(Ray{{-1, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Ground");
}

TEST(PhysicsDynamics, ReparentingMovesAColliderOntoABodyAndOffItAgain) {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    GameObject& boat = MakeCrate(world, "Boat", {0, 0, 0});
    boat.GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& girl = MakeObject(world, "Girl", {3, 0, 0});
    auto& girlCollider = girl.AddComponent<SphereCollider>(0.5f);
    RunSteps(world, 1);
    EXPECT_EQ(girlCollider.AttachedRigidbody(), nullptr);

    // On board: the girl's collider rides with the boat's body.
    girl.transform().SetParent(&boat.transform());
    boat.GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
    RunSteps(world, 10);
    EXPECT_EQ(girlCollider.AttachedRigidbody(), boat.GetComponent<Rigidbody>());
    EXPECT_NEAR(girl.transform().Position().z, 10 * kStep, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Ray{{3, 5, girl.transform().Position().z}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, &girlCollider);
    EXPECT_EQ(hit.rigidbody, boat.GetComponent<Rigidbody>());

    // Off again: static where she was left, while the boat sails on.
    girl.transform().SetParent(nullptr);
    const float leftAt = girl.transform().Position().z;
    RunSteps(world, 10);
    EXPECT_EQ(girlCollider.AttachedRigidbody(), nullptr);
    ASSERT_TRUE(physics.Raycast(Ray{{3, 5, leftAt}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, &girlCollider);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The boat's body removed, its collider stays behind as a static one where the boat stopped.
    world.Destroy(*boat.GetComponent<Rigidbody>());
    world.Frame();
    ASSERT_EQ(boat.GetComponent<Rigidbody>(), nullptr);
    const float stoppedAt = boat.transform().Position().z;
    RunSteps(world, 5);
    EXPECT_EQ(boat.transform().Position().z, stoppedAt);
    ASSERT_TRUE(physics.Raycast(Ray{{0, 5, stoppedAt}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, boat.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST(PhysicsDynamics, NestedBodiesMoveIndependentlyOfTheirParents) {
    World world;
    // The child's body is registered before its parent's: write-back order must still put parents first.
    GameObject& torso = MakeObject(world, "Torso", {0, 5, 0});
    GameObject& head = MakeObject(world, "Head", {0, 6, 0}, &torso.transform());
    head.AddComponent<SphereCollider>(0.3f);
    auto& headBody = head.AddComponent<Rigidbody>();
    headBody.SetUseGravity(false);
    headBody.SetVelocity({1, 0, 0});
    torso.AddComponent<BoxCollider>();
    torso.AddComponent<Rigidbody>();
    RunSteps(world, 25);
    const float t = 25 * kStep;
    EXPECT_NEAR(torso.transform().Position().y, 5 - kG * kStep * kStep * 25 * 26 / 2, 1e-3f);
    EXPECT_NEAR(head.transform().Position().y, 6.f, 1e-4f);
    EXPECT_NEAR(head.transform().Position().x, t, 1e-4f);
    EXPECT_NEAR(headBody.Velocity().x, 1.f, 1e-5f);
}

// A pile of boxes, spheres and capsules dropped onto the ground, turned a little each.
void BuildPile(World& world, std::vector<Transform*>& bodies) {
    MakeGround(world);
    for (int i = 0; i < 24; ++i) {
        const float x = static_cast<float>(i % 3) * 0.7f - 0.7f;
        const float z = static_cast<float>((i / 3) % 2) * 0.7f;
        GameObject& go = MakeObject(world, "Piece" + std::to_string(i), {x, 1.f + 0.8f * static_cast<float>(i), z});
        go.transform().SetEulerAngles({static_cast<float>(i) * 13.f, static_cast<float>(i) * 29.f, 7.f});
        switch (i % 3) {
            case 0: go.AddComponent<BoxCollider>(Vector3{0.6f, 0.4f, 0.5f}); break;
            case 1: go.AddComponent<SphereCollider>(0.3f); break;
            default: go.AddComponent<CapsuleCollider>(0.2f, 0.8f, CapsuleCollider::Axis::X); break;
        }
        go.AddComponent<Rigidbody>().SetMass(1.f + static_cast<float>(i % 4));
        go.AddComponent<Recorder>();
        bodies.push_back(&go.transform());
    }
}

TEST(PhysicsDynamics, SameSceneAndInputsEndInBitwiseIdenticalPosesAndCallbacks) {
    auto run = [](std::vector<Vector3>& positions, std::vector<Quaternion>& rotations, std::vector<std::string>& log) {
        World world;
        std::vector<Transform*> bodies;
        BuildPile(world, bodies);
        world.RunFor(4.0);
        for (Transform* t : bodies) {
            positions.push_back(t->Position());
            rotations.push_back(t->Rotation());
            for (const std::string& s : t->gameObject().GetComponent<Recorder>()->Sequence()) log.push_back(s);
        }
    };
    std::vector<Vector3> p1, p2;
    std::vector<Quaternion> r1, r2;
    std::vector<std::string> log1, log2;
    run(p1, r1, log1);
    run(p2, r2, log2);
    ASSERT_EQ(p1.size(), p2.size());
    EXPECT_EQ(std::memcmp(p1.data(), p2.data(), p1.size() * sizeof(Vector3)), 0);
    EXPECT_EQ(std::memcmp(r1.data(), r2.data(), r1.size() * sizeof(Quaternion)), 0);
    EXPECT_EQ(log1, log2);
    // The pile did settle into contact with the ground and each other.
    EXPECT_GT(log1.size(), 100u);
    for (const Vector3& p : p1) EXPECT_LT(p.y, 6.f);
}

}  // namespace
}  // namespace tidepool::engine
