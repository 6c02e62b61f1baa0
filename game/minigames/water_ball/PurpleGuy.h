#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace tidepool::engine {
class Animator;
}

namespace tidepool::minigames::water_ball {

class WaterBallMiniGameManager;

// The thrower at the near side of the pool. Its animator also flies the ball (and the pool's splash for a
// ball that misses), so a throw is one state: "PurpleChar_pickup", "PurpleChar_throw_to_CharGreen",
// "PurpleChar_throw_to_pool_left", "PurpleChar_throw_to_pool_right", "PurpleChar_victory".
class PurpleGuy final : public engine::Behaviour {
public:
    static constexpr const char* kPickupState = "PurpleChar_pickup";
    static constexpr const char* kThrowToGreenState = "PurpleChar_throw_to_CharGreen";
    static constexpr const char* kThrowToPoolLeftState = "PurpleChar_throw_to_pool_left";
    static constexpr const char* kThrowToPoolRightState = "PurpleChar_throw_to_pool_right";
    static constexpr const char* kVictoryState = "PurpleChar_victory";

    // Takes the animator of its own object.
    void Initialize(WaterBallMiniGameManager& manager);

    // Plays state: onFinish at its end, onPercentageReached once percentage of it has played (either may be
    // empty). The previous animation's callbacks, both of them, are dropped first.
    void Play(std::string_view state, std::function<void()> onFinish, float percentage = 1.f,
              std::function<void()> onPercentageReached = {});

    engine::Animator* GetAnimator() const { return _purpleAnimator.get(); }

private:
    engine::Ref<WaterBallMiniGameManager> _waterBallMiniGameManager;
    engine::Ref<engine::Animator> _purpleAnimator;
    engine::RoutineHandle _waitRoutine;      // the end of the current animation
    engine::RoutineHandle _fractionRoutine;  // the callback part-way through it
};

}  // namespace tidepool::minigames::water_ball
