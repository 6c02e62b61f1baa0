#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class b2Body;
class b2World;

namespace tidepool::engine {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

enum class RigidbodyConstraints2D : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// A 2D body on Box2D. The colliders on its object and below it (down to the next Rigidbody2D) move with it.
// The body follows its transform's x,y and rotation about Z: a transform moved by code or a tween teleports
// it before the next step (use MovePosition for a kinematic body that should push things on its way), and
// after each step a moving body writes its pose back (z and any tilt about X or Y are kept as they were:
// the rotation becomes the body's angle about Z).
//
// Mass is what is set, whatever the colliders' areas; the rotational inertia comes from the collider shapes
// scaled to that mass. Angles are degrees and angular velocity degrees per second, as in the rest of the
// engine; torques are in mass x length^2 x radians / s^2.
class Rigidbody2D final : public Component {
public:
    RigidbodyType2D BodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return _type == RigidbodyType2D::Kinematic; }

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    RigidbodyConstraints2D Constraints() const { return _constraints; }
    // Frozen position axes keep the coordinate they had when the step began.
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool FreezeRotation() const {
        return HasConstraint(_constraints, RigidbodyConstraints2D::FreezeRotation);
    }
    void SetFreezeRotation(bool freeze);

    // A body that is not simulated keeps its colliders out of everything: contacts, queries, callbacks.
    bool IsSimulated() const { return _simulated; }
    void SetSimulated(bool simulated);
    // Continuous collision against other moving bodies too (it is always on against static geometry).
    bool IsContinuous() const { return _continuous; }
    void SetContinuous(bool continuous);
    bool IsSleepingAllowed() const { return _sleepingAllowed; }
    void SetSleepingAllowed(bool allowed);
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    // The body's pose as of the last step or teleport.
    Vector2 Position() const;
    float Rotation() const;  // degrees
    Vector2 WorldCenterOfMass() const;

    // Moves to the position during the next step, with the velocity that takes it there, so the body pushes
    // what is in the way and carries what rests on it; it ends the step exactly there, with its old velocity.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;

    b2Body* CreateBody(b2World& world) const;
    void ApplyMass();
    void ApplyConstraints();
    // Around the step: pending moves and frozen axes.
    void BeforeStep(float dt);
    void AfterStep();

    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
    bool _simulated = true;
    bool _continuous = false;
    bool _sleepingAllowed = true;
    // Kept while there is no Box2D body (the object inactive) and carried into the next one.
    Vector2 _velocity{0};
    float _angularVelocityRadians = 0;

    // Kept by PhysicsWorld2D while the body exists.
    PhysicsWorld2D* _physics = nullptr;
    b2Body* _body = nullptr;
    int _index = -1;
    std::vector<Collider2D*> _colliders;
    bool _massDirty = false;
    unsigned _transformVersion = 0;
    Vector2 _writtenPosition{0};
    float _writtenAngle = 0;
    bool _hasMoveTarget = false;
    bool _hasRotationTarget = false;
    Vector2 _moveTarget{0};
    float _rotationTarget = 0;  // radians
    Vector2 _velocityBeforeMove{0};
    float _angularVelocityBeforeMove = 0;
    Vector2 _frozenPosition{0};
};

}  // namespace tidepool::engine
