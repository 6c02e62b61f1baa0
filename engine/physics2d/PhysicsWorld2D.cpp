/*
 * Runs a Box2D world for the scene: transforms are copied into bodies, the world is stepped, poses
 * are written back, and contacts become enter, stay and exit callbacks. Queued collider changes
 * are applied by Flush, which SyncTransforms calls first, both before a step and before a query.
 * After the step, contacts are grouped into pairs sorted by collider id, compared with the
 * previous step's pairs, and turned into events that are filled in completely before the first
 * callback runs. Colliders that leave between steps take their pairs out and send the exits
 * themselves.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/Affine2D.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collider2DShapes.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace tidepool::engine {

namespace {

// Solver passes per step: more of them make contacts stiffer and the step slower.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Beyond this length a cast is repeated on the hit fixture alone, short, to get its point exactly.
constexpr float kRefineRayLength = 1000.f;

// Relies on the fixture's user data holding its collider; a fixture made without it would break
// filtering, contacts and queries alike.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Lets a lambda serve as a Box2D callback. It keeps a reference, so the callable must outlive the
// query; returning false from it stops the search.
template <class F>
class QueryAdapter final : public b2QueryCallback {
public:
    explicit QueryAdapter(F& f) : _f(f) {}
    bool ReportFixture(b2Fixture* fixture) override { return _f(fixture); }

private:
    F& _f;
};

// Box2D compares against its enlarged broad-phase boxes and reports a fixture once per overlapping
// child, so callers do their own exact tests and remove duplicates.
template <class F>
void QueryAABB(const b2World& world, const b2AABB& box, F&& f) {
    QueryAdapter<std::remove_reference_t<F>> adapter(f);
    world.QueryAABB(&adapter, box);
}

// The callable's return value steers the cast: -1 skips the fixture, 0 ends the cast, a fraction
// shortens the ray to that point and 1 leaves it whole.
template <class F>
class RayAdapter final : public b2RayCastCallback {
public:
    explicit RayAdapter(F& f) : _f(f) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return _f(fixture, point, normal, fraction);
    }

private:
    F& _f;
};

// Guards both the index into _layerMasks and the bit shift, which is undefined for a negative
// layer or one of 32 and more.
void CheckLayers(const char* what, int a, int b) {
    const auto bad = [](int layer) { return layer < 0 || layer >= Layers::kCount; };
    if (bad(a) || bad(b))
        throw std::out_of_range(std::string(what) + ": layers must be 0-31, got " + std::to_string(a) +
                                " and " + std::to_string(b));
}

// A collider without a Rigidbody2D sits on a static body, so its velocity is zero.
Vector2 VelocityOf(const Rigidbody2D* body) {
    return body ? body->Velocity() : Vector2{0};
}

// The behaviours that may hear a collider's contacts: all but the physics components, in component order.
void CollectListeners(const GameObject& go, std::vector<Behaviour*>& out) {
    for (const auto& component : go.Components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour && !dynamic_cast<Collider2D*>(behaviour)) out.push_back(behaviour);
    }
}

// The collider's own object comes first, then its body's object, skipped when they are the same so
// nobody is told twice. Objects between the two are not asked.
void CollectListeners(const Collider2D& c, const Rigidbody2D* body, std::vector<Behaviour*>& out) {
    CollectListeners(c.gameObject(), out);
    if (body && &body->gameObject() != &c.gameObject()) CollectListeners(body->gameObject(), out);
}

}  // namespace

// Box2D's hooks: the layer matrix decides which fixtures may touch, and the velocities at the moment two
// fixtures start touching are kept for the enter callback (after the step the solver has already changed
// them).
struct PhysicsWorld2D::Box2DHooks final : public b2ContactFilter, public b2ContactListener {
    explicit Box2DHooks(PhysicsWorld2D& physics) : _physics(physics) {}

    // Replaces Box2D's category and mask test. It reads the layer cached in the collider, so a
    // change of the object's layer takes effect once SyncTransforms has copied it.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return _physics.LayersCollide(ColliderOf(a)->_layer, ColliderOf(b)->_layer);
    }
    // Velocities are stored in fixture order, which may be the reverse of the pair's id order;
    // PrepareEvent swaps them when needed.
    void BeginContact(b2Contact* contact) override {
        _physics._beginVelocities.emplace_back(
            contact, std::make_pair(FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity()),
                                    FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity())));
    }

private:
    PhysicsWorld2D& _physics;
};

PhysicsWorld2D::PhysicsWorld2D(World& world)
    : WorldSystem(world),
      _hooks(std::make_unique<Box2DHooks>(*this)),
      _box2d(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))) {
    // With all bits set, every layer starts out colliding with every other and with itself.
    _layerMasks.fill(0xFFFFFFFFu);
    // Box2D stores only the raw pointer, so the hooks are owned by this object.
    _box2d->SetContactFilter(_hooks.get());
    _box2d->SetContactListener(_hooks.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Scenes go before systems, so nothing should be left; if something is, it must not reach a dead world.
    for (Collider2D* c : _colliders) {
        // With the index at -1 here and the body null below, later RemoveCollider and
        // RemoveRigidbody calls return at once.
        c->_physics = nullptr;
        c->_body = c->_ownBody = nullptr;
        c->_rigidbody = nullptr;
        c->_fixtures.clear();
        c->_index = -1;
    }
    for (Rigidbody2D* rb : _bodies) {
        rb->_physics = nullptr;
        rb->_body = nullptr;
        rb->_colliders.clear();
        rb->_index = -1;
    }
}

Vector2 PhysicsWorld2D::Gravity() const {
    return FromB2(_box2d->GetGravity());
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    _box2d->SetGravity(ToB2(gravity));
    // Sleeping bodies are not simulated and would hang in place under the new gravity.
    for (b2Body* body = _box2d->GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
}

void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    CheckLayers("IgnoreLayerCollision", layerA, layerB);
    // The matrix is kept symmetric: ignoring layers 3 and 5 clears bit 5 in mask 3 and bit 3 in
    // mask 5, so LayersCollide can be asked in either order.
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        _layerMasks[layerA] &= ~bitB;
        _layerMasks[layerB] &= ~bitA;
    } else {
        _layerMasks[layerA] |= bitB;
        _layerMasks[layerB] |= bitA;
    }
    // The masks alone do not end contacts that already exist; these colliders need their contacts
    // checked again.
    for (Collider2D* c : _colliders)
        if (c->_layer == layerA || c->_layer == layerB) Refilter(*c);
}

void PhysicsWorld2D::Refilter(Collider2D& c) {
    // Without a body there are no contacts yet, and later ones are filtered with the layer current
    // at that time.
    if (!c._body) return;
    // Box2D checks the contacts again in the next step, but only those of awake bodies.
    c._body->SetAwake(true);
    for (b2Fixture* f : c._fixtures) {
        // The bodies on the other side are woken too, because this one may be static and a static
        // body cannot keep a contact active.
        WakeTouching(*c._body, f);
        f->Refilter();
    }
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
    CheckLayers("GetIgnoreLayerCollision", layerA, layerB);
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld2D::Passes(Collider2D& collider, uint32_t layerMask) const {
    // The mask has one bit per layer, so a mask of 4 accepts only layer 2. Triggers additionally
    // need _queriesHitTriggers.
    return ((layerMask >> collider._layer) & 1u) && (_queriesHitTriggers || !collider._isTrigger);
}

// ---------------------------------------------------------------------------------------------------------
// Colliders and bodies joining and leaving

void PhysicsWorld2D::AddCollider(Collider2D& collider) {
    collider._physics = this;
    // The id is given once and kept when the collider leaves and returns. Pairs and query results
    // are ordered by it, which keeps their order independent of memory addresses.
    if (collider._id == 0) collider._id = _nextColliderId++;
    // Remembering the slot lets RemoveCollider take the collider out without searching.
    collider._index = static_cast<int>(_colliders.size());
    _colliders.push_back(&collider);
    Attach(collider, FindBody(collider));
}

void PhysicsWorld2D::QueueCollider(Collider2D& collider, bool rebuild) {
    // Set even when the collider is already queued, so a request to find a body and a later
    // request to rebuild merge into one entry.
    if (rebuild) collider._shapesDirty = true;
    if (collider._queued || collider._index < 0) return;
    collider._queued = true;
    _queue.push_back(&collider);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& collider) {
    if (collider._index < 0) return;
    if (collider._queued) {
        // Otherwise the next Flush would attach a collider that has left.
        std::erase(_queue, &collider);
        collider._queued = false;
    }
    // Taken before Detach, which clears the _rigidbody that the exit events record.
    std::vector<Event> exits = TakePairs([&](const Pair& p) { return p.a == &collider || p.b == &collider; });
    Detach(collider);
    // The last collider moves into the freed slot and learns its new index; this also works when
    // the removed collider is itself the last.
    Collider2D* last = _colliders.back();
    _colliders[static_cast<size_t>(collider._index)] = last;
    last->_index = collider._index;
    _colliders.pop_back();
    collider._index = -1;
    collider._shapesDirty = false;
    // Callbacks run last, when the lists are consistent again, since they may add or remove
    // colliders themselves.
    DeliverExits(exits);
}

void PhysicsWorld2D::AddRigidbody(Rigidbody2D& rb) {
    rb._physics = this;
    rb._body = rb.CreateBody(*_box2d);
    const Pose2D pose = Pose2D::Of(rb.transform());
    rb._index = static_cast<int>(_bodies.size());
    _bodies.push_back(&rb);
    // Recording the version and pose the body was created with keeps the next sync from treating
    // them as a teleport.
    rb._transformVersion = rb.transform().Version();
    rb._writtenPosition = pose.position;
    rb._writtenAngle = pose.angle;
    rb._massDirty = true;
    // Colliders below that should now move with this body (not those under a nearer body).
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->_physics == this && c->_index >= 0 && c->_rigidbody != &rb && FindBody(*c) == &rb) {
            Detach(*c);
            Attach(*c, &rb);
        }
}

void PhysicsWorld2D::RemoveRigidbody(Rigidbody2D& rb) {
    if (!rb._body) return;
    // Copied back into the component while the Box2D body still exists.
    rb._velocity = FromB2(rb._body->GetLinearVelocity());
    rb._angularVelocityRadians = rb._body->GetAngularVelocity();
    // Bodies resting on this one would otherwise stay asleep in the air after it is gone.
    WakeTouching(*rb._body);
    // Its colliders keep their contacts for now: they attach elsewhere in the next Flush, or leave themselves
    // (when the whole object is going inactive they are about to, and attaching them now would be wasted).
    for (Collider2D* c : rb._colliders) {
        // Only the pointers are dropped here; DestroyBody below frees the fixtures.
        c->_fixtures.clear();
        c->ShapesDestroyed();
        c->_body = nullptr;
        c->_rigidbody = nullptr;
        // No rebuild flag is needed, because Flush attaches any collider whose _body is null and
        // that builds its shapes.
        QueueCollider(*c, false);
    }
    rb._colliders.clear();
    _box2d->DestroyBody(rb._body);
    rb._body = nullptr;
    Rigidbody2D* last = _bodies.back();
    _bodies[static_cast<size_t>(rb._index)] = last;
    last->_index = rb._index;
    _bodies.pop_back();
    rb._index = -1;
}

void PhysicsWorld2D::SimulatedChanged(Rigidbody2D& rb) {
    // Nothing to do without a body or when Box2D already has the wanted state, so repeated calls
    // send no second exit.
    if (!rb._body || rb._body->IsEnabled() == rb._simulated) return;
    if (rb._simulated) {
        rb._body->SetEnabled(true);
        return;
    }
    // Disabling a body destroys its contacts, so the neighbours are woken while the contact list
    // can still be walked.
    WakeTouching(*rb._body);
    std::vector<Event> exits =
        TakePairs([&](const Pair& p) { return p.a->_rigidbody == &rb || p.b->_rigidbody == &rb; });
    rb._body->SetEnabled(false);
    // Sent once the body is disabled, so callbacks see the state that caused the exit.
    DeliverExits(exits);
}

// Climbs from the collider's own object, so the nearest body wins. A Rigidbody2D that has no Box2D
// body or belongs to another world is passed over and the climb goes on.
Rigidbody2D* PhysicsWorld2D::FindBody(const Collider2D& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
        Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->_body && rb->_physics == this) return rb;
    }
    return nullptr;
}

// The body argument is written only when the quick check fails, so callers may read it only after
// a true result. A collider on its own static body has no quick check and always searches.
bool PhysicsWorld2D::NeedsOtherBody(const Collider2D& c, Rigidbody2D*& body) const {
    // Only a change of parent (its own or an ancestor's) can change the body; the cheap checks come first.
    if (c._rigidbody && c.transform().Parent() == c._parent &&
        c.transform().IsChildOf(c._rigidbody->transform()))
        return false;
    body = FindBody(c);
    return body != c._rigidbody;
}

// ---------------------------------------------------------------------------------------------------------
// Building shapes

void PhysicsWorld2D::Flush() {
    // Attaching never queues more, but index anyway.
    for (size_t i = 0; i < _queue.size(); ++i) {
        Collider2D& c = *_queue[i];
        c._queued = false;
        // Searched now rather than when the collider was queued, since the hierarchy may have
        // changed in between.
        Rigidbody2D* rb = FindBody(c);
        if (!c._body || rb != c._rigidbody) {
            Detach(c);
            Attach(c, rb);
        } else if (c._shapesDirty) {
            DestroyShapes(c);
            BuildShapes(c);
        }
        c._shapesDirty = false;
    }
    _queue.clear();
    // Mass is computed once per body after the queue is done, not once for each changed collider.
    for (Rigidbody2D* rb : _bodies)
        if (rb->_massDirty) rb->ApplyMass();
}

// Expects a collider that is currently detached. With no Rigidbody2D above it, the collider gets a
// static body of its own.
void PhysicsWorld2D::Attach(Collider2D& c, Rigidbody2D* rb) {
    if (rb) {
        c._rigidbody = rb;
        c._body = rb->_body;
        rb->_colliders.push_back(&c);
    } else {
        const Pose2D pose = Pose2D::Of(c.transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.angle;
        c._ownBody = c._body = _box2d->CreateBody(&def);
    }
    // These copies of layer, parent and versions are what SyncTransforms compares against to
    // notice changes.
    c._layer = c.gameObject().Layer();
    c._parent = c.transform().Parent();
    c._transformVersion = c.transform().Version();
    c._frameVersion = rb ? rb->transform().Version() : c._transformVersion;
    // Comes last because it needs the body and rigidbody set above.
    BuildShapes(c);
}

// Pairs are left alone: they name colliders, not bodies, so a collider that is attached elsewhere
// and still touches reads as a stay in the next step.
void PhysicsWorld2D::Detach(Collider2D& c) {
    if (!c._body) return;
    if (c._ownBody) {
        WakeTouching(*c._ownBody);
        // Destroying the body frees its fixtures, so the list is simply cleared.
        _box2d->DestroyBody(c._ownBody);
        c._fixtures.clear();
        c.ShapesDestroyed();
        c._ownBody = nullptr;
    } else {
        // A shared body lives on, so this collider's fixtures are removed from it one by one.
        DestroyShapes(c);
        std::erase(c._rigidbody->_colliders, &c);
    }
    c._body = nullptr;
    c._rigidbody = nullptr;
}

Affine2D PhysicsWorld2D::ShapeToBody(const Collider2D& c) const {
    const Transform& frame = c._rigidbody ? c._rigidbody->transform() : c.transform();
    // Reads right to left: add the offset, go to world space, then into the body's pose. A body at
    // (10, 0) with an unrotated, unscaled collider at (12, 0) and offset (0, 1) gives a shape at
    // (2, 1). The pose holds no scale, so scaling ends up in the shape itself.
    return Pose2D::Of(frame).ToAffine().Inverse() * Affine2D::FromMatrix(c.transform().LocalToWorldMatrix()) *
           Affine2D::Translation(c._offset);
}

void PhysicsWorld2D::BuildShapes(Collider2D& c) {
    // Kept so that SyncTransforms can tell whether the shapes still fit and EditShapes can place
    // new ones alongside the old.
    c._shapeToBody = ShapeToBody(c);
    Collider2DShapes shapes(c, *c._body, c._shapeToBody, _shapeScratch);
    c.BuildShapes(shapes);
    if (c._rigidbody) c._rigidbody->_massDirty = true;
    // A new trigger next to a sleeping body would not be noticed until that body woke.
    if (c._isTrigger)
        for (b2Fixture* f : c._fixtures) WakeOverlapping(*f);
}

void PhysicsWorld2D::DestroyShapes(Collider2D& c) {
    for (b2Fixture* f : c._fixtures) {
        // Must precede DestroyFixture, which removes the contacts that lead to the neighbours.
        WakeTouching(*c._body, f);
        c._body->DestroyFixture(f);
    }
    c._fixtures.clear();
    // Tells the collider to forget fixture pointers of its own, as DestructibleGround2D does for
    // its loops.
    c.ShapesDestroyed();
    if (c._rigidbody) c._rigidbody->_massDirty = true;
}

bool PhysicsWorld2D::EditShapes(Collider2D& c, const std::function<void(Collider2DShapes&)>& edit) {
    // A queued collider is refused because Flush may replace its shapes anyway; false means that
    // the edit was not run.
    if (!c._body || c._queued) return false;
    // Uses the matrix from the last full build, so added fixtures line up with those that stay.
    Collider2DShapes shapes(c, *c._body, c._shapeToBody, _shapeScratch);
    edit(shapes);
    if (c._rigidbody) c._rigidbody->_massDirty = true;
    return true;
}

void PhysicsWorld2D::DestroyShape(Collider2D& c, b2Fixture* fixture) {
    const auto it = std::find(c._fixtures.begin(), c._fixtures.end(), fixture);
    // A fixture that is not in this collider's list is ignored rather than passed to Box2D.
    if (it == c._fixtures.end()) return;
    WakeTouching(*c._body, fixture);
    c._body->DestroyFixture(fixture);
    c._fixtures.erase(it);
    if (c._rigidbody) c._rigidbody->_massDirty = true;
}

// With only set to null, all contacts of the body count. Box2D's list also holds contacts whose
// boxes merely overlap, so near neighbours wake as well.
void PhysicsWorld2D::WakeTouching(b2Body& body, const b2Fixture* only) {
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if (only && contact->GetFixtureA() != only && contact->GetFixtureB() != only) continue;
        edge->other->SetAwake(true);
    }
}

void PhysicsWorld2D::WakeOverlapping(b2Fixture& fixture) {
    // A disabled body has no broad-phase boxes, so there is nothing to look up.
    if (!fixture.GetBody()->IsEnabled()) return;
    // A chain has one box per link, hence the loop over children.
    for (int32 i = 0; i < fixture.GetShape()->GetChildCount(); ++i)
        QueryAABB(*_box2d, fixture.GetAABB(i), [](b2Fixture* other) {
            other->GetBody()->SetAwake(true);
            return true;
        });
}

void PhysicsWorld2D::Teleport(b2Body& body, const Pose2D& pose) {
    // A transform's version can rise without its 2D pose changing, for instance after a change of
    // scale; such bodies are not disturbed.
    if (body.GetPosition() == ToB2(pose.position) && body.GetAngle() == pose.angle) return;
    // Wakes what the body is leaving, while its old contacts still exist.
    WakeTouching(body);
    body.SetTransform(ToB2(pose.position), pose.angle);
    body.SetAwake(true);
    // Whatever it lands on or in must notice, even asleep (a moved trigger does not wake bodies by itself).
    if (!body.IsEnabled()) return;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) WakeOverlapping(*f);
}

void PhysicsWorld2D::SyncTransforms() {
    // Pending attachments and rebuilds go first, so the loops below compare against current bodies
    // and shapes.
    Flush();
    _staticTriggers.clear();
    for (Rigidbody2D* rb : _bodies) {
        const unsigned version = rb->transform().Version();
        // An unchanged version is the cheap way out for bodies that nobody moved from outside.
        if (version == rb->_transformVersion) continue;
        rb->_transformVersion = version;
        const Pose2D pose = Pose2D::Of(rb->transform());
        Teleport(*rb->_body, pose);
        // Recorded so that WriteBack does not write the same pose straight back and raise the
        // version again.
        rb->_writtenPosition = pose.position;
        rb->_writtenAngle = pose.angle;
    }
    for (Collider2D* c : _colliders) {
        if (!c->_body) continue;
        if (const int layer = c->gameObject().Layer(); layer != c->_layer) {
            c->_layer = layer;
            Refilter(*c);
        }
        const unsigned version = c->transform().Version();
        // A collider depends on two transforms, its own and its body's; either changing can alter
        // where the shape lies on the body.
        const unsigned frameVersion = c->_rigidbody ? c->_rigidbody->transform().Version() : version;
        if (version != c->_transformVersion || frameVersion != c->_frameVersion) {
            c->_transformVersion = version;
            c->_frameVersion = frameVersion;
            if (Rigidbody2D* body = nullptr; NeedsOtherBody(*c, body)) {
                Detach(*c);
                Attach(*c, body);
            } else {
                // The static body follows its transform, so a plain move leaves the matrix
                // compared below unchanged and keeps the shapes.
                if (c->_ownBody) Teleport(*c->_ownBody, Pose2D::Of(c->transform()));
                // Scaled, or moved relative to its body: the shapes themselves change.
                if (!ShapeToBody(*c).NearlyEquals(c->_shapeToBody)) {
                    DestroyShapes(*c);
                    BuildShapes(*c);
                }
            }
        }
        // The list is rebuilt on each sync and read after the step by CollectStaticTriggerPairs.
        if (c->_isTrigger && c->_body->GetType() != b2_dynamicBody && c->_body->IsEnabled())
            _staticTriggers.push_back(c);
    }
    // Repeated after the one in Flush, because the loop above may have rebuilt or moved shapes
    // since.
    for (Rigidbody2D* rb : _bodies)
        if (rb->_massDirty) rb->ApplyMass();
}

// ---------------------------------------------------------------------------------------------------------
// The step

void PhysicsWorld2D::FixedStep() {
    const float dt = world().Time().FixedDeltaTime();
    // Stamps the listener lists: a list with an older stamp is looked up again in HasListeners.
    ++_stepCount;
    SyncTransforms();
    for (Rigidbody2D* rb : _bodies) rb->BeforeStep(dt);
    // BeginContact refills this during Step, so it must hold nothing from the step before.
    _beginVelocities.clear();
    _box2d->Step(dt, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : _bodies) rb->AfterStep();
    // Comes before the contact work, so callbacks already see transforms at their new poses.
    WriteBack();
    CollectPairs();
    Diff();
    _points.clear();
    // All events are completed before the first callback, because a callback can destroy the
    // contacts they read from.
    for (Event& e : _events) PrepareEvent(e);
    // Callbacks may end pairs (and send their exits) or start new colliders; _events itself stays put.
    _endedPairsBeforeDelivery = _endedPairs;
    for (size_t i = 0; i < _events.size(); ++i) Deliver(_events[i]);
    _events.clear();
}

void PhysicsWorld2D::WriteBack() {
    _moved.clear();
    for (Rigidbody2D* rb : _bodies) {
        b2Body& body = *rb->_body;
        // The step does not move static or disabled bodies, so their transforms stay in charge.
        if (body.GetType() == b2_staticBody || !body.IsEnabled()) continue;
        const Vector2 position = FromB2(body.GetPosition());
        const float angle = body.GetAngle();
        // A resting body is not written, so its transform version stays put and the next sync
        // skips it.
        if (position == rb->_writtenPosition && angle == rb->_writtenAngle) continue;
        rb->_writtenPosition = position;
        rb->_writtenAngle = angle;
        Transform& t = rb->transform();
        // Box2D knows only x, y and the angle; the depth is carried over from the transform.
        t.SetPositionAndRotation(Vector3{position.x, position.y, t.Position().z},
                                 glm::angleAxis(angle, Vector3{0, 0, 1}));
        _moved.push_back(rb);
    }
    // Versions only once everything is written: a body below a moving body is dragged along by the parent's
    // write, and that must not read as a teleport.
    for (Rigidbody2D* rb : _moved) {
        rb->_transformVersion = rb->transform().Version();
        for (Collider2D* c : rb->_colliders) {
            c->_frameVersion = rb->_transformVersion;
            // Only a collider on the same object shares this transform. One on another object
            // keeps its old version, so the next sync still checks it.
            if (&c->gameObject() == &rb->gameObject()) c->_transformVersion = rb->_transformVersion;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld2D::CollectPairs() {
    _entries.clear();
    for (b2Contact* contact = _box2d->GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D also lists contacts whose boxes overlap without the shapes touching; those make no
        // pair.
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        // The smaller id comes first, so two colliders give the same pair whichever way round
        // Box2D lists them.
        if (a->_id > b->_id) std::swap(a, b);
        _entries.push_back({a, b, contact});
    }
    CollectStaticTriggerPairs();
    // Brings the contacts of one pair next to each other, as when a collider made of several
    // fixtures touches at several places.
    std::stable_sort(_entries.begin(), _entries.end(), [](const ContactEntry& x, const ContactEntry& y) {
        return x.a->_id < y.a->_id || (x.a->_id == y.a->_id && x.b->_id < y.b->_id);
    });
    _nextPairs.clear();
    for (uint32_t i = 0; i < _entries.size(); ++i) {
        const ContactEntry& e = _entries[i];
        // Entries (1,2), (1,2), (1,3) become two pairs: (1,2) covering contacts 0 up to 2 and
        // (1,3) covering 2 up to 3, with the end exclusive.
        if (!_nextPairs.empty() && _nextPairs.back().a == e.a && _nextPairs.back().b == e.b) {
            _nextPairs.back().contactEnd = i + 1;
            continue;
        }
        _nextPairs.push_back(Pair{e.a, e.b, e.a->_isTrigger || e.b->_isTrigger, i, i + 1});
    }
}

// Box2D only makes contacts where a dynamic body takes part; triggers on kinematic and static bodies are
// found here, against the other non-dynamic colliders.
void PhysicsWorld2D::CollectStaticTriggerPairs() {
    for (Collider2D* c : _staticTriggers) {
        if (!c->_body || !c->_body->IsEnabled()) continue;
        _candidates.clear();
        for (b2Fixture* f : c->_fixtures)
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                QueryAABB(*_box2d, f->GetAABB(i), [&](b2Fixture* other) {
                    _candidates.push_back(other);
                    return true;
                });
        // A chain reports once per overlapping link.
        std::sort(_candidates.begin(), _candidates.end());
        _candidates.erase(std::unique(_candidates.begin(), _candidates.end()), _candidates.end());
        for (b2Fixture* g : _candidates) {
            Collider2D* o = ColliderOf(g);
            b2Body* body = g->GetBody();
            // Fixtures on the same body do not meet each other, and a dynamic body already has a
            // Box2D contact with the trigger.
            if (body == c->_body || body->GetType() == b2_dynamicBody) continue;
            if (!c->_rigidbody && !o->_rigidbody) continue;  // static geometry never reports to itself
            if (o->_isTrigger && o->_id < c->_id) continue;  // found from the other side
            if (!LayersCollide(c->_layer, o->_layer)) continue;
            bool overlap = false;
            for (b2Fixture* f : c->_fixtures)
                for (int32 i = 0; i < f->GetShape()->GetChildCount() && !overlap; ++i)
                    for (int32 j = 0; j < g->GetShape()->GetChildCount() && !overlap; ++j)
                        overlap = b2TestOverlap(f->GetAABB(i), g->GetAABB(j)) &&
                                  b2TestOverlap(f->GetShape(), i, g->GetShape(), j, c->_body->GetTransform(),
                                                body->GetTransform());
            if (!overlap) continue;
            Collider2D* a = c;
            Collider2D* b = o;
            if (a->_id > b->_id) std::swap(a, b);
            // The null contact is never read, since PrepareEvent returns for trigger pairs before
            // it looks at contacts.
            _entries.push_back({a, b, nullptr});
        }
    }
}

void PhysicsWorld2D::Diff() {
    _events.clear();
    const auto less = [](const Pair& x, const Pair& y) {
        return x.a->_id < y.a->_id || (x.a->_id == y.a->_id && x.b->_id < y.b->_id);
    };
    // Walks two lists sorted by the same ids side by side. Old (1,2), (1,3) against new (1,3),
    // (2,4) gives exit (1,2), stay (1,3) and enter (2,4).
    size_t i = 0, j = 0;
    while (i < _pairs.size() || j < _nextPairs.size()) {
        if (j == _nextPairs.size() || (i < _pairs.size() && less(_pairs[i], _nextPairs[j]))) {
            _events.push_back(Event{Phase::Exit, _pairs[i++]});
        } else if (i == _pairs.size() || less(_nextPairs[j], _pairs[i])) {
            _events.push_back(Event{Phase::Enter, _nextPairs[j++]});
        } else {
            // When a collider became a trigger or stopped being one, the old kind of touch ends
            // and the new kind begins, so each enter is matched by an exit of its own kind.
            if (_pairs[i].trigger == _nextPairs[j].trigger) {
                _events.push_back(Event{Phase::Stay, _nextPairs[j]});
            } else {
                _events.push_back(Event{Phase::Exit, _pairs[i]});
                _events.push_back(Event{Phase::Enter, _nextPairs[j]});
            }
            ++i;
            ++j;
        }
    }
    // This step's pairs become the reference for the next; the old storage is reused.
    _pairs.swap(_nextPairs);
    // Groups the events by phase in the enum's order; stability keeps them in id order within a
    // phase.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const Event& x, const Event& y) { return x.phase < y.phase; });
}

bool PhysicsWorld2D::HasListeners(Collider2D& c) {
    // Looked up once per step (components are only deleted at the end of a frame, so the list stays valid
    // through the step's callbacks): a behaviour added in a callback hears from the next step on.
    if (c._listenerStamp != _stepCount) {
        c._listenerStamp = _stepCount;
        c._listeners.clear();
        CollectListeners(c, c._rigidbody, c._listeners);
    }
    return !c._listeners.empty();
}

void PhysicsWorld2D::PrepareEvent(Event& e) {
    Collider2D& a = *e.pair.a;
    Collider2D& b = *e.pair.b;
    // Copied because a callback may detach a collider before this event is delivered.
    e.rigidbodyA = a._rigidbody;
    e.rigidbodyB = b._rigidbody;
    // Both lists are refreshed: delivery reads both.
    const bool heardByA = HasListeners(a);
    const bool heardByB = HasListeners(b);
    e.heard = heardByA || heardByB;
    if (!e.heard) return;
    // Velocities after the step, used for stays and exits; an enter replaces them below with those
    // from the moment of contact.
    e.velocityA = VelocityOf(e.rigidbodyA);
    e.velocityB = VelocityOf(e.rigidbodyB);
    // Triggers and exits carry no contact points.
    if (e.pair.trigger || e.phase == Phase::Exit) return;

    // Everything a callback may need from Box2D is read now: a callback may rebuild shapes, and with them
    // the contacts.
    const uint32_t begin = static_cast<uint32_t>(_points.size());
    for (uint32_t k = e.pair.contactBegin; k < e.pair.contactEnd; ++k) {
        b2Contact* contact = _entries[k].contact;
        // The pair is ordered by id but the contact by fixture, so normals and velocities may have
        // to be swapped.
        const bool flipped = ColliderOf(contact->GetFixtureA()) != &a;
        if (e.phase == Phase::Enter) {
            // If this contact did not begin in this step, nothing matches and the velocities after
            // the step remain.
            for (const auto& [c, velocities] : _beginVelocities)
                if (c == contact) {
                    e.velocityA = flipped ? velocities.second : velocities.first;
                    e.velocityB = flipped ? velocities.first : velocities.second;
                }
        }
        b2WorldManifold worldManifold;
        contact->GetWorldManifold(&worldManifold);
        const b2Manifold& manifold = *contact->GetManifold();
        // Box2D's normal points from fixture A to fixture B; a's view wants it pointing from b towards a.
        const Vector2 normalAtoB = FromB2(worldManifold.normal) * (flipped ? -1.f : 1.f);
        for (int32 p = 0; p < manifold.pointCount; ++p)
            _points.push_back(ContactPoint2D{FromB2(worldManifold.points[p]), -normalAtoB,
                                             worldManifold.separations[p], manifold.points[p].normalImpulse,
                                             manifold.points[p].tangentImpulse});
    }
    // pointsCount covers one side only; the array holds twice as many points for this event.
    e.pointsBegin = begin;
    e.pointsCount = static_cast<uint32_t>(_points.size()) - begin;
    // Adds b's view after a's, with the normals reversed. Two points starting at 6 put a's at 6
    // and 7 and b's at 8 and 9, where Notify looks for them.
    for (uint32_t k = 0; k < e.pointsCount; ++k) {
        // Copied by value, because push_back may move the array while a reference into it is in
        // use.
        ContactPoint2D point = _points[begin + k];
        point.normal = -point.normal;
        _points.push_back(point);
    }
}

// A binary search, which works because _pairs is sorted by both ids and removing pairs keeps that
// order. The arguments may come in either order.
bool PhysicsWorld2D::PairExists(const Collider2D& a, const Collider2D& b) const {
    const Collider2D* x = &a;
    const Collider2D* y = &b;
    if (x->_id > y->_id) std::swap(x, y);
    const auto it =
        std::lower_bound(_pairs.begin(), _pairs.end(), x, [y](const Pair& p, const Collider2D* k) {
            return p.a->_id < k->_id || (p.a->_id == k->_id && p.b->_id < y->_id);
        });
    return it != _pairs.end() && it->a == x && it->b == y;
}

void PhysicsWorld2D::Deliver(const Event& e) {
    if (!e.heard) return;
    // An enter or stay whose pair a callback has ended since (its exit already went out) is dropped.
    const auto live = [&] {
        // If no pair has ended since delivery began, the equal counters make the search
        // unnecessary.
        return e.phase == Phase::Exit || _endedPairs == _endedPairsBeforeDelivery ||
               PairExists(*e.pair.a, *e.pair.b);
    };
    if (!live()) return;
    Notify(e, true, e.pair.a->_listeners);
    // Asked again because a callback on the first side may have removed or disabled either
    // collider.
    if (!live()) return;
    Notify(e, false, e.pair.b->_listeners);
}

void PhysicsWorld2D::Notify(const Event& e, bool sideA, const std::vector<Behaviour*>& listeners) {
    Collider2D& self = sideA ? *e.pair.a : *e.pair.b;
    Collider2D& other = sideA ? *e.pair.b : *e.pair.a;
    Rigidbody2D* selfBody = sideA ? e.rigidbodyA : e.rigidbodyB;
    Rigidbody2D* otherBody = sideA ? e.rigidbodyB : e.rigidbodyA;
    const auto toEveryListener = [&](auto&& call) {
        // Activity is checked right before each call, since an earlier listener may have disabled
        // a later one.
        for (Behaviour* b : listeners)
            if (b->IsActiveAndEnabled() && b->gameObject().ActiveInHierarchy()) call(*b);
    };
    if (e.pair.trigger) {
        toEveryListener([&](Behaviour& b) {
            switch (e.phase) {
                case Phase::Enter:
                    b.OnTriggerEnter2D(other);
                    break;
                case Phase::Stay:
                    b.OnTriggerStay2D(other);
                    break;
                case Phase::Exit:
                    b.OnTriggerExit2D(other);
                    break;
            }
        });
        return;
    }
    // The other's velocity minus one's own: a collider moving at (2, 0) into a resting one hears
    // (-2, 0), and the resting one hears (2, 0).
    const Vector2 relative = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    std::span<const ContactPoint2D> points;
    // The second half of the event's points belongs to side b; an exit leaves the span empty.
    if (e.pointsCount > 0)
        points = std::span<const ContactPoint2D>(_points).subspan(e.pointsBegin + (sideA ? 0 : e.pointsCount),
                                                                  e.pointsCount);
    const Collision2D collision(other, self, otherBody, selfBody, relative, points);
    toEveryListener([&](Behaviour& b) {
        switch (e.phase) {
            case Phase::Enter:
                b.OnCollisionEnter2D(collision);
                break;
            case Phase::Stay:
                b.OnCollisionStay2D(collision);
                break;
            case Phase::Exit:
                b.OnCollisionExit2D(collision);
                break;
        }
    });
}

template <class Pred>
std::vector<PhysicsWorld2D::Event> PhysicsWorld2D::TakePairs(Pred&& pred) {
    std::vector<Event> exits;
    for (const Pair& p : _pairs) {
        if (!pred(p)) continue;
        Event& e = exits.emplace_back(Event{Phase::Exit, p});
        e.rigidbodyA = p.a->_rigidbody;
        e.rigidbodyB = p.b->_rigidbody;
        e.velocityA = VelocityOf(e.rigidbodyA);
        e.velocityB = VelocityOf(e.rigidbodyB);
        // Set without looking for listeners, as DeliverExits collects them itself.
        e.heard = true;
    }
    if (!exits.empty()) {
        // Removing the pairs before delivery keeps a nested removal or the next Diff from sending
        // the same exit again.
        std::erase_if(_pairs, pred);
        // Tells a delivery in progress that its remaining enters and stays have to be checked.
        ++_endedPairs;
    }
    return exits;
}

void PhysicsWorld2D::DeliverExits(const std::vector<Event>& exits) {
    // Outside the step's delivery the per-step listener lists may be stale: look again.
    std::vector<Behaviour*> listeners;
    for (const Event& e : exits)
        for (const bool sideA : {true, false}) {
            listeners.clear();
            // Uses the body recorded in the event, because the collider's own pointer may have
            // been cleared by Detach.
            CollectListeners(sideA ? *e.pair.a : *e.pair.b, sideA ? e.rigidbodyA : e.rigidbodyB, listeners);
            Notify(e, sideA, listeners);
        }
}

// ---------------------------------------------------------------------------------------------------------
// Queries

void PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                                std::vector<RaycastHit2D>& results) {
    CastRay(origin, direction, distance, layerMask, true, results);
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                     uint32_t layerMask) {
    std::vector<RaycastHit2D> results;
    RaycastAll(origin, direction, distance, layerMask, results);
    return results;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    CastRay(origin, direction, distance, layerMask, false, _hitScratch);
    // A miss gives a default-constructed hit.
    return _hitScratch.empty() ? RaycastHit2D{} : _hitScratch.front();
}

void PhysicsWorld2D::CastRay(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, bool all,
                             std::vector<RaycastHit2D>& hits) {
    // Cleared before the checks, so a rejected ray leaves no hits from an earlier call.
    hits.clear();
    SyncTransforms();
    const float length = glm::length(direction);
    // A zero direction cannot be normalised; the negated comparisons also reject NaN.
    if (!(length > 0) || !(distance >= 0)) return;
    const Vector2 dir = direction / length;
    // Very long or infinite distances are cut to a finite end point, and reported fractions refer
    // to this length.
    const float castLength = std::min(distance, kMaxRayDistance);
    const auto hitOf = [&](Collider2D& c, Vector2 point, Vector2 normal, float at) {
        return RaycastHit2D{point, normal, at, castLength > 0 ? at / castLength : 0.f, &c, c._rigidbody};
    };

    if (_queriesStartInColliders) {
        // Colliders containing the origin are reported at distance 0 with the normal facing back
        // along the ray. They come in id order, so a single cast takes the smallest id and stops
        // there.
        Overlap(PointBox(origin), layerMask, _overlapScratch,
                [&](b2Fixture* f, int32) { return f->TestPoint(ToB2(origin)); });
        for (Collider2D* c : _overlapScratch) {
            hits.push_back(hitOf(*c, origin, -dir, 0.f));
            if (!all) return;
        }
    }
    // With distance 0 only the containment test above applies; Box2D needs a ray of some length.
    if (castLength <= 0) return;

    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 p2 = ToB2(origin + dir * castLength);
    // Larger than any real fraction, so the first hit is taken before nearestFixture is ever read.
    float nearest = 2.f;
    b2Fixture* nearestFixture = nullptr;
    auto report = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) -> float {
        Collider2D& c = *ColliderOf(fixture);
        if (!Passes(c, layerMask)) return -1.f;  // ignore and go on
        if (all) {
            hits.push_back(hitOf(c, FromB2(point), FromB2(normal), fraction * castLength));
            return 1.f;
        }
        // Equal fractions: the smaller id wins, whatever order the tree reports them in.
        if (fraction < nearest || (fraction == nearest && c._id < ColliderOf(nearestFixture)->_id)) {
            nearest = fraction;
            nearestFixture = fixture;
            hits.assign(1, hitOf(c, FromB2(point), FromB2(normal), fraction * castLength));
        }
        // Shortens the ray to this hit, so Box2D can skip everything farther away.
        return fraction;
    };
    RayAdapter<decltype(report)> adapter(report);
    _box2d->RayCast(&adapter, p1, p2);

    if (castLength > kRefineRayLength)
        for (RaycastHit2D& hit : hits) RefineHit(hit, origin, dir, castLength);
    if (!all) return;
    // The nearest hit of each collider, then by distance.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.collider->_id < y.collider->_id || (x.collider == y.collider && x.distance < y.distance);
    });
    hits.erase(
        std::unique(hits.begin(), hits.end(),
                    [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.collider == y.collider; }),
        hits.end());
    // Being stable, this leaves hits at equal distance in id order from the first sort.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
}

void PhysicsWorld2D::RefineHit(RaycastHit2D& hit, Vector2 origin, Vector2 dir, float castLength) const {
    // The short ray reaches one unit to either side of the rough hit: a hit at 5000 is recast from
    // 4999 to 5001, where a fraction of 0.5 means 5000 again.
    const float start = std::max(0.f, hit.distance - 1.f);
    const float end = hit.distance + 1.f;
    b2RayCastInput input;
    input.p1 = ToB2(origin + dir * start);
    input.p2 = ToB2(origin + dir * end);
    input.maxFraction = 1.f;
    float best = end;
    b2Vec2 normal(0, 0);
    // Tries the collider's fixtures and their children, since the hit does not record which of
    // them was struck.
    for (b2Fixture* f : hit.collider->_fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2RayCastOutput output;
            if (!f->RayCast(&output, input, i)) continue;
            const float at = start + (end - start) * output.fraction;
            if (at < best) {
                best = at;
                normal = output.normal;
            }
        }
    // If the short ray misses, the rough hit is kept.
    if (best >= end) return;
    hit.distance = best;
    // Expressed against the full cast again, not against the short ray.
    hit.fraction = best / castLength;
    hit.point = origin + dir * best;
    hit.normal = FromB2(normal);
}

// The broad phase takes boxes, so a point is widened by Box2D's slop on each side; the caller's
// TestPoint decides exactly.
b2AABB PhysicsWorld2D::PointBox(Vector2 p) {
    b2AABB box;
    box.lowerBound = b2Vec2(p.x - b2_linearSlop, p.y - b2_linearSlop);
    box.upperBound = b2Vec2(p.x + b2_linearSlop, p.y + b2_linearSlop);
    return box;
}

template <class Test>
void PhysicsWorld2D::Overlap(const b2AABB& box, uint32_t layerMask, std::vector<Collider2D*>& results,
                             Test&& test) {
    results.clear();
    QueryAABB(*_box2d, box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!Passes(*c, layerMask)) return true;
        // A collider with several fixtures is listed once, and its further fixtures are not
        // tested.
        if (!results.empty() && std::find(results.begin(), results.end(), c) != results.end()) return true;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(box, f->GetAABB(i)) && test(f, i)) {
                results.push_back(c);
                break;
            }
        return true;
    });
    // Sorted by id, since the tree's order can change as bodies move.
    std::sort(results.begin(), results.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->_id < y->_id; });
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    SyncTransforms();
    // Box2D's edge and chain shapes have no inside, so TestPoint never finds them. Among several
    // matches the smallest id is returned.
    Overlap(PointBox(point), layerMask, _overlapScratch,
            [&](b2Fixture* f, int32) { return f->TestPoint(ToB2(point)); });
    return _overlapScratch.empty() ? nullptr : _overlapScratch.front();
}

void PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask,
                                      std::vector<Collider2D*>& results) {
    SyncTransforms();
    results.clear();
    // Rejects negative and NaN radii, with the results already emptied; radius 0 is allowed and
    // acts as a point.
    if (!(radius >= 0)) return;
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    // The circle's centre is already in world space, so its transform is the identity.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    Overlap(box, layerMask, results, [&](b2Fixture* f, int32 child) {
        return b2TestOverlap(&circle, 0, f->GetShape(), child, identity, f->GetBody()->GetTransform());
    });
}

Collider2D* PhysicsWorld2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    // Results are ordered by id, so the first is the smallest id, not the collider nearest to the
    // centre.
    OverlapCircleAll(center, radius, layerMask, _overlapScratch);
    return _overlapScratch.empty() ? nullptr : _overlapScratch.front();
}

}  // namespace tidepool::engine
