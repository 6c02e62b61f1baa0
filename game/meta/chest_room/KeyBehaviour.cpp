/*
 * Records a key's use and return, then mirrors each on the animator; the flag changes first, so
 * IsUsed holds even when no active animator is there to play the trigger.
 */
#include "game/meta/chest_room/KeyBehaviour.h"

#include "engine/animation/Animator.h"

namespace tidepool::meta::chest_room {

void KeyBehaviour::SetAnimator(engine::Animator* animator) {
    _animator = engine::Ref<engine::Animator>(animator);
}

void KeyBehaviour::UseKey() {
    _isUsed = true;
    Fire("Use");
}

void KeyBehaviour::ResetKey() {
    _isUsed = false;
    Fire("Reset");
}

void KeyBehaviour::Fire(const char* trigger) {
    if (engine::Animator* animator = _animator.get(); animator && animator->IsActiveAndEnabled())
        animator->SetTrigger(trigger);
}

}  // namespace tidepool::meta::chest_room
