/*
 * Runs delays and interpolations as routines on one shared host object. Instance creates the host
 * when none is registered, Awake registers it and OnDestroy clears the registration, so a later
 * call can build a new one. The delayed variants wait first and then run their action, while
 * LerpCoroutine keeps its own loop because it must call back on every pass.
 */
#include "game/core/CoroutineManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace tidepool::core {
namespace {
// Sums of frame deltas land a hair short of round durations; the wait must not last a frame longer.
constexpr double kTimeEpsilon = 1e-6;

// The wait behind the public routines. It takes the condition by reference to the awaiting routine's own
// parameter, so no owning temporary is ever built inside a co_await expression.
engine::Routine WaitForSeconds(const engine::FrameTime& time, float duration,
                               const CoroutineManager::Condition& interruptCondition) {
    double elapsed = 0;
    while (true) {
        // Tested before the time is added, so a condition that is already true ends the wait in
        // its starting frame.
        if (interruptCondition && interruptCondition()) co_return;
        elapsed += time.DeltaTimeExact();
        // The starting frame counts: a wait of 0.5 with deltas of 0.1 reaches its end on the fifth
        // addition, after four NextFrame waits. A duration of 0 ends without waiting.
        if (elapsed + kTimeEpsilon >= duration) co_return;
        co_await engine::NextFrame{};
    }
}

}  // namespace

CoroutineManager& CoroutineManager::Instance(engine::World& world) {
    // The dereference below relies on AddComponent having run Awake, which sets _instance.
    if (!_instance) world.MainScene().CreateGameObject("CoroutineManager").AddComponent<CoroutineManager>();
    return *_instance;
}

void CoroutineManager::Awake() {
    if (_instance && _instance != this) {
        // Only one host: a second one removes itself with its object.
        scene().Destroy(gameObject());
        return;
    }
    _instance = this;
}

void CoroutineManager::OnDestroy() {
    // A rejected duplicate also comes through here and must leave the real host registered.
    if (_instance == this) _instance = nullptr;
}

engine::Routine CoroutineManager::WaitForSecondsCoroutine(float duration, Condition interruptCondition) {
    co_await WaitForSeconds(world().Time(), duration, interruptCondition);
}

engine::Routine CoroutineManager::RunDelayedCoroutine(float delayInSeconds, std::function<void()> action,
                                                      Condition interruptCondition) {
    co_await WaitForSeconds(world().Time(), delayInSeconds, interruptCondition);
    if (action) action();
}

engine::Routine CoroutineManager::RunDelayedCoroutine(DelayedWork work, Condition interruptCondition) {
    co_await WaitForSeconds(world().Time(), work.DelayInSeconds, interruptCondition);
    if (work.Action) work.Action();
}

engine::Routine CoroutineManager::WaitForFramesCoroutine(int delayInFrames) {
    co_await engine::Frames{delayInFrames};
}

engine::Routine CoroutineManager::RunDelayedInFramesCoroutine(std::function<void()> action,
                                                              int delayInFrames) {
    co_await engine::Frames{delayInFrames};
    if (action) action();
}

engine::Routine CoroutineManager::LerpCoroutine(std::function<void(float)> lerpAction,
                                                std::function<void()> completedAction,
                                                Condition interruptCondition, float durationInSeconds,
                                                bool useFixedUpdate) {
    if (!lerpAction) {
        engine::Log::Error("LerpCoroutine --> lerpAction cannot be null!");
        co_return;
    }
    auto complete = [&completedAction] {
        if (completedAction) completedAction();
    };
    // Handled apart because the loop divides by the duration.
    if (durationInSeconds <= 0.f) {
        lerpAction(1.f);
        complete();
        co_return;
    }
    double value = 0;
    while (true) {
        if (interruptCondition && interruptCondition()) {
            complete();
            co_return;
        }
        // Called before value grows, so the first call gets 0. With a duration of 1 and deltas of
        // 0.25 the calls get 0, 0.25, 0.5, 0.75 and 1.
        lerpAction(static_cast<float>(value));
        value += world().Time().DeltaTimeExact() / durationInSeconds;
        if (useFixedUpdate)
            co_await engine::FixedStep{};
        else
            co_await engine::NextFrame{};
        // Checked before the loop returns to the interruption test, so a lerp that has reached its
        // end still delivers the final 1 even if the condition turns true in that same frame.
        if (value + kTimeEpsilon >= 1.0) {
            lerpAction(1.f);
            complete();
            co_return;
        }
    }
}

}  // namespace tidepool::core
