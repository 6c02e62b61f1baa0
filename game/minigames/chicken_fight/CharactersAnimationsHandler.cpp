/*
 * Turns the result of each tap into animation triggers, and the clips' animation events back into
 * damage. Starting an attack deals nothing by itself: it sets _eventTriggerEnabled, and the event
 * the clip raises later decides whether a hit reaches the manager. Both fighters share that flag,
 * so it describes the attack in progress and is rewritten when the next one starts. A blocked
 * attack has no hit to carry the duel on, so a timer asks the manager to evaluate instead.
 */
#include "game/minigames/chicken_fight/CharactersAnimationsHandler.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/Extensions.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/chicken_fight/ChickenFightMiniGameManager.h"
#include "game/minigames/chicken_fight/ChickenFightTiming.h"

namespace tidepool::minigames::chicken_fight {

void CharactersAnimationsHandler::SetParts(const Parts& parts) {
    _playerAnimator = engine::Ref<engine::Animator>(parts.playerAnimator);
    _enemyAnimator = engine::Ref<engine::Animator>(parts.enemyAnimator);
    _bottomEnemyAnimator = engine::Ref<engine::Animator>(parts.bottomEnemyAnimator);
    _cameraAnimator = engine::Ref<engine::Animator>(parts.cameraAnimator);
    _enemyAnimEventTriggerDetector =
        engine::Ref<core::AnimEventTriggerDetector>(parts.enemyAnimEventTriggerDetector);
    _playerAnimEventTriggerDetector =
        engine::Ref<core::AnimEventTriggerDetector>(parts.playerAnimEventTriggerDetector);
}

// Needed before the first attack: without a manager the clips still play, but no damage is counted
// and no next turn follows.
void CharactersAnimationsHandler::InitializeAnimations(ChickenFightMiniGameManager& manager) {
    _manager = engine::Ref<ChickenFightMiniGameManager>(&manager);
}

void CharactersAnimationsHandler::Start() {
    if (core::AnimEventTriggerDetector* enemy = _enemyAnimEventTriggerDetector.get())
        _animEvents +=
            enemy->AnimEventOccured.Subscribe([this](const std::string& key) { EnemyAnimEventOccured(key); });
    if (core::AnimEventTriggerDetector* player = _playerAnimEventTriggerDetector.get())
        _animEvents += player->AnimEventOccured.Subscribe(
            [this](const std::string& key) { PlayerAnimEventOccured(key); });
}

// The match is exact and case-sensitive: "Attack3" gives "Damage2", while "Block" gives null.
const char* CharactersAnimationsHandler::DamageTriggerFor(const std::string& eventTag) {
    if (eventTag == "Attack1" || eventTag == "Attack2" || eventTag == "Attack4") return "Damage1";
    if (eventTag == "Attack3") return "Damage2";
    return nullptr;
}

const char* CharactersAnimationsHandler::FatalityTriggerFor(FatalityState state) {
    switch (state) {
        case FatalityState::Red:
            return "FatalityRed";
        case FatalityState::Yellow:
            return "FatalityYellow";
        case FatalityState::Green:
            return "FatalityGreen";
        // None has no move; the caller then leaves the enemy's trigger out but still finishes the
        // duel.
        default:
            return nullptr;
    }
}

void CharactersAnimationsHandler::PlayPlayerAttack(bool isCorrectTap) {
    engine::Animator* player = _playerAnimator.get();
    if (isCorrectTap) {
        // Set before the clip starts, so its impact event already finds the gate open.
        _eventTriggerEnabled = true;
        if (player) player->SetTrigger(core::Extensions::PickRandom(_animsList, world().Random()));
        return;
    }
    // The blocked clip is "Attack1", whose event key would otherwise deal "Damage1"; the closed
    // gate is what makes the block hold.
    _eventTriggerEnabled = false;
    if (player) player->SetTrigger(kBlockedAttack);
    if (engine::Animator* enemy = _enemyAnimator.get()) enemy->SetTrigger(kBlock);
    EvaluateAfterBlock();
}

// The tap is judged from the player's side, so a correct one here means the enemy's attack is
// blocked, and a wrong one lets it land.
void CharactersAnimationsHandler::PlayEnemyAttack(bool isCorrectTap) {
    engine::Animator* enemy = _enemyAnimator.get();
    if (isCorrectTap) {
        _eventTriggerEnabled = false;
        if (engine::Animator* player = _playerAnimator.get()) player->SetTrigger(kBlock);
        if (enemy) enemy->SetTrigger(kBlockedAttack);
        EvaluateAfterBlock();
        return;
    }
    _eventTriggerEnabled = true;
    if (enemy) enemy->SetTrigger(core::Extensions::PickRandom(_animsList, world().Random()));
}

// Stands in for the evaluation that a landed hit gets through PlayerGetDamaged or EnemyGetDamaged.
// Without it the duel would stop after a block, since no health changes and nothing else asks for
// the next turn.
void CharactersAnimationsHandler::EvaluateAfterBlock() {
    ChickenFightTiming::After(*this, ChickenFightTiming::kBlockedToEvaluationSeconds, [this] {
        if (ChickenFightMiniGameManager* manager = _manager.get()) manager->EvaluateConditions();
    });
}

// The state is stored now and read only at the impact, when PlayerAnimEventOccured picks the
// enemy's move from it.
void CharactersAnimationsHandler::PlayFatalityHit(FatalityState state) {
    _fatalityState = state;
    _eventTriggerEnabled = true;
    _isFatality = true;
    if (engine::Animator* player = _playerAnimator.get()) player->SetTrigger(kBlockedAttack);
}

void CharactersAnimationsHandler::SetFatalityScene() {
    ChickenFightTiming::After(*this, ChickenFightTiming::kFinishHimToFatalityReadySeconds, [this] {
        if (engine::Animator* enemy = _enemyAnimator.get()) enemy->SetTrigger(kFatalityReady);
        if (engine::Animator* camera = _cameraAnimator.get()) camera->SetTrigger(kCameraFinishHim);
    });
}

void CharactersAnimationsHandler::PlayerDied() {
    if (engine::Animator* player = _playerAnimator.get()) player->SetTrigger(kDeath);
}

// The caller reports the damage to the manager only on true, so an unknown key costs no heart. A
// missing animator loses just the reaction: the hit still counts.
bool CharactersAnimationsHandler::LandHit(const std::string& eventTag, engine::Animator* hit) {
    const char* damage = DamageTriggerFor(eventTag);
    if (!damage) return false;
    core::VibrationManager::Vibrate(sdk::HapticTypes::Success, false);
    if (hit) hit->SetTrigger(damage);
    return true;
}

void CharactersAnimationsHandler::PlayerAnimEventOccured(const std::string& eventTag) {
    if (!_eventTriggerEnabled) {
        // With the gate closed, the block event gives only a warning haptic.
        if (eventTag == kBlockEventKey) core::VibrationManager::Vibrate(sdk::HapticTypes::Warning, false);
        return;
    }
    // Tested before LandHit and without looking at the key. The finishing clip is also "Attack1",
    // so it would otherwise count as a normal hit, and with the enemy at zero health the
    // evaluation would start the finish-him state again.
    if (_isFatality) {
        // One finishing blow, whatever else the clip might report.
        if (_finishScheduled) return;
        _finishScheduled = true;
        // The win is scheduled before the move is looked up, so a missing animator or a state
        // without a move cannot hold it back.
        ChickenFightTiming::After(*this, ChickenFightTiming::kFatalityToWinSeconds, [this] {
            if (ChickenFightMiniGameManager* manager = _manager.get()) manager->MiniGameCompleted();
        });
        if (engine::Animator* bottom = _bottomEnemyAnimator.get()) bottom->Play(kBottomEnemyStop);
        if (const char* move = FatalityTriggerFor(_fatalityState)) {
            core::VibrationManager::Vibrate(sdk::HapticTypes::Success, false);
            if (engine::Animator* enemy = _enemyAnimator.get()) enemy->SetTrigger(move);
        }
        return;
    }
    // The gate stays open after a hit, so each event with a damage key costs a heart: a clip with
    // two of them would cost two.
    if (!LandHit(eventTag, _enemyAnimator.get())) return;
    if (ChickenFightMiniGameManager* manager = _manager.get()) manager->EnemyGetDamaged();
}

void CharactersAnimationsHandler::EnemyAnimEventOccured(const std::string& eventTag) {
    if (!_eventTriggerEnabled) {
        if (eventTag == kBlockEventKey) core::VibrationManager::Vibrate(sdk::HapticTypes::Warning, false);
        return;
    }
    if (!LandHit(eventTag, _playerAnimator.get())) return;
    if (ChickenFightMiniGameManager* manager = _manager.get()) manager->PlayerGetDamaged();
}

}  // namespace tidepool::minigames::chicken_fight
