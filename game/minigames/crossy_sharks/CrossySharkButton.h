#pragma once

#include "engine/core/Ref.h"
#include "game/minigames/tap_receiver/TapReceiver.h"

namespace tidepool::minigames::crossy_sharks {

class CrossySharkMiniGameManager;

// The full-screen input catcher: every press anywhere on the mini-game's screen is one tap.
class CrossySharkButton final : public tap_receiver::TapReceiver {
public:
    void SetManager(CrossySharkMiniGameManager& manager) {
        _crossRoadMiniGameManager = engine::Ref<CrossySharkMiniGameManager>(manager);
    }

protected:
    void OnObjectSelected(engine::PointerEventData& pointerEventData) override;

private:
    engine::Ref<CrossySharkMiniGameManager> _crossRoadMiniGameManager;
};

}  // namespace tidepool::minigames::crossy_sharks
