/*
 * Withdraws the published host when it is destroyed and resets the vibration state with it; an
 * instance that is not the published one changes nothing.
 */
#include "game/core/AssetsManager.h"

#include "game/core/VibrationManager.h"

namespace tidepool::core {

void AssetsManager::OnDestroy() {
    if (_instance != this) return;
    _instance = nullptr;
    VibrationManager::Reset();
}

}  // namespace tidepool::core
