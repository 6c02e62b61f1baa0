#pragma once

#include "engine/physics/Collider.h"

namespace tidepool::engine {

// An oriented box: size along the object's axes, centred on center, both in the object's own frame.
class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3{1}, Vector3 center = Vector3{0}) : _size(size), _center(center) {}

    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;
    float Volume(Vector3 lossyScale) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 HalfExtents(Vector3 lossyScale) const;

    Vector3 _size;
    Vector3 _center;
};

}  // namespace tidepool::engine
