// The level table (assets/levels/levels.json).
#include "fuzz/FuzzInput.h"
#include "game/core/LevelData.h"

// The loader takes a path, so each input overwrites levels.json before it is loaded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return tidepool::fuzz::LoadAuthoredFile(data, size, "levels.json", &tidepool::core::LoadLevelTable);
}
