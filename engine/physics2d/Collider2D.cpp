/*
 * Holds a 2D collider's settings and leaves the work on bodies, shapes and contacts to
 * PhysicsWorld2D. Enabling registers the collider there; from then on a new offset or material
 * queues a rebuild, while the trigger flag goes straight to the existing fixtures. While _physics
 * is null, a geometry change is only stored and the queries return false.
 */
#include "engine/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace tidepool::engine {

void Collider2D::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    for (b2Fixture* f : _fixtures) f->SetSensor(trigger);
    // Contacts with sleeping bodies are only looked at again once something wakes.
    if (_body) _physics->WakeTouching(*_body);
}

void Collider2D::SetOffset(Vector2 offset) {
    if (_offset == offset) return;
    _offset = offset;
    ShapesChanged();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    if (_material == material) return;
    _material = material;
    // Box2D mixes the materials of a contact when it starts; rebuilding restarts the contacts.
    ShapesChanged();
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) {
    if (!_physics || _index < 0) return false;
    // This has to come before the loop: moved transforms and queued rebuilds must reach the
    // fixtures before they are tested, and a rebuild replaces the pointers in _fixtures.
    _physics->SyncTransforms();
    for (b2Fixture* f : _fixtures)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return _physics && _index >= 0 && _physics->PairExists(*this, other);
}

void Collider2D::OnEnable() {
    world().System<PhysicsWorld2D>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (_physics) _physics->RemoveCollider(*this);
}

void Collider2D::ShapesChanged() {
    if (_physics) _physics->QueueCollider(*this, true);
}

bool Collider2D::EditShapes(const std::function<void(Collider2DShapes&)>& edit) {
    return _physics && _index >= 0 && _physics->EditShapes(*this, edit);
}

void Collider2D::DestroyShape(b2Fixture* fixture) {
    if (_physics && _body) _physics->DestroyShape(*this, fixture);
}

GameObject& Collision2D::gameObject() const {
    // Goes through _collider, so a listener gets the other side's object and not its own.
    return _collider->gameObject();
}
Transform& Collision2D::transform() const {
    return _collider->transform();
}

}  // namespace tidepool::engine
