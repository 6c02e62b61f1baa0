/*
 * Builds the one name format that the frame and load benchmarks share when they register a level.
 */
#include "bench/game/LevelBenchmarks.h"

#include "game/core/MiniGameTypes.h"

namespace tidepool::bench {

std::string LevelBenchmarkName(std::string_view family, const core::LevelData& level) {
    return std::string(family) + "/" + std::string(core::ToString(level.LevelID)) + "/" +
           std::string(core::ToString(level.MiniGameType));
}

}  // namespace tidepool::bench
