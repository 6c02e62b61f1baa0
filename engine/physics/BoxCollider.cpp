/*
 * Turns the box's size and the object's world scale into a Bullet shape and a volume, both from
 * the same clamped half extents.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/BulletState.h"

namespace tidepool::engine {

namespace {
// Bullet's default margin rounds a box's corners by 0.04; small boxes get a proportionally smaller one.
constexpr float kBoxMargin = 0.04f;
}  // namespace

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

Vector3 BoxCollider::HalfExtents(Vector3 lossyScale) const {
    // The absolute value keeps a mirrored (negative) scale from giving negative extents.
    return glm::max(glm::abs(_size * lossyScale) * 0.5f, Vector3{kMinimumShapeExtent});
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 lossyScale) const {
    const Vector3 half = HalfExtents(lossyScale);
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Half extents of 0.5, 0.5 and 0.1 give a margin of 0.01; a unit cube reaches the cap.
    box->setMargin(std::min(kBoxMargin, 0.1f * std::min({half.x, half.y, half.z})));
    return box;
}

float BoxCollider::Volume(Vector3 lossyScale) const {
    const Vector3 half = HalfExtents(lossyScale);
    return 8.f * half.x * half.y * half.z;
}

}  // namespace tidepool::engine
