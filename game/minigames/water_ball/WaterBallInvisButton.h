#pragma once

#include "engine/core/Ref.h"
#include "game/minigames/tap_receiver/TapReceiver.h"

namespace tidepool::minigames::water_ball {

class WaterBallMatchBar;

// The invisible full-screen tap receiver: a collider in front of the mini-game's camera whose every press
// goes to the timing bar.
class WaterBallInvisButton final : public tap_receiver::TapReceiver {
public:
    // By the template's builder.
    void SetMatchBar(WaterBallMatchBar& bar) { _waterBallMatchBar = bar; }

protected:
    void OnObjectSelected(engine::PointerEventData& pointerEventData) override;

private:
    engine::Ref<WaterBallMatchBar> _waterBallMatchBar;
};

}  // namespace tidepool::minigames::water_ball
