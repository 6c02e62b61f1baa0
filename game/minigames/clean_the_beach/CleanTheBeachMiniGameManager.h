#pragma once

#include <vector>

#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "game/core/MiniGameManager.h"

namespace tidepool::core {
class EasyTutorialHandler;
}

namespace tidepool::minigames::clean_the_beach {

class CleanBeachLevelData;
class CleanBeachPlayerController;

// Clean the Beach: a water cannon stands before a beach of sand castles. Holding a finger down sprays the
// jet and dragging aims it; a castle loses health for as long as the jet is on it and crashes when its
// time is up, paying 50. When every castle of the layout has crashed the level is won, a tenth of a second
// later. There is no way to lose and no second chance; the game panel's restart button stays and reloads
// the level.
class CleanTheBeachMiniGameManager final : public core::MiniGameManager {
public:
    static constexpr int kScorePerCastle = 50;
    static constexpr float kFinishDelay = 0.1f;
    static constexpr float kTutorialDelay = 2.f;
    static constexpr float kTutorialHandSeconds = 1.f;

    // Template set-up, by the template's builder.
    struct Parts {
        engine::Camera* mainCamera = nullptr;
        engine::Canvas* mainCanvas = nullptr;
        CleanBeachPlayerController* cannon = nullptr;
        // The castle layouts, one builder each: a copy of the chosen one goes under the manager.
        std::vector<engine::PrefabBuilder> levelPrefabs;
    };
    void SetParts(const Parts& parts);

    engine::Camera* MiniGameCamera() const override { return _mainCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _mainCanvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

    // A castle crashed.
    void CastleDown();
    // The finger was lifted: every castle still standing stops taking damage.
    void OnInputRemoved();
    void FinishTutorial();

    // Castles crashed so far.
    int Counter = 0;

    // What the bot and the tests read.
    CleanBeachLevelData* CurrentLevel() const { return _currentLevel.get(); }
    CleanBeachPlayerController* Cannon() const { return _cannon.get(); }

private:
    void PrepareTutorial();

    std::vector<engine::PrefabBuilder> LevelPrefabs;
    engine::Ref<CleanBeachLevelData> _currentLevel;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Canvas> _mainCanvas;
    engine::Ref<CleanBeachPlayerController> _cannon;
    engine::Ref<core::EasyTutorialHandler> _easyTutorialHandler;
};

}  // namespace tidepool::minigames::clean_the_beach
