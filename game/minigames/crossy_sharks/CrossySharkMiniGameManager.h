#pragma once

#include <string>
#include <vector>

#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/core/MiniGameManager.h"
#include "game/core/RewardedRetry.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::core {
class EasyTutorialHandler;
}

namespace tidepool::minigames::crossy_sharks {

class CrossySharkCamera;
class CrossySharkDock;
class CrossySharkLevelData;
class CrossySharkSwimmer;

// Crossy Sharks: a queue of swimmers waits on the shore, sharks patrol the water between the shore and a
// dock, and every tap swims the current swimmer one step forward. A swimmer that reaches the dock is saved,
// one that a shark touches is eaten and the next takes its place. Three saved swimmers win; when the
// swimmers left can no longer make three, the level is lost and a rewarded video offers to play it again.
//
// A turn ends with a save or a death; the camera then returns to the start (WaitForCamera), and a tap in
// that time only hurries it back.
class CrossySharkMiniGameManager final : public core::MiniGameManager {
public:
    // Template set-up, by the template's builder.
    struct Parts {
        engine::Camera* mainCamera = nullptr;
        engine::Canvas* mainCanvas = nullptr;
        CrossySharkDock* dock = nullptr;
        // The layouts, one builder each: a copy of the chosen one goes under the manager.
        std::vector<engine::PrefabBuilder> levelPrefabs;
    };
    void SetParts(const Parts& parts);

    engine::Camera* MiniGameCamera() const override { return _mainCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _mainCanvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnRestartSystem() const override { return false; }

    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override { _rewarded.Clear(); }
    void OnJustAfterMiniGameDeActivated() override {}

    // The tap.
    void JumpCurrentMoney();
    // The current swimmer reached the dock.
    void ChangeToNextMoney();
    // A shark caught the current swimmer.
    void HitCar();

    // The second chance: the rewarded-option popup; a video watched to its reward under "CrossRoadRewarded"
    // restarts the level, anything else (no thanks, a video closed early or failed) loses it.
    void OpenUpRewardedUI();

    // True from the end of a turn until the camera is back at its start.
    bool WaitForCamera = false;

    // What the bot and the tests read.
    CrossySharkSwimmer* CurrentMoney() const { return _currentMoney.get(); }
    CrossySharkLevelData* LevelData() const { return _crossRoadLevelData.get(); }
    CrossySharkDock* Dock() const { return _crossRoadSuitcase.get(); }
    int CurrentMoneyIndex() const { return _currentMoneyIndex; }
    int MoneyCounter() const { return _moneyCounter; }
    bool IsGameFinished() const { return _gameFinished; }

private:
    int SwimmerCount() const;
    bool CannotMakeThreeAnyMore(int usedSwimmers) const;
    void BringInNextMoney();
    void ReturnCameraAfter(float delay);
    void SendStageComplete(int stageIndex) const;
    void ChangeCounterText(int saved);

    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Canvas> _mainCanvas;
    std::vector<engine::PrefabBuilder> _levelPrefabs;
    engine::Ref<CrossySharkDock> _crossRoadSuitcase;
    engine::Ref<CrossySharkLevelData> _crossRoadLevelData;
    engine::Ref<CrossySharkSwimmer> _currentMoney;
    engine::Ref<CrossySharkCamera> _crossRoadCamera;
    engine::Ref<core::EasyTutorialHandler> _easyTutorialHandler;
    engine::Vector3 _startPos{0};
    std::vector<engine::Vector3> _otherMoneyPos;
    int _currentMoneyIndex = 0;
    int _moneyCounter = 0;
    core::TweenWrapper _cameraTween;
    bool _gameFinished = false;
    core::RewardedRetry _rewarded;
};

}  // namespace tidepool::minigames::crossy_sharks
