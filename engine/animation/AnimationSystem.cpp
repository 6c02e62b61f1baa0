#include "engine/animation/AnimationSystem.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tidepool::engine {

AnimationSystem::AnimationSystem(World& world)
    : WorldSystem(world), _controllers(Assets::Path("animators")) {}

void AnimationSystem::Register(Animator& animator) {
    animator._systemIndex = static_cast<int>(_animators.size());
    _animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    if (animator._systemIndex < 0) return;
    _animators[static_cast<size_t>(animator._systemIndex)] = nullptr;
    animator._systemIndex = -1;
    ++_holes;
}

void AnimationSystem::Compact() {
    size_t out = 0;
    for (Animator* animator : _animators) {
        if (!animator) continue;
        animator->_systemIndex = static_cast<int>(out);
        _animators[out++] = animator;
    }
    _animators.resize(out);
    _holes = 0;
}

void AnimationSystem::AfterUpdate() {
    // Only event handlers run game code, and they run after the loop below, so the list is stable during it.
    if (_holes > 0) Compact();
    const FrameTime& time = world().Time();
    const double scaled = time.DeltaTime();
    const double unscaled = time.UnscaledDeltaTime();
    for (size_t i = 0; i < _animators.size(); ++i)
        if (Animator* animator = _animators[i])
            animator->Advance(animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled,
                              _events);
    // Handlers cannot add to the queue: only the loop above does.
    for (const PendingAnimationEvent& pending : _events) Deliver(pending);
    _events.clear();
}

void AnimationSystem::Deliver(const PendingAnimationEvent& pending) {
    const Animator* animator = pending.animator.get();
    if (!animator || !animator->IsActiveAndEnabled()) return;
    const GameObject& owner = animator->gameObject();
    // Behaviours added by a handler wait for the next event; index, because adding may move the list.
    const size_t count = owner.Components().size();
    for (size_t i = 0; i < count && i < owner.Components().size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(owner.Components()[i].get());
        if (behaviour && behaviour->IsActiveAndEnabled())
            behaviour->OnAnimationEvent(pending.event->handler, pending.event->key);
    }
}

}  // namespace tidepool::engine
