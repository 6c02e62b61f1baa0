/*
 * Passes a press anywhere on the screen to the timing bar, or ignores it without one.
 */
#include "game/minigames/water_ball/WaterBallInvisButton.h"

#include "game/minigames/water_ball/WaterBallMatchBar.h"

namespace tidepool::minigames::water_ball {

void WaterBallInvisButton::OnObjectSelected(engine::PointerEventData&) {
    if (WaterBallMatchBar* bar = _waterBallMatchBar.get()) bar->OnClick();
}

}  // namespace tidepool::minigames::water_ball
