#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace tidepool::engine {
namespace {

void ExpectNear(Vector3 expected, Vector3 actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

TEST(MeshRenderer, WorldBoundsFollowThePrimitiveAndTheTransform) {
    struct Case {
        PrimitiveMesh mesh;
        Vector3 position, euler, scale;
        Vector3 center, size;
    };
    const float diagonal = std::sqrt(2.f);
    const Case cases[] = {
        {PrimitiveMesh::Cube, Vec3::zero, Vec3::zero, Vec3::one, Vec3::zero, {1, 1, 1}},
        {PrimitiveMesh::Sphere, {1, 2, 3}, Vec3::zero, {2, 2, 2}, {1, 2, 3}, {2, 2, 2}},
        {PrimitiveMesh::Cylinder, Vec3::zero, Vec3::zero, Vec3::one, Vec3::zero, {1, 2, 1}},
        {PrimitiveMesh::Capsule, {0, 1, 0}, {0, 0, 90}, Vec3::one, {0, 1, 0}, {2, 1, 1}},  // lying on its
                                                                                           // side
        {PrimitiveMesh::Plane, Vec3::zero, Vec3::zero, {0.5f, 1, 0.2f}, Vec3::zero, {5, 0, 2}},
        {PrimitiveMesh::Quad, Vec3::zero, {90, 0, 0}, Vec3::one, Vec3::zero, {1, 0, 1}},  // flat on the
                                                                                          // ground
        // A non-uniformly scaled cube turned a quarter about Y swaps its x and z sizes.
        {PrimitiveMesh::Cube, {1, 2, 3}, {0, 90, 0}, {2, 1, 1}, {1, 2, 3}, {1, 1, 2}},
        // Turned 45 degrees, the box around it grows to the diagonal.
        {PrimitiveMesh::Cube, Vec3::zero, {0, 45, 0}, Vec3::one, Vec3::zero, {diagonal, 1, diagonal}},
    };
    World world;
    for (const Case& c : cases) {
        GameObject& go = world.MainScene().CreateGameObject("Mesh");
        go.transform().SetPosition(c.position);
        go.transform().SetEulerAngles(c.euler);
        go.transform().SetLocalScale(c.scale);
        const Bounds bounds = go.AddComponent<MeshRenderer>(c.mesh).WorldBounds();
        ExpectNear(c.center, bounds.center);
        ExpectNear(c.size, bounds.Size());
    }
}

TEST(MeshRenderer, BoundsPickThroughACameraRay) {
    World world;
    GameObject& camObject = world.MainScene().CreateGameObject("Camera");
    camObject.transform().SetPosition({0, 10, -10});
    camObject.transform().SetEulerAngles({45, 0, 0});
    Camera& cam = camObject.AddComponent<Camera>();
    GameObject& box = world.MainScene().CreateGameObject("Box");
    box.transform().SetPosition({0, 0.5f, 0});
    const Bounds bounds = box.AddComponent<MeshRenderer>().WorldBounds();

    float distance = 0;
    const Ray centre = cam.ScreenPointToRay(Vector2{270, 480});
    ASSERT_TRUE(bounds.IntersectRay(centre, distance));
    // The ray down the middle runs along y = -z and enters the box through its front face.
    ExpectNear({0, 0.5f, -0.5f}, centre.GetPoint(distance));
    EXPECT_FALSE(bounds.IntersectRay(cam.ScreenPointToRay(Vector2{0, 0}), distance));
    // Parallel to a face and outside it, or pointing away: no hit; from inside: at once.
    EXPECT_FALSE(bounds.IntersectRay({{0, 2, -5}, Vec3::forward}, distance));
    EXPECT_FALSE(bounds.IntersectRay({{0, 0.5f, -5}, Vec3::back}, distance));
    ASSERT_TRUE(bounds.IntersectRay({{0, 0.5f, 0}, Vec3::right}, distance));
    EXPECT_EQ(0.f, distance);

    Bounds grown = bounds;
    grown.Encapsulate({3, 0, 0});
    ExpectNear({-0.5f, 0, -0.5f}, grown.Min());
    ExpectNear({3, 1, 0.5f}, grown.Max());
    EXPECT_TRUE(grown.Contains({2.9f, 0.5f, 0}));
    EXPECT_FALSE(bounds.Contains({2.9f, 0.5f, 0}));
    EXPECT_TRUE(grown.Intersects(Bounds{{3.4f, 0, 0}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_FALSE(bounds.Intersects(Bounds{{3.4f, 0, 0}, {0.5f, 0.5f, 0.5f}}));
}

}  // namespace
}  // namespace tidepool::engine
