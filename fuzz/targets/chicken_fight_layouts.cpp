// Chicken Fight's layouts (assets/minigames/chicken_fight/layouts.json).
#include "fuzz/FuzzInput.h"
#include "game/minigames/chicken_fight/ChickenFightLayout.h"

// The file name passed here is only the source name given to ParseJson; no file is read or
// written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return tidepool::fuzz::ParseAuthored(data, size, "layouts.json",
                                         &tidepool::minigames::chicken_fight::ChickenFightLayout::FromJson);
}
