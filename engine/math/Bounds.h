#pragma once

#include "engine/math/Types.h"

namespace tidepool::engine {

// An axis-aligned box given by its centre and half size, as renderers and colliders report their extent.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 Size() const { return extents * 2.f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }

    // Faces included.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // Grows the box just enough to hold the point.
    void Encapsulate(Vector3 point);
    // The box around this box after the matrix moved, turned and scaled it.
    Bounds Transformed(const Matrix4x4& matrix) const;
    // Where the ray first enters the box; a ray starting inside hits at distance 0.
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace tidepool::engine
