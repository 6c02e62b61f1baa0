#pragma once

#include "engine/core/Ref.h"
#include "game/core/PlayerInputBase.h"

namespace tidepool::minigames::crossy_sharks {

class CrossySharkMiniGameManager;

// The full-screen input catcher: every press anywhere on the mini-game's screen is one tap.
class CrossySharkButton final : public core::PlayerInputBase {
public:
    void SetManager(CrossySharkMiniGameManager& manager) {
        _crossRoadMiniGameManager = engine::Ref<CrossySharkMiniGameManager>(manager);
    }

protected:
    void OnObjectSelected(engine::PointerEventData& pointerEventData) override;
    void OnObjectDragged(engine::PointerEventData&) override {}
    void OnObjectReleased(engine::PointerEventData&) override {}
    void InitOnActivate() override {}

private:
    engine::Ref<CrossySharkMiniGameManager> _crossRoadMiniGameManager;
};

}  // namespace tidepool::minigames::crossy_sharks
