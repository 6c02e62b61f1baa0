#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "game/minigames/tap_receiver/TapReceiver.h"

namespace tidepool::minigames::hit_the_balloon {

class HitTheWaterBalloonMiniGameManager;

// The full-screen tap receiver: a collider in front of the mini-game's camera. Its press goes to the
// manager's OnInput (only while this component is enabled), its click (a release over it) to OnClick.
class HitTheWaterBalloonInput final : public tap_receiver::TapReceiver, public engine::IPointerClickHandler {
public:
    void Initialize(HitTheWaterBalloonMiniGameManager& manager);

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void OnObjectSelected(engine::PointerEventData& pointerEventData) override;

private:
    engine::Ref<HitTheWaterBalloonMiniGameManager> _hitTheWaterBalloonMiniGameManager;
};

}  // namespace tidepool::minigames::hit_the_balloon
