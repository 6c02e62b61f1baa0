#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/core/MiniGameManager.h"
#include "game/minigames/chicken_fight/ChickenFightLayout.h"
#include "game/minigames/chicken_fight/ChickenFightTypes.h"
#include "services/AdResult.h"

namespace tidepool::engine {
class Camera;
class Canvas;
}  // namespace tidepool::engine

namespace tidepool::core {
class EasyTutorialHandler;
}

namespace tidepool::minigames::chicken_fight {

class CharactersAnimationsHandler;
class ChickenFightArena;
class GameStatesHandler;
class UIHandler;

// Chicken Fight: a turn-based duel decided by timing taps. Turns alternate between the player's attack and
// the player's defence, starting with an attack; a tap inside a pulsing circle's window lands the attack or
// blocks the enemy's, a tap outside it gets the attack blocked or lets the enemy's land. Each fighter has
// _fightersMaxHealth hearts. With the enemy down a finish-him bar chooses a red, yellow or green finishing
// move and the level is won; with the player down a rewarded retry is offered. The duel earns no money.
//
// The root object carries this manager and its three helpers: CharactersAnimationsHandler (fighters and
// camera), GameStatesHandler (turn order) and UIHandler (circles, bar, hearts, the tap input).
class ChickenFightMiniGameManager final : public core::MiniGameManager {
public:
    static constexpr const char* kRewardedPlacement = "ChickenFightRewarded";

    struct Parts {
        engine::Camera* camera = nullptr;
        engine::Canvas* canvas = nullptr;
        core::EasyTutorialHandler* tutorialHandler = nullptr;
        CharactersAnimationsHandler* characterAnimationsHelper = nullptr;
        GameStatesHandler* gameStatesHandler = nullptr;
        UIHandler* uiHandler = nullptr;
        ChickenFightArena* arena = nullptr;
    };

    // The live manager: set when its object is created, cleared when it goes.
    static ChickenFightMiniGameManager* Instance() { return _instance; }

    // By the template's builder.
    void SetParts(const Parts& parts);
    void SetLayout(ChickenFightLayout layout);

    engine::Camera* MiniGameCamera() const override { return _chickenFightCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _miniGameCanvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnRestartSystem() const override { return false; }

    // Builds the arena of variant minigameLevelIndex (its colours and tempo; the rules are the same for all).
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

    // A circle tap judged 0.3 s after it was made; state says which circle.
    void CorrectTap(MovementState state);
    void FalseTap(MovementState state);
    void FatalityTap(FatalityState state);
    void PlayerGetDamaged();
    void EnemyGetDamaged();
    // After every blow: the player down, the enemy down, or the next turn.
    void EvaluateConditions();
    void TurnOver();
    void MiniGameCompleted();
    void FinishTutorial();

    void OnRewardedPressed();
    void OnNoThanksPressed();
    void OnRewardedAdWatched(const std::string& unitId, const std::string& from, services::AdResult result);

    int FightersMaxHealth() const { return _fightersMaxHealth; }
    int PlayerCurrentHealth() const { return _playerCurrentHealth; }
    int EnemyCurrentHealth() const { return _enemyCurrentHealth; }
    const ChickenFightVariant& CurrentVariant() const { return _layout.Variant(_variantIndex); }
    CharactersAnimationsHandler* CharacterAnimations() const { return _characterAnimationsHelper.get(); }
    GameStatesHandler* GameStates() const { return _gameStatesHandler.get(); }
    UIHandler* UI() const { return _uIHandler.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeMiniGame();
    void ApplyVariant();

    inline static ChickenFightMiniGameManager* _instance = nullptr;

    engine::Ref<engine::Camera> _chickenFightCamera;
    engine::Ref<engine::Canvas> _miniGameCanvas;
    engine::Ref<core::EasyTutorialHandler> _tutorialHandler;
    engine::Ref<CharactersAnimationsHandler> _characterAnimationsHelper;
    engine::Ref<GameStatesHandler> _gameStatesHandler;
    engine::Ref<UIHandler> _uIHandler;
    engine::Ref<ChickenFightArena> _arena;
    ChickenFightLayout _layout;
    int _variantIndex = 0;
    int _fightersMaxHealth = 3;
    int _enemyCurrentHealth = 3;
    int _playerCurrentHealth = 3;
    engine::Subscriptions _rewarded;
};

}  // namespace tidepool::minigames::chicken_fight
