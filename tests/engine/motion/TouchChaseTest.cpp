/*
 * Drives a physics body with simulated touches and checks where it ends up. A camera looking
 * straight down turns world points into screen positions, which go to the event system as pointer
 * events; the chase then steers the boat's Rigidbody over the following frames. The fixture builds
 * camera, water and boat, and the tests alternate pointer events with runs of frames.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/motion/TouchChase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

namespace tidepool::engine {
namespace {

// The initialisers run in declaration order. MakeBoat hands the address of camera to the chase, so
// camera has to come before boat, and chase is looked up on the finished boat.
struct ChaseScene : ::testing::Test {
    World world;
    Camera& camera = MakeCamera();
    GameObject& boat = MakeBoat();
    TouchChase& chase = *boat.GetComponent<TouchChase>();

    Camera& MakeCamera() {
        GameObject& go = world.MainScene().CreateGameObject("camera");
        go.transform().SetPosition({0, 20, 0});
        go.transform().SetEulerAngles({90, 0, 0});  // looking straight down
        return go.AddComponent<Camera>();
    }
    GameObject& MakeBoat() {
        GameObject& ground = world.MainScene().CreateGameObject("water");
        // The box is 1 high and centred at -0.5, so its top lies at 0 and the sphere of radius 0.5
        // at y 0.5 just rests on it.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>(Vector3{100, 1, 100});
        GameObject& go = world.MainScene().CreateGameObject("boat");
        go.transform().SetPosition({0, 0.5f, 0});
        go.AddComponent<SphereCollider>(0.5f);
        go.AddComponent<Rigidbody>();
        go.AddComponent<TouchChase>().SetCamera(&camera);
        return go;
    }
    Vector2 ScreenOf(Vector3 p) const {
        const Vector3 s = camera.WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    float PlanarDistance(Vector3 a, Vector3 b) const { return glm::length(Vector2{a.x - b.x, a.z - b.z}); }
};

TEST_F(ChaseScene, BodyFollowsTheFingerOnThePlaneAndStopsWhenReleased) {
    auto& events = world.System<EventSystem>();
    const Vector3 goal{4, 0.5f, 3};
    events.PointerDown(0, ScreenOf(goal));
    world.RunFrames(120);
    EXPECT_TRUE(chase.IsChasing());
    EXPECT_LT(PlanarDistance(boat.transform().Position(), goal), 0.1f);
    // Drag: the target moves with the finger.
    const Vector3 next{-3, 0.5f, 1};
    events.PointerMove(0, ScreenOf(next));
    world.RunFrames(120);
    EXPECT_LT(PlanarDistance(boat.transform().Position(), next), 0.1f);
    events.PointerUp(0, ScreenOf(next));
    events.PointerDown(0, ScreenOf(next));  // a quick tap elsewhere after release starts a new chase
    events.PointerUp(0, ScreenOf(next));
    world.RunFrames(60);
    EXPECT_FALSE(chase.IsChasing());
    // The product drops the vertical part, so only drift along the water counts.
    EXPECT_LT(glm::length(boat.GetComponent<Rigidbody>()->Velocity() * Vector3{1, 0, 1}), 1e-3f);
}

TEST_F(ChaseScene, TopSpeedCapsTheChaseAndDisabledChaseLeavesTheBodyAlone) {
    chase.SetMaxSpeed(2.f);
    auto& events = world.System<EventSystem>();
    events.PointerDown(0, ScreenOf({8, 0.5f, 0}));
    world.RunFrames(60);  // one second at 2 units/s
    // The target is 8 away, so it is the cap and not the goal that decides where the boat is after
    // a second.
    EXPECT_NEAR(boat.transform().Position().x, 2.f, 0.3f);
    events.PointerUp(0, ScreenOf({8, 0.5f, 0}));
    world.RunFrames(30);
    chase.SetEnabled(false);
    const Vector3 parked = boat.transform().Position();
    // A touch on the far side: a chase still active would carry the boat up to 2 units in this
    // second, far over the 0.05 allowed.
    events.PointerDown(0, ScreenOf({-8, 0.5f, 0}));
    world.RunFrames(60);
    EXPECT_LT(PlanarDistance(boat.transform().Position(), parked), 0.05f);
}

}  // namespace
}  // namespace tidepool::engine
