#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <box2d/b2_math.h>

#include "engine/core/Layers.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Types.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/RaycastHit2D.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
class b2World;
struct b2AABB;

namespace tidepool::engine {

class Behaviour;
class Collider2D;
class Collider2DShapes;
class Rigidbody2D;
struct Affine2D;
struct Pose2D;

// The 2D physics of a World, on Box2D (units are metres, kilograms and seconds as far as Box2D is concerned).
// It steps in FixedStep with the fixed delta time, 8 velocity and 3 position iterations.
//
// Each step: colliders waiting to be attached or rebuilt are built; transforms moved since the last step
// (tweens, code) are pushed into Box2D (only transforms whose Version changed are looked at); pending
// MovePosition targets and frozen axes are applied; Box2D steps; moving bodies write their pose back to their
// transforms; then contacts are compared with the previous step's and the callbacks go out.
//
// Callback order is fixed: first every exit, then every enter, then every stay; within each, pairs in the
// order of their colliders' ids (the order in which colliders first took part). For a pair, the collider with
// the smaller id hears first; on each side the behaviours of the collider's object come first, then those
// of its body's object, each in component order. Only active and enabled behaviours hear; colliders and
// bodies themselves are not told. A pair counts as a trigger pair when either collider is a trigger.
// Triggers fire between any two colliders of which at least one belongs to a Rigidbody2D (kinematic and
// static bodies included, as the engine does); solid contacts need a dynamic body. A trigger pair and a
// solid pair between the same two colliders become an exit and an enter when isTrigger changes.
// Stays are sent every step while touching, sleeping bodies included. An object destroyed in a callback
// still hears the rest of that step (destruction waits for the end of the frame); when it then goes, its
// partners get their exits and it gets nothing.
//
// Queries see the state after the last step plus everything moved or built since (they sync first). They hit
// triggers unless told otherwise, and a ray that starts inside a collider hits it at its origin with the
// normal against the ray (both switches as in the engine).
class PhysicsWorld2D final : public WorldSystem {
public:
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << Layers::kIgnoreRaycast);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Longer rays are cut here: Box2D casts segments, and a longer one loses precision at its near end.
    static constexpr float kMaxRayDistance = 100000.f;

    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D() override;

    int Order() const override { return SystemOrder::Physics2D; }
    void FixedStep() override;

    Vector2 Gravity() const;
    // Wakes every body, so that bodies at rest feel the new gravity.
    void SetGravity(Vector2 gravity);

    // The layer collision matrix; everything collides with everything at first. It filters contacts and
    // triggers, not queries (they take a layer mask).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    bool QueriesStartInColliders() const { return _queriesStartInColliders; }
    void SetQueriesStartInColliders(bool start) { _queriesStartInColliders = start; }

    // The nearest hit along the ray; direction need not be normalised.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                         uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider along the ray, nearest hit of each, sorted by distance (then collider id).
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                         uint32_t layerMask = kDefaultRaycastLayers);
    void RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                    std::vector<RaycastHit2D>& results);
    // The collider containing the point (the one with the smallest id when several do).
    Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kDefaultRaycastLayers);
    // A collider overlapping the circle (the one with the smallest id), and all of them in id order.
    Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kDefaultRaycastLayers);
    void OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask,
                          std::vector<Collider2D*>& results);

    // Builds what is waiting and pushes moved transforms into Box2D. Steps and queries call it themselves.
    void SyncTransforms();

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    struct Box2DHooks;
    enum class Phase : uint8_t { Exit, Enter, Stay };
    struct ContactEntry {
        Collider2D* a;
        Collider2D* b;
        b2Contact* contact;  // null for a trigger pair found by the static trigger pass
    };
    struct Pair {
        Collider2D* a;  // a->_id < b->_id
        Collider2D* b;
        bool trigger;
        uint32_t contactBegin = 0, contactEnd = 0;  // into _entries, valid during the step that found it
    };
    struct Event {
        Phase phase;
        Pair pair;
        uint32_t pointsBegin = 0, pointsCount = 0;  // into _points: a's view, then b's view
        Vector2 velocityA{0}, velocityB{0};
        Rigidbody2D* rigidbodyA = nullptr;  // as attached when the event was made
        Rigidbody2D* rigidbodyB = nullptr;
        bool heard = false;  // some behaviour on either side could hear it
    };

    // Called by colliders and bodies.
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void QueueCollider(Collider2D& collider, bool reattach);
    bool EditShapes(Collider2D& collider, const std::function<void(Collider2DShapes&)>& edit);
    void DestroyShape(Collider2D& collider, b2Fixture* fixture);
    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    void SimulatedChanged(Rigidbody2D& body);
    bool PairExists(const Collider2D& a, const Collider2D& b) const;
    // Wakes the bodies touching this one (or only this fixture of it), before it moves or loses shapes.
    void WakeTouching(b2Body& body, const b2Fixture* only = nullptr);
    // Wakes the bodies whose proxies overlap the fixture, after it moved or appeared.
    void WakeOverlapping(b2Fixture& fixture);

    // Building.
    void Flush();
    Rigidbody2D* FindBody(const Collider2D& collider) const;
    // After the collider's transform changed: whether it now belongs to another body, or to none (body).
    bool NeedsOtherBody(const Collider2D& collider, Rigidbody2D*& body) const;
    void Attach(Collider2D& collider, Rigidbody2D* body);
    void Detach(Collider2D& collider);
    void BuildShapes(Collider2D& collider);
    void DestroyShapes(Collider2D& collider);
    Affine2D ShapeToBody(const Collider2D& collider) const;
    void Teleport(b2Body& body, const Pose2D& pose);
    bool LayersCollide(int layerA, int layerB) const { return (_layerMasks[layerA] >> layerB) & 1u; }
    bool Passes(Collider2D& collider, uint32_t layerMask) const;
    // The collider's layer or the matrix changed: its contacts are filtered again.
    void Refilter(Collider2D& collider);

    // The step.
    void WriteBack();
    void CollectPairs();
    void CollectStaticTriggerPairs();
    void Diff();
    void PrepareEvent(Event& event);
    void Deliver(const Event& event);
    // Removes every tracked pair matching pred, returning their exits for DeliverExits.
    template <class Pred>
    std::vector<Event> TakePairs(Pred&& pred);
    void DeliverExits(const std::vector<Event>& exits);
    // Fills the collider's listener list for this step; false when nobody could hear it.
    bool HasListeners(Collider2D& collider);
    void Notify(const Event& event, bool sideA, const std::vector<Behaviour*>& listeners);

    // Queries.
    void CastRay(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, bool all,
                 std::vector<RaycastHit2D>& hits);
    void RefineHit(RaycastHit2D& hit, Vector2 origin, Vector2 dir, float castLength) const;
    static b2AABB PointBox(Vector2 point);
    // Colliders passing the mask with a fixture child for which test(fixture, child) holds, in id order.
    template <class Test>
    void Overlap(const b2AABB& box, uint32_t layerMask, std::vector<Collider2D*>& results, Test&& test);

    std::unique_ptr<Box2DHooks> _hooks;
    std::unique_ptr<b2World> _box2d;
    std::array<uint32_t, Layers::kCount> _layerMasks;
    bool _queriesHitTriggers = true;
    bool _queriesStartInColliders = true;
    unsigned _nextColliderId = 1;
    uint64_t _stepCount = 0;
    // Counts pair removals, so that delivery only looks pairs up again after a callback ended some.
    unsigned long _endedPairs = 0;
    unsigned long _endedPairsBeforeDelivery = 0;

    std::vector<Collider2D*> _colliders;
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _queue;
    std::vector<Collider2D*> _staticTriggers;
    std::vector<Rigidbody2D*> _moved;
    std::vector<b2Fixture*> _candidates;
    std::vector<b2Vec2> _shapeScratch;
    std::vector<RaycastHit2D> _hitScratch;
    std::vector<Collider2D*> _overlapScratch;

    std::vector<Pair> _pairs;  // touching after the last step, sorted by ids
    std::vector<Pair> _nextPairs;
    std::vector<ContactEntry> _entries;
    std::vector<Event> _events;
    std::vector<ContactPoint2D> _points;
    std::vector<std::pair<b2Contact*, std::pair<Vector2, Vector2>>> _beginVelocities;
};

}  // namespace tidepool::engine
