#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::core {

// A host for timed routines that belong to no particular object (or must outlive the one that asked). The
// routines below are made by the manager and started on it:
//   auto& host = CoroutineManager::Instance(world);
//   host.StartRoutine(host.RunDelayedCoroutine(2.f, [] { ... }));
// They run on game time and stop when the host's object goes.
class CoroutineManager final : public engine::Behaviour {
public:
    using Condition = std::function<bool()>;

    // A record of some work to do after a delay.
    struct DelayedWork {
        float DelayInSeconds = 0;
        std::function<void()> Action;
    };

    // The host, made on first use as a scene object named "CoroutineManager" in the world's main scene.
    static CoroutineManager& Instance(engine::World& world);
    static CoroutineManager* Current() { return _instance; }

    // Adds each frame's game-time delta to an elapsed count, the first addition in the frame the routine
    // starts, and ends once it reaches duration, or earlier in the first frame interruptCondition is true.
    engine::Routine WaitForSecondsCoroutine(float duration, Condition interruptCondition = {});
    // WaitForSecondsCoroutine, then action. An interruption only shortens the wait: action still runs.
    engine::Routine RunDelayedCoroutine(float delayInSeconds, std::function<void()> action,
                                        Condition interruptCondition = {});
    engine::Routine RunDelayedCoroutine(DelayedWork work, Condition interruptCondition = {});
    engine::Routine WaitForFramesCoroutine(int delayInFrames);
    engine::Routine RunDelayedInFramesCoroutine(std::function<void()> action, int delayInFrames);
    // Calls lerpAction with a value from 0 growing by the frame's game-time delta / duration each frame (or
    // each physics step with useFixedUpdate), and last with exactly 1, then completedAction. A duration of 0
    // or less calls lerpAction(1) at once. An interruption calls completedAction without the final 1.
    engine::Routine LerpCoroutine(std::function<void(float)> lerpAction,
                                  std::function<void()> completedAction, Condition interruptCondition,
                                  float durationInSeconds, bool useFixedUpdate);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    inline static CoroutineManager* _instance = nullptr;
};

}  // namespace tidepool::core
