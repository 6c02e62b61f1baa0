// Sun Bed Sorting's levels (assets/minigames/sun_bed_sorting/layouts.json).
#include "fuzz/FuzzInput.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingContent.h"

// Hands the raw input bytes to the level reader through ParseAuthored, under the name
// layouts.json, and returns its result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return tidepool::fuzz::ParseAuthored(
        data, size, "layouts.json", &tidepool::minigames::sun_bed_sorting::SunBedSortingContent::FromJson);
}
