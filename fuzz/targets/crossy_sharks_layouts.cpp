// Crossy Sharks' layouts (assets/minigames/crossy_sharks/layouts.json).
#include "fuzz/FuzzInput.h"
#include "game/minigames/crossy_sharks/CrossySharkContent.h"

// Malformed JSON and a layout refused by FromJson end alike if they throw AssetError: logged, then
// 0 is returned.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return tidepool::fuzz::ParseAuthored(data, size, "layouts.json",
                                         &tidepool::minigames::crossy_sharks::CrossySharkContent::FromJson);
}
