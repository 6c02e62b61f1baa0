/*
 * Runs the timing bar through its cycle and fails the attempt when the player waits too long.
 * Enable brings the bar in and reports back through its action, StartScale runs the indicator, its
 * end starts the time-out, and Disable ends the cycle at any point. Initialize has to come after
 * SetParts, and until it has run the calls that play animations do nothing.
 */
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBar.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"

namespace tidepool::minigames::hit_the_balloon {

void HitTheWaterBalloonBar::SetParts(engine::Animator* animator, engine::GameObject* visual) {
    _animator = animator;
    _visual = visual;
}

void HitTheWaterBalloonBar::Initialize(HitTheWaterBalloonMiniGameManager& manager) {
    _hitTheWaterBalloonMiniGameManager = manager;
    if (engine::GameObject* visual = _visual.get()) visual->SetActive(false);
}

bool HitTheWaterBalloonBar::IsShown() const {
    const engine::GameObject* visual = _visual.get();
    return visual && visual->ActiveSelf();
}

void HitTheWaterBalloonBar::Enable(float value, std::function<void()> action) {
    HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get();
    if (!manager) return;
    // Kept for later: the time-out starts only when the indicator has settled, in
    // OnScaleCompleted.
    _waitTime = value;
    // A good tap disables the bar and brings the next balloon's in the same frame, so that exit never plays:
    // its wait would linger until some later exit. Drop it.
    _exitEnd.Stop();
    if (engine::GameObject* visual = _visual.get()) visual->SetActive(true);
    manager->PlayAnimationNamed(kEnterState, _animator.get(), std::move(action));
}

void HitTheWaterBalloonBar::StartScale() {
    HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get();
    if (!manager) return;
    // Comes before the new waits are stored, since the handles still refer to the previous
    // indicator's and would lose them when overwritten.
    CancelPendingScale();
    scaleCompleted = false;
    _scaleHalfway = manager->PlayAnimationNamed(kScaleState, _animator.get(), kGreenFraction, [] {
        core::VibrationManager::TriggerVibration({sdk::HapticTypes::LightImpact}, false, kPulseFrequency,
                                                 false);
    });
    _scaleEnd = manager->WaitUntilAnimFinish(kScaleState, _animator.get(), [this] { OnScaleCompleted(); });
}

void HitTheWaterBalloonBar::OnScaleCompleted() {
    HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get();
    if (!manager) return;
    scaleCompleted = true;
    manager->PlayAnimationNamed(kIdleState, _animator.get(), {});
    // With a waiting time of 2, Fail comes 2 seconds after the indicator settles, not after the
    // bar appears.
    engine::TweenHandle timeOut =
        world().System<engine::TweenSystem>().DelayedCall(gameObject(), _waitTime, [this] {
            if (HitTheWaterBalloonMiniGameManager* owner = _hitTheWaterBalloonMiniGameManager.get())
                owner->Fail();
        });
    _waitTween = core::TweenWrapper::GetWrapped(std::move(timeOut), gameObject());
}

// Leaves the exit's wait alone, because Disable calls this just before starting that wait; Enable
// is what drops it.
void HitTheWaterBalloonBar::CancelPendingScale() {
    _scaleEnd.Stop();
    _scaleHalfway.Stop();
    _waitTween.Cancel();
}

void HitTheWaterBalloonBar::Disable() {
    HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get();
    if (!manager) return;
    CancelPendingScale();
    _exitEnd = manager->PlayAnimationNamed(kExitState, _animator.get(), [this] {
        if (engine::GameObject* visual = _visual.get()) visual->SetActive(false);
    });
}

// Once settled, the animator is in another state whose time starts over, so the flag answers
// instead. Before that, the time of whichever state is playing is read, so the result is
// meaningful only after StartScale. Exactly 0.5 does not count yet.
bool HitTheWaterBalloonBar::IsIndicatorInGreen() const {
    if (scaleCompleted) return true;
    const engine::Animator* animator = _animator.get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime > kGreenFraction;
}

}  // namespace tidepool::minigames::hit_the_balloon
