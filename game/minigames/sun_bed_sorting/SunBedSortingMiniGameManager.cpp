/*
 * Connects the mini-game framework to the controller on the same object: it passes on the
 * controller's camera and canvas, and has the level built on activation.
 */
#include "game/minigames/sun_bed_sorting/SunBedSortingMiniGameManager.h"

#include "engine/core/GameObject.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingController.h"

namespace tidepool::minigames::sun_bed_sorting {

SunBedSortingController* SunBedSortingMiniGameManager::Controller() const {
    return GetComponent<SunBedSortingController>();
}

// Null when the object has no controller.
engine::Camera* SunBedSortingMiniGameManager::MiniGameCamera() const {
    const SunBedSortingController* controller = Controller();
    return controller ? controller->MiniGameCamera() : nullptr;
}

engine::Canvas* SunBedSortingMiniGameManager::MiniGameCanvas() const {
    const SunBedSortingController* controller = Controller();
    return controller ? controller->MiniGameCanvas() : nullptr;
}

// The level is built before the game is started, so play begins with the items on their places.
void SunBedSortingMiniGameManager::OnJustAfterMiniGameActivated() {
    if (SunBedSortingController* controller = Controller()) controller->Init(_levelIndex);
    StartMiniGame();
}

}  // namespace tidepool::minigames::sun_bed_sorting
