/*
 * Routes static show and hide requests to the one hand overlay, which Initialize looks up in the
 * UI manager and opens. The UI manager must exist by then; without it the overlay reference stays
 * empty and later requests do nothing.
 */
#include "game/core/TutorialManager.h"

#include "game/core/GameConfig.h"
#include "game/core/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/TutorialHandOverlayUI.h"

namespace tidepool::core {

void TutorialManager::Initialize() {
    _instance = this;
    ui::UIManager* uiManager = ui::UIManager::Instance();
    if (!uiManager) return;
    _tutorialHandOverlayUi = engine::Ref<ui::TutorialHandOverlayUI>(
        uiManager->GetOverlayUI<ui::TutorialHandOverlayUI>(ui::OverlayTypes::TutorialHandOverlayUI));
    uiManager->OpenOverlay(ui::OverlayTypes::TutorialHandOverlayUI);
}

void TutorialManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void TutorialManager::ShowHand(const HandMovementData& data) {
    if (!_instance || !GameConfig::CanGameTutorialHand(LevelManager::Session().GameType())) return;
    if (ui::TutorialHandOverlayUI* overlay = _instance->_tutorialHandOverlayUi.get())
        overlay->DoHandMovement(data);
}

// Skips the game-type check, so a hand already showing can still be hidden after the session's
// type has changed.
void TutorialManager::HideHand() {
    if (!_instance) return;
    if (ui::TutorialHandOverlayUI* overlay = _instance->_tutorialHandOverlayUi.get()) overlay->HideHand();
}

}  // namespace tidepool::core
