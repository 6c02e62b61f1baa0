/*
 * Tweens the camera after the swimmer and back to the position recorded in Awake. Move and
 * ResetPosition share _tweener and cancel it first, so a new move replaces the one still running.
 */
#include "game/minigames/crossy_sharks/CrossySharkCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/minigames/crossy_sharks/CrossySharkConstants.h"
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"

namespace tidepool::minigames::crossy_sharks {

using Rules = CrossySharkConstants;

void CrossySharkCamera::Awake() {
    _start = transform().Position();
}

void CrossySharkCamera::Move(engine::Vector3 pos) {
    _tweener.Cancel();
    const engine::Vector3 now = transform().Position();
    // With a step target at z = 0.57 the camera goes to 0.57 - 1.3 = -0.73.
    const engine::Vector3 to(now.x, now.y, pos.z - Rules::kCameraBehindTarget);
    _tweener = core::TweenWrapper::GetWrapped(
        world().System<engine::TweenSystem>().Move(gameObject(), to, Rules::kCameraFollowDuration),
        gameObject());
}

void CrossySharkCamera::ResetPosition() {
    _tweener.Cancel();
    engine::TweenHandle back =
        world().System<engine::TweenSystem>().Move(gameObject(), _start, Rules::kCameraReturnDuration);
    // The mini-game this camera belongs to, which is the running one (found up the hierarchy, so the
    // stand-alone harness behaves the same).
    back.SetOnComplete([this] {
        // Cleared on arrival and not when the return begins, so the wait covers the 0.2 seconds of
        // the way back.
        if (auto* manager = gameObject().GetComponentInParent<CrossySharkMiniGameManager>())
            manager->WaitForCamera = false;
    });
    _tweener = core::TweenWrapper::GetWrapped(back, gameObject());
}

}  // namespace tidepool::minigames::crossy_sharks
