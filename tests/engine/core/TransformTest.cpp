/*
 * Checks the pose maths of objects in a hierarchy, where +Z is forward and +Y is up. The tests set
 * local or world values on one transform and read the derived ones back, from the same transform
 * or from a child, against results worked out by hand. The last test covers sibling order and
 * lookup by path.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {
namespace {

// Compares axis by axis, so a failure shows which one is off. Callers widen the tolerance for
// angles, which lose more precision on the way through a quaternion.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, ChildPoseComposesParentTranslationRotationAndScale) {
    World world;
    Transform& parent = world.MainScene().CreateGameObject("p").transform();
    Transform& child = world.MainScene().CreateGameObject("c", &parent).transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});  // +Z turns towards +X
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to
    // (2, 0, 0) and moves to (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    // Moving the parent moves the cached child.
    parent.SetPosition({0, 5, 0});
    ExpectNear(child.Position(), {2, 5, 0});
}

TEST(Transform, ReparentingKeepsWorldPoseUnlessAskedNotTo) {
    World world;
    Transform& a = world.MainScene().CreateGameObject("a").transform();
    Transform& b = world.MainScene().CreateGameObject("b").transform();
    Transform& item = world.MainScene().CreateGameObject("item").transform();
    a.SetPosition({1, 2, 3});
    a.SetEulerAngles({0, 0, 45});
    b.SetPosition({-4, 0, 0});
    b.SetLocalScale({1, 2, 1});
    item.SetPosition({5, 5, 5});
    item.SetEulerAngles({10, 20, 30});
    // By default SetParent keeps the world pose and works out new local values to match.
    item.SetParent(&a);
    ExpectNear(item.Position(), {5, 5, 5});
    ExpectNear(item.EulerAngles(), {10, 20, 30}, 1e-3f);
    item.SetParent(&b);
    ExpectNear(item.Position(), {5, 5, 5});
    ExpectNear(item.LossyScale(), {1, 1, 1});
    item.SetParent(nullptr);
    ExpectNear(item.Position(), {5, 5, 5});
    item.SetParent(&b, false);
    ExpectNear(item.LocalPosition(), {5, 5, 5});
    // With false the local values stay and the world position follows b: 5 * 1 - 4 = 1, 5 * 2 =
    // 10, and 5.
    ExpectNear(item.Position(), {1, 10, 5});
    // The item is now a child of b, so this would close a loop in the hierarchy.
    EXPECT_THROW(b.SetParent(&item), std::invalid_argument);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    // Each case: Euler angles and where they send +Z (forward) and +Y (up).
    struct Case {
        Vector3 euler, forward, up;
    };
    // The mixed cases fix the order. For (90, 90, 0), X first sends forward to -Y, which the Y
    // turn leaves alone; with Y first it would end at +X.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quat::Euler(c.euler);
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(q * Vec3::forward, c.forward);
        ExpectNear(q * Vec3::up, c.up);
    }
    // Several Euler triples can describe one rotation. These have X below 90 and all parts from 0
    // to 360, and they come back in the same form.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 5, 270}, Vector3{80, 190, 1}}) {
        ExpectNear(Quat::EulerAngles(Quat::Euler(e)), e, 1e-2f);
    }
}

TEST(Transform, LookAtAndLookRotation) {
    World world;
    Transform& t = world.MainScene().CreateGameObject("eye").transform();
    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -10});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    // Straight down lies along the vertical axis, where +Y gives no heading, so only the forward
    // direction is checked.
    ExpectNear(Quat::LookRotation({0, -1, 0}) * Vec3::forward, {0, -1, 0});
}

TEST(Transform, SiblingOrderAndPathFind) {
    World world;
    Transform& root = world.MainScene().CreateGameObject("root").transform();
    Transform& a = world.MainScene().CreateGameObject("a", &root).transform();
    Transform& b = world.MainScene().CreateGameObject("b", &root).transform();
    world.MainScene().CreateGameObject("leaf", &b);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    // Moving b to the front pushes a back to index 1.
    b.SetSiblingIndex(0);
    EXPECT_EQ(&root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // Each part of the path names a direct child of the one before, so leaf is found under b but
    // not under a.
    EXPECT_NE(root.Find("b/leaf"), nullptr);
    EXPECT_EQ(root.Find("a/leaf"), nullptr);
}

}  // namespace
}  // namespace tidepool::engine
