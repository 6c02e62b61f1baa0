/*
 * Runs one Clean the Beach round from the choice of layout to the win. SetParts has to come first
 * with the camera, canvas, cannon and layout builders. The step before activation then builds one
 * layout under this object, hands its castles the manager and prepares the tutorial hand; the step
 * after activation shows the hand, initializes the castles and starts the game. From then on
 * crashes arrive through CastleDown, which counts and scores them until the whole layout is down.
 */
#include "game/minigames/clean_the_beach/CleanTheBeachMiniGameManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/clean_the_beach/CastleCollider.h"
#include "game/minigames/clean_the_beach/CleanBeachLevelData.h"
#include "game/minigames/clean_the_beach/CleanBeachPlayerController.h"

namespace tidepool::minigames::clean_the_beach {

void CleanTheBeachMiniGameManager::SetParts(const Parts& parts) {
    _mainCamera = engine::Ref<engine::Camera>(parts.mainCamera);
    _mainCanvas = engine::Ref<engine::Canvas>(parts.mainCanvas);
    _cannon = engine::Ref<CleanBeachPlayerController>(parts.cannon);
    LevelPrefabs = parts.levelPrefabs;
}

void CleanTheBeachMiniGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    _easyTutorialHandler = engine::Ref<core::EasyTutorialHandler>(GetComponent<core::EasyTutorialHandler>());
    if (LevelPrefabs.empty()) {
        engine::Log::Error("CleanTheBeachMiniGameManager: no level prefabs");
        return;
    }
    const int count = static_cast<int>(LevelPrefabs.size());
    // Wraps the level number into the list even when it is negative, because % in C++ keeps the
    // sign of the dividend: with 3 layouts, 7 gives 1, while -1 gives -1, then 2 after adding the
    // count, and stays 2.
    const int index = ((minigameLevelIndex % count) + count) % count;
    engine::GameObject& copy = LevelPrefabs[static_cast<size_t>(index)](gameObject().scene(), &transform());
    copy.transform().SetLocalPosition(engine::Vector3{0});
    _currentLevel = engine::Ref<CleanBeachLevelData>(copy.GetComponent<CleanBeachLevelData>());
    CleanBeachLevelData* level = _currentLevel.get();
    if (!level || level->CastleColliders.empty()) {
        engine::Log::Error("CleanTheBeachMiniGameManager: layout " + std::to_string(index) +
                           " has no castles");
        return;
    }
    // The castles get the manager here, before OnJustAfterMiniGameActivated initializes them.
    for (const engine::Ref<CastleCollider>& castle : level->CastleColliders)
        if (castle) castle->SetManager(*this);
    PrepareTutorial();
}

// Movement 0 drags from in front of the cannon to the first castle, over and over until the first press.
void CleanTheBeachMiniGameManager::PrepareTutorial() {
    core::EasyTutorialHandler* handler = _easyTutorialHandler.get();
    const CleanBeachLevelData* level = _currentLevel.get();
    // front() needs a non-empty castle list, which the caller has checked by now. Without a
    // handler, a start point or a first castle no tutorial phase is set.
    if (!handler || !level || !level->TutorialFrom || !level->CastleColliders.front()) return;
    core::EasyTutorialHandler::HandMovementDataWithTransforms drag;
    drag.RenderingCamera = _mainCamera;
    drag.HandActionType = core::HandActionTypes::Drag;
    drag.FromObject = level->TutorialFrom->gameObject();
    drag.ToObject = level->CastleColliders.front()->gameObject();
    drag.LoopType = core::LoopTypes::Normal;
    drag.Time = kTutorialHandSeconds;
    handler->SetTutorialPhases({drag});
}

void CleanTheBeachMiniGameManager::OnJustAfterMiniGameActivated() {
    if (core::EasyTutorialHandler* handler = _easyTutorialHandler.get())
        handler->ShowWithCustomCamera(0, _mainCamera.get(), kTutorialDelay);
    if (const CleanBeachLevelData* level = _currentLevel.get())
        for (const engine::Ref<CastleCollider>& castle : level->CastleColliders)
            if (castle) castle->Initialize();
    StartMiniGame();
}

void CleanTheBeachMiniGameManager::CastleDown() {
    core::VibrationManager::Vibrate(sdk::HapticTypes::MediumImpact, false);
    Counter += 1;
    GainScore(kScorePerCastle);
    const CleanBeachLevelData* level = _currentLevel.get();
    // Counter is compared with the layout's whole castle list: with 4 castles, crashes 1 to 3
    // return here, and the fourth, which brings the castle score to 200, schedules the win.
    if (!level || Counter < static_cast<int>(level->CastleColliders.size())) return;
    world().System<engine::TweenSystem>().DelayedCall(gameObject(), kFinishDelay,
                                                      [this] { FinishMiniGame(true); });
}

void CleanTheBeachMiniGameManager::OnInputRemoved() {
    if (const CleanBeachLevelData* level = _currentLevel.get())
        for (const engine::Ref<CastleCollider>& castle : level->CastleColliders)
            if (castle) castle->OnInputRemoved();
}

void CleanTheBeachMiniGameManager::FinishTutorial() {
    if (core::EasyTutorialHandler* handler = _easyTutorialHandler.get()) handler->Finish();
}

}  // namespace tidepool::minigames::clean_the_beach
