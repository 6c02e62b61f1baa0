/*
 * Checks ray and sphere queries of the physics world against shapes whose positions give the
 * answers by plain arithmetic. The fixture lines up colliders along +z, and its tests fire one
 * shared ray down that row or start new rays and spheres inside it. They cover order, distances,
 * layer masks, trigger handling, transforms changed without a simulation step, and disabled
 * colliders. The last test builds its own small scene and sends pointer positions through
 * PhysicsRaycaster, which turns them into rays and appends what it hits to the caller's list.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace tidepool::engine {
namespace {

using physics_test::MakeObject;

// Builds the eight corners of a cube centred on the origin. Bits 0, 1 and 2 of the index pick the
// sign of x, y and z, so i = 5 (binary 101) gives (half, -half, half).
std::vector<Vector3> CubePoints(float half) {
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
    return points;
}

// A row of shapes along +z, each with its face towards the ray at a known distance from z = -10.
class RaycastRow : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so Add can already use the world.
    // GoogleTest constructs a fresh fixture for each test, so a test may move or disable these
    // shapes without affecting another one.
    RaycastRow() {
        ignored = &Add("IgnoredBox", -5).AddComponent<BoxCollider>();
        ignored->gameObject().SetLayer(Layers::kIgnoreRaycast);
        trigger = &Add("Trigger", -3).AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        box = &Add("Box", 0).AddComponent<BoxCollider>();
        box->gameObject().SetLayer(8);
        sphere = &Add("Sphere", 4).AddComponent<SphereCollider>(0.5f);
        // The height of 2 includes the round caps and lies along the ray, so the near tip is at z
        // = 8 - 1 = 7, which is 17 from the ray's origin.
        capsule = &Add("Capsule", 8).AddComponent<CapsuleCollider>(0.25f, 2.f, CapsuleCollider::Axis::Z);
        mesh = &Add("Mesh", 12).AddComponent<MeshCollider>(CubePoints(0.5f));
        // Scaled twice: its face is one unit nearer than a unit shape's.
        GameObject& big = Add("BigSphere", 20);
        big.transform().SetLocalScale(Vector3{2});
        bigSphere = &big.AddComponent<SphereCollider>(0.5f);
    }

    GameObject& Add(const std::string& name, float z) { return MakeObject(world, name, {0, 0, z}); }

    // Turns hits into object names and keeps their order, so one comparison checks both the
    // contents and the sorting, and a failure prints readable names.
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) const {
        std::vector<std::string> names;
        for (const RaycastHit& h : hits) names.push_back(h.collider->gameObject().Name());
        return names;
    }

    World world;
    // Has to stay below world, because members are initialised in declaration order and this
    // reference is obtained from it.
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    const Ray ray{{0, 0, -10}, {0, 0, 2}};  // direction need not be unit length
    Collider *ignored, *trigger, *box, *sphere, *capsule, *mesh, *bigSphere;
};

TEST_F(RaycastRow, RaycastAllIsSortedAndExactAndSkipsIgnoreRaycastByDefault) {
    const std::vector<RaycastHit> hits = physics.RaycastAll(ray);
    ASSERT_EQ(Names(hits),
              (std::vector<std::string>{"Trigger", "Box", "Sphere", "Capsule", "Mesh", "BigSphere"}));
    // Each value is the near face's z plus 10. The trigger at z = -3 has its face at -3.5, giving
    // 6.5, and the big sphere has its face at 20 - 1 = 19, giving 29.
    const float distances[] = {6.5f, 9.5f, 13.5f, 17.f, 21.5f, 29.f};
    for (size_t i = 0; i < hits.size(); ++i) {
        // Distance is in world units, not multiples of the direction vector. That vector has
        // length 2, so an unnormalised result for the trigger would be 3.25 instead of 6.5.
        EXPECT_NEAR(hits[i].distance, distances[i], 2e-3f) << Names(hits)[i];
        EXPECT_NEAR(hits[i].point.z, distances[i] - 10.f, 2e-3f) << Names(hits)[i];
        // The ray travels along +z, so a face turned towards it has a normal along -z.
        EXPECT_NEAR(hits[i].normal.z, -1.f, 1e-3f) << Names(hits)[i];
        EXPECT_EQ(hits[i].transform, &hits[i].collider->transform());
        EXPECT_EQ(hits[i].rigidbody, nullptr);
    }
    // With all layers in the mask the box at z = -5 becomes the nearest hit, which shows that the
    // layer alone kept it out of the default query above.
    EXPECT_EQ(Names(physics.RaycastAll(ray, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers)).front(),
              "IgnoredBox");
}

TEST_F(RaycastRow, NearestHitFollowsTriggerInteractionLayerMaskAndDistance) {
    struct Case {
        const char* what;
        float maxDistance;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        bool queriesHitTriggers;
        const char* expected;  // null: no hit
    };
    // Clears bit 8, the layer the fixture gives to the box, and leaves the other default layers
    // set.
    const uint32_t notBox = PhysicsWorld::kDefaultRaycastLayers & ~(1u << 8);
    // The trigger's face is 6.5 from the origin, so the limits 6 and 6.6 fall just short of it and
    // just past it. The rows that skip triggers expect the box, or the sphere once the box's layer
    // is masked out as well.
    const Case cases[] = {
        {"triggers hit by default", PhysicsWorld::kInfinity, PhysicsWorld::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, true, "Trigger"},
        {"triggers ignored on request", PhysicsWorld::kInfinity, PhysicsWorld::kDefaultRaycastLayers,
         QueryTriggerInteraction::Ignore, true, "Box"},
        {"global switch off", PhysicsWorld::kInfinity, PhysicsWorld::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, false, "Box"},
        {"collide overrides the switch", PhysicsWorld::kInfinity, PhysicsWorld::kDefaultRaycastLayers,
         QueryTriggerInteraction::Collide, false, "Trigger"},
        {"all layers", PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers, QueryTriggerInteraction::UseGlobal, true,
         "IgnoredBox"},
        {"mask without the box's layer", PhysicsWorld::kInfinity, notBox, QueryTriggerInteraction::Ignore, true,
         "Sphere"},
        {"short ray", 6.f, PhysicsWorld::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, nullptr},
        {"just long enough", 6.6f, PhysicsWorld::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true,
         "Trigger"},
    };
    for (const Case& c : cases) {
        // The switch is state of the physics world and outlasts a query, so it is set again for
        // every row.
        physics.SetQueriesHitTriggers(c.queriesHitTriggers);
        RaycastHit hit;
        const bool found = physics.Raycast(ray, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr) << c.what;
        // EXPECT_EQ does not end the test on a mismatch, so this keeps a failed row from reading a
        // collider that was not filled in or comparing a name with null.
        if (found && c.expected) {
            EXPECT_EQ(hit.collider->gameObject().Name(), c.expected) << c.what;
        }
        // The overload without a hit result has to give the same yes or no for the same filters.
        EXPECT_EQ(physics.Raycast(ray, c.maxDistance, c.mask, c.triggers), found) << c.what;
    }
}

TEST_F(RaycastRow, RayStartingInsideAColliderDoesNotReportIt) {
    // From inside the box, the sphere, the capsule and a body's compound: the next shape along is the hit.
    sphere->gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    // The box spans z from -0.5 to 0.5, the sphere 3.5 to 4.5 and the capsule 7 to 9, so each
    // start lies inside one of them. Two starts are in the sphere, at its centre and 0.2 before
    // it, because that is the shape that now belongs to a body.
    const std::pair<float, Collider*> cases[] = {{0.2f, sphere}, {4.f, capsule}, {8.5f, mesh}, {3.8f, capsule}};
    for (const auto& [z, next] : cases) {
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(Ray{{0, 0, z}, {0, 0, 1}}, hit)) << z;
        EXPECT_EQ(hit.collider, next) << z;
    }
}

TEST_F(RaycastRow, QueriesSeeTransformsMovedSinceTheLastStepAndDisabledCollidersAreGone) {
    // No frame is run between the move and the query, so the query itself has to pick up the new
    // transform. The face is now at z = -8.5, which is 1.5 from the origin.
    box->transform().SetPosition({0, 0, -8});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(ray, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 1.5f, 2e-3f);

    // Scaled along z by a tween: the shape follows.
    box->transform().SetPosition({0, 0, 0});
    // The unit box now reaches 2 either way along z, so its face is at z = -2 and the distance is
    // 8. The trigger's face at 6.5 would be nearer, hence the query that ignores triggers.
    box->transform().SetLocalScale({1, 1, 4});
    ASSERT_TRUE(physics.Raycast(ray, hit, PhysicsWorld::kInfinity, PhysicsWorld::kDefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 8.f, 2e-3f);

    // Takes colliders out in two ways, by disabling the component and by deactivating the whole
    // object. With both gone the default query, triggers included, reaches the sphere.
    box->SetEnabled(false);
    trigger->gameObject().SetActive(false);
    ASSERT_TRUE(physics.Raycast(ray, hit));
    EXPECT_EQ(hit.collider, sphere);
}

TEST_F(RaycastRow, OverlapSphereListsWhatItTouchesInRegistrationOrder) {
    const auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (const Collider* c : found) out.push_back(c->gameObject().Name());
        return out;
    };
    // Centre between the box (face at z = 0.5) and the sphere (face at z = 3.5): radius 1.6 reaches both.
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 2}, 1.6f)), (std::vector<std::string>{"Box", "Sphere"}));
    // Both faces are 1.5 away from the centre, so 1.4 falls short of each of them while 1.6 above
    // reaches both.
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 2}, 1.4f)), std::vector<std::string>{});
    // Unlike a default raycast, the default overlap mask includes the ignore-raycast layer. Both
    // boxes have a face 0.5 from the centre, so distance cannot decide the order and the one added
    // first is listed first.
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, -4}, 1.2f)), (std::vector<std::string>{"IgnoredBox", "Trigger"}));
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, -4}, 1.2f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore)),
              std::vector<std::string>{"IgnoredBox"});
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 2}, 1.6f, 1u << 8)), std::vector<std::string>{"Box"});
}

TEST(PhysicsRaycaster, ReportsTheNearestColliderUnderThePointerThroughTheGivenRay) {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    // A camera looking down +z from z = -10; 100 pixels to a unit.
    auto screenPointToRay = [](Vector2 screen) { return Ray{{screen.x / 100.f, screen.y / 100.f, -10}, {0, 0, 1}}; };
    GameObject& front = MakeObject(world, "Front", {1, 1, 0});
    front.AddComponent<BoxCollider>();
    GameObject& back = MakeObject(world, "Back", {1, 1, 5});
    back.AddComponent<SphereCollider>(2.f);
    back.SetLayer(9);

    PhysicsRaycaster raycaster(physics, screenPointToRay, 3);
    EXPECT_EQ(raycaster.Priority(), 3);
    PointerEventData pointer;
    pointer.position = {100, 100};
    std::vector<RaycastResult> results;
    raycaster.Raycast(pointer, results);
    // One result although the ray passes through both objects: the sphere behind the box is not
    // reported.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject.get(), &front);
    EXPECT_NEAR(results[0].distance, 9.5f, 2e-3f);
    EXPECT_NEAR(results[0].worldPosition.z, -0.5f, 2e-3f);
    EXPECT_NEAR(results[0].worldNormal.z, -1.f, 1e-3f);
    EXPECT_EQ(results[0].screenPosition, pointer.position);

    // Beside the front box only the big sphere is under the pointer.
    pointer.position = {100, 250};
    results.clear();
    raycaster.Raycast(pointer, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject.get(), &back);

    // The event mask leaves the sphere's layer out; nothing is appended where nothing is hit.
    raycaster.SetEventMask(PhysicsWorld::kDefaultRaycastLayers & ~(1u << 9));
    results.clear();
    raycaster.Raycast(pointer, results);
    EXPECT_TRUE(results.empty());
    pointer.position = {100, 100};
    raycaster.Raycast(pointer, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject.get(), &front);
}

}  // namespace
}  // namespace tidepool::engine
