#include "game/minigames/water_ball/PurpleGuy.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "game/minigames/water_ball/WaterBallMiniGameManager.h"

namespace tidepool::minigames::water_ball {

void PurpleGuy::Initialize(WaterBallMiniGameManager& manager) {
    _waterBallMiniGameManager = manager;
    _purpleAnimator = GetComponent<engine::Animator>();
}

void PurpleGuy::Play(std::string_view state, std::function<void()> onFinish, float percentage,
                     std::function<void()> onPercentageReached) {
    WaterBallMiniGameManager* manager = _waterBallMiniGameManager.get();
    if (!manager) return;
    _waitRoutine.Stop();
    _fractionRoutine.Stop();
    // Two waits on the one state, each kept, rather than the playback's combined form, which hands back only
    // the end: a part-way callback nobody holds could not be dropped. A missing state calls back at once, and
    // whatever those callbacks started is then the animation to keep.
    engine::Animator* animator = _purpleAnimator.get();
    engine::RoutineHandle end;
    engine::RoutineHandle fraction;
    if (onFinish || !onPercentageReached)
        end = manager->PlayAnimationNamed(state, animator, std::move(onFinish));
    if (onPercentageReached)
        fraction = manager->PlayAnimationNamed(state, animator, percentage, std::move(onPercentageReached));
    if (end) _waitRoutine = std::move(end);
    if (fraction) _fractionRoutine = std::move(fraction);
}

}  // namespace tidepool::minigames::water_ball
