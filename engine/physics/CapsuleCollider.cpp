/*
 * Scales radius and height into the radius and straight length that Bullet's capsules take, and
 * derives shape and volume from that one pair.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletState.h"

namespace tidepool::engine {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

CapsuleCollider::Dimensions CapsuleCollider::Scaled(Vector3 lossyScale) const {
    const Vector3 s = glm::abs(lossyScale);
    const int axis = static_cast<int>(_direction);
    // Wraps round to the two other axes: for Y these are Z and X, so a scale of (2, 3, 1) gives 2.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::max(std::abs(_radius) * across, kMinimumShapeExtent);
    const float height = std::abs(_height) * s[axis];
    // At that scale a radius of 0.5 and a height of 2 become 1 and 6, leaving a straight part of
    // 4.
    return {radius, std::max(height - 2.f * radius, 0.f)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 lossyScale) const {
    const Dimensions d = Scaled(lossyScale);
    switch (_direction) {
        case Axis::X: return std::make_unique<btCapsuleShapeX>(d.radius, d.cylinder);
        case Axis::Z: return std::make_unique<btCapsuleShapeZ>(d.radius, d.cylinder);
        case Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(d.radius, d.cylinder);
}

float CapsuleCollider::Volume(Vector3 lossyScale) const {
    const Dimensions d = Scaled(lossyScale);
    // A cylinder plus two half spheres, with the circle's area factored out.
    return Mathf::PI * d.radius * d.radius * (d.cylinder + 4.f / 3.f * d.radius);
}

}  // namespace tidepool::engine
