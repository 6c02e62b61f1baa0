#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/minigames/chicken_fight/ChickenFightTypes.h"

namespace tidepool::engine {
class Animator;
struct PointerEventData;
}  // namespace tidepool::engine

namespace tidepool::core {
class InputEventHandler;
}

namespace tidepool::minigames::chicken_fight {

class ChickenFightMiniGameManager;

// The duel's timing UI and its one input: the attack and defence circles (whose looping state is the timing
// cycle), the finish-him overlay and bar, the hearts, and a full-screen pointer source. A tap counts only
// while WaitingForInput; it then closes the input until the next circle or bar opens it again.
//
// The finish-him bar opens the input only once its sweep is running. The bar is hidden for the first two
// seconds of the finish-him phase and then pops in; its timing value means nothing before the sweep, so a tap
// in that time is ignored like any tap while nothing waits (no haptic, no finishing move).
class UIHandler final : public engine::Behaviour {
public:
    static constexpr const char* kEnterTrigger = "Enter";
    static constexpr const char* kExitTrigger = "Exit";
    static constexpr const char* kFinishHimTrigger = "FinishHimEnter";
    static constexpr const char* kBrokenTrigger = "Broken";
    // The looping states whose cycles are timed.
    static constexpr const char* kCirclePulseState = "Pulse";
    static constexpr const char* kBarSweepState = "Sweep";

    struct Parts {
        core::InputEventHandler* inputEventHandler = nullptr;
        engine::Animator* uiAnimator = nullptr;
        engine::Animator* attackAnimator = nullptr;
        engine::Animator* defenceAnimator = nullptr;
        engine::Animator* fatalityBarAnimator = nullptr;
        std::vector<engine::Animator*> playerHearts;
        std::vector<engine::Animator*> enemyHearts;
    };

    // By the template's builder.
    void SetParts(const Parts& parts);
    // The variant's tempo: seconds per circle cycle and per bar sweep.
    void SetTempo(float circleCycleSeconds, float barSweepSeconds);

    // Listens to the pointer source.
    void InitializeUIHandler(ChickenFightMiniGameManager& manager);

    void OnClicked(engine::PointerEventData& eventData);
    void ShowAttackCircle();
    void ShowDefenceCircle();
    void ShowFatality();
    // The heart at index currentHealth (the health after the blow) breaks.
    void DropOnePlayerHeart(int currentHealth);
    void DropOneEnemyHeart(int currentHealth);

    bool WaitingForInput() const { return _waitingForInput; }
    MovementState CurrentMovementState() const { return _movementState; }
    // The animator a tap reads now (the shown circle, or the bar in the finish-him phase); null otherwise.
    engine::Animator* TimedAnimator() const;
    // The timing value of TimedAnimator, 0 without one.
    float TimingValue() const;
    // Whether the bar's sweep is running (the only time its timing value means a place on the bar).
    bool IsBarSweeping() const;

    engine::Animator* AttackAnimator() const { return _attackAnimator.get(); }
    engine::Animator* DefenceAnimator() const { return _defenceAnimator.get(); }
    engine::Animator* FatalityBarAnimator() const { return _fatalityBarAnimator.get(); }

protected:
    // The window pulse: one medium haptic per cycle as the shown circle's good window opens.
    void Update() override;

private:
    void ShowCircle(MovementState state, engine::Animator* circle);
    void OpenInputWhenBarSweeps();
    void ScheduleCircleJudgement(MovementState state, float t);
    void OnFatalityClicked();
    static void DropHeart(const std::vector<engine::Ref<engine::Animator>>& hearts, int index);

    engine::Ref<core::InputEventHandler> _inputEventHandler;
    engine::Ref<engine::Animator> _uiAnimator;
    engine::Ref<engine::Animator> _attackAnimator;
    engine::Ref<engine::Animator> _defenceAnimator;
    engine::Ref<engine::Animator> _fatalityBarAnimator;
    std::vector<engine::Ref<engine::Animator>> _playerHearts;
    std::vector<engine::Ref<engine::Animator>> _enemyHearts;
    engine::Ref<ChickenFightMiniGameManager> _manager;

    bool _waitingForInput = false;
    bool vibrateReady = true;
    MovementState _movementState = MovementState::None;
    engine::RoutineHandle _barInputWait;
    engine::Subscription _pointerDowned;
};

}  // namespace tidepool::minigames::chicken_fight
