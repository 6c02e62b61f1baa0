// Clean the Beach's layouts (assets/minigames/clean_the_beach/layouts.json), the cannon's look among them.
#include "fuzz/FuzzInput.h"
#include "game/minigames/clean_the_beach/CleanTheBeachLayouts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return tidepool::fuzz::LoadAuthoredFile(
        data, size, "clean_the_beach/layouts.json",
        &tidepool::minigames::clean_the_beach::CleanTheBeachLayouts::Load);
}
