/*
 * Runs the duel's tap timing: a Show method picks what the next tap means and starts the matching
 * animation, and a delay or a wait for the bar's sweep then opens the input. OnClicked closes the
 * input again, reads the place in the running loop and passes the result to the manager, which is
 * told of circle taps after a short delay and of bar taps at once. _movementState and
 * _waitingForInput carry this between the steps. SetParts has to run before SetTempo and
 * InitializeUIHandler, because both skip parts that are not set.
 */
#include "game/minigames/chicken_fight/UIHandler.h"

#include "engine/animation/Animator.h"
#include "engine/input/PointerEvents.h"
#include "game/core/InputEventHandler.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/chicken_fight/ChickenFightMiniGameManager.h"
#include "game/minigames/chicken_fight/ChickenFightTiming.h"

namespace tidepool::minigames::chicken_fight {
namespace {

std::vector<engine::Ref<engine::Animator>> Refs(const std::vector<engine::Animator*>& animators) {
    return {animators.begin(), animators.end()};
}

// Authored loops are timed at their own length; the animator's speed stretches one loop to `seconds`.
void SetCycleSeconds(engine::Animator* animator, const char* loopState, float seconds) {
    // Without a controller there is no loop length to read, and a time of zero would divide by
    // zero, so the speed stays as it was.
    if (!animator || !animator->Controller() || seconds <= 0.f) return;
    const engine::AnimatorLayer& layer = animator->Controller()->Layers().front();
    const int state = layer.FindState(engine::AnimatorHash(loopState));
    if (state < 0) return;
    // A loop authored at 1 second that should take 2 gets speed 1 / 2 = 0.5, so its timing value
    // runs from 0 to 1 in 2 seconds.
    animator->SetSpeed(layer.states[static_cast<size_t>(state)].length / seconds);
}

}  // namespace

void UIHandler::SetParts(const Parts& parts) {
    _inputEventHandler = engine::Ref<core::InputEventHandler>(parts.inputEventHandler);
    _uiAnimator = engine::Ref<engine::Animator>(parts.uiAnimator);
    _attackAnimator = engine::Ref<engine::Animator>(parts.attackAnimator);
    _defenceAnimator = engine::Ref<engine::Animator>(parts.defenceAnimator);
    _fatalityBarAnimator = engine::Ref<engine::Animator>(parts.fatalityBarAnimator);
    _playerHearts = Refs(parts.playerHearts);
    _enemyHearts = Refs(parts.enemyHearts);
}

void UIHandler::SetTempo(float circleCycleSeconds, float barSweepSeconds) {
    SetCycleSeconds(_attackAnimator.get(), kCirclePulseState, circleCycleSeconds);
    SetCycleSeconds(_defenceAnimator.get(), kCirclePulseState, circleCycleSeconds);
    SetCycleSeconds(_fatalityBarAnimator.get(), kBarSweepState, barSweepSeconds);
}

void UIHandler::InitializeUIHandler(ChickenFightMiniGameManager& manager) {
    _manager = engine::Ref<ChickenFightMiniGameManager>(&manager);
    if (core::InputEventHandler* input = _inputEventHandler.get())
        _pointerDowned =
            input->PointerDowned.Subscribe([this](engine::PointerEventData& data) { OnClicked(data); });
}

engine::Animator* UIHandler::TimedAnimator() const {
    switch (_movementState) {
        case MovementState::NormalAttack:
            return _attackAnimator.get();
        case MovementState::Defence:
            return _defenceAnimator.get();
        case MovementState::Fatality:
            return _fatalityBarAnimator.get();
        default:
            return nullptr;
    }
}

// The fallback 0 lies outside the good window, the pulse window and every bar zone, so a missing
// animator can never yield a good tap or a finishing move.
float UIHandler::TimingValue() const {
    const engine::Animator* animator = TimedAnimator();
    return animator ? ChickenFightTiming::TimingValue(*animator) : 0.f;
}

bool UIHandler::IsBarSweeping() const {
    const engine::Animator* bar = _fatalityBarAnimator.get();
    return bar && bar->GetCurrentAnimatorStateInfo(0).IsName(kBarSweepState);
}

void UIHandler::Update() {
    if (!_waitingForInput) return;
    if (_movementState != MovementState::NormalAttack && _movementState != MovementState::Defence) return;
    // Leaving the window re-arms the pulse. At t = 0.29 the flag is set, at 0.31 the haptic fires
    // and clears it, and the frames up to 0.85 stay silent; the next loop starts again.
    if (!ChickenFightTiming::IsInPulseWindow(TimingValue())) {
        vibrateReady = true;
        return;
    }
    if (!vibrateReady) return;
    core::VibrationManager::Vibrate(sdk::HapticTypes::MediumImpact, false);
    vibrateReady = false;
}

void UIHandler::OnClicked(engine::PointerEventData&) {
    if (!_waitingForInput) return;
    // Closed before anything else, so a second tap cannot be judged for the same circle. The
    // branches that do not use up the tap open it again.
    _waitingForInput = false;
    core::VibrationManager::Vibrate(sdk::HapticTypes::MediumImpact, false);
    switch (_movementState) {
        case MovementState::NormalAttack:
        case MovementState::Defence: {
            engine::Animator* circle = TimedAnimator();
            // Read before Exit is triggered, while the circle's loop is still the state being
            // timed.
            const float t = TimingValue();
            if (circle) circle->SetTrigger(kExitTrigger);
            ScheduleCircleJudgement(_movementState, t);
            return;
        }
        case MovementState::Fatality:
            OnFatalityClicked();
            return;
        // No circle or bar belongs to this state, so the tap is not used up.
        default:
            _waitingForInput = true;
            return;
    }
}

// The state and t are captured by value at the tap, so what the circle does during the 0.3 second
// delay cannot change the verdict. A tap at t = 0.5 ends in CorrectTap, one at t = 0.9 in
// FalseTap.
void UIHandler::ScheduleCircleJudgement(MovementState state, float t) {
    ChickenFightTiming::After(*this, ChickenFightTiming::kTapToEffectSeconds, [this, state, t] {
        ChickenFightMiniGameManager* manager = _manager.get();
        if (!manager) return;
        if (ChickenFightTiming::IsGoodTap(t))
            manager->CorrectTap(state);
        else
            manager->FalseTap(state);
    });
}

void UIHandler::OnFatalityClicked() {
    // Input in this phase opens only once the sweep runs, so the timing value is a place on the bar.
    const FatalityState zone = ChickenFightTiming::FatalityZoneAt(TimingValue());
    // A miss, such as t = 0.05 before the first zone, leaves the bar sweeping and lets the player
    // tap again; the haptic has already played by then.
    if (zone == FatalityState::None) {
        _waitingForInput = true;
        return;
    }
    if (engine::Animator* bar = _fatalityBarAnimator.get()) bar->SetTrigger(kExitTrigger);
    if (ChickenFightMiniGameManager* manager = _manager.get()) manager->FatalityTap(zone);
}

// Shared by both circles. The state is set at once but the input opens 0.2 seconds later, so after
// a tap has closed it, early taps on the new circle are ignored.
void UIHandler::ShowCircle(MovementState state, engine::Animator* circle) {
    _movementState = state;
    vibrateReady = true;
    if (circle) {
        // A stale Exit (none is expected) must not close the new circle the moment it opens.
        circle->ResetTrigger(kExitTrigger);
        circle->SetTrigger(kEnterTrigger);
    }
    ChickenFightTiming::After(*this, ChickenFightTiming::kCircleInputDelaySeconds,
                              [this] { _waitingForInput = true; });
}

void UIHandler::ShowAttackCircle() {
    ShowCircle(MovementState::NormalAttack, _attackAnimator.get());
}

void UIHandler::ShowDefenceCircle() {
    ShowCircle(MovementState::Defence, _defenceAnimator.get());
}

void UIHandler::ShowFatality() {
    _movementState = MovementState::Fatality;
    // Closes input that a circle may have left open, as a tap would now be read as a bar tap while
    // the bar is still hidden.
    _waitingForInput = false;
    if (engine::Animator* overlay = _uiAnimator.get()) overlay->SetTrigger(kFinishHimTrigger);
    ChickenFightTiming::After(*this, ChickenFightTiming::kFinishHimToBarSeconds, [this] {
        if (engine::Animator* bar = _fatalityBarAnimator.get()) bar->SetTrigger(kEnterTrigger);
        OpenInputWhenBarSweeps();
    });
}

void UIHandler::OpenInputWhenBarSweeps() {
    // Ends an earlier wait, so only the newest one can open the input.
    _barInputWait.Stop();
    _barInputWait = StartRoutine([this]() -> engine::Routine {
        // The Enter trigger does not put the bar into its sweep at once, so the state is polled
        // rather than opening the input after a fixed time.
        co_await engine::Until{[this] { return IsBarSweeping(); }};
        _waitingForInput = true;
    });
}

// The index is the health left after the blow: with three hearts, the first blow leaves 2 and
// breaks the last heart, and the third leaves 0 and breaks the first. Indexes outside the list are
// ignored.
void UIHandler::DropHeart(const std::vector<engine::Ref<engine::Animator>>& hearts, int index) {
    if (index < 0 || static_cast<size_t>(index) >= hearts.size()) return;
    if (engine::Animator* heart = hearts[static_cast<size_t>(index)].get()) heart->SetTrigger(kBrokenTrigger);
}

void UIHandler::DropOnePlayerHeart(int currentHealth) {
    DropHeart(_playerHearts, currentHealth);
}

void UIHandler::DropOneEnemyHeart(int currentHealth) {
    DropHeart(_enemyHearts, currentHealth);
}

}  // namespace tidepool::minigames::chicken_fight
