#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/math/Types.h"

namespace tidepool::engine {
class Animator;
class GameObject;
}  // namespace tidepool::engine

namespace tidepool::core {
class AnimEventTriggerDetector;
}

namespace tidepool::minigames::water_ball {

class WaterBallMiniGameManager;

// The target across the pool. It walks to and fro ("GreenChar_2_LeftRight" forwards, then backwards) until
// a ball comes: a good throw hits it ("GreenChar_2_GettingHit", with the balloon's burst over its head and a
// splash where it falls), a bad one makes it dodge ("GreenChar_2_Dodge") and walk on.
//
// The walk is one routine, both halves of it, held in _waitRoutine with every other wait of the character:
// stopping that handle stops the walk entirely, so a hit or a dodge can never leave a half of the old walk
// running that would later start a second walk beside the new one.
class GreenGuy final : public engine::Behaviour {
public:
    static constexpr const char* kLoopState = "GreenChar_2_LeftRight";
    static constexpr const char* kGettingHitState = "GreenChar_2_GettingHit";
    static constexpr const char* kDodgeState = "GreenChar_2_Dodge";
    static constexpr const char* kBalloonState = "Balloon_Particle";
    static constexpr const char* kFallEvent = "Fall";
    static constexpr const char* kDirection = "Direction";

    // By the template's builder.
    struct Parts {
        engine::Animator* greenAnimator = nullptr;
        engine::Animator* balloonHitAnimator = nullptr;
        engine::GameObject* splashObject = nullptr;
        core::AnimEventTriggerDetector* animEventTriggerDetector = nullptr;
        engine::Vector3 loopPos{0};
        engine::Vector3 centerPos{0};
    };
    void SetParts(const Parts& parts);
    // Hides the splash and hears the animation events of its animator.
    void Initialize(WaterBallMiniGameManager& manager);

    // Walks to and fro for as long as keepLooping holds; a walk already running is replaced.
    void LoopGreenGuy();
    // Stops walking and is hit at the centre; action when the hit has played.
    void PlayGettingHitAnim(std::function<void()> action);
    // Stops walking, dodges at the centre, then walks again.
    void PlayDodgeAnim();

    // What the tests may read.
    bool KeepLooping() const { return keepLooping; }
    // True while the walk (either half of it) runs.
    bool IsWalking() const { return _walking && _waitRoutine.IsRunning(); }
    engine::Animator* GetAnimator() const { return _greenAnimator.get(); }
    engine::GameObject* SplashObject() const { return _splashObject.get(); }

private:
    engine::Routine Walk();
    void OnAnimEvent(const std::string& eventKey);
    void StopWaiting();
    // Keeps wait as the character's wait routine, if it runs.
    void Hold(engine::RoutineHandle wait);

    engine::Ref<WaterBallMiniGameManager> _waterBallMiniGameManager;
    engine::Vector3 _loopPos{0};
    engine::Vector3 _centerPos{0};
    engine::Ref<engine::Animator> _greenAnimator;
    engine::Ref<engine::Animator> _balloonHitAnimator;
    engine::Ref<engine::GameObject> _splashObject;
    engine::Ref<core::AnimEventTriggerDetector> _animEventTriggerDetector;
    engine::RoutineHandle _waitRoutine;  // the walk, the hit or the dodge: whichever runs
    bool _walking = false;
    bool keepLooping = true;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::minigames::water_ball
