#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;

namespace tidepool::engine {

class PhysicsWorld;
class Rigidbody;
struct BulletColliderState;

// Base of the 3D colliders. A collider takes part in the physics while it is active and enabled. It belongs to
// the nearest Rigidbody on its object or a parent; without one it is static (moving its transform moves it, but
// nothing pushes it). The shape follows the transform's lossy scale. See PhysicsWorld.h for when the trigger and
// collision callbacks arrive.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    const PhysicMaterial& Material() const { return _material; }
    void SetMaterial(const PhysicMaterial& material) { _material = material; }
    // The body this collider moves with, or null when it is static or not in the simulation.
    Rigidbody* AttachedRigidbody() const;

    // The shape at this world scale, centred on the origin of the collider's frame. The engine's physics calls it;
    // the caller owns the result.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const = 0;
    // Volume at this world scale, for spreading a body's mass over its colliders.
    virtual float Volume(Vector3 lossyScale) const = 0;
    // Where the shape sits in the collider's own (unscaled) frame.
    virtual Vector3 ShapeCenter() const { return Vector3{0}; }

protected:
    Collider();
    void OnEnable() final;
    void OnDisable() final;
    // Subclasses call this when a parameter that shapes the collider changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    PhysicMaterial _material;
    PhysicsWorld* _physics = nullptr;
    std::unique_ptr<BulletColliderState> _state;  // present while the collider takes part in the simulation
};

// Smallest extent a shape is built with, so that a collider scaled to nothing stays a valid shape.
inline constexpr float kMinimumShapeExtent = 1e-4f;

}  // namespace tidepool::engine
