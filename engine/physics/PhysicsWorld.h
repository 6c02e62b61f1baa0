#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Types.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btManifoldPoint;
class btSequentialImpulseConstraintSolver;
struct btCollisionObjectWrapper;

namespace tidepool::engine {

class Collider;
class GameObject;
class Rigidbody;

// The 3D physics of a world, on Bullet. Made on first use (world.System<PhysicsWorld>()), which every collider
// and body does when it becomes active. One step per fixed step, after the behaviours' FixedUpdate:
//
//   1. Sync: colliders and bodies whose transform changed since the last step (Transform::Version) are pushed
//      into the simulation: static colliders and kinematic bodies moved by a tween or by game code, dynamic bodies
//      teleported by game code, colliders re-parented, re-layered or re-scaled. Queries sync first as well, so a
//      ray cast sees the transforms as they are now; SyncTransforms() does it on demand.
//   2. Forces and kinematic moves gathered since the last step are applied; Bullet steps by fixedDeltaTime.
//   3. Dynamic bodies that moved write their pose back to their transforms.
//   4. Trigger and collision callbacks are sent, after the step and never from inside Bullet.
//
// Who meets whom
//   - Two solid colliders collide when at least one of them is on a dynamic (non-kinematic) body. A trigger
//     meets any collider, solid or trigger, when at least one of the two is on a body, kinematic or not: two
//     kinematic bodies moved by tweens do report their trigger contacts; two static colliders never do.
//   - Colliders on the same body never meet each other.
//   - The layer collision matrix (IgnoreLayerCollision) filters both collisions and triggers, per collider.
//   - A collision pair touches while any contact is within kContactOffset; a trigger pair while the shapes
//     overlap or touch.
//
// Callbacks
//   - OnTriggerEnter/Stay/Exit(other) and OnCollisionEnter/Stay/Exit(collision) go to every active and enabled
//     behaviour on each collider's object and, if different, on the object of the body it moves with. Each
//     collider pair is its own pair: a body with two colliders touching the ground hears two enters.
//   - Enter on the first step a pair touches, Stay on every later step it touches, Exit on the first step it no
//     longer does. Stay is not sent while every body in the pair sleeps. A pair that turns from trigger to solid
//     (or back) exits as one kind and enters as the other.
//   - Order: pairs sorted by the colliders' registration order; within a pair, the earlier collider's side
//     first. The same scene and inputs therefore give the same sequence every run.
//   - A collider enabled (or activated) while it already overlaps another hears Enter at the next step.
//   - A collider disabled, deactivated or destroyed while it touches others sends Exit for each pair that had
//     entered, at that moment (from inside SetEnabled/SetActive, or from the end-of-frame destruction), or,
//     when that happens inside a physics callback, right after the callbacks queued before it. Enter and Exit
//     therefore always pair up, so code that counts what is inside a trigger never leaks a count. The side that
//     left only hears it on behaviours that are still active and enabled (a destroyed or deactivated object's
//     behaviours hear nothing); the other collider is still valid during the call.
//   - Destroy inside a callback: the object stays alive until the end of the frame, as always, but from that
//     moment no further callback (of this step or a later one in the frame) reaches behaviours on it or below
//     it. Its colliders keep touching until the destruction removes them, which then sends the other sides their
//     Exit. Unloading a scene or the world sends the same exits to whatever is still active at that point.
//   - A collider that leaves before its pair's Enter was sent gets neither Enter nor Exit for that pair.
//
// Queries report each collider once. Raycast and RaycastAll skip the "Ignore Raycast" layer unless the mask
// asks for it. Rays use the exact shapes; boxes and convex meshes have corners rounded by Bullet's collision
// margin (at most 0.04, less for small shapes).
class PhysicsWorld final : public WorldSystem {
public:
    static constexpr uint32_t kAllLayers = Layers::kEverything;
    static constexpr uint32_t kIgnoreRaycastLayers = 1u << Layers::kIgnoreRaycast;
    static constexpr uint32_t kDefaultRaycastLayers = ~kIgnoreRaycastLayers;
    // Collisions are reported while the shapes are this close; it is Bullet's (absolute) contact threshold.
    static constexpr float kContactOffset = 0.02f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    int Order() const override { return SystemOrder::Physics3D; }
    void FixedStep() override;

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);

    // The layer collision matrix; symmetric, every pair colliding by default.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers; true by default.
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // The nearest collider along the ray (direction need not be normalised). A ray that starts inside a collider
    // does not report it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes every transform change into the simulation now (steps and queries also do it themselves).
    void SyncTransforms();

private:
    friend class Collider;
    friend class Rigidbody;
    class PairFilter;
    class RayCollector;
    class OverlapCollector;

    enum class EventType { Enter, Stay, Exit };

    // A pair of colliders that touched in the last step. a is the collider registered first.
    struct ContactPair {
        uint64_t serialA = 0, serialB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        bool trigger = false;
        bool asleep = false;
        bool entered = false;  // its Enter has been sent
        uint32_t contactBegin = 0, contactCount = 0;
        Vector3 impulse{0};           // on a
        Vector3 relativeVelocity{0};  // b's minus a's
    };
    struct RayHitRecord {
        float fraction;
        Vector3 normal;
        Collider* collider;
    };
    struct PairEvent {
        EventType type;
        ContactPair pair;
    };
    // One manifold point on its way into a ContactPair.
    struct ContactRecord {
        uint64_t serialA = 0, serialB = 0;
        uint32_t sequence = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        ContactPoint point;  // seen from a
        Vector3 impulse{0};
        const btCollisionObject* objectA = nullptr;
        const btCollisionObject* objectB = nullptr;
    };

    // Registration, from the components' OnEnable/OnDisable and setters.
    void Register(Collider& collider);
    void Unregister(Collider& collider, bool sendExits = true);
    void MarkPending(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void SetUpBodyType(Rigidbody& body);
    void ApplyBodyType(Rigidbody& body);
    void ApplyGravityFlag(Rigidbody& body);
    void ApplyConstraints(Rigidbody& body);

    // Placement of colliders into Bullet.
    void Place(Collider& collider);
    void Detach(Collider& collider);
    void BodyChildrenChanged(Rigidbody& body, bool massChanged);
    void UpdateMass(Rigidbody& body);
    void Teleport(Rigidbody& body);
    void SyncCollider(Collider& collider);
    void SyncBody(Rigidbody& body);
    void ApplyMotion(Rigidbody& body, float step);
    void WriteBack();
    void RefreshProxy(btCollisionObject& object);

    // Contacts and callbacks.
    void GatherContacts();
    void DiffPairs();
    void Dispatch();
    void Deliver(const PairEvent& event, bool sideA);
    ContactPair* FindPair(uint64_t serialA, uint64_t serialB);
    ContactPair ExitPair(const ContactPair& pair) const;
    bool PairAwake(const btCollisionObject& a, const btCollisionObject& b) const;
    Vector3 BodyVelocity(const Rigidbody* body) const;

    // Filtering, shared by the broadphase, the compound children and the queries.
    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;
    bool LayersMeet(uint32_t layersA, uint32_t layersB) const;
    bool QueryAccepts(const Collider& collider, uint32_t layerMask, bool hitTriggers) const;
    bool QueryMayHit(const btCollisionObject& object, uint32_t layerMask, bool hitTriggers) const;
    bool HitTriggers(QueryTriggerInteraction triggers) const;
    void PrepareQuery();
    void RaycastInto(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                     bool all, std::vector<RaycastHit>& out);

    static Rigidbody* FindBody(const Collider& collider);
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);
    static bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b);
    static bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int);
    static void BeforeTick(btDynamicsWorld* dynamics, float step);

    // Declared before the Bullet world, which uses it until it is gone.
    std::unique_ptr<PairFilter> _filter;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;

    Vector3 _gravity = kDefaultGravity;
    std::array<uint32_t, Layers::kCount> _layerMasks;  // row l: the layers that meet layer l
    bool _queriesHitTriggers = true;
    bool _refilterAll = false;
    bool _boundsStale = false;
    uint64_t _nextSerial = 1;

    std::vector<Collider*> _colliders;  // registration order, swap-removed
    std::vector<Rigidbody*> _bodies;
    std::vector<ContactPair> _pairs;    // touching after the last step, sorted by serials
    std::vector<ContactPair> _currentPairs;
    std::vector<ContactRecord> _records;
    std::vector<ContactPoint> _contacts;
    std::vector<ContactPoint> _flipped;
    std::vector<PairEvent> _events;
    std::vector<float> _massScratch;
    std::vector<RaycastHit> _queryScratch;
    std::vector<RayHitRecord> _rayHits;
    std::vector<std::pair<int, size_t>> _writeOrder;  // (hierarchy depth, index in _bodies)
    int _dispatchDepth = 0;
};

}  // namespace tidepool::engine
