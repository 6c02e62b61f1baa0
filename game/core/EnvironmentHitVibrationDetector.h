#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "game/core/VibrationManager.h"

namespace tidepool::core {

// Haptics called by name from the animation events of props ("VibrateSingleMedium").
class EnvironmentHitVibrationDetector final : public engine::Behaviour {
public:
    void VibrateSingleMedium() { VibrationManager::Vibrate(sdk::HapticTypes::MediumImpact, false); }

    void OnAnimationEvent(std::string_view handlerName, std::string_view) override {
        if (handlerName == "VibrateSingleMedium") VibrateSingleMedium();
    }
};

}  // namespace tidepool::core
