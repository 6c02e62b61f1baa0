/*
 * Provides the scene builders and the callback log that physics tests share. The builders create
 * objects in the world's main scene and return references, so a test can add further components. A
 * Recorder attached to an object turns each trigger or collision callback into a Heard entry
 * stamped with the fixed step count. Tests then advance the world and compare counts or the whole
 * sequence of entries.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace tidepool::engine::physics_test {

// One callback as a behaviour heard it.
struct Heard {
    std::string what;   // "TriggerEnter", "CollisionStay", ...
    std::string other;  // the other collider's object
    long step;          // fixed step count when it arrived
    // This and the fields below are filled for collision callbacks and keep their defaults for
    // trigger callbacks.
    ContactPoint firstContact{};
    int contactCount = 0;
    Vector3 relativeVelocity{0};
    Vector3 impulse{0};
};

// Writes down every physics callback it receives; optional hooks let a test act inside a callback.
class Recorder final : public Behaviour {
public:
    std::vector<Heard> heard;
    std::function<void(const Heard&)> onHeard;

    // Matches the whole callback name, so "TriggerEnter" does not count stays or exits. It counts
    // over all partners together.
    int Count(const std::string& what) const {
        int n = 0;
        for (const Heard& h : heard) n += h.what == what ? 1 : 0;
        return n;
    }
    // Gives entries such as "TriggerEnter:Ball" in order of arrival, for comparing a complete
    // history at once.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what + ":" + h.other);
        return out;
    }

    void OnTriggerEnter(Collider& other) override { Trigger("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Trigger("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Trigger("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Contact("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Contact("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Contact("CollisionExit", c); }

private:
    void Trigger(const char* what, Collider& other) {
        Add({what, other.gameObject().Name(), world().Time().FixedStepCount()});
    }
    void Contact(const char* what, const Collision& c) {
        Heard h{what, c.gameObject().Name(), world().Time().FixedStepCount()};
        h.contactCount = c.ContactCount();
        // A collision may carry no contact points, and then there is no index 0 to read, so
        // firstContact keeps its default.
        if (h.contactCount > 0) h.firstContact = c.GetContact(0);
        h.relativeVelocity = c.RelativeVelocity();
        h.impulse = c.Impulse();
        Add(h);
    }
    // Stores the entry before running the hook, so the hook already finds it in the list. The hook
    // is given the caller's object and not the vector's element, so its argument stays valid even
    // if further callbacks make the vector grow.
    void Add(const Heard& h) {
        heard.push_back(h);
        if (onHeard) onHeard(h);
    }
};

// The parent is set at creation and the position afterwards, so the position is applied to an
// object already in its place in the hierarchy.
inline GameObject& MakeObject(World& world, const std::string& name, Vector3 position, Transform* parent = nullptr) {
    GameObject& go = world.MainScene().CreateGameObject(name, parent);
    go.transform().SetPosition(position);
    return go;
}

// A static box whose top face is at y = 0, wide enough for anything the tests drop.
inline GameObject& MakeGround(World& world, float halfWidth = 50.f) {
    GameObject& go = MakeObject(world, "Ground", {0, -0.5f, 0});
    // The box is 1 high and centred at y = -0.5, which puts its top at 0. The default half width
    // of 50 gives sides of 100.
    go.AddComponent<BoxCollider>(Vector3{2 * halfWidth, 1, 2 * halfWidth});
    return go;
}

inline GameObject& MakeBall(World& world, const std::string& name, Vector3 position, float radius = 0.5f,
                            bool kinematic = false) {
    GameObject& go = MakeObject(world, name, position);
    go.AddComponent<SphereCollider>(radius);
    go.AddComponent<Rigidbody>().SetIsKinematic(kinematic);
    return go;
}

// Uses the collider's default size. The trigger flag is set before the body is added, so the body
// never joins a solid version of the shape.
inline GameObject& MakeCrate(World& world, const std::string& name, Vector3 position, bool kinematic = false,
                             bool trigger = false) {
    GameObject& go = MakeObject(world, name, position);
    go.AddComponent<BoxCollider>().SetIsTrigger(trigger);
    go.AddComponent<Rigidbody>().SetIsKinematic(kinematic);
    return go;
}

// Runs single fixed steps: frames until the step count has grown by n.
inline void RunSteps(World& world, long n) {
    // The target is relative to the current count: at step 10 with n = 3 the loop ends once the
    // count reaches 13. Frames that add no step are simply passed through, and n of zero or less
    // runs no frame. The world's step count must be able to advance, or the loop does not end.
    const long target = world.Time().FixedStepCount() + n;
    while (world.Time().FixedStepCount() < target) world.Frame();
}

}  // namespace tidepool::engine::physics_test
