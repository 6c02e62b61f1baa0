/*
 * Forwards two moments of the shared cannon to the mini-game manager: the first press and each
 * release of the jet. Without a manager both do nothing.
 */
#include "game/minigames/clean_the_beach/CleanBeachPlayerController.h"

#include "game/minigames/clean_the_beach/CleanTheBeachMiniGameManager.h"

namespace tidepool::minigames::clean_the_beach {

void CleanBeachPlayerController::OnFirstPress() {
    if (CleanTheBeachMiniGameManager* manager = _manager.get()) manager->FinishTutorial();
}

void CleanBeachPlayerController::OnJetReleased() {
    if (CleanTheBeachMiniGameManager* manager = _manager.get()) manager->OnInputRemoved();
}

}  // namespace tidepool::minigames::clean_the_beach
