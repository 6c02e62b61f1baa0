/*
 * Carries one ring from pole to pole. Raise closes the manager's input lock, then Update springs
 * the ring towards the point last given to Move and, until Release, searches for the pole to land
 * on. Release leaves a callback that Update runs on arrival; it starts the landing tween, and the
 * end of that tween changes the two poles' stacks. A ring that went home opens the lock itself,
 * otherwise the manager's evaluation decides.
 */
#include "game/minigames/ring_stack/RingController.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/ring_stack/PolesController.h"
#include "game/minigames/ring_stack/RingStackLevelHandler.h"
#include "game/minigames/ring_stack/RingStackMiniGameManager.h"

namespace tidepool::minigames::ring_stack {

RingController::RingController(RingColors color, RingStackMiniGameManager& manager)
    : ringColor(color), _manager(&manager) {}

bool RingController::MoveEnabled() const {
    // With no manager the answer is false, so Raise refuses the pick-up.
    return _manager && _manager->MoveEnabled();
}

void RingController::SetMoveEnabled(bool enabled) {
    if (RingStackMiniGameManager* manager = _manager.get()) manager->SetMoveEnabled(enabled);
}

void RingController::Raise(engine::Transform& raiseTransform, PolesController& currentPole) {
    if (!MoveEnabled()) return;
    core::VibrationManager::Vibrate(sdk::HapticTypes::MediumImpact, false);
    SetMoveEnabled(false);
    _currentPole = currentPole;
    // The own pole is the first target, so a release before the search has found anything brings
    // the ring home.
    _targetPole = currentPole;
    // Taken before the ring moves: this is the slot it drops back into if it goes home.
    _initialPosition = transform().Position();
    // A new carry starts from rest, whatever the last glide left in the spring.
    velocity = engine::Vector3{0};
    _isSelected = true;
    _isReleased = false;
    currentPole.PlayInteractionAnimation();
    Move(raiseTransform.Position());
}

void RingController::Release() {
    _isReleased = true;
    PolesController* target = _targetPole.get();
    if (target) target->SetGhostRing(false, RingColors::None);
    if (PolesController* current = _currentPole.get()) current->SetGhostRing(false, RingColors::None);
    if (target) Move(target->ControlTransform().Position());
    // Stays empty while the ring is carried, so reaching the finger never starts a landing; only a
    // released ring has something to run on arrival.
    _moveCallback = [this] { MoveRingToInitPosition(); };
}

void RingController::Update() {
    if (!_isSelected) return;
    const engine::Vector3 position =
        engine::Vec3::SmoothDamp(transform().Position(), _targetMovementPosition, velocity, kSmoothDampTime,
                                 std::numeric_limits<float>::infinity(), world().Time().DeltaTime());
    transform().SetPosition(position);
    if (_moveCallback && engine::Vec3::Distance(position, _targetMovementPosition) < kArrivalDistance) {
        // Moved out and cleared before the call, so the landing starts once. The explicit clear is
        // needed because a moved-from std::function may hold anything.
        const std::function<void()> callback = std::move(_moveCallback);
        _moveCallback = nullptr;
        callback();
    }
    CheckWhichStackIsClosestOne();
}

// A running minimum over the poles, where each nearer one overwrites the choice made so far. With
// distances 5, 3 and 4 the first pole is chosen, the second replaces it and the third is skipped,
// even if the second cannot take the ring: then the target is home, not the third pole.
void RingController::CheckWhichStackIsClosestOne() {
    if (_isReleased) return;
    RingStackMiniGameManager* manager = _manager.get();
    RingStackLevelHandler* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) return;
    const engine::Vector3 position = transform().Position();
    float minDistance = kInitialSearchDistance;
    for (const engine::Ref<PolesController>& poleRef : level->LevelPoles()) {
        PolesController* pole = poleRef.get();
        if (!pole) continue;
        const float distance = engine::Vec3::Distance(position, pole->ControlTransform().Position());
        // Strictly nearer only: of two poles at the same distance the earlier one decides.
        if (!(distance < minDistance)) continue;
        minDistance = distance;
        // IsEmpty is asked separately because an empty pole still reports the colour of its last
        // ring. A Red ring may go on a pole with room and Red on top, or on an empty pole of
        // whatever last colour. A full own pole fails the test, but the other branch selects it
        // all the same.
        const bool valid = (!pole->IsFull() && pole->TopRingColor() == ringColor) || pole->IsEmpty();
        if (valid) {
            if (PolesController* old = _targetPole.get()) old->SetGhostRing(false, RingColors::None);
            _targetPole = pole;
            if (pole != _currentPole.get()) pole->SetGhostRing(true, ringColor);
        } else {
            if (PolesController* old = _targetPole.get()) old->SetGhostRing(false, RingColors::None);
            if (PolesController* current = _currentPole.get()) current->SetGhostRing(false, RingColors::None);
            _targetPole = _currentPole;
        }
    }
}

void RingController::MoveRingToInitPosition() {
    PolesController* target = _targetPole.get();
    PolesController* current = _currentPole.get();
    // The slot position is read now, at the start of the drop. A target that offers no slot sends
    // the ring home as well.
    if (target && target != current && target->PossibleTransform()) {
        _targetLastPosition = target->PossibleTransform()->Position();
        target->PlayInteractionAnimation();
    } else {
        // Home: back into the slot it was picked up from.
        _targetPole = _currentPole;
        _targetLastPosition = _initialPosition;
    }
    // Stops the spring in Update, which would otherwise write the position against the landing
    // tween.
    _isSelected = false;

    engine::TweenSystem& tweens = world().System<engine::TweenSystem>();
    tweens.DelayedCall(gameObject(), kLandingHapticDelay,
                       [] { core::VibrationManager::Vibrate(sdk::HapticTypes::Success, false); });
    _tween = core::TweenWrapper::GetWrapped(tweens.Move(gameObject(), _targetLastPosition, kLandingSeconds)
                                                .SetEase(engine::Ease::OutBounce)
                                                .SetOnComplete([this] { OnLanded(); }),
                                            gameObject());
}

void RingController::OnLanded() {
    // Puts the ring exactly on its slot, whatever the last tween step left.
    transform().SetPosition(_targetLastPosition);
    PolesController* target = _targetPole.get();
    PolesController* current = _currentPole.get();
    // Back home no stack has changed, so there is nothing to evaluate and the lock opens here.
    if (!target || target == current) {
        SetMoveEnabled(true);
        return;
    }
    // Until now the ring was still on its old pole's stack. Both stacks must be up to date before
    // the evaluation below, which reads them.
    if (current) current->RemoveTheRing();
    target->AddTheRing(*this);
    _currentPole = target;
    // The evaluation unlocks the input unless this landing won the level.
    if (RingStackMiniGameManager* manager = _manager.get()) manager->EvaluateConditions();
}

void RingController::LevelCompletedMovement() {
    engine::TweenSystem& tweens = world().System<engine::TweenSystem>();
    // Captured by value for the second tween, so the ring returns to its start: from height 1 it
    // rises to 5 in 0.1 s, then bounces back to 1 in 0.6 s.
    const engine::Vector3 rest = transform().Position();
    _levelCompletedTween = core::TweenWrapper::GetWrapped(
        tweens.Move(gameObject(), rest + engine::Vector3{0, kVictoryHopHeight, 0}, kVictoryHopUpSeconds)
            .SetOnComplete([this, rest] {
                engine::TweenSystem& system = world().System<engine::TweenSystem>();
                _levelCompletedTween = core::TweenWrapper::GetWrapped(
                    system.Move(gameObject(), rest, kVictoryHopDownSeconds).SetEase(engine::Ease::OutBounce),
                    gameObject());
            }),
        gameObject());
}

}  // namespace tidepool::minigames::ring_stack
