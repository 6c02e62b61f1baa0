#pragma once

#include "engine/physics/Collider.h"

namespace tidepool::engine {

// A capsule along one of the object's axes. Height is the whole length, caps included; a height below twice the
// radius makes a sphere. The radius scales with the larger of the two other axes, the height with its own axis.
class CapsuleCollider final : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    explicit CapsuleCollider(float radius = 0.5f, float height = 2.f, Axis direction = Axis::Y,
                             Vector3 center = Vector3{0})
        : _radius(radius), _height(height), _direction(direction), _center(center) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;
    float Volume(Vector3 lossyScale) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    // Scaled radius and the scaled length of the straight part between the caps.
    struct Dimensions {
        float radius;
        float cylinder;
    };
    Dimensions Scaled(Vector3 lossyScale) const;

    float _radius;
    float _height;
    Axis _direction;
    Vector3 _center;
};

}  // namespace tidepool::engine
