/*
 * Turns a screen point into a point on a horizontal plane by following the camera ray to that
 * height; the Vector3 form drops z and forwards to the Vector2 one.
 */
#include "game/core/InputPositionUtil.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace tidepool::core::InputPositionUtil {
namespace {
constexpr float kParallelEpsilon = 1e-6f;
}

engine::Vector3 ScreenToWorldPosition(engine::Vector2 screenPos, const engine::Camera& targetCam,
                                      float targetPositionY) {
    const engine::Ray ray = targetCam.ScreenPointToRay(screenPos);
    const engine::Vector3 direction = glm::normalize(ray.direction);
    if (std::abs(direction.y) < kParallelEpsilon) return {ray.origin.x, targetPositionY, ray.origin.z};
    // From height 10 with direction.y = -0.5 to a plane at 0, the distance is -10 / -0.5 = 20. A
    // plane behind the ray gives a negative distance, and so a point behind its origin.
    const float distance = (targetPositionY - ray.origin.y) / direction.y;
    return ray.origin + direction * distance;
}

engine::Vector3 ScreenToWorldPosition(engine::Vector3 screenPos, const engine::Camera& targetCam,
                                      float targetPositionY) {
    return ScreenToWorldPosition(engine::Vector2(screenPos), targetCam, targetPositionY);
}

}  // namespace tidepool::core::InputPositionUtil
