/*
 * Plays an animator state and turns its progress into callbacks. The two shorter overloads of
 * PlayAnimationNamed fill in an empty callback and forward to the longest one, which checks the
 * request, starts the state and launches up to two independent routines on owner. Both public
 * waits share WaitAndCall and differ only in the fraction of the state's length they let pass.
 */
#include "game/core/AnimationPlayback.h"

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

namespace tidepool::core {
namespace {

constexpr int kLayer = 0;

// Waits until the state is current, then for fraction of its length on the animator's clock, then calls
// action. Ends without calling when the animator goes away meanwhile.
engine::Routine WaitAndCall(std::string animName, engine::Ref<engine::Animator> animator, float fraction,
                            std::function<void()> action) {
    // A lost animator also ends this wait; otherwise the routine would poll for a state that can
    // no longer come.
    auto isCurrent = [animator, animName] {
        return !animator || animator->GetCurrentAnimatorStateInfo(kLayer).IsName(animName);
    };
    co_await engine::Until(isCurrent);
    if (!animator) co_return;
    // The length is read only now because the info describes the current state, which before the
    // wait could be another one. A 2 second state with fraction 0.25 waits 0.5 seconds.
    const double seconds =
        static_cast<double>(animator->GetCurrentAnimatorStateInfo(kLayer).length) * fraction;
    if (animator->UpdateMode() == engine::AnimatorUpdateMode::UnscaledTime)
        co_await engine::RealSeconds{seconds};
    else
        co_await engine::Seconds{seconds};
    // The animator can go away during the timed wait too, so it is tested again.
    if (animator && action) action();
}

}  // namespace

engine::Routine WaitUntilAnimFinish(std::string animName, engine::Animator& animator,
                                    std::function<void()> action) {
    return WaitAndCall(std::move(animName), engine::Ref<engine::Animator>(animator), 1.f, std::move(action));
}

engine::Routine WaitUntilPercentageReached(std::string animName, engine::Animator& animator, float percentage,
                                           std::function<void()> action) {
    return WaitAndCall(std::move(animName), engine::Ref<engine::Animator>(animator), percentage,
                       std::move(action));
}

engine::RoutineHandle PlayAnimationNamed(engine::Behaviour& owner, std::string_view animationName,
                                         engine::Animator* animator, float animationPercentage,
                                         std::function<void()> onFinish,
                                         std::function<void()> onPercentageReached, float animationSpeed) {
    // The null test stands before HasState, which needs an animator.
    if (animationName.empty() || !animator || !animator->HasState(kLayer, animationName)) {
        if (onFinish) onFinish();
        if (onPercentageReached) onPercentageReached();
        return {};
    }
    for (const engine::AnimatorParameter& parameter : animator->Parameters())
        if (parameter.name == "Direction") animator->SetFloat(parameter.hash, animationSpeed);
    animator->Play(animationName, kLayer, 0.f);

    // The routines outlive this call, so they get an owned copy of the name instead of the
    // caller's view.
    const std::string name(animationName);
    engine::RoutineHandle fraction;
    if (onPercentageReached)
        fraction = owner.StartRoutine(
            WaitUntilPercentageReached(name, *animator, animationPercentage, std::move(onPercentageReached)));
    // With both callbacks the fraction routine is already running here, and its handle is not the
    // one returned.
    if (onFinish) return owner.StartRoutine(WaitUntilAnimFinish(name, *animator, std::move(onFinish)));
    return fraction;
}

engine::RoutineHandle PlayAnimationNamed(engine::Behaviour& owner, std::string_view animationName,
                                         engine::Animator* animator, std::function<void()> onFinish,
                                         float animationSpeed) {
    return PlayAnimationNamed(owner, animationName, animator, 1.f, std::move(onFinish), {}, animationSpeed);
}

engine::RoutineHandle PlayAnimationNamed(engine::Behaviour& owner, std::string_view animationName,
                                         engine::Animator* animator, float animationPercentage,
                                         std::function<void()> onPercentageReached, float animationSpeed) {
    return PlayAnimationNamed(owner, animationName, animator, animationPercentage, {},
                              std::move(onPercentageReached), animationSpeed);
}

}  // namespace tidepool::core
