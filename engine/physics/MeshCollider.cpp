#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/BulletState.h"

namespace tidepool::engine {

namespace {
// Bullet keeps a margin around a hull; the hull is shrunk by it first so the outside stays where the points are.
constexpr float kHullMargin = 0.04f;
constexpr float kHullMaximumShrink = 0.1f;  // of the hull's smallest extent
}  // namespace

void MeshCollider::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 lossyScale) const {
    if (_points.empty()) return std::make_unique<btSphereShape>(kMinimumShapeExtent);
    std::vector<float> coordinates;
    coordinates.reserve(_points.size() * 3);
    for (Vector3 p : _points) {
        const Vector3 scaled = p * lossyScale;
        coordinates.insert(coordinates.end(), {scaled.x, scaled.y, scaled.z});
    }
    btConvexHullComputer hull;
    const float shrink = hull.compute(coordinates.data(), 3 * static_cast<int>(sizeof(float)),
                                      static_cast<int>(_points.size()), kHullMargin, kHullMaximumShrink);
    auto shape = std::make_unique<btConvexHullShape>();
    if (hull.vertices.size() == 0) {
        // The hull could not be shrunk (a flat set, say): keep the points themselves.
        for (Vector3 p : _points) shape->addPoint(ToBullet(p * lossyScale), false);
    } else {
        for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
    }
    shape->setMargin(std::max(shrink, kMinimumShapeExtent));
    shape->recalcLocalAabb();
    return shape;
}

float MeshCollider::Volume(Vector3 lossyScale) const {
    if (_points.empty()) return 0;
    Vector3 low = _points.front() * lossyScale, high = low;
    for (Vector3 p : _points) {
        low = glm::min(low, p * lossyScale);
        high = glm::max(high, p * lossyScale);
    }
    const Vector3 size = glm::max(high - low, Vector3{kMinimumShapeExtent});
    return size.x * size.y * size.z;
}

}  // namespace tidepool::engine
