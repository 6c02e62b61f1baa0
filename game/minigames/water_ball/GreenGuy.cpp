/*
 * Drives the target's animations as a chain of waits, one at a time. LoopGreenGuy starts the Walk
 * routine, while a hit or a dodge first clears keepLooping and stops the current wait, then moves
 * the target to the centre and plays its own state. A finished dodge sets keepLooping again and
 * restarts the walk; a hit leaves it cleared. Initialize must come first, since without a manager
 * nothing plays.
 */
#include "game/minigames/water_ball/GreenGuy.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/AnimationPlayback.h"
#include "game/minigames/water_ball/WaterBallMiniGameManager.h"

namespace tidepool::minigames::water_ball {

void GreenGuy::SetParts(const Parts& parts) {
    _greenAnimator = parts.greenAnimator;
    _balloonHitAnimator = parts.balloonHitAnimator;
    _splashObject = parts.splashObject;
    _animEventTriggerDetector = parts.animEventTriggerDetector;
    _loopPos = parts.loopPos;
    _centerPos = parts.centerPos;
}

void GreenGuy::Initialize(WaterBallMiniGameManager& manager) {
    _waterBallMiniGameManager = manager;
    if (engine::GameObject* splash = _splashObject.get()) splash->SetActive(false);
    // Dropping the old subscription first keeps a second Initialize from handling each event
    // twice.
    _subscriptions.Clear();
    if (core::AnimEventTriggerDetector* detector = _animEventTriggerDetector.get())
        _subscriptions += detector->AnimEventOccured.Subscribe(
            [this](const std::string& eventKey) { OnAnimEvent(eventKey); });
}

void GreenGuy::StopWaiting() {
    _waitRoutine.Stop();
    _walking = false;
}

void GreenGuy::Hold(engine::RoutineHandle wait) {
    // An animation that is not there has called back already, and what it started is the one to keep.
    if (wait) _waitRoutine = std::move(wait);
}

void GreenGuy::LoopGreenGuy() {
    if (!keepLooping) return;
    StopWaiting();
    const engine::Animator* animator = _greenAnimator.get();
    if (!animator || !animator->HasState(0, kLoopState)) {
        // Without its walk the target just stands; a wait for a state that never comes would spin for ever.
        engine::Log::Warning("Water Ball: the target has no '" + std::string(kLoopState) + "' to walk with");
        return;
    }
    // Walk can end by itself without clearing this flag, which is why IsWalking also asks the
    // handle.
    _walking = true;
    _waitRoutine = StartRoutine(Walk());
}

engine::Routine GreenGuy::Walk() {
    for (;;) {
        engine::Animator* animator = _greenAnimator.get();
        WaterBallMiniGameManager* manager = _waterBallMiniGameManager.get();
        if (!animator || !manager) co_return;
        // A dodge leaves the target at the centre, so each round starts by putting it back.
        transform().SetPosition(_loopPos);
        manager->PlayAnimationNamed(kLoopState, animator, {});
        engine::Routine forwards = core::WaitUntilAnimFinish(kLoopState, *animator, {});
        co_await forwards;
        // Fetched again because the animator may have gone during the wait, and the old pointer
        // would then dangle.
        animator = _greenAnimator.get();
        if (!keepLooping || !animator) co_return;
        // The same state, played backwards from where it ended: the walk home.
        animator->SetFloat(kDirection, -1.f);
        engine::Routine backwards = core::WaitUntilAnimFinish(kLoopState, *animator, {});
        co_await backwards;
        if (!keepLooping) co_return;
    }
}

void GreenGuy::PlayGettingHitAnim(std::function<void()> action) {
    keepLooping = false;
    StopWaiting();
    WaterBallMiniGameManager* manager = _waterBallMiniGameManager.get();
    // Without a manager the action is dropped, not called.
    if (!manager) return;
    manager->PlayAnimationNamed(kBalloonState, _balloonHitAnimator.get(), {});
    transform().SetPosition(_centerPos);
    Hold(manager->PlayAnimationNamed(kGettingHitState, _greenAnimator.get(), std::move(action)));
}

void GreenGuy::PlayDodgeAnim() {
    keepLooping = false;
    StopWaiting();
    WaterBallMiniGameManager* manager = _waterBallMiniGameManager.get();
    if (!manager) return;
    transform().SetPosition(_centerPos);
    // If the dodge state is missing, the callback starts the walk before this call returns; Hold
    // then gets an empty handle and leaves the new walk in place.
    Hold(manager->PlayAnimationNamed(kDodgeState, _greenAnimator.get(), [this] {
        keepLooping = true;
        LoopGreenGuy();
    }));
}

void GreenGuy::OnAnimEvent(const std::string& eventKey) {
    if (eventKey != kFallEvent) return;
    if (engine::GameObject* splash = _splashObject.get()) splash->SetActive(true);
}

}  // namespace tidepool::minigames::water_ball
