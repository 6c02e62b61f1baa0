#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelData.h"

namespace tidepool::bench {

// The benchmarks run once per playable level (see PlayableLevels.h), registered at start-up because the
// levels are known only once the level table has been read.
void RegisterMiniGameFrameBenchmarks(const std::vector<core::LevelData>& levels);
void RegisterLevelLoadBenchmarks(const std::vector<core::LevelData>& levels);

// "<family>/<level id>/<mini-game type>", e.g. "MiniGameFrame/Wa/RingStack", so a filter can pick a level or
// a mini-game.
std::string LevelBenchmarkName(std::string_view family, const core::LevelData& level);

}  // namespace tidepool::bench
