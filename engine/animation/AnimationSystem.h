#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/core/WorldSystem.h"

namespace tidepool::engine {

// An animation event crossed during the animation phase, waiting to be delivered.
struct PendingAnimationEvent {
    Ref<Animator> animator;
    std::shared_ptr<const AnimatorController> controller;  // keeps the event alive if a handler swaps it
    const AnimationEvent* event = nullptr;
};

// Advances every active and enabled Animator once per frame, after the tweens: each by the frame's game or
// unscaled delta (its update mode) times its speed. Then it delivers the events the advance crossed, in
// animator order and, per animator, in the order they were crossed: each goes to every active and enabled
// behaviour on the animator's object, as long as that animator is still active and enabled. Handlers may
// destroy or deactivate objects and call Play or SetTrigger (which take effect in the next frame).
class AnimationSystem final : public WorldSystem {
public:
    explicit AnimationSystem(World& world);

    int Order() const override { return SystemOrder::Animation; }
    void AfterUpdate() override;

    AnimatorControllerLibrary& Controllers() { return _controllers; }
    size_t AnimatorCount() const { return _animators.size() - _holes; }

private:
    friend class Animator;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Compact();
    void Deliver(const PendingAnimationEvent& pending);

    AnimatorControllerLibrary _controllers;
    std::vector<Animator*> _animators;  // in the order they were enabled; null where one left
    size_t _holes = 0;
    std::vector<PendingAnimationEvent> _events;
};

}  // namespace tidepool::engine
