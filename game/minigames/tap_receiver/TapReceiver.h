#pragma once

#include "engine/input/PointerEvents.h"
#include "game/core/PlayerInputBase.h"

namespace tidepool::minigames::tap_receiver {

// The base of a mini-game's full-screen tap receiver (a collider before its camera, or a screen-wide
// button): only the press is the player's move, so a drag or a release over it means nothing and there is
// nothing to set up when it is activated. A subclass says what a press does.
class TapReceiver : public core::PlayerInputBase {
protected:
    void OnObjectDragged(engine::PointerEventData&) final {}
    void OnObjectReleased(engine::PointerEventData&) final {}
    void InitOnActivate() final {}
};

}  // namespace tidepool::minigames::tap_receiver
