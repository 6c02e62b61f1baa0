#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "game/core/VibrationManager.h"

namespace tidepool::core {

// Haptics called by name from the animation events of characters: a hit landed ("VibrateSuccess") or taken
// ("VibrateFail").
class CharacterHitVibrationDetector final : public engine::Behaviour {
public:
    void VibrateSuccess() { VibrationManager::Vibrate(sdk::HapticTypes::Success, false); }
    void VibrateFail() { VibrationManager::Vibrate(sdk::HapticTypes::Warning, false); }

    void OnAnimationEvent(std::string_view handlerName, std::string_view) override {
        if (handlerName == "VibrateSuccess")
            VibrateSuccess();
        else if (handlerName == "VibrateFail")
            VibrateFail();
    }
};

}  // namespace tidepool::core
