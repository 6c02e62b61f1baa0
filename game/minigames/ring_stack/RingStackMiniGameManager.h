#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/MiniGameManager.h"

namespace tidepool::minigames::ring_stack {

class RingStackLevelHandler;

// Ring Stack: a colour-sorting puzzle. A level shows a few poles, each holding a stack of coloured rings;
// the player carries top rings from pole to pole, and the level is won when every pole holds one colour
// only and no colour is spread over two poles. There is no way to lose, so there is no second chance, no
// money changes hands during play, and the game panel's restart button stays (a restart reloads the level).
//
// All levels are built inactive inside the template; activation switches one on. The poles and rings are
// wired to the manager of their own copy when it is built, so a copy being torn down can never reach the
// next level's manager.
//
// MoveEnabled is the input lock: true at activation, false from a pick-up until that ring has landed, and
// false for good once the level is won (the winning landing never unlocks it), so nothing moves during the
// victory show.
class RingStackMiniGameManager final : public core::MiniGameManager {
public:
    static constexpr float kTutorialDelay = 2.f;
    static constexpr float kVictoryHapticSeconds = 0.5f;
    static constexpr float kVictoryHapticFrequency = 1.f;
    static constexpr float kFinishDelay = 1.2f;

    // Template set-up, by the builder.
    void SetUp(engine::Camera& camera, core::EasyTutorialHandler& tutorialHandler,
               std::vector<RingStackLevelHandler*> levels, float tutorialHandSeconds);

    engine::Camera* MiniGameCamera() const override { return _ringStackCamera.get(); }
    // Ring Stack has no screen UI of its own.
    engine::Canvas* MiniGameCanvas() const override { return nullptr; }
    bool HideRestartButton() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override { StartMiniGame(); }
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

    // Ends the tutorial hand, once.
    void FinishTutorial();
    void ShowTutorial();
    void ApplyCurrentLevel();
    void InitializeMiniGame();
    // After a ring has landed on another pole: unlocks the input while the level is unsolved, otherwise
    // plays the victory and finishes the mini-game kFinishDelay later.
    void EvaluateConditions();
    void FinishGame(bool value) { FinishMiniGame(value); }

    bool MoveEnabled() const { return _moveEnabled; }
    void SetMoveEnabled(bool enabled) { _moveEnabled = enabled; }
    RingStackLevelHandler* CurrentLevel() const { return _currentLevel.get(); }
    const std::vector<engine::Ref<RingStackLevelHandler>>& Levels() const { return _levelsList; }
    bool PolesAllClean() const { return _polesAllClean; }
    bool IsTutorialFinished() const { return _isTutorialFinished; }
    // The winning landing has happened; the finish follows kFinishDelay later.
    bool IsLevelCompleted() const { return _levelCompleted; }

private:
    engine::Ref<engine::Camera> _ringStackCamera;
    engine::Ref<core::EasyTutorialHandler> _tutorialHandler;
    std::vector<engine::Ref<RingStackLevelHandler>> _levelsList;
    engine::Ref<RingStackLevelHandler> _currentLevel;
    float _tutorialHandSeconds = 1.f;
    bool _moveEnabled = true;
    bool _polesAllClean = false;
    bool _isTutorialFinished = false;
    bool _levelCompleted = false;
};

}  // namespace tidepool::minigames::ring_stack
