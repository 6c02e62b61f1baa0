/*
 * Filters the default level order down to levels that have a table entry and a playable mini-game,
 * giving the benchmark main its list to register.
 */
#include "bench/game/PlayableLevels.h"

#include <algorithm>

#include "app/tidepool/TidepoolGame.h"
#include "game/core/GameConfig.h"

namespace tidepool::bench {

std::vector<core::LevelData> PlayableDefaultLevels() {
    const std::vector<core::LevelData> table = core::LoadLevelTable(core::DefaultLevelTablePath());
    const std::vector<core::MiniGameTemplateRegistration> miniGames = app::TidepoolGame::PlayableMiniGames();
    const auto playable = [&](core::MiniGameTypes type) {
        return std::any_of(miniGames.begin(), miniGames.end(),
                           [type](const auto& miniGame) { return miniGame.type == type; });
    };
    // The order is process-wide state, so an order set earlier must not leak into the loop below.
    core::GameConfig::ResetToDefaults();
    std::vector<core::LevelData> levels;
    for (core::LevelIDs id : core::GameConfig::LevelOrder()) {
        const auto known = [id](const core::LevelData& level) { return level.LevelID == id; };
        // An order of Wa, Wb, Wa yields Wa, Wb: the first occurrence fixes the place.
        if (std::any_of(levels.begin(), levels.end(), known)) continue;
        const auto entry = std::find_if(table.begin(), table.end(), known);
        // An id without a table entry is skipped silently, so the result can be empty.
        if (entry != table.end() && playable(entry->MiniGameType)) levels.push_back(*entry);
    }
    return levels;
}

}  // namespace tidepool::bench
