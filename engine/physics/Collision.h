#pragma once

#include <span>

#include "engine/math/Types.h"

namespace tidepool::engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving side: the normal points from the other collider
// towards this one, and separation is negative while they interpenetrate.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two colliders as OnCollisionEnter/Stay/Exit receive it, from the receiver's point of view.
// Everything it refers to is only valid during the call.
class Collision {
public:
    Collision(Collider& other, Rigidbody* otherBody, std::span<const ContactPoint> contacts, Vector3 relativeVelocity,
              Vector3 impulse)
        : _other(&other), _otherBody(otherBody), _contacts(contacts), _relativeVelocity(relativeVelocity),
          _impulse(impulse) {}

    Collider& collider() const { return *_other; }
    Rigidbody* rigidbody() const { return _otherBody; }  // null when the other collider is static
    GameObject& gameObject() const;                      // the other collider's object
    Transform& transform() const;                        // the other body's transform, else the other collider's

    std::span<const ContactPoint> Contacts() const { return _contacts; }
    int ContactCount() const { return static_cast<int>(_contacts.size()); }
    const ContactPoint& GetContact(int index) const { return _contacts[static_cast<size_t>(index)]; }
    // Linear velocity of the other body minus this one's, taken before the step resolved the contact, so that a
    // landing reports the speed it landed with. Empty contacts and zero impulse on exit.
    Vector3 RelativeVelocity() const { return _relativeVelocity; }
    // Total impulse the step applied to this side to resolve the contact.
    Vector3 Impulse() const { return _impulse; }

private:
    Collider* _other;
    Rigidbody* _otherBody;
    std::span<const ContactPoint> _contacts;
    Vector3 _relativeVelocity;
    Vector3 _impulse;
};

}  // namespace tidepool::engine
