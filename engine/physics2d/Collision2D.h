#pragma once

#include <span>

#include "engine/math/Types.h"

namespace tidepool::engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

// One point of contact, as seen by the receiver: the normal points from the other collider towards the
// receiver's, the impulses are the ones the solver applied in the last step.
struct ContactPoint2D {
    Vector2 point{0};
    Vector2 normal{0};
    float separation = 0;
    float normalImpulse = 0;
    float tangentImpulse = 0;
};

// What a behaviour is told about a 2D collision. collider() is the other collider, otherCollider() the
// receiver's own; both are valid only during the callback. Exits carry no contact points.
class Collision2D {
public:
    Collision2D(Collider2D& collider, Collider2D& otherCollider, Rigidbody2D* rigidbody,
                Rigidbody2D* otherRigidbody, Vector2 relativeVelocity,
                std::span<const ContactPoint2D> contacts)
        : _collider(&collider),
          _otherCollider(&otherCollider),
          _rigidbody(rigidbody),
          _otherRigidbody(otherRigidbody),
          _relativeVelocity(relativeVelocity),
          _contacts(contacts) {}

    Collider2D& collider() const { return *_collider; }
    Collider2D& otherCollider() const { return *_otherCollider; }
    Rigidbody2D* rigidbody() const { return _rigidbody; }
    Rigidbody2D* otherRigidbody() const { return _otherRigidbody; }
    GameObject& gameObject() const;
    Transform& transform() const;
    // The other body's velocity minus the receiver's; on enter, as they were just before they met.
    Vector2 relativeVelocity() const { return _relativeVelocity; }
    std::span<const ContactPoint2D> contacts() const { return _contacts; }
    int contactCount() const { return static_cast<int>(_contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return _contacts[static_cast<size_t>(index)]; }

private:
    Collider2D* _collider;
    Collider2D* _otherCollider;
    Rigidbody2D* _rigidbody;
    Rigidbody2D* _otherRigidbody;
    Vector2 _relativeVelocity;
    std::span<const ContactPoint2D> _contacts;
};

}  // namespace tidepool::engine
