#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tidepool::engine {

class Collider;
class Collision;
class Collider2D;
class Collision2D;

// A component with an enabled switch and the per-frame callbacks. Start runs once, before the first
// FixedUpdate or Update the behaviour takes part in; a behaviour enabled during Update first updates in the
// next frame. The frame order is written down in World.cpp.
class Behaviour : public Component {
public:
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return _enabled; }
    bool HasStarted() const { return _started; }

    // Runs the routine now up to its first wait. Routines stop when they finish, by handle, or when this
    // object is deactivated or destroyed (disabling the behaviour alone does not stop them).
    RoutineHandle StartRoutine(Routine routine);
    // Starts a routine made by a lambda, keeping the lambda (and so its captures) alive while the routine
    // runs. Pass the lambda itself, not its result: a called temporary lambda dies before the routine resumes.
    template <class F>
        requires std::is_invocable_r_v<Routine, F&>
    RoutineHandle StartRoutine(F&& makeRoutine) {
        auto closure = std::make_shared<std::decay_t<F>>(std::forward<F>(makeRoutine));
        return StartRoutineKeeping((*closure)(), closure);
    }
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    // Physics notifications; the other collider is only valid during the call.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}

    // An animation event: the handler name and the string key authored on the clip. Every behaviour on the
    // animator's object receives it and picks the names it knows.
    virtual void OnAnimationEvent(std::string_view handlerName, std::string_view key) {
        (void)handlerName;
        (void)key;
    }

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

private:
    friend class World;
    RoutineHandle StartRoutineKeeping(Routine routine, std::shared_ptr<void> keepAlive);
    friend class BehaviourRegistry;

    void BecameEffective() override;
    void BecameIneffective() override;

    bool _enabled = true;
    bool _started = false;
    bool _startQueued = false;
    int _registryIndex = -1;
};

}  // namespace tidepool::engine
