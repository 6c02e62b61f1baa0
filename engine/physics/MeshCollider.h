#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace tidepool::engine {

// The convex hull of a set of points in the object's own frame (a mesh's vertices, say). Only convex meshes are
// supported, which is also what the engine allows on moving bodies. Its share of a body's mass uses the volume of
// the hull's bounding box.
class MeshCollider final : public Collider {
public:
    explicit MeshCollider(std::vector<Vector3> points = {}) : _points(std::move(points)) {}

    const std::vector<Vector3>& Points() const { return _points; }
    void SetPoints(std::vector<Vector3> points);

    std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;
    float Volume(Vector3 lossyScale) const override;

private:
    std::vector<Vector3> _points;
};

}  // namespace tidepool::engine
