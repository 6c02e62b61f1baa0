/*
 * Turns a radius and a lossy scale into one world radius that BuildShape and Volume share, so the
 * Bullet shape and the volume agree. The setters store their value first and then report the
 * change.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletState.h"

namespace tidepool::engine {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

float SphereCollider::ScaledRadius(Vector3 lossyScale) const {
    const Vector3 s = glm::abs(lossyScale);
    // The absolute values let a mirroring scale work: radius 0.5 under (-2, 1, 1) gives 0.5 * 2 =
    // 1. The lower bound keeps a zero radius or scale from giving an empty shape.
    return std::max(std::abs(_radius) * std::max({s.x, s.y, s.z}), kMinimumShapeExtent);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 lossyScale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(lossyScale));
}

float SphereCollider::Volume(Vector3 lossyScale) const {
    const float r = ScaledRadius(lossyScale);
    return 4.f / 3.f * Mathf::PI * r * r * r;
}

}  // namespace tidepool::engine
