/*
 * Passes a component's settings and requests on to the Bullet body held in _state, which exists
 * only while the body is registered. Without it, setters just store their value, pose reads fall
 * back to the transform, velocities read as zero, and forces and moves are dropped. Velocity,
 * sleep, body type, gravity and constraint changes go through at once. Mass, drag, forces and
 * moves only leave a mark or a sum in the component or its state for PhysicsWorld to pick up.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/PhysicsWorld.h"

namespace tidepool::engine {

namespace {
constexpr float kMinimumMass = 1e-7f;  // the engine's lower bound
}  // namespace

// Defined here, like the destructor, because the unique_ptr member needs the full BulletBodyState,
// which the header only declares.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (_state && _physics) _physics->Unregister(*this);
}

void Rigidbody::OnEnable() {
    _physics = &world().System<PhysicsWorld>();
    _physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
    // Zero must not get through: Bullet treats a body of mass 0 as static. SetMass(0) stores 1e-7.
    _mass = std::max(mass, kMinimumMass);
    if (_state) _state->massDirty = true;
}

void Rigidbody::SetDrag(float drag) {
    // A negative drag would make the damping divisor less than 1 and speed the body up.
    _drag = std::max(drag, 0.f);
    if (_state) _state->dampingStep = -1;
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.f);
    if (_state) _state->dampingStep = -1;
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    if (_state) _physics->ApplyBodyType(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_state) _physics->ApplyGravityFlag(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (_state) _physics->ApplyConstraints(*this);
}

Vector3 Rigidbody::Velocity() const { return _state ? FromBullet(_state->body->getLinearVelocity()) : Vector3{0}; }

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!_state || _isKinematic) return;
    btRigidBody& body = *_state->body;
    // The factor is per axis, so a factor of (1, 0, 1) turns a request of (3, 4, 0) into (3, 0,
    // 0).
    body.setLinearVelocity(ToBullet(velocity) * body.getLinearFactor());
    // Setting zero leaves a sleeping body asleep. The test uses the requested velocity, before the
    // factor.
    if (velocity != Vector3{0}) body.activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _state ? FromBullet(_state->body->getAngularVelocity()) : Vector3{0};
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (!_state || _isKinematic) return;
    btRigidBody& body = *_state->body;
    body.setAngularVelocity(ToBullet(angularVelocity) * body.getAngularFactor());
    if (angularVelocity != Vector3{0}) body.activate(true);
}

Vector3 Rigidbody::Position() const {
    if (!_state) return transform().Position();
    // Bullet's body frame sits at the centre of mass; principalInverse leads from there back to
    // the object's own origin.
    return FromBullet((_state->body->getWorldTransform() * _state->principalInverse).getOrigin());
}

Quaternion Rigidbody::Rotation() const {
    if (!_state) return transform().Rotation();
    return FromBullet((_state->body->getWorldTransform() * _state->principalInverse).getRotation());
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    return _state ? FromBullet(_state->body->getCenterOfMassPosition()) : transform().Position();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!_state || _isKinematic) return;
    // One sum per mode, as each scales differently with mass; repeated calls add up.
    switch (mode) {
        case ForceMode::Force: _force += force; break;
        case ForceMode::Acceleration: _acceleration += force; break;
        case ForceMode::Impulse: _impulse += force; break;
        case ForceMode::VelocityChange: _velocityChange += force; break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!_state || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force: _torque += torque; break;
        case ForceMode::Acceleration: _angularAcceleration += torque; break;
        case ForceMode::Impulse: _angularImpulse += torque; break;
        case ForceMode::VelocityChange: _angularVelocityChange += torque; break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // With a force of (0, 10, 0) applied 1 unit along +x from the centre, the torque is (0, 0,
    // 10).
    AddTorque(glm::cross(position - WorldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!_state) return;
    // Position and rotation have separate flags, so either can be moved alone; a later call
    // replaces the earlier target.
    _state->hasMovePosition = true;
    _state->movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!_state) return;
    _state->hasMoveRotation = true;
    _state->moveRotation = glm::normalize(rotation);
}

void Rigidbody::Sleep() {
    if (!_state || _isKinematic) return;
    btRigidBody& body = *_state->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Forced because Bullet's plain setter ignores the change when deactivation is disabled on the
    // body.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_state && !_isKinematic) _state->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return _state && !_isKinematic && _state->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace tidepool::engine
