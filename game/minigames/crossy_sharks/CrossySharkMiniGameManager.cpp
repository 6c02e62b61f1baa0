/*
 * Runs the turns of the level from activation to win or loss. Activation builds one layout, makes
 * its first swimmer current and records the queue positions. After that a tap goes through
 * JumpCurrentMoney to the current swimmer, which reports back through ChangeToNextMoney when it is
 * home, while a shark reports through HitCar. Both reports advance _currentMoneyIndex, then either
 * end the level or bring in the next swimmer and start the camera's delayed return. _gameFinished
 * and WaitForCamera keep taps from reaching a swimmer after the end and between turns.
 */
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/LevelManager.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/crossy_sharks/CrossySharkCamera.h"
#include "game/minigames/crossy_sharks/CrossySharkConstants.h"
#include "game/minigames/crossy_sharks/CrossySharkDock.h"
#include "game/minigames/crossy_sharks/CrossySharkLevelData.h"
#include "game/minigames/crossy_sharks/CrossySharkSwimmer.h"
#include "services/CV_AnalyticsUtility.h"

namespace tidepool::minigames::crossy_sharks {

using Rules = CrossySharkConstants;

void CrossySharkMiniGameManager::SetParts(const Parts& parts) {
    _mainCamera = engine::Ref<engine::Camera>(parts.mainCamera);
    _mainCanvas = engine::Ref<engine::Canvas>(parts.mainCanvas);
    _crossRoadSuitcase = engine::Ref<CrossySharkDock>(parts.dock);
    _levelPrefabs = parts.levelPrefabs;
}

int CrossySharkMiniGameManager::SwimmerCount() const {
    return _crossRoadLevelData ? static_cast<int>(_crossRoadLevelData->RoadMoneys.size()) : 0;
}

// The swimmers left are fewer than the saves still missing.
bool CrossySharkMiniGameManager::CannotMakeThreeAnyMore(int usedSwimmers) const {
    // Same as SwimmerCount() - usedSwimmers <= 2 - _moneyCounter. With 5 swimmers and 1 saved, 3
    // used gives 4 >= 5, false, as the two left can still be the two missing; 4 used gives 5 >= 5,
    // true, with one left for two.
    return usedSwimmers + 2 - _moneyCounter >= SwimmerCount();
}

void CrossySharkMiniGameManager::ChangeCounterText(int saved) {
    if (CrossySharkDock* dock = _crossRoadSuitcase.get())
        dock->ChangeCollectedText(std::to_string(saved) + std::string(Rules::kCounterSuffix));
}

void CrossySharkMiniGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    _easyTutorialHandler = engine::Ref<core::EasyTutorialHandler>(GetComponent<core::EasyTutorialHandler>());
    _currentMoneyIndex = 0;
    _moneyCounter = 0;
    ChangeCounterText(0);

    if (_levelPrefabs.empty()) {
        engine::Log::Error("CrossySharkMiniGameManager: no level prefabs");
        return;
    }
    const int count = static_cast<int>(_levelPrefabs.size());
    // The remainder is taken twice so that a negative index also lands in the list: with 3
    // layouts, 7 gives 1, and -1 gives -1 + 3 = 2.
    const int layoutIndex = ((minigameLevelIndex % count) + count) % count;
    engine::GameObject& layout =
        _levelPrefabs[static_cast<size_t>(layoutIndex)](gameObject().scene(), &transform());
    _crossRoadLevelData = engine::Ref<CrossySharkLevelData>(layout.GetComponent<CrossySharkLevelData>());
    CrossySharkLevelData* level = _crossRoadLevelData.get();
    if (!level || level->RoadMoneys.empty() || !level->FinishLine) {
        engine::Log::Error("CrossySharkMiniGameManager: layout " + std::to_string(layoutIndex) +
                           " has no swimmers or no finish line");
        return;
    }

    _currentMoney = level->RoadMoneys[0];
    // Read before anything moves, as every later swimmer starts from this point too.
    _startPos = _currentMoney->transform().Position();
    _currentMoney->Initialize(*this, _startPos, level->FinishLine->Position());
    // Slot k is where swimmer k + 1 stands at the beginning; BringInNextMoney sends waiting
    // swimmers to these slots.
    _otherMoneyPos.clear();
    for (size_t i = 1; i < level->RoadMoneys.size(); ++i)
        _otherMoneyPos.push_back(level->RoadMoneys[i]->transform().Position());

    _rewarded.Subscribe(
        std::string(Rules::kRewardedPlacement), [this] { RestartMiniGame(); },
        [this] { FinishMiniGame(false); });
}

void CrossySharkMiniGameManager::OnJustAfterMiniGameActivated() {
    _crossRoadCamera = engine::Ref<CrossySharkCamera>(
        _mainCamera ? _mainCamera->GetComponent<CrossySharkCamera>() : nullptr);
    if (core::EasyTutorialHandler* tutorial = _easyTutorialHandler.get())
        tutorial->ShowWithCustomCamera(0, _mainCamera.get(), Rules::kTutorialDelay);
    StartMiniGame();
}

void CrossySharkMiniGameManager::JumpCurrentMoney() {
    // Every tap ends the hand, even one that does nothing else.
    if (core::EasyTutorialHandler* tutorial = _easyTutorialHandler.get()) tutorial->Finish();
    if (_gameFinished) return;
    if (WaitForCamera) {
        // Only a return still waiting for its delay is hurried. One already under way is left to arrive: a
        // tap restarting it would let a quick tapper hold the camera, and the game waiting for it, still.
        if (_cameraTween.HasActiveTween()) {
            _cameraTween.Cancel(false);
            if (CrossySharkCamera* camera = _crossRoadCamera.get()) camera->ResetPosition();
        }
        return;
    }
    if (CrossySharkSwimmer* swimmer = _currentMoney.get()) swimmer->Jump(_crossRoadCamera.get());
}

// Called from inside the swimmer's Jump, before its climb animation starts, so the swimmer is
// already under its dock slot when the climb ends.
void CrossySharkMiniGameManager::ChangeToNextMoney() {
    core::VibrationManager::Vibrate(sdk::HapticTypes::Success, false);
    // Both counts are from before this save. The save adds one to each, which cancels out in the
    // lose test below, so the old values give the right answer there.
    const int used = _currentMoneyIndex;
    const int saved = _moneyCounter;
    _currentMoneyIndex = used + 1;
    CrossySharkDock* dock = _crossRoadSuitcase.get();
    CrossySharkSwimmer* swimmer = _currentMoney.get();

    if (saved >= Rules::kSwimmersToSave - 1) {
        _gameFinished = true;
        if (dock && swimmer) dock->SetChild(swimmer->gameObject(), saved);
        ChangeCounterText(saved + 1);
        SendStageComplete(Rules::kSwimmersToSave);
        world().System<engine::TweenSystem>().DelayedCall(gameObject(), Rules::kFinishDelayAfterThirdSave,
                                                          [this] { FinishMiniGame(true); });
        return;
    }
    // The lose test in its save form: only a layout of two swimmers or fewer gets here.
    if (used + 2 - saved >= SwimmerCount()) {
        _gameFinished = true;
        OpenUpRewardedUI();
        return;
    }
    if (dock && swimmer) dock->SetChild(swimmer->gameObject(), saved);
    _moneyCounter = saved + 1;
    ChangeCounterText(_moneyCounter);
    BringInNextMoney();
    ReturnCameraAfter(Rules::kCameraReturnDelayAfterSave);
    SendStageComplete(_moneyCounter);
}

void CrossySharkMiniGameManager::HitCar() {
    core::VibrationManager::Vibrate(sdk::HapticTypes::Warning, false);
    // Marks the swimmer Dead at once, so further taps and shark contacts with it are ignored. Has
    // to come before BringInNextMoney, which replaces _currentMoney.
    if (CrossySharkSwimmer* swimmer = _currentMoney.get()) swimmer->PlayDeathAnim(nullptr);
    // Moved on before the event and the lose test read it: the first death among 5 swimmers
    // reports 4 left.
    _currentMoneyIndex += 1;
    SendStageComplete(_moneyCounter);
    if (CannotMakeThreeAnyMore(_currentMoneyIndex)) {
        _gameFinished = true;
        OpenUpRewardedUI();
        return;
    }
    BringInNextMoney();
    ReturnCameraAfter(Rules::kCameraReturnDelayAfterDeath);
}

// After the first turn _currentMoneyIndex is 1: swimmer 1 goes to the start, swimmer 2 to
// _otherMoneyPos[0], where swimmer 1 stood, and swimmer 3 to _otherMoneyPos[1]. After the second
// turn swimmer 3 goes to the start and swimmer 4 to _otherMoneyPos[0]. k cannot run past the list,
// which has one entry for each swimmer but the first.
void CrossySharkMiniGameManager::BringInNextMoney() {
    CrossySharkLevelData* level = _crossRoadLevelData.get();
    if (!level || _currentMoneyIndex >= SwimmerCount()) return;
    _currentMoney = level->RoadMoneys[static_cast<size_t>(_currentMoneyIndex)];
    if (CrossySharkSwimmer* next = _currentMoney.get())
        next->Initialize(*this, _startPos, level->FinishLine ? level->FinishLine->Position() : _startPos);
    // The queue closes up by one slot.
    for (size_t k = 0; static_cast<size_t>(_currentMoneyIndex) + 1 + k < level->RoadMoneys.size(); ++k)
        if (CrossySharkSwimmer* waiting =
                level->RoadMoneys[static_cast<size_t>(_currentMoneyIndex) + 1 + k].get())
            waiting->Move(_otherMoneyPos[k], Rules::kQueueAdvanceDuration);
}

void CrossySharkMiniGameManager::ReturnCameraAfter(float delay) {
    _cameraTween.Cancel();
    // Raised at once and not when the camera starts to move, so a tap during the delay cannot move
    // the new swimmer.
    WaitForCamera = true;
    // The callback holds its own Ref and tests it, as the camera may be gone when the delay ends.
    engine::Ref<CrossySharkCamera> camera = _crossRoadCamera;
    _cameraTween = core::TweenWrapper::GetWrapped(
        world().System<engine::TweenSystem>().DelayedCall(gameObject(), delay,
                                                          [camera] {
                                                              if (camera) camera->ResetPosition();
                                                          }),
        gameObject());
}

void CrossySharkMiniGameManager::SendStageComplete(int stageIndex) const {
    services::CV_AnalyticsUtility::SendEventWithParameters(
        std::string(Rules::kStageCompleteEvent),
        {{"LevelNumber", core::LevelManager::Session().CurrentLevelIndex() + 1},
         {"StageIndex", stageIndex},
         {"SwimmersLeft", SwimmerCount() - _currentMoneyIndex}});
}

void CrossySharkMiniGameManager::OpenUpRewardedUI() {
    _rewarded.Offer();
}

}  // namespace tidepool::minigames::crossy_sharks
