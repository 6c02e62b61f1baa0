/*
 * Turns an animator's progress into a timing value, maps that value to a finishing zone, and
 * schedules delayed actions through the tween system.
 */
#include "game/minigames/chicken_fight/ChickenFightTiming.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace tidepool::minigames::chicken_fight {

// Both edges are excluded, so a value exactly on a border shared by two zones gives None.
FatalityState ChickenFightTiming::FatalityZoneAt(float t) {
    for (const FatalityZone& zone : kFatalityZones)
        if (t > zone.from && t < zone.to) return zone.state;
    return FatalityState::None;
}

// Keeps only the fraction of the current loop: 2.3 becomes 0.3, and exactly 1 becomes 0.
float ChickenFightTiming::TimingValue(const engine::Animator& animator) {
    if (!animator.Controller()) return 0.f;
    const float normalized = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    return normalized - std::floor(normalized);
}

engine::TweenHandle ChickenFightTiming::After(engine::Component& owner, float seconds,
                                              std::function<void()> action) {
    return owner.world().System<engine::TweenSystem>().DelayedCall(owner.gameObject(), seconds,
                                                                   std::move(action));
}

}  // namespace tidepool::minigames::chicken_fight
