#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/minigames/chicken_fight/ChickenFightTypes.h"

namespace tidepool::engine {
class Animator;
}

namespace tidepool::core {
class AnimEventTriggerDetector;
}

namespace tidepool::minigames::chicken_fight {

class ChickenFightMiniGameManager;

// The two fighters and the camera. An attack that lands plays one of _animsList at random and deals its
// damage from the impact event of the clip ("Attack1" .. "Attack4"); an attack that is blocked plays
// "Attack1" against the defender's "Block1", and its events deal nothing. The finishing move is the player's
// "Attack1" whose impact sends the enemy off with the move the bar chose.
class CharactersAnimationsHandler final : public engine::Behaviour {
public:
    struct Parts {
        engine::Animator* playerAnimator = nullptr;
        engine::Animator* enemyAnimator = nullptr;
        engine::Animator* bottomEnemyAnimator = nullptr;
        engine::Animator* cameraAnimator = nullptr;
        core::AnimEventTriggerDetector* enemyAnimEventTriggerDetector = nullptr;
        core::AnimEventTriggerDetector* playerAnimEventTriggerDetector = nullptr;
    };

    static constexpr const char* kBlockedAttack = "Attack1";
    static constexpr const char* kBlock = "Block1";
    static constexpr const char* kBlockEventKey = "Block";
    static constexpr const char* kDeath = "Death";
    static constexpr const char* kFatalityReady = "FatalityReady";
    static constexpr const char* kCameraFinishHim = "FinishHimEnter";
    static constexpr const char* kBottomEnemyStop = "Stop";

    // By the template's builder.
    void SetParts(const Parts& parts);

    void InitializeAnimations(ChickenFightMiniGameManager& manager);
    void PlayPlayerAttack(bool isCorrectTap);
    void PlayEnemyAttack(bool isCorrectTap);
    void PlayFatalityHit(FatalityState state);
    void SetFatalityScene();
    void PlayerDied();
    void EnemyAnimEventOccured(const std::string& eventTag);
    void PlayerAnimEventOccured(const std::string& eventTag);

    // The reaction trigger a landing hit with this event key gives the one hit ("Damage1" / "Damage2"),
    // or null for keys that deal nothing.
    static const char* DamageTriggerFor(const std::string& eventTag);
    static const char* FatalityTriggerFor(FatalityState state);

    bool EventTriggerEnabled() const { return _eventTriggerEnabled; }
    bool IsFatality() const { return _isFatality; }
    FatalityState ChosenFatality() const { return _fatalityState; }
    engine::Animator* PlayerAnimator() const { return _playerAnimator.get(); }
    engine::Animator* EnemyAnimator() const { return _enemyAnimator.get(); }

protected:
    // The animation events are heard from here on.
    void Start() override;

private:
    // A landing hit: damage trigger on the one hit, success haptic; false for keys that deal nothing.
    bool LandHit(const std::string& eventTag, engine::Animator* hit);
    void EvaluateAfterBlock();

    engine::Ref<engine::Animator> _playerAnimator;
    engine::Ref<engine::Animator> _enemyAnimator;
    engine::Ref<engine::Animator> _bottomEnemyAnimator;
    engine::Ref<engine::Animator> _cameraAnimator;
    engine::Ref<core::AnimEventTriggerDetector> _enemyAnimEventTriggerDetector;
    engine::Ref<core::AnimEventTriggerDetector> _playerAnimEventTriggerDetector;
    std::vector<std::string> _animsList{"Attack2", "Attack3", "Attack4"};
    engine::Ref<ChickenFightMiniGameManager> _manager;
    bool _eventTriggerEnabled = false;
    bool _isFatality = false;
    bool _finishScheduled = false;
    FatalityState _fatalityState = FatalityState::None;
    engine::Subscriptions _animEvents;
};

}  // namespace tidepool::minigames::chicken_fight
