/*
 * Converts points between world, viewport and screen space for one camera, builds its matrices and
 * looks cameras up through the world's RenderSystem. Viewport space is the hub: screen conversions
 * go through PixelRect, world conversions through the transform's position and rotation, and the
 * rays and ScreenToWorldPoint chain the two. PixelRect and Aspect are worked out from the target's
 * size at each call, so a new screen size, texture or rect takes effect at once. A camera is
 * tracked by RenderSystem from OnEnable to OnDisable.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace tidepool::engine {

// Relies on the order of CamerasByDepth: the first tagged camera wins. A world without a
// RenderSystem gives null, just like a world without a match.
Camera* Camera::Main(World& world) {
    RenderSystem* system = world.FindSystem<RenderSystem>();
    if (!system) return nullptr;
    for (Camera* camera : system->CamerasByDepth())
        if (camera->gameObject().CompareTag(kMainCameraTag)) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
    RenderSystem* system = world.FindSystem<RenderSystem>();
    if (!system) return {};
    const std::vector<Camera*>& sorted = system->CamerasByDepth();
    return {sorted.begin(), sorted.end()};
}

bool Camera::SeesLayer(int layer) const {
    // The range test has to come before the shift, since shifting by a negative count or by the
    // type's full width is undefined.
    return layer >= 0 && layer < Layers::kCount && (_cullingMask & (1u << layer)) != 0;
}

bool Camera::Sees(const GameObject& gameObject) const {
    return SeesLayer(gameObject.Layer());
}

Vector2 Camera::TargetSize() const {
    if (_targetTexture)
        return {static_cast<float>(_targetTexture->Width()), static_cast<float>(_targetTexture->Height())};
    const ScreenInfo& screen = world().Screen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

Rect Camera::PixelRect() const {
    const Vector2 size = TargetSize();
    // The edges are clamped, not the size, so a rect hanging over the border loses only the part
    // outside: x = -0.25 with width 0.5 on an 800 pixel target gives x 0 and width 200. A negative
    // width or height comes out as 0.
    const float x0 = Mathf::Clamp01(_rect.x), y0 = Mathf::Clamp01(_rect.y);
    const float x1 = Mathf::Clamp01(_rect.x + _rect.width), y1 = Mathf::Clamp01(_rect.y + _rect.height);
    return {x0 * size.x, y0 * size.y, std::max(0.f, x1 - x0) * size.x, std::max(0.f, y1 - y0) * size.y};
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}
int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    // An empty rect has no ratio; 1 avoids the division by zero.
    return pixels.height > 0.f ? pixels.width / pixels.height : 1.f;
}

Vector3 Camera::ViewportToCameraSpace(Vector3 viewport) const {
    // A perspective view grows with distance: at 60 degrees and z = 10 the half height is 10 *
    // tan(30°), about 5.77. An orthographic one is the same at every depth.
    const float halfHeight =
        _orthographic ? _orthographicSize : viewport.z * std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * Aspect();
    return {(viewport.x * 2.f - 1.f) * halfWidth, (viewport.y * 2.f - 1.f) * halfHeight, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return transform().Position() + transform().Rotation() * ViewportToCameraSpace(viewport);
}

bool Camera::WorldToViewport(Vector3 world, Vector3& viewport) const {
    // Takes off the position before the rotation, the reverse of ViewportToWorldPoint.
    const Vector3 local = glm::inverse(transform().Rotation()) * (world - transform().Position());
    float halfHeight = _orthographicSize;
    if (!_orthographic) {
        // Behind the camera local.z is negative, which makes both half sizes negative, so the
        // divisions below flip x and y.
        halfHeight = local.z * std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
        // The perspective divide has nothing to divide by in the camera's own plane.
        if (std::abs(halfHeight) < 1e-7f) {
            viewport = Vector3{0};
            return false;
        }
    }
    const float halfWidth = halfHeight * Aspect();
    viewport = {local.x / halfWidth * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
    return true;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 viewport;
    // The result can be ignored here because a failed projection has already set viewport to zero.
    WorldToViewport(world, viewport);
    return viewport;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect pixels = PixelRect();
    const float x = pixels.width > 0.f ? (screen.x - pixels.x) / pixels.width : 0.f;
    const float y = pixels.height > 0.f ? (screen.y - pixels.y) / pixels.height : 0.f;
    return {x, y, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 viewport;
    // The zero of a failed projection is returned as it is; converting it would give the corner of
    // the pixel rect instead.
    return WorldToViewport(world, viewport) ? ViewportToScreenPoint(viewport) : viewport;
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    // Near and far points lie on one line through the eye (perspective) or along forward (orthographic).
    const Vector3 nearPoint = ViewportToWorldPoint({viewport, _near});
    // The direction runs from near to far, so it points away from the camera only while _far is
    // greater than _near.
    const Vector3 farPoint = ViewportToWorldPoint({viewport, _far});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(Vector2(ScreenToViewportPoint({screen, 0.f})));
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (_orthographic) {
        const float halfWidth = _orthographicSize * aspect;
        // Both projections expect a view looking down -Z, which the flip in WorldToCameraMatrix
        // supplies; change them together.
        return glm::orthoRH_NO(-halfWidth, halfWidth, -_orthographicSize, _orthographicSize, _near, _far);
    }
    return glm::perspectiveRH_NO(_fieldOfView * Mathf::Deg2Rad, aspect, _near, _far);
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    return glm::translate(Matrix4x4{1.f}, transform().Position()) * glm::mat4_cast(transform().Rotation());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // The flip is applied last, in camera space: a point 5 units ahead goes from z = 5 to z = -5.
    return glm::scale(Matrix4x4{1.f}, Vector3{1.f, 1.f, -1.f}) * glm::inverse(CameraToWorldMatrix());
}

void Camera::Render() {
    world().System<RenderSystem>().GetRenderer().RenderCamera(*this);
}

void Camera::OnEnable() {
    RenderSystem::Track(*this, true);
}
void Camera::OnDisable() {
    RenderSystem::Track(*this, false);
}

}  // namespace tidepool::engine
