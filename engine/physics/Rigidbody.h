#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

class PhysicsWorld;
struct BulletBodyState;

// How AddForce and AddTorque read their argument, with the engine's meanings: Force is continuous and divided by
// the mass (N), Acceleration is continuous and ignores the mass, Impulse is instant and divided by the mass,
// VelocityChange is instant and ignores the mass. Continuous ones act over the next fixed step.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world axes. Values are the engine's.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// A body simulated by the 3D physics. Every collider on its object and on child objects (down to the next body)
// moves with it as one compound shape; its mass is spread over those colliders by volume to find the centre of mass
// and the inertia. A kinematic body is moved by its transform (placed there, without a velocity, so it shoves
// only by overlap) or by MovePosition/MoveRotation (with the velocity of the move); it pushes dynamic bodies
// without being pushed. A dynamic one is moved by the simulation, which writes its pose to the transform after
// every step. Writing the transform of a dynamic body teleports it and keeps its velocity.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear and angular damping with the engine's meaning: each step the velocity is divided by
    // (1 + drag * fixedDeltaTime).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Velocity of the centre of mass. Setting it has no effect on a kinematic body, whose velocity comes from
    // its moves.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    // The pose the simulation holds for the object (equal to the transform's after each step).
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 WorldCenterOfMass() const;

    // Forces are ignored on kinematic bodies and on bodies that do not take part in the simulation (inactive).
    // Any force wakes the body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // The force plus the torque it makes about the centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Moves the body to the pose during the next step. A kinematic body gets the velocity of that move, so it
    // pushes what it meets; a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // A dynamic body left below 0.1 m/s and 0.1 rad/s for 2 s falls asleep by itself; touching an awake body,
    // a force, a velocity or a teleport wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float _mass = 1.f;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    bool _useGravity = true;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

    // Forces gathered since the last step, applied at its start.
    Vector3 _force{0};
    Vector3 _acceleration{0};
    Vector3 _impulse{0};
    Vector3 _velocityChange{0};
    Vector3 _torque{0};
    Vector3 _angularAcceleration{0};
    Vector3 _angularImpulse{0};
    Vector3 _angularVelocityChange{0};

    PhysicsWorld* _physics = nullptr;
    std::unique_ptr<BulletBodyState> _state;  // present while the body takes part in the simulation
};

}  // namespace tidepool::engine
