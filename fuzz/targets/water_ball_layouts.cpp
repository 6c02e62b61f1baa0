// Water Ball's layouts (assets/minigames/water_ball/layouts.json).
#include "fuzz/FuzzInput.h"
#include "game/minigames/water_ball/WaterBallLayout.h"

// Passes the raw input bytes to the layout reader by way of ParseAuthored, named layouts.json, and
// returns its result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return tidepool::fuzz::ParseAuthored(data, size, "layouts.json",
                                         &tidepool::minigames::water_ball::WaterBallLayout::FromJson);
}
