/*
 * Runs one duel from activation to its end, keeping both fighters' health and deciding what
 * follows each attack. Taps go to the animation handler, whose clip events come back as
 * PlayerGetDamaged or EnemyGetDamaged; those, and the timer after a block, lead to
 * EvaluateConditions. It schedules one of three things: the rewarded popup, the finish-him state
 * or the next turn. The popup's answer or the video's outcome then restarts or ends the duel,
 * while the finishing blow ends it as won through MiniGameCompleted.
 */
#include "game/minigames/chicken_fight/ChickenFightMiniGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/minigames/chicken_fight/CharactersAnimationsHandler.h"
#include "game/minigames/chicken_fight/ChickenFightArena.h"
#include "game/minigames/chicken_fight/ChickenFightTiming.h"
#include "game/minigames/chicken_fight/GameStatesHandler.h"
#include "game/minigames/chicken_fight/UIHandler.h"
#include "game/ui/UIManager.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "services/CV_AdUtility.h"

namespace tidepool::minigames::chicken_fight {

void ChickenFightMiniGameManager::Awake() {
    _instance = this;
}

void ChickenFightMiniGameManager::OnDestroy() {
    // Another duel's Awake may already have taken the slot; clearing it without this check would
    // drop the live instance.
    if (_instance == this) _instance = nullptr;
}

void ChickenFightMiniGameManager::SetParts(const Parts& parts) {
    _chickenFightCamera = engine::Ref<engine::Camera>(parts.camera);
    _miniGameCanvas = engine::Ref<engine::Canvas>(parts.canvas);
    _tutorialHandler = engine::Ref<core::EasyTutorialHandler>(parts.tutorialHandler);
    _characterAnimationsHelper = engine::Ref<CharactersAnimationsHandler>(parts.characterAnimationsHelper);
    _gameStatesHandler = engine::Ref<GameStatesHandler>(parts.gameStatesHandler);
    _uIHandler = engine::Ref<UIHandler>(parts.uiHandler);
    _arena = engine::Ref<ChickenFightArena>(parts.arena);
}

// Must come before activation: InitializeMiniGame fills both health counters from the maximum
// copied here, so a later layout leaves a running duel's hearts as they are.
void ChickenFightMiniGameManager::SetLayout(ChickenFightLayout layout) {
    _layout = std::move(layout);
    _fightersMaxHealth = _layout.fightersMaxHealth;
    SetLightAndShadowSettings(_layout.lighting);
}

void ChickenFightMiniGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    _variantIndex = minigameLevelIndex;
    ApplyVariant();
    InitializeMiniGame();
}

void ChickenFightMiniGameManager::ApplyVariant() {
    const ChickenFightVariant& variant = CurrentVariant();
    if (ChickenFightArena* arena = _arena.get()) arena->Paint(variant);
    if (UIHandler* ui = _uIHandler.get()) ui->SetTempo(variant.circleCycleSeconds, variant.barSweepSeconds);
}

void ChickenFightMiniGameManager::InitializeMiniGame() {
    // Activating again would otherwise add a second set of handlers, and one click would be
    // answered twice.
    _rewarded.Clear();
    _rewarded +=
        ui::RewardedOptionPopupUI::WatchRewardedButtonClicked.Subscribe([this] { OnRewardedPressed(); });
    _rewarded += ui::RewardedOptionPopupUI::NoThanksClicked.Subscribe([this] { OnNoThanksPressed(); });
    _rewarded += services::CV_AdUtility::OnRewardedAdWatched.Subscribe(
        [this](const std::string& unitId, const std::string& from, services::AdResult result) {
            OnRewardedAdWatched(unitId, from, result);
        });
    _enemyCurrentHealth = _fightersMaxHealth;
    _playerCurrentHealth = _fightersMaxHealth;
}

// The helpers get their manager only here, after the variant's tempo and the health counters were
// set in the step before activation.
void ChickenFightMiniGameManager::OnJustAfterMiniGameActivated() {
    StartMiniGame();
    if (GameStatesHandler* states = _gameStatesHandler.get()) states->Initialize(*this);
    if (UIHandler* ui = _uIHandler.get()) ui->InitializeUIHandler(*this);
    if (CharactersAnimationsHandler* animations = _characterAnimationsHelper.get())
        animations->InitializeAnimations(*this);
    if (core::EasyTutorialHandler* tutorial = _tutorialHandler.get()) tutorial->ShowTutorial(0, 2.f);
}

void ChickenFightMiniGameManager::OnJustBeforeMiniGameDeActivated() {
    // From here on, a late click or video outcome can no longer restart or finish this duel.
    _rewarded.Clear();
    // Nothing scheduled for this duel may reach the level flow once it is being taken down.
    world().System<engine::TweenSystem>().Cancel(gameObject());
}

void ChickenFightMiniGameManager::FinishTutorial() {
    if (core::EasyTutorialHandler* tutorial = _tutorialHandler.get()) tutorial->Finish();
}

// Correct always favours the player: the player's attack lands, or the enemy's is blocked. Other
// states only end the tutorial, as they have no attack to play here.
void ChickenFightMiniGameManager::CorrectTap(MovementState state) {
    FinishTutorial();
    CharactersAnimationsHandler* animations = _characterAnimationsHelper.get();
    if (!animations) return;
    if (state == MovementState::NormalAttack)
        animations->PlayPlayerAttack(true);
    else if (state == MovementState::Defence)
        animations->PlayEnemyAttack(true);
}

// The mirror of CorrectTap: the player's attack is blocked, or the enemy's lands. The turn is used
// up either way, since both paths lead to an evaluation.
void ChickenFightMiniGameManager::FalseTap(MovementState state) {
    FinishTutorial();
    CharactersAnimationsHandler* animations = _characterAnimationsHelper.get();
    if (!animations) return;
    if (state == MovementState::NormalAttack)
        animations->PlayPlayerAttack(false);
    else if (state == MovementState::Defence)
        animations->PlayEnemyAttack(false);
}

void ChickenFightMiniGameManager::FatalityTap(FatalityState state) {
    // Without a chosen move the finishing blow must not start, as its impact would complete the
    // duel.
    if (state == FatalityState::None) return;
    if (CharactersAnimationsHandler* animations = _characterAnimationsHelper.get())
        animations->PlayFatalityHit(state);
}

// The count drops first, so the UI gets the hearts that are left: the first hit of a duel with 3
// passes 2. The evaluation comes last because it reads the new count.
void ChickenFightMiniGameManager::PlayerGetDamaged() {
    --_playerCurrentHealth;
    if (UIHandler* ui = _uIHandler.get()) ui->DropOnePlayerHeart(_playerCurrentHealth);
    EvaluateConditions();
}

void ChickenFightMiniGameManager::EnemyGetDamaged() {
    --_enemyCurrentHealth;
    if (UIHandler* ui = _uIHandler.get()) ui->DropOneEnemyHeart(_enemyCurrentHealth);
    EvaluateConditions();
}

// Call it once per finished attack. Each call schedules a follow-up of its own, so a second call
// for the same attack would hand over the turn, or open the popup, twice.
void ChickenFightMiniGameManager::EvaluateConditions() {
    // The player is checked first, so with both fighters at zero the loss would win over the
    // finish-him state.
    if (_playerCurrentHealth <= 0) {
        if (CharactersAnimationsHandler* animations = _characterAnimationsHelper.get())
            animations->PlayerDied();
        ChickenFightTiming::After(*this, ChickenFightTiming::kPlayerDownToPopupSeconds, [] {
            if (ui::UIManager* ui = ui::UIManager::Instance())
                ui->ChangeToPopup(ui::PopupTypes::RewardedOptionPopup);
        });
        return;
    }
    if (_enemyCurrentHealth <= 0) {
        // The enemy at zero is not yet a win: the finish-him state comes first, and the duel
        // completes only after the finishing blow lands.
        ChickenFightTiming::After(*this, ChickenFightTiming::kEnemyDownToFinishHimSeconds, [this] {
            if (GameStatesHandler* states = _gameStatesHandler.get()) states->StartFinishHimState();
            if (CharactersAnimationsHandler* animations = _characterAnimationsHelper.get())
                animations->SetFatalityScene();
        });
        return;
    }
    // Both fighters still have hearts, for example 3 and 2, so the duel goes on after a pause.
    ChickenFightTiming::After(*this, ChickenFightTiming::kEvaluationToNextTurnSeconds,
                              [this] { TurnOver(); });
}

void ChickenFightMiniGameManager::TurnOver() {
    if (GameStatesHandler* states = _gameStatesHandler.get()) states->SetNewState();
}

// Reached from the animation handler's delay after the finishing blow, and the one place here that
// finishes the duel as won.
void ChickenFightMiniGameManager::MiniGameCompleted() {
    FinishMiniGame(true);
}

void ChickenFightMiniGameManager::OnRewardedPressed() {
    services::CV_AdUtility::ShowRewardedAd(kRewardedPlacement);
}

void ChickenFightMiniGameManager::OnNoThanksPressed() {
    // The shared routine host outlives this duel; the finish reaches it only if it is still here.
    engine::Ref<ChickenFightMiniGameManager> self(this);
    core::CoroutineManager& host = core::CoroutineManager::Instance(world());
    host.StartRoutine(host.RunDelayedCoroutine(ChickenFightTiming::kNoThanksToFinishSeconds, [self] {
        if (ChickenFightMiniGameManager* manager = self.get()) manager->FinishMiniGame(false);
    }));
}

void ChickenFightMiniGameManager::OnRewardedAdWatched(const std::string&, const std::string& from,
                                                      services::AdResult result) {
    // The event carries outcomes for other placements as well, such as the rewarded chest's, and
    // those must not touch the duel.
    if (from != kRewardedPlacement) return;
    // Only a full reward buys another try; any other result ends the duel as lost, just like
    // declining the offer.
    if (result == services::AdResult::REWARD)
        RestartMiniGame();
    else
        FinishMiniGame(false);
}

}  // namespace tidepool::minigames::chicken_fight
