/*
 * Moves the character and its camera one walk at a time and plays hits, jump-hits and falls
 * through the manager's animation playback. A walk runs three things side by side: a tween on the
 * character, a tween on the camera and the walk animation. Only the end of the animation clears
 * _walking, the flag that hits wait for and that turns away a second walk. Initialize has to come
 * first, since it supplies the manager and the start positions from which the walk targets are
 * worked out.
 */
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonCharacter.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"

namespace tidepool::minigames::hit_the_balloon {

void HitTheWaterBalloonCharacter::SetParts(const Parts& parts) {
    _animator = parts.animator;
    _armAnimator = parts.armAnimator;
    _walkAnim = parts.walkAnim;
    _hitAnim = parts.hitAnim;
    _fallAnim = parts.fallAnim;
    _jumpHit = parts.jumpHit;
}

void HitTheWaterBalloonCharacter::Initialize(HitTheWaterBalloonMiniGameManager& manager,
                                             engine::GameObject& cameraObject) {
    // Walk and Fall return without calling their action until a manager is set here.
    _hitTheWaterBalloonMiniGameManager = manager;
    lastPos = transform().Position();
    _camera = cameraObject;
    cameraLastPos = cameraObject.transform().Position();
}

void HitTheWaterBalloonCharacter::Hit(std::function<void()> first, std::function<void()> then) {
    HitWith(_hitAnim, _armAnimator.get(), std::move(first), std::move(then));
}

void HitTheWaterBalloonCharacter::HitJump(std::function<void()> first, std::function<void()> then) {
    HitWith(_jumpHit, _animator.get(), std::move(first), std::move(then));
}

void HitTheWaterBalloonCharacter::HitWith(const std::string& animation, engine::Animator* animator,
                                          std::function<void()> first, std::function<void()> then) {
    engine::Ref<engine::Animator> target(animator);
    // The name, the animator reference and both callbacks are captured by value, because the hit
    // may run long after this call has returned. The manager and the animator are looked up again
    // at that moment; with the manager gone, first still runs but then does not.
    auto hit = [this, animation, target, first = std::move(first), then = std::move(then)] {
        if (first) first();
        if (HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get())
            manager->PlayAnimationNamed(animation, target.get(), then);
    };
    // At most one hit waits at a time: a newer one replaces it, and the callbacks of the replaced
    // hit never run.
    _waitRoutine.Stop();
    // A routine's wait lasts at least a frame: a hit due now is made now.
    if (!_walking) {
        hit();
        return;
    }
    _waitRoutine = StartRoutine([this, hit]() -> engine::Routine {
        auto walkEnded = [this] { return !_walking; };
        co_await engine::Until(walkEnded);
        hit();
    });
}

// Leaves _walking alone; that flag belongs to the callback at the end of the walk animation.
void HitTheWaterBalloonCharacter::StopWalking() {
    _waitRoutine.Stop();
    _walkTween.Cancel();
    _cameraTween.Cancel();
}

void HitTheWaterBalloonCharacter::Walk(std::function<void()> action) {
    HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get();
    // This check stands before StopWalking, so a walk refused because one is under way leaves its
    // tweens and any waiting hit untouched.
    if (_walking || !manager) return;
    StopWalking();
    _walking = true;
    engine::TweenSystem& tweens = world().System<engine::TweenSystem>();
    // The target is counted from the remembered position, not the current one: from z = 0 the
    // first walk goes to 3 and, once lastPos has been updated, the next goes to 6.
    _walkTween = core::TweenWrapper::GetWrapped(
        tweens.MoveZ(gameObject(), lastPos.z + kWalkDistance, kWalkDuration).SetOnComplete([this] {
            lastPos = transform().Position();
        }),
        gameObject());
    if (engine::GameObject* camera = _camera.get()) {
        _cameraTween = core::TweenWrapper::GetWrapped(
            tweens.MoveZ(*camera, cameraLastPos.z + kWalkDistance, kWalkDuration).SetOnComplete([this] {
                // Looked up again because the camera object may have gone while the tween was
                // running.
                if (engine::GameObject* cameraObject = _camera.get())
                    cameraLastPos = cameraObject->transform().Position();
            }),
            *camera);
    }
    // The action runs while _walking is still true, so a Walk requested from inside it is ignored,
    // and a waiting hit starts only after it.
    manager->PlayAnimationNamed(_walkAnim, _animator.get(), [this, action = std::move(action)] {
        if (action) action();
        _walking = false;
    });
}

void HitTheWaterBalloonCharacter::Fall(std::function<void()> action) {
    HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get();
    if (!manager) return;
    // Stops the tweens and drops a waiting hit first, so neither the slide forward nor a late
    // swing runs into the fall.
    StopWalking();
    manager->PlayAnimationNamed(_fallAnim, _animator.get(), std::move(action));
}

}  // namespace tidepool::minigames::hit_the_balloon
