#pragma once

#include <array>
#include <functional>

#include "engine/tween/TweenHandle.h"
#include "game/minigames/chicken_fight/ChickenFightTypes.h"

namespace tidepool::engine {
class Animator;
class Component;
}  // namespace tidepool::engine

namespace tidepool::minigames::chicken_fight {

// The duel's tuning: the timing windows, read on a timing value t (the fractional part of the normalised time
// of an animator's current state on layer 0, so one loop of a circle or of the bar is one cycle, 0 <= t < 1),
// and the pauses between the steps of a turn, in seconds of game time.
struct ChickenFightTiming {
    // A circle tap is good strictly inside this window.
    static constexpr float kGoodWindowMin = 0.28f;
    static constexpr float kGoodWindowMax = 0.85f;
    // The player feels one medium pulse per cycle as the circle enters this range.
    static constexpr float kPulseWindowMin = 0.3f;
    static constexpr float kPulseWindowMax = 0.85f;

    struct FatalityZone {
        float from;  // both ends excluded: a tap exactly on a border chooses nothing
        float to;
        FatalityState state;
    };
    // The finishing bar, left to right; below 0.11 and from 0.999 on it chooses nothing.
    static constexpr std::array<FatalityZone, 5> kFatalityZones{{
        {0.11f, 0.32f, FatalityState::Red},
        {0.32f, 0.352f, FatalityState::Yellow},
        {0.352f, 0.76f, FatalityState::Green},
        {0.76f, 0.82f, FatalityState::Yellow},
        {0.82f, 0.999f, FatalityState::Red},
    }};

    static constexpr float kTapToEffectSeconds = 0.3f;
    static constexpr float kCircleInputDelaySeconds = 0.2f;
    static constexpr float kBlockedToEvaluationSeconds = 0.5f;
    static constexpr float kEvaluationToNextTurnSeconds = 1.5f;
    static constexpr float kEnemyDownToFinishHimSeconds = 1.f;
    static constexpr float kFinishHimToFatalityReadySeconds = 1.2f;
    static constexpr float kFinishHimToBarSeconds = 2.f;
    static constexpr float kFatalityToWinSeconds = 2.5f;
    static constexpr float kPlayerDownToPopupSeconds = 2.25f;
    static constexpr float kNoThanksToFinishSeconds = 0.1f;

    static bool IsGoodTap(float t) { return t > kGoodWindowMin && t < kGoodWindowMax; }
    static bool IsInPulseWindow(float t) { return t > kPulseWindowMin && t < kPulseWindowMax; }
    // The zone a bar tap at t chooses; None outside every zone.
    static FatalityState FatalityZoneAt(float t);
    // t of the animator's current state on layer 0; 0 without a controller.
    static float TimingValue(const engine::Animator& animator);

    // Calls action after seconds of game time, on a timer owned by the component's object: it dies with the
    // mini-game, and cancelling the object's tweens drops it.
    static engine::TweenHandle After(engine::Component& owner, float seconds, std::function<void()> action);
};

}  // namespace tidepool::minigames::chicken_fight
