/*
 * Keeps a rigid body's settings and passes them on to a Box2D body while one exists. Settings are
 * stored as well as forwarded, so they can be made before there is a body, and CreateBody starts
 * from the stored values. MovePosition and MoveRotation store targets, which BeforeStep turns into
 * velocities and AfterStep then meets exactly, so the two must enclose the same world step. Angles
 * are degrees towards callers and radians inside.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Affine2D.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace tidepool::engine {

namespace {

// The engine's smallest mass; a zero mass would make Box2D pick 1 on its own.
constexpr float kMinimumMass = 1e-4f;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

// b2BodyDef has no field for the mass, so ApplyMass has to set it on the finished body.
b2Body* Rigidbody2D::CreateBody(b2World& world) const {
    const Pose2D pose = Pose2D::Of(transform());
    b2BodyDef def;
    def.type = ToB2(_type);
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = ToB2(_velocity);
    def.angularVelocity = _angularVelocityRadians;
    def.linearDamping = _drag;
    def.angularDamping = _angularDrag;
    def.gravityScale = _gravityScale;
    def.allowSleep = _sleepingAllowed;
    def.fixedRotation = FreezeRotation();
    def.bullet = _continuous;
    def.enabled = _simulated;
    return world.CreateBody(&def);
}

void Rigidbody2D::OnEnable() {
    world().System<PhysicsWorld2D>().AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    if (_physics) _physics->RemoveRigidbody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (_type == type) return;
    _type = type;
    if (!_body) return;
    // Box2D drops the body's contacts; sleeping neighbours must look again, or their triggers would lapse.
    _physics->WakeTouching(*_body);
    // This destroys the contacts, so the wake-up has to come first. It also recomputes the mass
    // from the fixtures, which ApplyMass then replaces.
    _body->SetType(ToB2(type));
    ApplyMass();
}

void Rigidbody2D::SetMass(float mass) {
    _mass = std::max(mass, kMinimumMass);
    if (_body) ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (!_body) return;
    _body->SetGravityScale(scale);
    // Box2D does not integrate a sleeping body, which would stay put despite its new gravity.
    _body->SetAwake(true);
}

void Rigidbody2D::SetDrag(float drag) {
    // Negative damping would speed the body up.
    _drag = std::max(drag, 0.f);
    if (_body) _body->SetLinearDamping(_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.f);
    if (_body) _body->SetAngularDamping(_angularDrag);
}

Vector2 Rigidbody2D::Velocity() const {
    if (!_body) return _velocity;
    const b2Vec2& v = _body->GetLinearVelocity();
    return Vector2{v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    _velocity = velocity;
    if (_body) _body->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    return (_body ? _body->GetAngularVelocity() : _angularVelocityRadians) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocityRadians = degreesPerSecond * Mathf::Deg2Rad;
    if (_body) _body->SetAngularVelocity(_angularVelocityRadians);
}

// Position freezes need no call here, because BeforeStep and AfterStep read _constraints at each
// step.
void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    _constraints = constraints;
    if (_body) ApplyConstraints();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    const unsigned bits = static_cast<unsigned>(_constraints);
    const unsigned flag = static_cast<unsigned>(RigidbodyConstraints2D::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints2D>(freeze ? bits | flag : bits & ~flag));
}

void Rigidbody2D::ApplyConstraints() {
    if (_body->IsFixedRotation() != FreezeRotation()) {
        _body->SetFixedRotation(FreezeRotation());
        ApplyMass();  // Box2D resets the mass when rotation is frozen or freed
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (_simulated == simulated) return;
    _simulated = simulated;
    if (_physics) _physics->SimulatedChanged(*this);
}

void Rigidbody2D::SetContinuous(bool continuous) {
    _continuous = continuous;
    if (_body) _body->SetBullet(continuous);
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
    _sleepingAllowed = allowed;
    if (_body) _body->SetSleepingAllowed(allowed);
}

bool Rigidbody2D::IsSleeping() const {
    return _body && !_body->IsAwake();
}

// Box2D also clears the velocities and pending forces of a body put to sleep.
void Rigidbody2D::Sleep() {
    if (_body) _body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

Vector2 Rigidbody2D::Position() const {
    if (!_body) return Pose2D::Of(transform()).position;
    const b2Vec2& p = _body->GetPosition();
    return Vector2{p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    return (_body ? _body->GetAngle() : Pose2D::Of(transform()).angle) * Mathf::Rad2Deg;
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    if (!_body) return Position();
    const b2Vec2& c = _body->GetWorldCenter();
    return Vector2{c.x, c.y};
}

// Another call before the next step replaces the target. While the body is disabled, the target
// stays pending.
void Rigidbody2D::MovePosition(Vector2 position) {
    _hasMoveTarget = true;
    _moveTarget = position;
}

// The angle is not wrapped: from 0, a target of 350 turns 350 degrees forwards, not 10 back.
void Rigidbody2D::MoveRotation(float degrees) {
    _hasRotationTarget = true;
    _rotationTarget = degrees * Mathf::Deg2Rad;
}

// A force acts over the next step, an impulse changes the velocity at once. Without a body the
// call is dropped, not kept for later. The true argument wakes the body.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!_body) return;
    if (mode == ForceMode2D::Force)
        _body->ApplyForceToCenter(ToB2(force), true);
    else
        _body->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
    if (!_body) return;
    if (mode == ForceMode2D::Force)
        _body->ApplyForce(ToB2(force), ToB2(worldPosition), true);
    else
        _body->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!_body) return;
    if (mode == ForceMode2D::Force)
        _body->ApplyTorque(torque, true);
    else
        _body->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::ApplyMass() {
    _massDirty = false;
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    // Area, centre and inertia of the shapes at unit density, then scaled to the mass asked for.
    float area = 0, inertia = 0;
    b2Vec2 moment(0, 0);
    for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData shape;
        // At density 1 the mass equals the area, and the inertia is taken about the body's origin,
        // so the shapes' values can simply be added.
        f->GetShape()->ComputeMass(&shape, 1.f);
        area += shape.mass;
        moment += shape.mass * shape.center;
        inertia += shape.I;
    }
    b2MassData data;
    data.mass = _mass;
    data.center.SetZero();
    data.I = 0;
    if (area > 0) {
        data.center = (1.f / area) * moment;
        const float offset = b2Dot(data.center, data.center);
        // Moves the inertia to the common centre, then scales it. A 2 by 2 box centred at (3,0)
        // with mass 2 has area 4 and inertia 38.67 about the origin; (38.67 - 4 * 9) * 2 / 4 =
        // 1.33. Adding 2 * 9 gives 19.33 about the origin, the form SetMassData expects.
        const float centralInertia = (inertia - area * offset) * (_mass / area);
        // Box2D asserts that the inertia about the centre stays positive after it subtracts m*c^2 again; a
        // vanishing one (thin lines) means the body cannot be spun.
        if (centralInertia > 1e-5f * _mass * offset && centralInertia > 0)
            data.I = centralInertia + _mass * offset;
    }
    _body->SetMassData(&data);
}

// Needs a body and a dt above zero, as it divides by dt.
void Rigidbody2D::BeforeStep(float dt) {
    if (!_body->IsEnabled()) return;
    if (_hasMoveTarget) {
        _velocityBeforeMove = Velocity();
        const b2Vec2 delta = ToB2(_moveTarget) - _body->GetPosition();
        // The velocity that covers the distance in one step: from x = 1 to x = 3 with dt 0.02 it
        // is 100. The previous velocity is saved first, so the move does not leave the body
        // coasting at that speed.
        _body->SetLinearVelocity((1.f / dt) * delta);
    }
    if (_hasRotationTarget) {
        _angularVelocityBeforeMove = _body->GetAngularVelocity();
        _body->SetAngularVelocity((_rotationTarget - _body->GetAngle()) / dt);
    }
    // Comes after the move so that a freeze wins. With X frozen at (1,1), a move to (5,2) ends at
    // (1,2), because AfterStep puts the saved x back.
    const bool freezeX = HasConstraint(_constraints, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasConstraint(_constraints, RigidbodyConstraints2D::FreezePositionY);
    if (freezeX || freezeY) {
        _frozenPosition = Position();
        b2Vec2 v = _body->GetLinearVelocity();
        if (freezeX) v.x = 0;
        if (freezeY) v.y = 0;
        _body->SetLinearVelocity(v);
    }
}

void Rigidbody2D::AfterStep() {
    if (!_body->IsEnabled()) return;
    if (_hasMoveTarget || _hasRotationTarget) {
        const b2Vec2 position = _hasMoveTarget ? ToB2(_moveTarget) : _body->GetPosition();
        const float angle = _hasRotationTarget ? _rotationTarget : _body->GetAngle();
        // Contacts, damping or gravity can divert the body during the step, so it is placed on the
        // target itself.
        _body->SetTransform(position, angle);
        if (_hasMoveTarget) _body->SetLinearVelocity(ToB2(_velocityBeforeMove));
        if (_hasRotationTarget) _body->SetAngularVelocity(_angularVelocityBeforeMove);
        _hasMoveTarget = _hasRotationTarget = false;
    }
    const bool freezeX = HasConstraint(_constraints, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasConstraint(_constraints, RigidbodyConstraints2D::FreezePositionY);
    if (freezeX || freezeY) {
        b2Vec2 p = _body->GetPosition();
        b2Vec2 v = _body->GetLinearVelocity();
        if (freezeX) {
            p.x = _frozenPosition.x;
            v.x = 0;
        }
        if (freezeY) {
            p.y = _frozenPosition.y;
            v.y = 0;
        }
        // SetTransform also updates the fixtures in the broad phase, so it is skipped when the
        // position has not drifted.
        if (p != _body->GetPosition()) _body->SetTransform(p, _body->GetAngle());
        _body->SetLinearVelocity(v);
    }
}

}  // namespace tidepool::engine
