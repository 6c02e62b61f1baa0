#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace tidepool::engine {
class Animator;
}

namespace tidepool::core {

// Named-animation playback, shared by every animated class of the game (managers, characters, props, the
// rate-us overlay): play a state on layer 0 and hear when it has played for its length, or for a part of it.
//
// An empty name, or an animator without that state (or no animator), calls the end callback and then the
// fraction callback at once and starts nothing. Otherwise every "Direction" parameter is set to
// animationSpeed, the state plays from its beginning, and routines on owner wait until the state is current
// and then for its length (times animationPercentage for the fraction callback) before calling back. The
// wait runs on the animator's own clock: game time, or unscaled time for an animator that ignores the time
// scale, so a popup animating while the game is paused still reports its end.
//
// Returns the end routine if one was started, else the fraction routine: stopping it (or the owner going
// away) means no callback.
engine::RoutineHandle PlayAnimationNamed(engine::Behaviour& owner, std::string_view animationName,
                                         engine::Animator* animator, std::function<void()> onFinish,
                                         float animationSpeed = 1.f);
engine::RoutineHandle PlayAnimationNamed(engine::Behaviour& owner, std::string_view animationName,
                                         engine::Animator* animator, float animationPercentage,
                                         std::function<void()> onPercentageReached,
                                         float animationSpeed = 1.f);
engine::RoutineHandle PlayAnimationNamed(engine::Behaviour& owner, std::string_view animationName,
                                         engine::Animator* animator, float animationPercentage,
                                         std::function<void()> onFinish,
                                         std::function<void()> onPercentageReached,
                                         float animationSpeed = 1.f);

// The waits behind PlayAnimationNamed, for code that plays the state itself.
engine::Routine WaitUntilAnimFinish(std::string animName, engine::Animator& animator,
                                    std::function<void()> action);
engine::Routine WaitUntilPercentageReached(std::string animName, engine::Animator& animator, float percentage,
                                           std::function<void()> action);

}  // namespace tidepool::core
