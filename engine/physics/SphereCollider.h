#pragma once

#include "engine/physics/Collider.h"

namespace tidepool::engine {

// A sphere; a non-uniform scale uses its largest axis, as the engine does.
class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vector3 center = Vector3{0}) : _radius(radius), _center(center) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;
    float Volume(Vector3 lossyScale) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    float ScaledRadius(Vector3 lossyScale) const;

    float _radius;
    Vector3 _center;
};

}  // namespace tidepool::engine
