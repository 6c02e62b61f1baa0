#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 expected, Vector3 actual, float tolerance = kTolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The default screen is 540 x 960, so the aspect is 0.5625 unless a test changes it.
class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(Vector3 position, Vector3 euler = Vec3::zero) {
        GameObject& go = world.MainScene().CreateGameObject("Camera");
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }

    World world;
};

TEST_F(CameraTest, PerspectivePointToScreenAndBack) {
    Camera& cam = MakeCamera(Vec3::zero);
    cam.SetFieldOfView(90.f);
    // At depth 4 the view is 8 tall and 4.5 wide.
    ExpectNear({390.f, 720.f, 4.f}, cam.WorldToScreenPoint({1.f, 2.f, 4.f}));
    ExpectNear({0.72222f, 0.75f, 4.f}, cam.WorldToViewportPoint({1.f, 2.f, 4.f}));
    ExpectNear({1.f, 2.f, 4.f}, cam.ScreenToWorldPoint({390.f, 720.f, 4.f}));

    // The same through a turned and moved camera.
    Camera& turned = MakeCamera({3.f, 1.f, -2.f}, {20.f, -35.f, 10.f});
    turned.SetFieldOfView(50.f);
    const Vector3 point{-1.5f, 2.f, 7.f};
    const Vector3 screen = turned.WorldToScreenPoint(point);
    ExpectNear(point, turned.ScreenToWorldPoint(screen), 1e-3f);
    EXPECT_NEAR(glm::dot(point - Vector3{3.f, 1.f, -2.f}, turned.transform().Forward()), screen.z,
                kTolerance);
}

TEST_F(CameraTest, OrthographicPointToScreenAndBack) {
    Camera& cam = MakeCamera({0.f, 0.f, -10.f});
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(5.f);
    // The view is 10 tall and 5.625 wide at every depth; z is the distance from the camera.
    ExpectNear({405.f, 720.f, 10.f}, cam.WorldToScreenPoint({1.40625f, 2.5f, 0.f}));
    ExpectNear({1.40625f, 2.5f, 0.f}, cam.ScreenToWorldPoint({405.f, 720.f, 10.f}));
    ExpectNear({-2.8125f, 5.f, -7.f}, cam.ViewportToWorldPoint({0.f, 1.f, 3.f}));

    const Ray corner = cam.ScreenPointToRay(Vector2{0.f, 0.f});
    ExpectNear({-2.8125f, -5.f, -9.7f}, corner.origin);
    ExpectNear(Vec3::forward, corner.direction);
}

TEST_F(CameraTest, ScreenPointToRayThroughCentreAndCorners) {
    // 45 degrees down, looking at the origin from 10 up and 10 back.
    Camera& cam = MakeCamera({0.f, 10.f, -10.f}, {45.f, 0.f, 0.f});
    cam.SetFieldOfView(90.f);

    const Ray centre = cam.ScreenPointToRay(Vector2{270.f, 480.f});
    ExpectNear({0.f, -0.70711f, 0.70711f}, centre.direction);
    ExpectNear({0.f, 9.78787f, -9.78787f}, centre.origin);  // on the near plane, 0.3 ahead
    const float toGround = centre.origin.y / -centre.direction.y;
    ExpectNear(Vec3::zero, centre.GetPoint(toGround));

    // Camera-space corner directions (-+0.5625, -+1, 1) turned 45 degrees about X.
    const Ray bottomLeft = cam.ScreenPointToRay(Vector2{0.f, 0.f});
    ExpectNear({-0.36958f, -0.92919f, 0.f}, bottomLeft.direction);
    ExpectNear({-0.16875f, 9.57574f, -10.f}, bottomLeft.origin);
    const Ray topRight = cam.ScreenPointToRay(Vector3{540.f, 960.f, 123.f});  // z does not matter
    ExpectNear({0.36958f, 0.f, 0.92919f}, topRight.direction);

    const Ray viewportCentre = cam.ViewportPointToRay(Vector2{0.5f, 0.5f});
    ExpectNear(centre.origin, viewportCentre.origin);
    ExpectNear(centre.direction, viewportCentre.direction);
}

TEST_F(CameraTest, ViewportToWorldAtDepth) {
    struct Case {
        Vector3 euler;
        Vector3 viewport;
        Vector3 expected;
    };
    // Field of view 60: at depth 10 the half height is 10 tan 30 = 5.7735, the half width 3.2476.
    const Case cases[] = {
        {Vec3::zero, {0.f, 1.f, 10.f}, {-3.24760f, 5.77350f, 10.f}},
        {Vec3::zero, {1.f, 0.f, 10.f}, {3.24760f, -5.77350f, 10.f}},
        // Turned to look down +X: right is -Z.
        {{0.f, 90.f, 0.f}, {0.5f, 0.5f, 4.f}, {4.f, 0.f, 0.f}},
        {{0.f, 90.f, 0.f}, {1.f, 1.f, 10.f}, {10.f, 5.77350f, -3.24760f}},
    };
    for (const Case& c : cases) {
        Camera& cam = MakeCamera(Vec3::zero, c.euler);
        ExpectNear(c.expected, cam.ViewportToWorldPoint(c.viewport));
        ExpectNear(c.viewport, cam.WorldToViewportPoint(c.expected));
    }
}

TEST_F(CameraTest, TargetTextureAndViewportRectSetThePixelRect) {
    Camera& cam = MakeCamera(Vec3::zero);
    cam.SetViewportRect({0.5f, 0.f, 0.5f, 1.f});
    EXPECT_EQ((Rect{270.f, 0.f, 270.f, 960.f}), cam.PixelRect());
    EXPECT_FLOAT_EQ(0.28125f, cam.Aspect());

    cam.SetTargetTexture(std::make_shared<RenderTexture>(200, 100));
    EXPECT_EQ((Rect{100.f, 0.f, 100.f, 100.f}), cam.PixelRect());
    EXPECT_EQ(100, cam.PixelWidth());
    EXPECT_FLOAT_EQ(1.f, cam.Aspect());
    ExpectNear({200.f, 100.f, 0.f}, cam.ViewportToScreenPoint({1.f, 1.f, 0.f}));
    ExpectNear({0.5f, 0.5f, 3.f}, cam.ScreenToViewportPoint({150.f, 50.f, 3.f}));
    // The centre of the camera's rect is straight ahead; the aspect now widens the view to a square.
    ExpectNear(Vec3::forward, cam.ScreenPointToRay(Vector2{150.f, 50.f}).direction);
    ExpectNear({150.f, 50.f, 5.f}, cam.WorldToScreenPoint({0.f, 0.f, 5.f}));
    const float halfHeight = 5.f * std::tan(30.f * Mathf::Deg2Rad);
    ExpectNear({200.f, 100.f, 5.f}, cam.WorldToScreenPoint({halfHeight, halfHeight, 5.f}));

    // A rect reaching past the target is clamped to it; the screen size counts again without a texture.
    cam.SetTargetTexture(nullptr);
    cam.SetViewportRect({-0.5f, 0.5f, 1.f, 1.f});
    EXPECT_EQ((Rect{0.f, 480.f, 270.f, 480.f}), cam.PixelRect());
    world.Screen() = {1080, 1920};
    EXPECT_EQ((Rect{0.f, 960.f, 540.f, 960.f}), cam.PixelRect());
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
    for (const bool orthographic : {false, true}) {
        Camera& cam = MakeCamera({2.f, 3.f, -4.f}, {30.f, 20.f, 5.f});
        cam.SetOrthographic(orthographic);
        cam.SetOrthographicSize(3.f);
        cam.SetFieldOfView(70.f);
        cam.SetNearClipPlane(0.5f);
        cam.SetFarClipPlane(50.f);
        const Matrix4x4 clipFromWorld = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
        for (const Vector3 viewport :
             {Vector3{0.2f, 0.7f, 6.f}, Vector3{0.9f, 0.1f, 20.f}, Vector3{0.5f, 0.5f, 1.f}}) {
            const Vector4 clip = clipFromWorld * Vector4(cam.ViewportToWorldPoint(viewport), 1.f);
            const Vector3 ndc = Vector3(clip) / clip.w;
            EXPECT_NEAR(viewport.x, ndc.x * 0.5f + 0.5f, kTolerance) << orthographic;
            EXPECT_NEAR(viewport.y, ndc.y * 0.5f + 0.5f, kTolerance) << orthographic;
        }
        // Clip depth runs from -1 on the near plane to +1 on the far plane.
        for (const auto& [distance, depth] : {std::pair{0.5f, -1.f}, std::pair{50.f, 1.f}}) {
            const Vector4 clip =
                clipFromWorld * Vector4(cam.ViewportToWorldPoint({0.3f, 0.6f, distance}), 1.f);
            EXPECT_NEAR(depth, clip.z / clip.w, 1e-3f) << orthographic;
        }
        // Camera space looks down -Z.
        const Vector3 ahead = cam.transform().Position() + cam.transform().Forward() * 2.f;
        ExpectNear({0.f, 0.f, -2.f}, Vector3(cam.WorldToCameraMatrix() * Vector4(ahead, 1.f)));
        ExpectNear(ahead, Vector3(cam.CameraToWorldMatrix() * Vector4(0.f, 0.f, 2.f, 1.f)));
    }
}

TEST_F(CameraTest, ObjectScaleDoesNotChangeTheView) {
    Camera& cam = MakeCamera({1.f, 2.f, 3.f}, {10.f, 20.f, 0.f});
    const Vector3 point{4.f, 0.f, 12.f};
    const Vector3 before = cam.WorldToScreenPoint(point);
    const Matrix4x4 viewBefore = cam.WorldToCameraMatrix();
    cam.transform().SetLocalScale({2.f, 3.f, 0.5f});
    ExpectNear(before, cam.WorldToScreenPoint(point));
    ExpectNear(Vector3(viewBefore * Vector4(point, 1.f)),
               Vector3(cam.WorldToCameraMatrix() * Vector4(point, 1.f)));
}

TEST_F(CameraTest, PointInTheCameraPlaneHasNoScreenPosition) {
    Camera& cam = MakeCamera(Vec3::zero);
    ExpectNear(Vec3::zero, cam.WorldToScreenPoint({1.f, 1.f, 0.f}));
    ExpectNear(Vec3::zero, cam.WorldToViewportPoint({1.f, 1.f, 0.f}));
    // An orthographic camera sees its own plane like any other depth.
    cam.SetOrthographic(true);
    ExpectNear({270.f, 480.f, 0.f}, cam.WorldToScreenPoint(Vec3::zero));
}

}  // namespace
}  // namespace tidepool::engine
