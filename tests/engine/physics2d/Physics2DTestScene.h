/*
 * Supplies the pieces that 2D physics tests share: builders that place static boxes and falling
 * balls in a world's main scene, and a behaviour that turns physics callbacks into lines of text.
 * Several recorders can write to one log, so the order of its lines is the order in which the
 * callbacks came. LinesOf then narrows that log to a single listener.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace tidepool::engine::test2d {

// Writes every 2D physics callback it hears as "<listener> <event> <other object>".
class ContactRecorder final : public Behaviour {
public:
    // Only a reference to the log is kept, so the vector must outlive the recorder.
    ContactRecorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}

    void OnTriggerEnter2D(Collider2D& other) override { Write("TriggerEnter", other.gameObject().Name()); }
    void OnTriggerStay2D(Collider2D& other) override { Write("TriggerStay", other.gameObject().Name()); }
    void OnTriggerExit2D(Collider2D& other) override { Write("TriggerExit", other.gameObject().Name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The normal stays zero when the collision carries no contact point; asking for contact 0
        // is only valid once the count is above zero.
        lastEnter = {c.relativeVelocity(), c.contactCount() > 0 ? c.GetContact(0).normal : Vector2{0}};
        Write("CollisionEnter", c.gameObject().Name());
    }
    void OnCollisionStay2D(const Collision2D& c) override { Write("CollisionStay", c.gameObject().Name()); }
    void OnCollisionExit2D(const Collision2D& c) override { Write("CollisionExit", c.gameObject().Name()); }

    // Numbers from the latest collision enter, which the text log leaves out; each new enter
    // overwrites them.
    struct Enter {
        Vector2 relativeVelocity{0};
        Vector2 normal{0};
    } lastEnter;

private:
    void Write(const char* what, const std::string& other) {
        _log.push_back(_name + " " + what + " " + other);
    }

    std::vector<std::string>& _log;
    std::string _name;
};

// Without a Rigidbody2D the box is static geometry. The centre goes into the transform and the
// size into the collider, leaving the scale free for tests to change.
inline GameObject& MakeGroundBox(World& world, Vector2 center, Vector2 size, std::string name = "Ground") {
    GameObject& go = world.MainScene().CreateGameObject(std::move(name));
    go.transform().SetPosition(Vector3{center, 0});
    go.AddComponent<BoxCollider2D>().SetSize(size);
    return go;
}

inline GameObject& MakeBall(World& world, Vector2 center, float radius, std::string name = "Ball") {
    GameObject& go = world.MainScene().CreateGameObject(std::move(name));
    go.transform().SetPosition(Vector3{center, 0});
    go.AddComponent<Rigidbody2D>();
    go.AddComponent<CircleCollider2D>().SetRadius(radius);
    return go;
}

inline Vector2 Position2D(GameObject& go) {
    const Vector3 p = go.transform().Position();
    return Vector2{p.x, p.y};
}

// Lines of the log that start with the listener's name.
inline std::vector<std::string> LinesOf(const std::vector<std::string>& log, const std::string& listener) {
    std::vector<std::string> out;
    // The space after the name keeps "Ball" from matching lines of "Ball2". Matches lose name and
    // space, so "Ball TriggerEnter Zone" becomes "TriggerEnter Zone".
    for (const auto& line : log)
        if (line.rfind(listener + " ", 0) == 0) out.push_back(line.substr(listener.size() + 1));
    return out;
}

}  // namespace tidepool::engine::test2d
