#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::engine {
class Animator;
class GameObject;
}  // namespace tidepool::engine

namespace tidepool::minigames::hit_the_balloon {

class HitTheWaterBalloonMiniGameManager;

// The timing bar shown before every balloon. Its animator plays "Tap_Enter" when the bar comes in,
// "ScaleDown" while the indicator shrinks, "Tap_Idle" once it has settled and "Tap_Exit" when the bar goes;
// the indicator is in the green from the middle of "ScaleDown" on. Once it has settled the player has the
// balloon's waiting time left before the attempt times out.
//
// Everything an indicator leaves pending (the end of "ScaleDown", the pulse train that starts halfway through
// it, the time-out) is cancelled when the bar is disabled or the next indicator starts, rather than left
// running behind a flag: a flag is cleared again by the next StartScale while the old timers still run, and
// an old time-out would then fail a balloon the player had not even reached, or an old "ScaleDown" end would
// cut the new indicator short.
class HitTheWaterBalloonBar final : public engine::Behaviour {
public:
    static constexpr const char* kEnterState = "Tap_Enter";
    static constexpr const char* kScaleState = "ScaleDown";
    static constexpr const char* kIdleState = "Tap_Idle";
    static constexpr const char* kExitState = "Tap_Exit";
    // The part of "ScaleDown" after which a tap counts, and the light pulses start.
    static constexpr float kGreenFraction = 0.5f;
    static constexpr float kPulseFrequency = 1.f;

    // By the template's builder: the animator and the object shown and hidden with the bar.
    void SetParts(engine::Animator* animator, engine::GameObject* visual);
    // Hidden until the first Enable.
    void Initialize(HitTheWaterBalloonMiniGameManager& manager);

    // Shows the bar for a balloon whose waiting time is value seconds; action runs when it has come in.
    void Enable(float value, std::function<void()> action);
    // Runs the indicator.
    void StartScale();
    // The bar goes; nothing of its indicator completes any more.
    void Disable();

    bool IsIndicatorInGreen() const;
    bool ScaleCompleted() const { return scaleCompleted; }
    // A time-out is running: the indicator has settled and the waiting time has not run out.
    bool HasPendingTimeOut() const { return _waitTween.HasActiveTween(); }
    bool IsShown() const;
    float WaitTime() const { return _waitTime; }
    engine::Animator* GetAnimator() const { return _animator.get(); }

private:
    void OnScaleCompleted();
    // Stops the last indicator's end and halfway waits and its time-out.
    void CancelPendingScale();

    engine::Ref<HitTheWaterBalloonMiniGameManager> _hitTheWaterBalloonMiniGameManager;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _visual;
    core::TweenWrapper _waitTween;        // the pending time-out
    engine::RoutineHandle _scaleEnd;      // the end of "ScaleDown"
    engine::RoutineHandle _scaleHalfway;  // the pulses halfway through it
    engine::RoutineHandle _exitEnd;       // the hide at the end of "Tap_Exit"
    bool scaleCompleted = false;
    float _waitTime = 0;
};

}  // namespace tidepool::minigames::hit_the_balloon
