#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/LevelIDs.h"
#include "game/core/MiniGameTypes.h"

namespace tidepool::core {

// One authored level: the identifier the level order names it by, the mini-game it runs and the
// mini-game's own variant.
struct LevelData {
    std::string levelName;  // for the designers; no logic reads it
    LevelIDs LevelID = LevelIDs::Aa;
    MiniGameTypes MiniGameType = MiniGameTypes::CrossySharks;
    int MiniGameLevel = 0;
};

// The level table, assets/levels/levels.json:
//   { "levels": [ { "name": "Toma 1", "levelId": "Ea", "miniGameType": "Toma", "miniGameLevel": 0 }, ... ] }
// Loading rejects, naming the file and the entry: an identifier that is not one, a mini-game type that does
// not exist, a negative variant, an identifier authored twice, and an identifier whose capital letter does
// not name the entry's mini-game (A = CrossySharks ... X = HitTheBalloon), the convention the game types of
// the configuration rely on.
std::vector<LevelData> LoadLevelTable(const std::filesystem::path& file);
std::filesystem::path DefaultLevelTablePath();

}  // namespace tidepool::core
