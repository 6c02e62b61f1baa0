#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics2d/Affine2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace tidepool::engine {

class Collider2DShapes;
class PhysicsWorld2D;
class Rigidbody2D;

// Base of the 2D colliders. A collider moves with the nearest active Rigidbody2D on its object or above it;
// without one it is static geometry of its own that follows its transform (a tween may move it). Shapes take
// the transform's position, rotation about Z and scale.
//
// Contacts: enter, stay and exit callbacks go to the behaviours on the collider's object and on its body's
// object after each physics step (the order is written down in PhysicsWorld2D.h). A collider that stops
// taking part while touching (disabled, deactivated, destroyed, its body no longer simulated) ends its
// contacts at once: the exits are sent right then, while both colliders still exist (so a destroyed object's
// partners hear their exits at the end of the frame it was destroyed in, and it hears nothing). This holds
// while a scene or the world is torn down too: partners not yet torn down hear those exits, so a listener
// must not reach for anything that dies before its world. One enabled while overlapping gets its enter
// after the next step.
class Collider2D : public Behaviour {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    const PhysicsMaterial2D& Material() const { return _material; }
    void SetMaterial(const PhysicsMaterial2D& material);

    // The body this collider moves with; null for static geometry and while not taking part.
    Rigidbody2D* AttachedRigidbody() const { return _rigidbody; }
    // Whether the world point is inside one of the shapes (lines and loops have no inside).
    bool OverlapPoint(Vector2 worldPoint);
    // Whether the two were touching after the last step.
    bool IsTouching(const Collider2D& other) const;

protected:
    Collider2D() = default;

    void OnEnable() final;
    void OnDisable() final;

    // Describes the shapes, in shape space: the collider's local space before the offset.
    virtual void BuildShapes(Collider2DShapes& shapes) = 0;
    // Geometry changed: the shapes are rebuilt before the next step or query.
    void ShapesChanged();
    // Lets a subclass add or remove single shapes (the destructible ground rebuilds only the loops an erase
    // touched). Runs edit now and returns true when the collider is built and clean; otherwise the next full
    // rebuild will describe everything anyway and edit is not called.
    bool EditShapes(const std::function<void(Collider2DShapes&)>& edit);
    // Removes one shape made by this collider, waking whatever rested on it.
    void DestroyShape(b2Fixture* fixture);
    // All shapes are gone (a rebuild or the collider leaving); a subclass that remembers its fixtures forgets
    // them here.
    virtual void ShapesDestroyed() {}

private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;
    friend class Collider2DShapes;

    bool _isTrigger = false;
    Vector2 _offset{0};
    PhysicsMaterial2D _material;

    // The rest is kept by PhysicsWorld2D while the collider takes part.
    PhysicsWorld2D* _physics = nullptr;
    unsigned _id = 0;  // order of first use within the world: ties in contact order are broken by it
    int _index = -1;   // in PhysicsWorld2D's collider list
    Rigidbody2D* _rigidbody = nullptr;
    b2Body* _body = nullptr;     // the attached body's, or _ownBody
    b2Body* _ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> _fixtures;
    const Transform* _parent = nullptr;  // when attached: a new parent may mean a new body
    Affine2D _shapeToBody;               // as the shapes were last built (offset included)
    unsigned _transformVersion = 0;
    unsigned _frameVersion = 0;  // of the transform the body follows
    int _layer = 0;
    bool _queued = false;  // waiting in PhysicsWorld2D for attachment or a rebuild
    bool _shapesDirty = false;
    // The behaviours that could hear this collider's contacts, looked up once per step.
    std::vector<Behaviour*> _listeners;
    uint64_t _listenerStamp = 0;  // PhysicsWorld2D's step count when they were looked up
};

}  // namespace tidepool::engine
