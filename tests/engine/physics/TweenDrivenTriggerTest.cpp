#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/tween/TweenSystem.h"

namespace tidepool::engine::physics_test {
namespace {

// A patrol tween (as the mini-games move their sharks) carries a kinematic trigger through a kinematic
// swimmer and back: every pass is one enter and one exit, heard by both sides.
TEST(PhysicsTriggers, KinematicObjectsMovedByATweenEnterAndExitOncePerPass) {
    World world;
    GameObject& shark = MakeObject(world, "Shark", {-4, 0, 0});
    shark.AddComponent<Rigidbody>().SetIsKinematic(true);
    shark.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& sharkHeard = shark.AddComponent<Recorder>();
    GameObject& swimmer = MakeBall(world, "Swimmer", {0, 0, 0}, 0.5f, /*kinematic*/ true);
    auto& swimmerHeard = swimmer.AddComponent<Recorder>();

    world.System<TweenSystem>().MoveX(shark, 4.f, 1.f).SetLoopPingPong(2);  // 2 round trips = 4 passes
    world.RunFrames(60 * 4 + 10);
    EXPECT_EQ(sharkHeard.Count("TriggerEnter"), 4);
    EXPECT_EQ(sharkHeard.Count("TriggerExit"), 4);
    EXPECT_EQ(swimmerHeard.Count("TriggerEnter"), 4);
    EXPECT_EQ(swimmerHeard.Count("TriggerExit"), 4);
    EXPECT_GT(swimmerHeard.Count("TriggerStay"), 0);
}

}  // namespace
}  // namespace tidepool::engine::physics_test
