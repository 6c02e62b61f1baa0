#pragma once

#include <vector>

#include "game/core/LevelData.h"

namespace tidepool::bench {

// Every level of the default level order whose mini-game the game can play (TidepoolGame's playable
// mini-games), once each, in the order they first come up, as the level table authors them. A mini-game
// joins the benchmarks by being registered there. Throws when the level table cannot be read.
std::vector<core::LevelData> PlayableDefaultLevels();

}  // namespace tidepool::bench
