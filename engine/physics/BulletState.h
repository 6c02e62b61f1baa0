#pragma once

// Internal to engine/physics: what the physics keeps in Bullet for each collider and body, and the conversions
// between our maths types and Bullet's. Game code never includes this.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Types.h"

namespace tidepool::engine {

class Collider;
class Rigidbody;

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Tells a Bullet collision object's owner apart (btCollisionObject::getUserIndex).
enum BulletObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// A collider in the simulation. It is either one child of its body's compound shape (a solid collider on a body)
// or a collision object of its own (a static collider, or any trigger, which follows its transform).
struct BulletColliderState {
    uint64_t serial = 0;     // unique per registration; orders contact pairs and callbacks
    size_t index = 0;        // position in PhysicsWorld's collider list
    bool pending = true;     // shape or placement must be (re)built at the next sync
    bool trigger = false;    // as placed
    int layer = 0;           // as placed
    unsigned version = 0;    // transform version last synced
    Vector3 scale{1};        // lossy scale the shape was built with
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object, or null for a child of a body
    Rigidbody* body = nullptr;                  // the body it moves with
    int childIndex = -1;                        // in the body's compound
    btTransform local = btTransform::getIdentity();  // pose in the body object's frame (children only)
};

// A body in the simulation. Bullet's body frame sits at the centre of mass (principal) while the game object's
// frame stays where the transform is; children are stored relative to the principal frame. A body with exactly
// one solid collider hands Bullet that collider's shape instead of the compound (its frame is then the
// collider's), which is much cheaper in contact generation.
struct BulletBodyState {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;  // index = compound child index
    std::vector<Collider*> triggers;  // trigger colliders that follow this body
    btTransform principal = btTransform::getIdentity();
    btTransform principalInverse = btTransform::getIdentity();
    btVector3 inertia{1, 1, 1};
    uint32_t layers = 0;      // layers of the solid children, for pair filtering
    unsigned version = 0;     // transform version last synced or written
    bool massDirty = true;
    bool moved = false;       // a kinematic move was applied this step
    bool activeInStep = false;  // awake when the step began
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0};
    Quaternion moveRotation{1, 0, 0, 0};
    float dampingStep = -1;   // fixed step the damping was converted for; -1 forces a refresh
    Vector3 preStepVelocity{0};
};

}  // namespace tidepool::engine
