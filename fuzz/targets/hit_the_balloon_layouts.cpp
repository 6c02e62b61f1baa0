// Hit the Balloon's layouts (assets/minigames/hit_the_balloon/layouts.json).
#include "fuzz/FuzzInput.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonLayout.h"

// Any exception other than AssetError passes through ParseAuthored and out of this function, which
// the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return tidepool::fuzz::ParseAuthored(
        data, size, "layouts.json",
        &tidepool::minigames::hit_the_balloon::HitTheWaterBalloonLayout::FromJson);
}
