#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/tidepool/TidepoolGame.h"
#include "engine/assets/Assets.h"
#include "game/core/LevelData.h"
#include "game/core/LevelIDs.h"
#include "game/core/MiniGameTypes.h"
#include "remote_config/Utilities.h"

namespace tidepool::app {
namespace {

// The soak and crash runs play this remote answer so that every built mini-game is exercised; a mini-game
// added to the game without its levels here would silently go untested by them.
TEST(AllBuiltMiniGamesOrder, HoldsEveryLevelOfEveryPlayableMiniGameAndNothingElse) {
    // The assets folder sits at the top of the source tree, beside tests/.
    const auto file = engine::Assets::Root().parent_path() / "tests/app/data/all_built_minigames.json";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const nlohmann::json answer = nlohmann::json::parse(in);
    const std::string order = answer.at("settings").at("LevelOrder").get<std::string>();

    std::set<core::LevelIDs> listed;
    for (const std::string& name : remote_config::Utilities::CSVToStringArray(order)) {
        const std::optional<core::LevelIDs> id = core::ParseLevelID(name);
        ASSERT_TRUE(id) << "'" << name << "' is not a level identifier";
        EXPECT_TRUE(listed.insert(*id).second) << name << " is listed twice";
    }

    std::set<core::MiniGameTypes> playable;
    for (const auto& miniGame : TidepoolGame::PlayableMiniGames()) playable.insert(miniGame.type);

    for (const core::LevelData& level : core::LoadLevelTable(core::DefaultLevelTablePath())) {
        const bool isPlayable = playable.contains(level.MiniGameType);
        EXPECT_EQ(listed.contains(level.LevelID), isPlayable)
            << core::ToString(level.LevelID) << " (" << core::ToString(level.MiniGameType) << ") is "
            << (isPlayable ? "playable but missing from " : "not playable but listed in ") << file;
    }
}

}  // namespace
}  // namespace tidepool::app
