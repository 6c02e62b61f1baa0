/*
 * Carries one swimmer through its life: a slide up the queue, steps across the water, then either
 * the climb and slide onto the dock or death. All movement goes through the one _tweener, and each
 * new movement cancels the last, so that two tweens do not pull at the position together.
 * Initialize has to come before Jump, since it supplies the manager and both lines. _animPlaying
 * blocks taps during a step; Dead and Saved make sharks ignore the swimmer.
 */
#include "game/minigames/crossy_sharks/CrossySharkSwimmer.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/AnimationPlayback.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/crossy_sharks/CrossySharkCamera.h"
#include "game/minigames/crossy_sharks/CrossySharkConstants.h"
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"

namespace tidepool::minigames::crossy_sharks {

using Rules = CrossySharkConstants;

void CrossySharkSwimmer::SetAnimator(engine::Animator* animator) {
    _animator = engine::Ref<engine::Animator>(animator);
}

void CrossySharkSwimmer::Initialize(CrossySharkMiniGameManager& crossRoadMiniGameManager,
                                    engine::Vector3 start, engine::Vector3 finish) {
    _crossRoadMiniGameManager = engine::Ref<CrossySharkMiniGameManager>(crossRoadMiniGameManager);
    _startLine = start;
    _finishLine = finish;
    ResetMoney();
}

void CrossySharkSwimmer::ResetMoney() {
    // Cancelled first: a queue slide still running would pull the swimmer off the start line
    // again.
    _tweener.Cancel();
    _animPlaying = false;
    transform().SetPosition(_startLine);
    PlayIdleAnim();
}

bool CrossySharkSwimmer::ReachesFinishLine() const {
    // With steps of 1 and the line at z 5, a swimmer at z 4 counts as home without swimming the
    // last step.
    return transform().Position().z + Rules::kStepLength >= _finishLine.z;
}

void CrossySharkSwimmer::Jump(CrossySharkCamera* crossRoadCamera) {
    if (_animPlaying || Dead) return;
    core::VibrationManager::Vibrate(sdk::HapticTypes::MediumImpact, false);
    _animPlaying = true;
    PlayJumpAnim(nullptr);
    _tweener.Cancel();

    if (ReachesFinishLine()) {
        // Home: _animPlaying stays set, so a saved swimmer never takes another step.
        Saved = true;
        // The manager hangs the swimmer under its dock slot here, so the slide after the climb is
        // measured from that slot.
        if (CrossySharkMiniGameManager* manager = _crossRoadMiniGameManager.get())
            manager->ChangeToNextMoney();
        core::PlayAnimationNamed(*this, Rules::kClimbingState, _animator.get(),
                                 [this] { MoveToRestPosition(); });
        return;
    }

    const engine::Vector3 target = transform().Position() + engine::Vector3(0, 0, Rules::kStepLength);
    if (crossRoadCamera) crossRoadCamera->Move(target);
    engine::TweenHandle step =
        world().System<engine::TweenSystem>().Move(gameObject(), target, Rules::kStepDuration);
    step.SetOnComplete([this] {
        // Cleared before the call below, which comes back to Jump and would be ignored while it is
        // set. Going through the manager keeps its checks for a finished game and a returning
        // camera.
        _animPlaying = false;
        // The last stroke onto the dock needs no tap.
        if (ReachesFinishLine())
            if (CrossySharkMiniGameManager* manager = _crossRoadMiniGameManager.get())
                manager->JumpCurrentMoney();
    });
    _tweener = core::TweenWrapper::GetWrapped(step, gameObject());
}

void CrossySharkSwimmer::Move(engine::Vector3 pos, float time) {
    _tweener.Cancel();
    _tweener = core::TweenWrapper::GetWrapped(
        world().System<engine::TweenSystem>().Move(gameObject(), pos, time), gameObject());
}

void CrossySharkSwimmer::MoveToRestPosition() {
    _tweener.Cancel();
    // Local x 0 is the middle of the slot; only x is tweened.
    _tweener = core::TweenWrapper::GetWrapped(
        world().System<engine::TweenSystem>().MoveLocalX(gameObject(), 0.f, Rules::kDockSettleDuration),
        gameObject());
}

void CrossySharkSwimmer::PlayDeathAnim(std::function<void()> action) {
    Dead = true;
    _tweener.Cancel();
    core::PlayAnimationNamed(*this, Rules::kDeathState, _animator.get(), std::move(action));
}

void CrossySharkSwimmer::PlayJumpAnim(std::function<void()> action) {
    core::PlayAnimationNamed(*this, Rules::kSwimmingState, _animator.get(), std::move(action));
}

void CrossySharkSwimmer::PlayIdleAnim() {
    core::PlayAnimationNamed(*this, Rules::kIdleState, _animator.get(), nullptr);
}

}  // namespace tidepool::minigames::crossy_sharks
