/*
 * Runs the 3D physics on a Bullet world and reports contacts to behaviours. Registering a collider
 * only creates its state; the next SyncTransforms places it, and later picks up changes of layer,
 * scale, parent and pose. FixedStep syncs, applies queued moves and forces, steps Bullet, writes
 * poses back to the Transforms, gathers contacts, compares them with the previous step's pairs and
 * sends the callbacks. Queries run the same sync first. Stored transform versions tell outside
 * moves from the physics' own writes, and serials give pairs and callbacks a stable order.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace tidepool::engine {

namespace {

// Below these speeds (m/s, rad/s) a body may fall asleep, close to the engine's default sleep energy.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;
// Floor for each inertia component: Bullet treats a zero as infinite, and the body could not turn
// about that axis.
constexpr float kMinimumInertia = 1e-6f;

// World pose of the shape. TransformPoint brings in the scale for the offset centre; the pose
// itself carries none, because scale is built into the shape.
btTransform ColliderPose(const Collider& collider) {
    const Transform& t = collider.transform();
    return ToBullet(t.TransformPoint(collider.ShapeCenter()), t.Rotation());
}

btTransform ObjectPose(const Transform& t) { return ToBullet(t.Position(), t.Rotation()); }

// The collider's shape pose in its body object's frame (rotation of the body, world units).
btTransform LocalPose(const Collider& collider, const Rigidbody& body) {
    const Transform& ct = collider.transform();
    const Transform& bt = body.transform();
    // On the body's own object the centre only needs scaling. Skipping the trip through world
    // space also avoids rounding differences as the body moves, which SyncCollider's exact
    // comparison would take for a change.
    if (&ct == &bt) return ToBullet(collider.ShapeCenter() * ct.LossyScale(), kIdentityRotation);
    const Quaternion inverse = glm::inverse(bt.Rotation());
    // The world offset is turned into the body's axes: an unrotated body at x 1 with a collider at
    // x 3 gives a local x of 2. Normalizing keeps the product of the two rotations a unit
    // quaternion.
    return ToBullet(inverse * (ct.TransformPoint(collider.ShapeCenter()) - bt.Position()),
                    glm::normalize(inverse * ct.Rotation()));
}

// The engine divides the velocity by (1 + drag * dt) each step; Bullet multiplies it by (1 - damping)^dt.
float BulletDamping(float drag, float step) {
    // Also keeps a zero step out of the division below.
    if (drag <= 0.f || step <= 0.f) return 0.f;
    // Solves (1 - d)^step = 1 / (1 + drag * step) for d. Drag 1 at a step of 0.02 gives 1 -
    // 1.02^-50, about 0.63, so that one step divides the velocity by 1.02.
    return 1.f - std::pow(1.f + drag * step, -1.f / step);
}

// Compares exactly: ApplyMotion resets the accumulators to zero, so a nonzero component means
// something was added.
bool IsZero(Vector3 v) { return v.x == 0.f && v.y == 0.f && v.z == 0.f; }

// Layers are used as shift counts on 32-bit masks and as row indices, so a number outside the
// range must be refused before either.
void CheckLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount)
        throw std::out_of_range("layer must be 0-31, got " + std::to_string(layer));
}

// Place stores the collider in the user pointer of each shape it builds. A body's compound shape
// has none and gives null.
Collider* ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

// Walks up to the root, because a request on a parent takes its children along.
bool DestroyRequestedHereOrAbove(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->Parent())
        if (t->gameObject().IsDestroyRequested()) return true;
    return false;
}

// Calls every active and enabled behaviour on the object that existed when the call began.
template <class F>
void NotifyBehaviours(GameObject& go, F&& call) {
    const auto& components = go.Components();
    const size_t count = components.size();
    // The count is fixed at the start, so a behaviour added by a callback waits for the next
    // event; the second bound covers components removed meanwhile. Indexing survives a
    // reallocation of the list, which an iterator would not.
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        // Checked again before each behaviour, since the previous one may have deactivated or
        // destroyed the object.
        if (!go.ActiveInHierarchy() || DestroyRequestedHereOrAbove(go)) return;
        auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
        if (behaviour && behaviour->IsActiveAndEnabled()) call(*behaviour);
    }
}

}  // namespace

// Decides which broadphase pairs Bullet looks at; see the rules in the header.
class PhysicsWorld::PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& physics) : _physics(physics) {}
    // Bullet asks this when a pair enters its cache, not at each step, so a change of layer or
    // body needs RefreshProxy to be noticed.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return _physics.ShouldPair(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                   *static_cast<const btCollisionObject*>(b->m_clientObject));
    }

private:
    const PhysicsWorld& _physics;
};

// Collects ray hits per collider, either the nearest or all of them.
class PhysicsWorld::RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorld& physics, uint32_t layerMask, bool hitTriggers, bool all,
                 std::vector<RayHitRecord>& out)
        : hits(out), _physics(physics), _layerMask(layerMask), _hitTriggers(hitTriggers), _all(all) {
        // RaycastInto passes the same vector for each ray, so the previous ray's hits must go
        // first.
        hits.clear();
    }

    // Coarse test per Bullet object: a body passes when one of its children is on a wanted layer.
    // addSingleResult then judges the child actually hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return _physics.QueryMayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject), _layerMask,
                                    _hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Compound children report their index in m_triangleIndex.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = ColliderOf(*result.m_collisionObject, child);
        // Returning the fraction unchanged keeps the ray at its length, so a rejected child does
        // not hide what lies behind it.
        if (!collider || !_physics.QueryAccepts(*collider, _layerMask, _hitTriggers)) return m_closestHitFraction;
        // Bullet reports the normal either in world space or in the object's frame; the latter
        // still needs the object's rotation.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const RayHitRecord hit{result.m_hitFraction, Vec3::Normalized(FromBullet(normal)), collider};
        // When collecting all hits the closest fraction stays at its initial 1, so Bullet keeps
        // reporting farther ones. Otherwise a closer hit replaces the single record and shortens
        // the ray; on a tie the first one stays.
        if (_all) {
            hits.push_back(hit);
        } else if (result.m_hitFraction < m_closestHitFraction) {
            hits.assign(1, hit);
            m_closestHitFraction = result.m_hitFraction;
        }
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;
    }

    std::vector<RayHitRecord>& hits;

private:
    const PhysicsWorld& _physics;
    uint32_t _layerMask;
    bool _hitTriggers;
    bool _all;
};

// Collects the colliders a probe shape overlaps.
class PhysicsWorld::OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const PhysicsWorld& physics, const btCollisionObject& probe, uint32_t layerMask, bool hitTriggers)
        : _physics(physics), _probe(probe), _layerMask(layerMask), _hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return _physics.QueryMayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject), _layerMask,
                                    _hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // The probe can arrive as either side, so the other one is found by identity.
        const btCollisionObjectWrapper* other = a->getCollisionObject() == &_probe ? b : a;
        // Inside a compound the wrapper carries the child's own shape, which leads straight to its
        // collider without a child index.
        Collider* collider = ColliderOfShape(other->getCollisionShape());
        // A positive distance means near but not touching. One collider can add several points;
        // OverlapSphere removes the repeats.
        if (collider && point.getDistance() <= 0.f && _physics.QueryAccepts(*collider, _layerMask, _hitTriggers))
            found.push_back(collider);
        return 0;
    }

    std::vector<Collider*> found;

private:
    const PhysicsWorld& _physics;
    const btCollisionObject& _probe;
    uint32_t _layerMask;
    bool _hitTriggers;
};

// The dynamics world keeps plain pointers to the filter, dispatcher, broadphase, solver and
// configuration, so these must live as long as it does.
PhysicsWorld::PhysicsWorld(World& world)
    : WorldSystem(world),
      _filter(std::make_unique<PairFilter>(*this)),
      _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _dynamics(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          _configuration.get())) {
    // All layers meet until IgnoreLayerCollision clears a bit.
    _layerMasks.fill(kAllLayers);
    // Bullet keeps (and solves) contact points up to this distance. An absolute threshold, equal to the offset
    // within which we report a collision, makes the step that resolves an impact the step that reports it.
    _dispatcher->setDispatcherFlags(_dispatcher->getDispatcherFlags() &
                                    ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    // Set while the world is still empty, so that no pair gets into the cache unfiltered.
    _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
    _dynamics->setGravity(ToBullet(_gravity));
    // The last argument asks for the call before the tick instead of after it. The pointer to this
    // object comes back in BeforeTick through getWorldUserInfo.
    _dynamics->setInternalTickCallback(&PhysicsWorld::BeforeTick, this, true);
    // We refresh the bounds of whatever we move ourselves; Bullet need not touch sleeping bodies.
    _dynamics->setForceUpdateAllAabbs(false);
    // Bullet's hooks are process-wide function pointers; these only read the shapes they are given.
    gCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesMeet;
    // Bullet calls this only when one of the two objects has CF_CUSTOM_MATERIAL_CALLBACK, which is
    // why bodies and solid static colliders set that flag.
    gContactAddedCallback = &PhysicsWorld::CombineMaterials;
}

// Colliders go first, while the states of the bodies they are attached to still exist.
PhysicsWorld::~PhysicsWorld() {
    // The scenes normally go first; anything still registered is let go without callbacks.
    while (!_colliders.empty()) Unregister(*_colliders.back(), false);
    while (!_bodies.empty()) Unregister(*_bodies.back());
}

// ---------------------------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _dynamics->setGravity(ToBullet(gravity));
}

// Keeps the matrix symmetric, which lets LayersMeet and GetIgnoreLayerCollision read one side's
// rows only. Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayer(layer1);
    CheckLayer(layer2);
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    // Both rows are worked out before either is stored. For a layer paired with itself they come
    // out equal, so the two writes agree.
    const uint32_t row1 = ignore ? _layerMasks[layer1] & ~bit2 : _layerMasks[layer1] | bit2;
    const uint32_t row2 = ignore ? _layerMasks[layer2] & ~bit1 : _layerMasks[layer2] | bit1;
    if (row1 == _layerMasks[layer1] && row2 == _layerMasks[layer2]) return;
    _layerMasks[layer1] = row1;
    _layerMasks[layer2] = row2;
    // Pairs already cached keep their old verdict until refiltered. The flag puts that off to the
    // next sync, so a run of calls costs one pass, and a call that changes nothing costs none.
    _refilterAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    CheckLayer(layer1);
    CheckLayer(layer2);
    // One row is enough, as the matrix is symmetric.
    return (_layerMasks[layer1] & (1u << layer2)) == 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider& collider) {
    auto state = std::make_unique<BulletColliderState>();
    // A collider that is disabled and enabled again gets a new serial, so events and pairs of its
    // earlier registration cannot be mistaken for the new one.
    state->serial = _nextSerial++;
    // Remembering the position lets Unregister remove the collider without a search. Nothing
    // enters Bullet yet: the state starts pending and the next sync calls Place.
    state->index = _colliders.size();
    collider._state = std::move(state);
    _colliders.push_back(&collider);
}

// Needs a registered collider. The old shape stays in the simulation until the next sync, so
// several changes in a row cost one rebuild.
void PhysicsWorld::MarkPending(Collider& collider) { collider._state->pending = true; }

void PhysicsWorld::Unregister(Collider& collider, bool sendExits) {
    // A second call finds no state and does nothing.
    if (!collider._state) return;
    Detach(collider);
    const size_t index = collider._state->index;
    // The last collider takes the freed position and learns its new index. If the removed one is
    // itself the last, these lines write it onto itself before it is popped.
    _colliders[index] = _colliders.back();
    _colliders[index]->_state->index = index;
    _colliders.pop_back();

    // Compacts the list in place and keeps the serial order, which FindPair's binary search and
    // DiffPairs' merge both rely on.
    size_t kept = 0;
    for (size_t i = 0; i < _pairs.size(); ++i) {
        const ContactPair& pair = _pairs[i];
        if (pair.a == &collider || pair.b == &collider) {
            // A pair whose enter was never delivered gets no exit either.
            if (pair.entered && sendExits) _events.push_back({EventType::Exit, ExitPair(pair)});
            continue;
        }
        _pairs[kept++] = pair;
    }
    _pairs.resize(kept);
    // Cleared before dispatching, so enter and stay events still queued for this collider are
    // skipped there, while its exits go out. If a dispatch is already running, the call below
    // returns and the running one sends them.
    collider._state.reset();
    if (sendExits) Dispatch();
}

void PhysicsWorld::Register(Rigidbody& rb) {
    auto state = std::make_unique<BulletBodyState>();
    state->compound = std::make_unique<btCompoundShape>();
    // No motion state is given: this class writes and reads the body's pose itself.
    btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), nullptr, state->compound.get(), state->inertia);
    state->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *state->body;
    // The user pointer leads from a Bullet object back to its owner; the index beside it says
    // which type the pointer has.
    body.setUserPointer(&rb);
    body.setUserIndex(kBodyObject);
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    const btTransform pose = ObjectPose(rb.transform());
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two poses, so
    // equal ones let it start at rest.
    body.setInterpolationWorldTransform(pose);
    state->version = rb.transform().Version();
    rb._state = std::move(state);
    _bodies.push_back(&rb);

    SetUpBodyType(rb);
    _dynamics->addRigidBody(&body);
    // Comes after addRigidBody, which may hand the body the world's gravity; a body that does not
    // use gravity has it taken away again here.
    ApplyGravityFlag(rb);
    ApplyConstraints(rb);

    // Colliders below now belong to this body (down to the next body); they move over at the next sync.
    rb.gameObject().VisitHierarchy(false, [](const GameObject& go) {
        // Marking a collider that belongs to a nearer body does no harm: Place looks the body up
        // afresh and puts it back there.
        for (const auto& component : go.Components())
            if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->_state)
                collider->_state->pending = true;
        return true;
    });
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (!rb._state) return;
    BulletBodyState& state = *rb._state;
    // A copy, because Detach edits both of the body's lists while the loop runs.
    std::vector<Collider*> attached = state.children;
    attached.insert(attached.end(), state.triggers.begin(), state.triggers.end());
    for (Collider* collider : attached) {
        Detach(*collider);
        // The next sync places it again, on a body further up if there is one, else as a static
        // collider.
        collider->_state->pending = true;
    }
    _dynamics->removeRigidBody(state.body.get());
    std::erase(_bodies, &rb);
    // Pairs outlive the body when its colliders stay (they turn static); they must not name it any more.
    for (ContactPair& pair : _pairs) {
        if (pair.bodyA == &rb) pair.bodyA = nullptr;
        if (pair.bodyB == &rb) pair.bodyB = nullptr;
    }
    rb._state.reset();
}

// Sets flags, mass and activation for the current type. Both callers run it while the body is
// outside Bullet's world and add the body afterwards.
void PhysicsWorld::SetUpBodyType(Rigidbody& rb) {
    BulletBodyState& state = *rb._state;
    btRigidBody& body = *state.body;
    int flags = body.getCollisionFlags();
    // A change of type starts from rest.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    if (rb.IsKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Mass 0 gives an inverse mass of zero, so contacts cannot push the body. It is also kept
        // from falling asleep, so its moves are processed in each step.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The nonzero mass also clears the static flag that Bullet set when a kinematic body was
        // given mass 0.
        body.setMassProps(rb.Mass(), state.inertia);
        // The forced variant is needed: the plain setter does not leave DISABLE_DEACTIVATION, and
        // a formerly kinematic body would never sleep.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // The world-space inertia is derived from the local values set above and would otherwise be
    // out of date.
    body.updateInertiaTensor();
}

void PhysicsWorld::ApplyBodyType(Rigidbody& rb) {
    // Bullet sorts bodies into static and moving ones when they are added.
    btRigidBody& body = *rb._state->body;
    _dynamics->removeRigidBody(&body);
    SetUpBodyType(rb);
    _dynamics->addRigidBody(&body);
    // Adding the body again may have given it the world's gravity.
    ApplyGravityFlag(rb);
}

void PhysicsWorld::ApplyGravityFlag(Rigidbody& rb) {
    btRigidBody& body = *rb._state->body;
    if (rb.UseGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(_gravity));
    } else {
        // Both lines are needed: the flag stops later changes of the world's gravity from reaching
        // the body, and the zero removes what it already has.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplyConstraints(Rigidbody& rb) {
    const RigidbodyConstraints c = rb.Constraints();
    // Bullet scales changes of velocity per world axis by these factors, so 0 freezes an axis and
    // 1 leaves it free.
    auto factor = [c](RigidbodyConstraints flag) { return HasConstraint(c, flag) ? 0.f : 1.f; };
    const btVector3 linear(factor(RigidbodyConstraints::FreezePositionX), factor(RigidbodyConstraints::FreezePositionY),
                           factor(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(factor(RigidbodyConstraints::FreezeRotationX),
                            factor(RigidbodyConstraints::FreezeRotationY),
                            factor(RigidbodyConstraints::FreezeRotationZ));
    btRigidBody& body = *rb._state->body;
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // The factors act on changes only, so motion already present on a frozen axis is removed here:
    // with Y frozen, (3, 2, 0) becomes (3, 0, 0).
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

// ---------------------------------------------------------------------------------------------------------------
// Placement

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) {
    // Starts at the collider's own object, so the nearest body wins. A Rigidbody that is not
    // registered has no state and is passed over in favour of one further up.
    for (const Transform* t = &collider.transform(); t; t = t->Parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->_state) return body;
    return nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    // The index must be checked before the cast, since the user pointer holds a Collider for one
    // kind and a Rigidbody for the other.
    if (object.getUserIndex() == kColliderObject) return static_cast<Collider*>(object.getUserPointer());
    if (object.getUserIndex() != kBodyObject) return nullptr;
    const auto& children = static_cast<const Rigidbody*>(object.getUserPointer())->_state->children;
    if (children.size() == 1) return children.front();  // the body uses that collider's shape itself
    // The list has the same order as the compound's children, so Bullet's child index can be used
    // on it directly.
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= children.size()) return nullptr;
    return children[static_cast<size_t>(childIndex)];
}

// Builds the collider's part of the simulation from scratch and records the layer, version, scale
// and body it used. SyncCollider later compares against these to decide whether a full rebuild is
// needed.
void PhysicsWorld::Place(Collider& collider) {
    // Must come first, as it needs the old body and child index that are overwritten below.
    Detach(collider);
    BulletColliderState& state = *collider._state;
    const Transform& transform = collider.transform();
    state.pending = false;
    state.trigger = collider.IsTrigger();
    state.layer = collider.gameObject().Layer();
    state.version = transform.Version();
    state.scale = transform.LossyScale();
    state.body = FindBody(collider);
    state.shape = collider.BuildShape(state.scale);
    state.shape->setUserPointer(&collider);

    if (state.trigger || !state.body) {
        // Static colliders and triggers are objects of their own, placed from their transforms.
        state.object = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *state.object;
        object.setCollisionShape(state.shape.get());
        object.setUserPointer(&collider);
        object.setUserIndex(kColliderObject);
        // A trigger reports overlaps without being solved, so it has no use for the material
        // callback that solid colliders ask for.
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (state.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK));
        object.setWorldTransform(ColliderPose(collider));
        if (state.body) state.body->_state->triggers.push_back(&collider);
        // Added last: Bullet computes the bounds from the pose, and the pair filter reads this
        // state's trigger flag, layer and body.
        _dynamics->addCollisionObject(&object);
    } else {
        BulletBodyState& body = *state.body->_state;
        state.local = LocalPose(collider, *state.body);
        // The list's length before the push is the index that the compound gives the new child.
        state.childIndex = static_cast<int>(body.children.size());
        body.children.push_back(&collider);
        // A provisional pose, relative to the principal frame as it stands. The new child shifts
        // the centre of mass, and UpdateMass sets the final pose when the same sync reaches the
        // body.
        body.compound->addChildShape(body.principalInverse * state.local, state.shape.get());
        BodyChildrenChanged(*state.body, true);
    }
}

// Undoes whichever placement the collider has, own object or child of a body. For one that was
// never placed both branches are skipped. The pending flag is left to the caller.
void PhysicsWorld::Detach(Collider& collider) {
    BulletColliderState& state = *collider._state;
    if (state.object) {
        _dynamics->removeCollisionObject(state.object.get());
        if (state.body) std::erase(state.body->_state->triggers, &collider);
        state.object.reset();
    } else if (state.body && state.childIndex >= 0) {
        // Bullet fills the gap with the last child; the list mirrors it.
        BulletBodyState& body = *state.body->_state;
        const size_t index = static_cast<size_t>(state.childIndex);
        body.compound->removeChildShapeByIndex(state.childIndex);
        body.children[index] = body.children.back();
        body.children.pop_back();
        // With children A, B and C, removing A moves C to index 0, and C must learn that. When the
        // last child goes, nothing has moved.
        if (index < body.children.size()) body.children[index]->_state->childIndex = state.childIndex;
        body.compound->recalculateLocalAabb();
        BodyChildrenChanged(*state.body, true);
    }
    // Freed only now: a body with a single child points straight at this shape until
    // BodyChildrenChanged switches it over.
    state.shape.reset();
    state.body = nullptr;
    state.childIndex = -1;
}

void PhysicsWorld::BodyChildrenChanged(Rigidbody& rb, bool massChanged) {
    BulletBodyState& state = *rb._state;
    // Rebuilt from all children instead of clearing one bit, because several may share a layer:
    // with two on layer 3, removing one must leave bit 3 set.
    state.layers = 0;
    for (const Collider* child : state.children) state.layers |= 1u << child->_state->layer;
    if (massChanged) state.massDirty = true;
    // A body with one collider uses its shape directly, which spares Bullet the compound's work. Its frame is
    // fixed at the next sync (UpdateMass); until then the shape pointer must simply stay valid.
    state.body->setCollisionShape(state.children.size() == 1 ? state.children.front()->_state->shape.get()
                                                             : state.compound.get());
    // Contacts remember child indices and the filter's verdict; start the body's pairs afresh.
    RefreshProxy(*state.body);
}

void PhysicsWorld::RefreshProxy(btCollisionObject& object) {
    // Gives the object a new proxy, which drops its cached pairs and their contacts, so the filter
    // is asked again for whatever overlaps it.
    _dynamics->refreshBroadphaseProxy(&object);
    _dynamics->updateSingleAabb(&object);
}

// Derives the principal frame and inertia from the solid children, then places the body anew from
// its Transform. Runs from SyncBody, after the colliders have been synced, so it sees the final
// set of children.
void PhysicsWorld::UpdateMass(Rigidbody& rb) {
    BulletBodyState& state = *rb._state;
    state.massDirty = false;
    btCompoundShape& compound = *state.compound;
    const int count = compound.getNumChildShapes();
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);  // the engine's tensor for a body without colliders
    if (count == 1) {
        const BulletColliderState& child = *state.children.front()->_state;
        // The body takes over the collider's frame, so the shape sits at its origin without
        // rotation, as it must when used without a compound.
        principal = child.local;
        child.shape->calculateLocalInertia(rb.Mass(), inertia);
        inertia.setMax(btVector3(kMinimumInertia, kMinimumInertia, kMinimumInertia));
    } else if (count > 1) {
        // Spread the mass by volume, find the centre of mass and principal axes in the object's frame, then
        // store the children relative to that frame.
        _massScratch.resize(static_cast<size_t>(count));
        float total = 0;
        for (int i = 0; i < count; ++i) {
            const Collider& child = *state.children[static_cast<size_t>(i)];
            _massScratch[static_cast<size_t>(i)] = child.Volume(child._state->scale);
            total += _massScratch[static_cast<size_t>(i)];
            // Puts the child back into the object's frame, where the new centre of mass is
            // measured; until now it was stored relative to the old principal frame. The last
            // argument puts off recomputing the bounds.
            compound.updateChildTransform(i, child._state->local, false);
        }
        // Volumes of 3 and 1 with a mass of 8 give 6 and 2. When no child has a volume, as with
        // meshes without points, each gets an equal share, which avoids dividing by zero.
        for (float& mass : _massScratch) mass = total > 0 ? mass / total * rb.Mass() : rb.Mass() / count;
        compound.calculatePrincipalAxisTransform(_massScratch.data(), principal, inertia);
        // Two equal spheres at x 0 and 4 have their centre at x 2; if the axes keep their
        // directions, the children end up at -2 and 2.
        const btTransform inverse = principal.inverse();
        for (int i = 0; i < count; ++i)
            compound.updateChildTransform(i, inverse * state.children[static_cast<size_t>(i)]->_state->local, false);
        compound.recalculateLocalAabb();
        inertia.setMax(btVector3(kMinimumInertia, kMinimumInertia, kMinimumInertia));
    }
    state.principal = principal;
    state.principalInverse = principal.inverse();
    state.inertia = inertia;

    btRigidBody& body = *state.body;
    // A kinematic body keeps the mass of 0 that SetUpBodyType gave it.
    if (!rb.IsKinematic()) body.setMassProps(rb.Mass(), inertia);
    // The principal frame may have moved within the object. Keeping Bullet's old pose would shift
    // the object by that difference, so the pose is worked out again from the Transform.
    const btTransform pose = ObjectPose(rb.transform()) * principal;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.updateInertiaTensor();
    _dynamics->updateSingleAabb(&body);
}

// Takes the Transform's pose over into Bullet. Velocities are kept; only the place changes.
void PhysicsWorld::Teleport(Rigidbody& rb) {
    BulletBodyState& state = *rb._state;
    btRigidBody& body = *state.body;
    // Both poses: a kinematic body placed by its transform moves without a velocity.
    const btTransform pose = ObjectPose(rb.transform()) * state.principal;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.updateInertiaTensor();
    // A sleeping body is woken, since what it rested on may not be at the new place.
    if (!rb.IsKinematic()) body.activate(true);
    _dynamics->updateSingleAabb(&body);
}

// ---------------------------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::SyncTransforms() {
    // Done before the colliders, so that cached pairs are dropped once and filtered again with the
    // new layer masks.
    if (_refilterAll) {
        _refilterAll = false;
        btCollisionObjectArray& objects = _dynamics->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) RefreshProxy(*objects[i]);
    }
    // Colliders come before bodies: placing them adds and removes children and marks masses dirty,
    // and SyncBody then settles each body once.
    for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i]);
    for (Rigidbody* body : _bodies) SyncBody(*body);
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    BulletColliderState& state = *collider._state;
    if (state.pending) {
        Place(collider);
        return;
    }
    // Compared at each sync, ahead of the version test, so that a new layer is noticed even when
    // the transform has not changed.
    const int layer = collider.gameObject().Layer();
    if (layer != state.layer) {
        state.layer = layer;
        // Past the pending test a collider without an object of its own is a child, so its body is
        // set.
        if (state.object)
            RefreshProxy(*state.object);
        else
            BodyChildrenChanged(*state.body, false);
    }
    const Transform& transform = collider.transform();
    const unsigned version = transform.Version();
    // The cheap way out for whatever has not moved.
    if (version == state.version) return;
    // Scale is built into the shape, and a new parent can mean another body, so both need a full
    // rebuild. Other moves only need a new pose.
    if (FindBody(collider) != state.body || transform.LossyScale() != state.scale) {
        Place(collider);
        return;
    }
    state.version = version;
    if (state.object) {
        state.object->setWorldTransform(ColliderPose(collider));
        _dynamics->updateSingleAabb(state.object.get());
    } else if (const btTransform local = LocalPose(collider, *state.body); !(local == state.local)) {
        // Reached only when the collider moved relative to its body. That shifts the centre of
        // mass, so the compound is left for UpdateMass to rearrange.
        state.local = local;
        state.body->_state->massDirty = true;
    }
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
    BulletBodyState& state = *rb._state;
    // Mass comes first, because Teleport uses the principal frame it computes.
    if (state.massDirty) UpdateMass(rb);
    const unsigned version = rb.transform().Version();
    // WriteBack records the version of its own writes, so a difference here means something else
    // moved the object.
    if (version == state.version) return;
    state.version = version;
    Teleport(rb);
}

// Hands Bullet what was queued since the last step, first the move targets and then the pushes,
// and empties the queues.
void PhysicsWorld::ApplyMotion(Rigidbody& rb, float step) {
    BulletBodyState& state = *rb._state;
    btRigidBody& body = *state.body;
    if (state.hasMovePosition || state.hasMoveRotation) {
        // Targets are meant for the object's frame, so the pose is taken out of the principal
        // frame, changed and put back. A part without a target keeps its current value.
        btTransform object = body.getWorldTransform() * state.principalInverse;
        if (state.hasMovePosition) object.setOrigin(ToBullet(state.movePosition));
        if (state.hasMoveRotation) object.setRotation(ToBullet(state.moveRotation));
        const btTransform pose = object * state.principal;
        // A kinematic body keeps its previous pose as the start of the move, which gives it the velocity.
        body.setWorldTransform(pose);
        if (!rb.IsKinematic()) {
            // A dynamic body jumps to the target; with both poses equal, the jump leaves no trace
            // in the interpolation.
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        body.updateInertiaTensor();
        state.hasMovePosition = state.hasMoveRotation = false;
        // Makes WriteBack copy the pose even for a kinematic body, which it otherwise skips.
        state.moved = true;
    }
    if (!rb.IsKinematic()) {
        // The conversion depends on the step's length and costs two powers, so it is redone only
        // for another step or after a reset to -1.
        if (state.dampingStep != step) {
            body.setDamping(BulletDamping(rb.Drag(), step), BulletDamping(rb.AngularDrag(), step));
            state.dampingStep = step;
        }
        // Multiplying by the mass turns an acceleration into a force that Bullet divides by the
        // mass again, so both fit into one call.
        const Vector3 force = rb._force + rb._acceleration * rb.Mass();
        // An angular acceleration goes straight into the velocity, past the inertia: 10 rad/s²
        // over a step of 0.02 adds 0.2 rad/s.
        const Vector3 angularChange = rb._angularAcceleration * step + rb._angularVelocityChange;
        bool pushed = false;
        if (!IsZero(force)) {
            body.applyCentralForce(ToBullet(force));
            pushed = true;
        }
        if (!IsZero(rb._impulse)) {
            body.applyCentralImpulse(ToBullet(rb._impulse));
            pushed = true;
        }
        if (!IsZero(rb._velocityChange)) {
            // Setting a velocity bypasses the axis factors that Bullet applies to forces and
            // impulses, so frozen axes are masked here by hand.
            body.setLinearVelocity(body.getLinearVelocity() + ToBullet(rb._velocityChange) * body.getLinearFactor());
            pushed = true;
        }
        if (!IsZero(rb._torque)) {
            body.applyTorque(ToBullet(rb._torque));
            pushed = true;
        }
        if (!IsZero(rb._angularImpulse)) {
            body.applyTorqueImpulse(ToBullet(rb._angularImpulse));
            pushed = true;
        }
        if (!IsZero(angularChange)) {
            body.setAngularVelocity(body.getAngularVelocity() + ToBullet(angularChange) * body.getAngularFactor());
            pushed = true;
        }
        // Woken only when something was really applied; doing it unconditionally would keep each
        // dynamic body from ever sleeping.
        if (pushed) body.activate(true);
    }
    // Emptied for kinematic bodies too, so that pushes queued meanwhile do not all act at once
    // when the body turns dynamic.
    rb._force = rb._acceleration = rb._impulse = rb._velocityChange = Vector3{0};
    rb._torque = rb._angularAcceleration = rb._angularImpulse = rb._angularVelocityChange = Vector3{0};
}

void PhysicsWorld::BeforeTick(btDynamicsWorld* dynamics, float) {
    // Velocities as the solver finds them, kinematic moves included: what a contact reports as its impact.
    // Whether it moves in this step: one that falls asleep at its end has still moved.
    auto* self = static_cast<PhysicsWorld*>(dynamics->getWorldUserInfo());
    for (Rigidbody* rb : self->_bodies) {
        BulletBodyState& state = *rb->_state;
        state.preStepVelocity = FromBullet(state.body->getLinearVelocity());
        state.activeInStep = state.body->isActive();
    }
}

// The order matters: pushes need the synced mass and frames, and callbacks come last so that they
// see the new Transforms and the complete list of pairs.
void PhysicsWorld::FixedStep() {
    const float step = world().Time().FixedDeltaTime();
    SyncTransforms();
    for (Rigidbody* body : _bodies) ApplyMotion(*body, step);
    // With no substeps allowed, Bullet takes the given time as one tick and accumulates none of
    // its own, so BeforeTick and the contacts belong to exactly this step.
    _dynamics->stepSimulation(step, 0, step);
    WriteBack();
    GatherContacts();
    DiffPairs();
    Dispatch();
}

void PhysicsWorld::WriteBack() {
    // Parents before children: writing a parent drags its children along, so a child body written first would be
    // moved off its pose again (and read as teleported at the next step).
    _writeOrder.clear();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody& rb = *_bodies[i];
        BulletBodyState& state = *rb._state;
        // Covers a body that fell asleep at the end of the step as well as one woken during it.
        // Bodies that slept throughout are not written, so their Transform versions stay as they
        // were.
        const bool moved = state.moved || (!rb.IsKinematic() && (state.activeInStep || state.body->isActive()));
        state.moved = false;
        if (!moved) continue;
        // The depth is the number of parents. Sorting by it puts parents first, with the body's
        // list position deciding among equals.
        int depth = 0;
        for (const Transform* t = rb.transform().Parent(); t; t = t->Parent()) ++depth;
        _writeOrder.push_back({depth, i});
    }
    std::sort(_writeOrder.begin(), _writeOrder.end());
    for (const auto& [depth, index] : _writeOrder) {
        Rigidbody& rb = *_bodies[index];
        BulletBodyState& state = *rb._state;
        // Back from the centre of mass to the object's own origin.
        const btTransform object = state.body->getWorldTransform() * state.principalInverse;
        Transform& transform = rb.transform();
        transform.SetPositionAndRotation(FromBullet(object.getOrigin()), FromBullet(object.getRotation()));
    }
    // Our own writes are not teleports, nor do they move colliders relative to their bodies.
    for (const auto& [depth, index] : _writeOrder) {
        // A separate pass after all the writes, because writing one body can also change the
        // versions of others below it.
        BulletBodyState& state = *_bodies[index]->_state;
        state.version = _bodies[index]->transform().Version();
        for (Collider* child : state.children) child->_state->version = child->transform().Version();
        for (Collider* trigger : state.triggers) {
            // A trigger is a Bullet object of its own that the solver does not carry along, so it
            // is moved after its body here.
            trigger->_state->object->setWorldTransform(ColliderPose(*trigger));
            trigger->_state->version = trigger->transform().Version();
        }
    }
    // Bullet refreshes bounds before it integrates, so they lag the poses until the next step; queries in
    // between refresh them first.
    _boundsStale = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Contacts and callbacks

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody* body) const {
    // The linear velocity from before the solver ran. A static side counts as at rest.
    return body && body->_state ? body->_state->preStepVelocity : Vector3{0};
}

bool PhysicsWorld::PairAwake(const btCollisionObject& a, const btCollisionObject& b) const {
    auto awake = [](const btCollisionObject& object) {
        const Rigidbody* body = object.getUserIndex() == kBodyObject
                                    ? static_cast<const Rigidbody*>(object.getUserPointer())
                                    : static_cast<const Collider*>(object.getUserPointer())->_state->body;
        // A kinematic body counts as awake even while it stands still. A collider without a body
        // never does, so a sleeping body on static ground makes a sleeping pair.
        return body && (body->IsKinematic() || body->_state->body->isActive());
    };
    return awake(a) || awake(b);
}

// Turns Bullet's contact points into records, sorts them so that those of one pair lie together,
// and folds each run into a ContactPair whose points lie side by side in _contacts.
void PhysicsWorld::GatherContacts() {
    _records.clear();
    uint32_t sequence = 0;
    const int manifolds = _dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold& manifold = *_dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject& object0 = *manifold.getBody0();
        const btCollisionObject& object1 = *manifold.getBody1();
        // Bullet keeps points from earlier steps and only drops them when the shapes come apart along the normal
        // or slide sideways; a trigger passing right through something keeps a stale point that still reads as
        // deep inside. Nothing is solved for triggers, so their points are cleared once read and every step
        // judges the overlap afresh.
        const bool triggerPair = !object0.hasContactResponse() || !object1.hasContactResponse();
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            Collider* collider0 = ColliderOf(object0, point.m_index0);
            Collider* collider1 = ColliderOf(object1, point.m_index1);
            if (!collider0 || !collider1) continue;
            const bool trigger = collider0->_state->trigger || collider1->_state->trigger;
            // Solid contacts count up to the offset apart, since Bullet already solves them at
            // that distance; triggers must really overlap.
            if (point.getDistance() > (trigger ? 0.f : kContactOffset)) continue;
            // The lower serial becomes side A, so a pair has the same key in each step, whatever
            // order Bullet puts its objects in.
            const bool swap = collider0->_state->serial > collider1->_state->serial;
            // Bullet's normal points from object1 towards object0.
            const Vector3 normal0 = FromBullet(point.m_normalWorldOnB);
            ContactRecord record;
            record.a = swap ? collider1 : collider0;
            record.b = swap ? collider0 : collider1;
            record.serialA = record.a->_state->serial;
            record.serialB = record.b->_state->serial;
            // Keeps Bullet's order of points within a pair and leaves the sort without ties.
            record.sequence = sequence++;
            record.objectA = swap ? &object1 : &object0;
            record.objectB = swap ? &object0 : &object1;
            // Negated on a swap, so that the normal points from B towards A.
            record.point.normal = swap ? -normal0 : normal0;
            record.point.point = (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
            record.point.separation = point.getDistance();
            record.point.thisCollider = record.a;
            record.point.otherCollider = record.b;
            // Only the impulse along the normal; friction is not part of it.
            record.impulse = record.point.normal * point.getAppliedImpulse();
            record.trigger = trigger;
            _records.push_back(record);
        }
        if (triggerPair) manifold.clearManifold();
    }
    std::sort(_records.begin(), _records.end(), [](const ContactRecord& x, const ContactRecord& y) {
        return std::tie(x.serialA, x.serialB, x.sequence) < std::tie(y.serialA, y.serialB, y.sequence);
    });

    _currentPairs.clear();
    _contacts.clear();
    for (size_t i = 0; i < _records.size();) {
        const ContactRecord& first = _records[i];
        ContactPair pair;
        pair.serialA = first.serialA;
        pair.serialB = first.serialB;
        pair.a = first.a;
        pair.b = first.b;
        pair.bodyA = first.a->_state->body;
        pair.bodyB = first.b->_state->body;
        pair.trigger = first.trigger;
        pair.asleep = !PairAwake(*first.objectA, *first.objectB);
        // B minus A: when A lands at (0, -5, 0) on something static, this is (0, 5, 0). Deliver
        // flips the sign for B.
        pair.relativeVelocity = BodyVelocity(pair.bodyB) - BodyVelocity(pair.bodyA);
        // A position and not a pointer, because _contacts may reallocate while it grows.
        pair.contactBegin = static_cast<uint32_t>(_contacts.size());
        size_t j = i;
        for (; j < _records.size() && _records[j].serialA == first.serialA && _records[j].serialB == first.serialB;
             ++j) {
            // A trigger pair still consumes its records, or the loop would not advance, but stores
            // no points.
            if (pair.trigger) continue;
            _contacts.push_back(_records[j].point);
            pair.impulse += _records[j].impulse;
        }
        pair.contactCount = static_cast<uint32_t>(_contacts.size()) - pair.contactBegin;
        _currentPairs.push_back(pair);
        i = j;
    }
}

// The stored range refers to an earlier step's contacts, so it is emptied. The relative velocity
// stays as it was when the two last touched.
PhysicsWorld::ContactPair PhysicsWorld::ExitPair(const ContactPair& pair) const {
    ContactPair exit = pair;
    exit.contactCount = 0;
    exit.impulse = Vector3{0};
    return exit;
}

// Walks the old and new pairs as a merge, both being sorted by serials. Old (1,2), (1,4) against
// new (1,2), (2,3) gives a stay for (1,2), an exit for (1,4) and an enter for (2,3), provided the
// old ones had entered and (1,2) is awake.
void PhysicsWorld::DiffPairs() {
    auto before = [](const ContactPair& x, const ContactPair& y) {
        return std::tie(x.serialA, x.serialB) < std::tie(y.serialA, y.serialB);
    };
    size_t i = 0, j = 0;
    while (i < _pairs.size() || j < _currentPairs.size()) {
        if (j == _currentPairs.size() || (i < _pairs.size() && before(_pairs[i], _currentPairs[j]))) {
            if (_pairs[i].entered) _events.push_back({EventType::Exit, ExitPair(_pairs[i])});
            ++i;
        } else if (i == _pairs.size() || before(_currentPairs[j], _pairs[i])) {
            // The pair counts as entered only once Dispatch gets to it.
            _events.push_back({EventType::Enter, _currentPairs[j]});
            ++j;
        } else {
            const ContactPair& old = _pairs[i];
            ContactPair& now = _currentPairs[j];
            // A pair that changed between solid and trigger leaves as the old kind and enters as
            // the new one. A pair whose enter was never sent gets it now.
            if (old.trigger != now.trigger || !old.entered) {
                if (old.entered) _events.push_back({EventType::Exit, ExitPair(old)});
                _events.push_back({EventType::Enter, now});
            } else {
                now.entered = true;
                // A sleeping pair hears no stay but remains entered, so its exit still comes when
                // it parts.
                if (!now.asleep) _events.push_back({EventType::Stay, now});
            }
            ++i;
            ++j;
        }
    }
    // Swapping keeps the memory of both lists. The old pairs are cleared when the next step
    // gathers.
    _pairs.swap(_currentPairs);
}

// Null when the pair has gone since its event was queued, as after a collider was disabled. The
// pointer holds only until _pairs changes, which a callback can cause.
PhysicsWorld::ContactPair* PhysicsWorld::FindPair(uint64_t serialA, uint64_t serialB) {
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), std::pair(serialA, serialB),
                               [](const ContactPair& p, const std::pair<uint64_t, uint64_t>& key) {
                                   return std::pair(p.serialA, p.serialB) < key;
                               });
    return it != _pairs.end() && it->serialA == serialA && it->serialB == serialB ? &*it : nullptr;
}

void PhysicsWorld::Dispatch() {
    // Callbacks may disable colliders, which queues their exits here; the outermost dispatch sends them.
    if (_dispatchDepth > 0) return;
    // Restores the depth even when a callback throws; otherwise later dispatches would all return
    // early.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(_dispatchDepth);
    // Having a state is not enough: a collider switched off and on again within a callback has
    // one, but with a new serial.
    auto live = [](const Collider* collider, uint64_t serial) {
        return collider->_state && collider->_state->serial == serial;
    };
    // The size is read in each round, so exits that callbacks append are sent by this same loop.
    for (size_t i = 0; i < _events.size(); ++i) {
        const PairEvent event = _events[i];  // a copy: callbacks may append
        if (event.type != EventType::Exit) {
            // A collider that left during this dispatch hears nothing more of the step.
            if (!live(event.pair.a, event.pair.serialA) || !live(event.pair.b, event.pair.serialB)) continue;
            if (event.type == EventType::Enter) {
                ContactPair* pair = FindPair(event.pair.serialA, event.pair.serialB);
                if (!pair) continue;
                // Marked before the callbacks run, so that if one of them disables a collider,
                // Unregister knows to queue the exit.
                pair->entered = true;
            }
        }
        Deliver(event, true);
        Deliver(event, false);
    }
    _events.clear();
}

// Tells one side about the event. Pairs are stored from A's point of view, so for B the normals,
// collider roles, velocity and impulse are turned round.
void PhysicsWorld::Deliver(const PairEvent& event, bool sideA) {
    const ContactPair& pair = event.pair;
    Collider& self = sideA ? *pair.a : *pair.b;
    Collider& other = sideA ? *pair.b : *pair.a;
    Rigidbody* selfBody = sideA ? pair.bodyA : pair.bodyB;
    Rigidbody* otherBody = sideA ? pair.bodyB : pair.bodyA;

    std::span<const ContactPoint> contacts;
    if (pair.contactCount > 0) {
        contacts = std::span<const ContactPoint>(_contacts.data() + pair.contactBegin, pair.contactCount);
        if (!sideA) {
            // Flipped in a copy, because the stored points must keep A's view for other events
            // that use them.
            _flipped.assign(contacts.begin(), contacts.end());
            for (ContactPoint& contact : _flipped) {
                contact.normal = -contact.normal;
                std::swap(contact.thisCollider, contact.otherCollider);
            }
            contacts = _flipped;
        }
    }
    const float sign = sideA ? 1.f : -1.f;
    const Collision collision(other, otherBody, contacts, pair.relativeVelocity * sign, pair.impulse * sign);
    auto call = [&](Behaviour& behaviour) {
        if (pair.trigger) {
            switch (event.type) {
                case EventType::Enter: behaviour.OnTriggerEnter(other); break;
                case EventType::Stay: behaviour.OnTriggerStay(other); break;
                case EventType::Exit: behaviour.OnTriggerExit(other); break;
            }
        } else {
            switch (event.type) {
                case EventType::Enter: behaviour.OnCollisionEnter(collision); break;
                case EventType::Stay: behaviour.OnCollisionStay(collision); break;
                case EventType::Exit: behaviour.OnCollisionExit(collision); break;
            }
        }
    };
    NotifyBehaviours(self.gameObject(), call);
    // The body's object hears of contacts on its child colliders too, but not twice when collider
    // and body share one object.
    if (selfBody && &selfBody->gameObject() != &self.gameObject()) NotifyBehaviours(selfBody->gameObject(), call);
}

// ---------------------------------------------------------------------------------------------------------------
// Filtering

bool PhysicsWorld::LayersMeet(uint32_t layersA, uint32_t layersB) const {
    // Clears the lowest set bit in each round, so it runs once per layer: a mask of binary 1010
    // visits layers 1 and 3. A body without solid children has an empty mask and meets nothing.
    for (uint32_t bits = layersA; bits != 0; bits &= bits - 1)
        if (_layerMasks[static_cast<size_t>(std::countr_zero(bits))] & layersB) return true;
    return false;
}

// Decides from bodies, triggers and layers whether two objects may touch at all. For compounds the
// layer test is coarse, one matching pair of layers being enough; ChildShapesMeet later judges the
// single children.
bool PhysicsWorld::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
    struct Side {
        const Rigidbody* body;
        bool trigger;
        bool dynamic;
        uint32_t layers;
    };
    auto describe = [](const btCollisionObject& object) {
        if (object.getUserIndex() == kBodyObject) {
            const auto* body = static_cast<const Rigidbody*>(object.getUserPointer());
            return Side{body, false, !body->IsKinematic(), body->_state->layers};
        }
        const auto* collider = static_cast<const Collider*>(object.getUserPointer());
        // Never dynamic, even for a trigger on a dynamic body, because the object itself is not
        // simulated.
        return Side{collider->_state->body, collider->_state->trigger, false, 1u << collider->_state->layer};
    };
    const Side sa = describe(a), sb = describe(b);
    // A body's own triggers do not react to its solid colliders or to each other.
    if (sa.body && sa.body == sb.body) return false;
    if (sa.trigger || sb.trigger) {
        // A trigger pair needs a body on at least one side, and a kinematic one is enough.
        if (!sa.body && !sb.body) return false;
    } else if (!sa.dynamic && !sb.dynamic) {
        // A solid pair needs a dynamic body, as there is nothing to push between static and
        // kinematic ones.
        return false;
    }
    return LayersMeet(sa.layers, sb.layers);
}

bool PhysicsWorld::ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = ColliderOfShape(a);
    const Collider* cb = ColliderOfShape(b);
    // Narrows only pairs of two registered colliders; other shapes are left to Bullet.
    if (!ca || !cb || !ca->_state || !cb->_state) return true;
    return ca->_physics->LayersMeet(1u << ca->_state->layer, 1u << cb->_state->layer);
}

bool PhysicsWorld::CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                    const btCollisionObjectWrapper* b, int, int) {
    const Collider* ca = ColliderOfShape(a->getCollisionShape());
    const Collider* cb = ColliderOfShape(b->getCollisionShape());
    if (ca && cb) {
        // Replaces Bullet's own combination with the average: frictions of 0.6 and 0.2 give 0.4.
        point.m_combinedFriction = (ca->Material().friction + cb->Material().friction) * 0.5f;
        point.m_combinedRestitution = (ca->Material().bounciness + cb->Material().bounciness) * 0.5f;
    }
    return false;  // Bullet ignores the result
}

bool PhysicsWorld::HitTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers);
}

// Uses the layer and trigger flag as last placed, which the sync in PrepareQuery has brought up to
// date.
bool PhysicsWorld::QueryAccepts(const Collider& collider, uint32_t layerMask, bool hitTriggers) const {
    return (layerMask & (1u << collider._state->layer)) != 0 && (hitTriggers || !collider._state->trigger);
}

bool PhysicsWorld::QueryMayHit(const btCollisionObject& object, uint32_t layerMask, bool hitTriggers) const {
    // A body's children are all solid, so the trigger setting plays no part here. A matching layer
    // on one child lets the whole body through to the finer test.
    if (object.getUserIndex() == kBodyObject)
        return (static_cast<const Rigidbody*>(object.getUserPointer())->_state->layers & layerMask) != 0;
    if (object.getUserIndex() == kColliderObject)
        return QueryAccepts(*static_cast<const Collider*>(object.getUserPointer()), layerMask, hitTriggers);
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

void PhysicsWorld::PrepareQuery() {
    // Lets a query see objects moved, added or changed since the last step.
    SyncTransforms();
    if (!_boundsStale) return;
    // The refresh over the world is needed once after a step; later moves update their own bounds
    // during the sync.
    _boundsStale = false;
    _dynamics->updateAabbs();
}

void PhysicsWorld::RaycastInto(const Ray& ray, float maxDistance, uint32_t layerMask,
                               QueryTriggerInteraction triggers, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    PrepareQuery();
    const float length = glm::length(ray.direction);
    // Written as negated comparisons so that a NaN fails too. An infinite direction cannot be
    // normalized and is refused as well.
    if (!(maxDistance > 0.f) || !(length > 0.f) || !std::isfinite(length)) return;
    const Vector3 direction = ray.direction / length;
    // Bullet needs an end point. An unbounded ray ends just past the far side of everything in the world, which
    // keeps its hit fractions precise.
    btVector3 low, high;
    _broadphase->getBroadphaseAabb(low, high);
    float reach = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Takes the farther side of the bounds on each axis, which together give the farthest
        // corner. From the origin, with bounds from -1 to 3 on each axis, the squares sum to 27,
        // so the ray ends at about 5.2 + 1.
        const float d = std::max(std::abs(low[axis] - ray.origin[axis]), std::abs(high[axis] - ray.origin[axis]));
        reach += d * d;
    }
    const float castLength = std::min(maxDistance, std::sqrt(reach) + 1.f);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * castLength);

    RayCollector collector(*this, layerMask, HitTriggers(triggers), all, _rayHits);
    _dynamics->rayTest(from, to, collector);
    for (const RayHitRecord& hit : _rayHits) {
        RaycastHit result;
        // Fractions are relative to the cast length, not to maxDistance: 0.25 of a cast of 40 is a
        // distance of 10.
        result.distance = hit.fraction * castLength;
        result.point = ray.origin + direction * result.distance;
        result.normal = hit.normal;
        result.collider = hit.collider;
        result.rigidbody = hit.collider->_state->body;
        result.transform = result.rigidbody ? &result.rigidbody->transform() : &hit.collider->transform();
        out.push_back(result);
    }
    // Bullet reports hits in no useful order. The serial settles equal distances, so the same
    // scene gives the same order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return std::tie(x.distance, x.collider->_state->serial) < std::tie(y.distance, y.collider->_state->serial);
    });
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastInto(ray, maxDistance, layerMask, triggers, false, _queryScratch);
    // On a miss the caller's hit is left untouched.
    if (_queryScratch.empty()) return false;
    hit = _queryScratch.front();
    return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    // A list of its own, since it is handed to the caller; the nearest hit comes first.
    std::vector<RaycastHit> hits;
    RaycastInto(ray, maxDistance, layerMask, triggers, true, hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    PrepareQuery();
    // A radius of zero or less becomes a tiny sphere, which works as a point test.
    btSphereShape sphere(std::max(radius, kMinimumShapeExtent));
    // Lives only for this call and is never added to the world; contactTest just compares it with
    // what is there.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBullet(center, kIdentityRotation));
    OverlapCollector collector(*this, probe, layerMask, HitTriggers(triggers));
    _dynamics->contactTest(&probe, collector);
    std::vector<Collider*>& found = collector.found;
    // Brings repeats of a collider together, as unique needs, and returns the result in order of
    // registration.
    std::sort(found.begin(), found.end(),
              [](const Collider* x, const Collider* y) { return x->_state->serial < y->_state->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // The move must be written out: found is a reference, so a plain return would copy the list.
    return std::move(found);
}

}  // namespace tidepool::engine
