/*
 * Resolves the other side of a contact: the object is the collider's, the transform preferably its
 * body's.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace tidepool::engine {

GameObject& Collision::gameObject() const { return _other->gameObject(); }

Transform& Collision::transform() const { return _otherBody ? _otherBody->transform() : _other->transform(); }

}  // namespace tidepool::engine
