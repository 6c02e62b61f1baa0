#pragma once

#include "engine/math/Types.h"

namespace tidepool::engine {

class Collider;
class Rigidbody;
class Transform;

// What a physics ray cast found. The pointers stay valid until the objects are destroyed at the end of the frame;
// keep a Ref if the hit is needed later.
struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    Transform* transform = nullptr;  // the body's transform if there is one, else the collider's
};

// Whether a query reports trigger colliders; UseGlobal follows PhysicsWorld::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace tidepool::engine
