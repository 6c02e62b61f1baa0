/*
 * Moves a shark back and forth along x and turns a touch with a swimmer into a bite. Start swims
 * the first leg, then hands over to Move, whose looping tween runs from then on; _goingLeft is
 * flipped at each end and decides both the facing and the end ahead. A contact pauses the running
 * tween, so the patrol goes on from the same place once the bite has played.
 */
#include "game/minigames/crossy_sharks/CrossySharkShark.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/AnimationPlayback.h"
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"
#include "game/minigames/crossy_sharks/CrossySharkSwimmer.h"

namespace tidepool::minigames::crossy_sharks {

using Rules = CrossySharkConstants;

void CrossySharkShark::Setup(engine::Animator* animator, bool goingLeft, float animTime) {
    _animator = engine::Ref<engine::Animator>(animator);
    _goingLeft = goingLeft;
    _animTime = animTime;
}

float CrossySharkShark::EndAhead() const {
    return _goingLeft ? Rules::kLaneLeftEnd : Rules::kLaneRightEnd;
}

void CrossySharkShark::Face() {
    transform().SetLocalEulerAngles(_goingLeft ? engine::Vector3(0, 0, Rules::kSharkRoll)
                                               : engine::Vector3(0, 180, Rules::kSharkRoll));
}

void CrossySharkShark::Start() {
    // The first leg runs from wherever the layout put the shark to the end it faces, at the patrol's speed.
    Face();
    const float target = EndAhead();
    // The time grows with the distance: with 3 units to go and _animTime 4, the leg lasts 3 * 4 /
    // 6 = 2.
    const float duration = std::abs(target - transform().Position().x) * _animTime / 6.f;
    engine::TweenHandle firstLeg =
        world().System<engine::TweenSystem>().MoveX(gameObject(), target, duration);
    firstLeg.SetOnComplete([this] {
        // Flipped first, because Move reads it to choose the facing and the far end.
        _goingLeft = !_goingLeft;
        Move();
    });
    _tweener = core::TweenWrapper::GetWrapped(firstLeg, gameObject());
}

void CrossySharkShark::Move() {
    Face();
    engine::TweenHandle patrol =
        world().System<engine::TweenSystem>().MoveX(gameObject(), EndAhead(), _animTime);
    // The tween itself swims back and forth; the callback runs at each turn and only has to flip
    // the direction and the facing.
    patrol.SetLoopPingPong().SetOnCompleteOnRepeat(true).SetOnComplete([this] {
        _goingLeft = !_goingLeft;
        Face();
    });
    _tweener = core::TweenWrapper::GetWrapped(patrol, gameObject());
}

void CrossySharkShark::PlayEatingAnim(std::function<void()> action) {
    core::PlayAnimationNamed(*this, Rules::kSharkAttackState, _animator.get(), std::move(action));
}

void CrossySharkShark::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().Layer() != Rules::kSwimmerLayer) return;
    auto* swimmer = other.gameObject().GetComponentInParent<CrossySharkSwimmer>();
    // HitCar marks the current swimmer Dead, so a second contact with it stops here and does not
    // use up another swimmer.
    if (!swimmer || swimmer->Dead || swimmer->Saved) return;
    _tweener.Pause();
    PlayEatingAnim([this] { _tweener.Resume(); });
    // The mini-game this shark swims in, which is the running one.
    if (auto* manager = gameObject().GetComponentInParent<CrossySharkMiniGameManager>()) manager->HitCar();
}

}  // namespace tidepool::minigames::crossy_sharks
