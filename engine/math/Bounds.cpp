/*
 * Tests and updates for boxes stored as centre and half size, with the corners worked out on
 * demand.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tidepool::engine {

bool Bounds::Contains(Vector3 point) const {
    const Vector3 min = Min(), max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    // Boxes meet when no axis separates them: centres 3 apart with half sizes 1 and 2 just touch,
    // which counts.
    const Vector3 d = glm::abs(center - other.center);
    const Vector3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    const Vector3 newCenter = Vector3(matrix * Vector4(center, 1.f));
    // Each world axis gets the absolute contribution of every local axis.
    Vector3 newExtents{0};
    // Each matrix column is where a local axis points; a quarter turn about z makes extents (2, 1,
    // 1) into (1, 2, 1).
    for (int axis = 0; axis < 3; ++axis) newExtents += glm::abs(Vector3(matrix[axis])) * extents[axis];
    return {newCenter, newExtents};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Starting at 0 ignores whatever lies behind the origin.
    float enter = 0.f;
    float exit = std::numeric_limits<float>::infinity();
    const Vector3 min = Min(), max = Max();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A ray parallel to these two faces would divide by almost zero; it can hit only from
        // between them.
        if (std::abs(direction) < 1e-12f) {
            if (origin < min[axis] || origin > max[axis]) return false;
            continue;
        }
        float t0 = (min[axis] - origin) / direction;
        float t1 = (max[axis] - origin) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // Counted in lengths of ray.direction, and left unset on a miss.
    distance = enter;
    return true;
}

}  // namespace tidepool::engine
