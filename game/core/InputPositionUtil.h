#pragma once

#include "engine/math/Types.h"

namespace tidepool::engine {
class Camera;
}

namespace tidepool::core::InputPositionUtil {

// Where the camera ray through a screen point meets the horizontal plane y = targetPositionY: the ground
// point under a finger. A ray parallel to the plane never meets it; the ray's origin brought onto the plane
// stands in, so callers never receive an infinite or undefined position.
engine::Vector3 ScreenToWorldPosition(engine::Vector2 screenPos, const engine::Camera& targetCam,
                                      float targetPositionY);
engine::Vector3 ScreenToWorldPosition(engine::Vector3 screenPos, const engine::Camera& targetCam,
                                      float targetPositionY);

}  // namespace tidepool::core::InputPositionUtil
