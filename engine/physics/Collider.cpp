/*
 * Ties a collider's enabled time to its registration in PhysicsWorld; changes in between only mark
 * it for rebuilding.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/PhysicsWorld.h"

namespace tidepool::engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone through OnDisable already; never leave the physics holding a dead collider.
    if (_state && _physics) _physics->Unregister(*this, false);
}

void Collider::OnEnable() {
    _physics = &world().System<PhysicsWorld>();
    _physics->Register(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a state there is nothing to rebuild: registration starts pending and reads the
    // current values.
    if (_state) _physics->MarkPending(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!_state) return nullptr;
    // While pending, the stored body may be out of date, so the hierarchy is searched instead.
    return _state->pending ? PhysicsWorld::FindBody(*this) : _state->body;
}

}  // namespace tidepool::engine
