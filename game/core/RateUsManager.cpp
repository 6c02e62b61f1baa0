/*
 * Listens for the end of level sessions and enables the rate-us overlay once the current level
 * number reaches the configured one.
 */
#include "game/core/RateUsManager.h"

#include "game/core/GameConfig.h"
#include "game/core/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/AndroidRateUs.h"

namespace tidepool::core {

void RateUsManager::Initialize() {
    _completed =
        LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) { OnLevelSessionCompleted(ok); });
}

void RateUsManager::OnLevelSessionCompleted(bool) {
    // The index starts at zero: with a threshold of 5, index 3 counts as level 4 and returns,
    // index 4 goes on.
    if (LevelManager::Session().CurrentLevelIndex() + 1 < GameConfig::ShowRateUsAfterLevel()) return;
    if (ui::UIManager* uiManager = ui::UIManager::Instance())
        if (auto* rateUs =
                uiManager->GetOverlayUI<ui::AndroidRateUs>(ui::OverlayTypes::AndroidRateUsOverlayUI))
            rateUs->Enable();
}

}  // namespace tidepool::core
